#pragma once

#include <memory>
#include <string>
#include <vector>

#include "haldrune/gui/Menu.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/Mission.h"

namespace haldrune {

class VanticBitmap;

// The panel of a tapped square: its name, what is known of it, and either
// the mission running there (with DETAILS) or a button for each mission
// that may be planned there.
class SquareMenu : public Menu {
public:
    static constexpr double LEFT_X = 72;
    static constexpr double RIGHT_X = 592;
    // Below the top bar.
    static constexpr double TOP_Y = 70;
    // A square never offers more missions than the art has buttons for.
    static constexpr int MAX_BUTTONS = 6;
    // The kinds every square outside the fort offers, in the panel's order.
    static inline const std::vector<std::string> AWAY_KINDS = {"MissionAwayScout",    "MissionAwayRecruit",
                                                               "MissionAwayScavenge", "MissionAwayClear",
                                                               "MissionAwayFortify",  "MissionAwayHunt"};

    explicit SquareMenu(const std::shared_ptr<platform::Container>& gfx = nullptr);

    // The square whose panel shows, or none.
    MapSquarePtr square() const { return square_.lock(); }
    // Fills the panel for the square; redraws the square left and the one
    // taken, so that the map's highlight follows the panel.
    void setSquare(const MapSquarePtr& square);
    void hide() override;

    // The mission buttons shown now and their candidates, in the same order.
    const std::vector<VanticButtonPtr>& currentButtons() const { return currentButtons_; }
    const std::vector<MissionPtr>& missions() const { return missions_; }
    // A tap on a mission button (also how the driver presses one).
    void missionButtonClicked(const platform::DisplayObject* button);

    // A story mission that a "Yes" made and that nobody started: planning
    // was left another way than START or its close button. It is not
    // running, so the square offers it again in its kind's place, to be
    // planned and started, never copied. None when the square has none.
    static MissionPtr waitingStoryMission(const MapSquare& square);
    // What the panel offers on the square, in its order, at most `limit`
    // (its buttons): one candidate of each kind the square offers (a reclaimed
    // square's from its building type, else the six away kinds) that may
    // show. A waiting story mission stands for its kind (first when the
    // square's list lacks it) and its crew, planning's first pick, is let
    // go. Making the others draws, as opening the panel does.
    static std::vector<MissionPtr> candidates(const MapSquarePtr& square, size_t limit = MAX_BUTTONS);

protected:
    void build() override;

private:
    void fillGauges(const MapSquare& sq);
    void fillMissionDetails(const Mission& m);
    void buildMissionButtons(const MapSquarePtr& sq);
    void dressButton(const VanticButtonPtr& button, Mission& m);
    void detailsClicked();
    void place(const MapSquare& sq);

    std::weak_ptr<MapSquare> square_;
    std::vector<VanticButtonPtr> currentButtons_;
    std::vector<MissionPtr> missions_;
    std::vector<VanticButtonPtr> allButtons_;
    VanticButtonPtr detailsButton_;
    std::shared_ptr<platform::Container> missionDetails_, buttonsContainer_;
    // Where each mission button stands in the art.
    std::vector<platform::Point> buttonPlaces_;
};

}  // namespace haldrune
