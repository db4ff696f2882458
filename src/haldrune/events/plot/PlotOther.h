#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The catalogue of random daily events.
class PlotOther : public Plot {
public:
    static inline const std::string LITTLEST_HOBO_NAME = "London";
    static inline const std::string INSTANT_SCOUT = "instantScout";
    static inline const std::string INSTANT_CLEAR = "instantClear";
    static inline const std::string LEVEL_TEN_LEADER = "levelTenLeader";
    static inline const std::string LEVEL_TEN_SCAVENGER = "levelTenScavenger";
    static inline const std::string LEVEL_TEN_SOLDIER = "levelTenSoldier";
    static inline const std::string LEVEL_TEN_BUILDER = "levelTenBuilder";
    static inline const std::string LEVEL_TEN_SCIENTIST = "levelTenScientist";

    std::string plotName() const override { return "Other"; }

    // 5 once the fort has marked that skill's level-ten event, else 0.
    static int getSkillBonus(const std::string& skill);
};

}  // namespace haldrune
