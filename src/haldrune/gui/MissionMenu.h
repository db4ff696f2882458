#pragma once

#include <memory>
#include <string>
#include <vector>

#include "haldrune/gui/Menu.h"
#include "haldrune/mission/Mission.h"

namespace haldrune {

class QuenlosList;

// Mission planning: the mission's title and hint, the crew picked from the
// survivor list in mission mode with the survivor card beside it, its days,
// danger and the kind's own figures, START (DONE for a running mission) and
// CANCEL.
class MissionMenu : public Menu {
public:
    static inline const std::string SYMBOL_FOOD = "food";
    static inline const std::string SYMBOL_EQUIPMENT = "equipment";
    static inline const std::string SYMBOL_FLAG = "flag";
    static inline const std::string SYMBOL_ZOMBIE = "zombie";
    static inline const std::string SYMBOL_MORALE = "morale";
    static inline const std::string SYMBOL_BULLSEYE = "bullseye";
    static inline const std::string SYMBOL_QUENLO = "quenlo";
    static inline const std::string SYMBOL_DANGER = "danger";
    static inline const std::string SYMBOL_CLOCK = "clock";
    static constexpr int NUM_SLOTS = 4;

    explicit MissionMenu(const std::shared_ptr<platform::Container>& gfx = nullptr);

    // Empties the survivor list; makes it the first time.
    void reset();
    // Opens planning on a mission, new or running: the square panel's
    // buttons and DETAILS and the story offers call it. An unstarted mission
    // joins the fort's missions with the crew the list picks for it.
    void showMission(const MissionPtr& mission);
    // Makes the list's selection the mission's crew and refreshes the slots
    // and buttons.
    void updateMission();
    void show() override;
    // Leaving planning any other way than DONE, CANCEL or the close button
    // (the day ending, the results pages, the game closing) puts a running
    // mission's crew back as it was.
    void hide() override;
    void cancelClicked() override;

    const MissionPtr& mission() const { return mission_; }
    const std::shared_ptr<QuenlosList>& quenlosList() const { return quenlosList_; }
    const std::vector<QuenloPtr>& originalSelectedQuenlos() const { return originalSelectedQuenlos_; }
    const VanticButtonPtr& startButton() const { return startButton_; }
    void startClicked();

protected:
    void build() override;

private:
    void cancelMissionClicked();
    void hideSlots();
    void fillSlot(int slot, const std::string& symbol, const std::string& value);
    void fillKindSlots();
    void restoreOriginalCrew();
    void refreshTopBar();
    // Hides the screen as one of its own buttons does.
    void close();

    MissionPtr mission_;
    std::shared_ptr<QuenlosList> quenlosList_;
    std::vector<QuenloPtr> originalSelectedQuenlos_;
    VanticButtonPtr startButton_, cancelMissionButton_, tipDetailsButton_;
    bool closing_ = false;
};

}  // namespace haldrune
