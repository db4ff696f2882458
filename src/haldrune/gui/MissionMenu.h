#pragma once

#include <memory>
#include <string>
#include <vector>

#include "haldrune/gui/Menu.h"
#include "haldrune/gui/MissionCrewList.h"
#include "haldrune/mission/Mission.h"

namespace haldrune {

// Mission planning: the mission's title and hint, the crew picked from the
// survivor list, its days, danger and the kind's own figures, START (DONE
// for a running mission) and CANCEL.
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

    void reset();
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
    MissionCrewList& quenlosList() { return quenlosList_; }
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
    MissionCrewList quenlosList_;
    std::vector<QuenloPtr> originalSelectedQuenlos_;
    VanticButtonPtr startButton_, cancelMissionButton_, tipDetailsButton_;
    bool closing_ = false;
};

}  // namespace haldrune
