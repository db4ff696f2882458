#pragma once

#include <functional>
#include <string>
#include <vector>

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

    static inline const std::string RANDOM_EVENT_BAD = "randomEventBad";
    static inline const std::string SABOTAGE = "randomSabotage";

    // The bad events: each tests its own conditions and gives its report,
    // or none with nothing changed. The list the schedule shuffles.
    static std::vector<std::function<ResultPtr()>> badEvents();
    static ResultPtr randomAttack();
    static ResultPtr illness();
    static ResultPtr demandBar();
    static ResultPtr demandElectricity();
    static ResultPtr farmBlight();
    static ResultPtr sabotage();

    // 5 once the fort has marked that skill's level-ten event, else 0.
    static int getSkillBonus(const std::string& skill);
};

}  // namespace haldrune
