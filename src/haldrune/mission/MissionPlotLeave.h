#pragma once

#include <string>

#include "haldrune/mission/Mission.h"

namespace haldrune {

// After the constitution or the helicopter, two to five survivors leave the
// city with what they hold, and a new game begins in a new city. The
// mission makes no report: at the fade's midpoint the old game is dropped
// and the new-game screen's new-city page takes the crew.
class MissionPlotLeave : public Mission {
public:
    static inline const std::string TOOLTIP_ESCAPE =
        "Escape from this city and start a new game with 5 survivors.";
    static inline const std::string TOOLTIP_CONSTITUTION =
        "Send 5 survivors from your new country to start a new game in another city.";

    explicit MissionPlotLeave(MapSquarePtr square);
    // The heliport once the helicopter flies; every other offering square
    // once the constitution is written.
    bool canShow() const override;
    void subclassFinish() override;
    bool stopsAfterSubclassFinish() const override { return true; }

    // The fade's midpoint: drops the old game and opens the new-city page
    // with the living crew, the items they hold and the departure's day.
    void restartGame();
};

}  // namespace haldrune
