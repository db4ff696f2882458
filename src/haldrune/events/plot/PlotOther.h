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

    static inline const std::string RANDOM_EVENT_BAD = "randomEventBad";
    static inline const std::string SABOTAGE = "randomSabotage";

    // 5 once the fort has marked that skill's level-ten event, else 0.
    static int getSkillBonus(const std::string& skill);

    // ---- the bad events (their bodies are in PlotOtherBad.cpp) ----
    ResultPtr randomAttack() const;
    ResultPtr illness() const;
    ResultPtr demandBar() const;
    ResultPtr demandElectricity() const;
    ResultPtr farmBlight() const;
    static ResultPtr sabotage();
};

}  // namespace haldrune
