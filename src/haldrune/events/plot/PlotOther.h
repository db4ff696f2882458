#pragma once

#include <functional>
#include <string>
#include <vector>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The day's small events: the level-ten celebrations and the catalogue of
// random good and bad events on their four-day schedule. It remembers
// nothing itself; all of it is in the fort's story flags.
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
    static inline const std::string RANDOM_EVENT_GOOD = "randomEventGood";
    static inline const std::string RANDOM_EVENT_BAD = "randomEventBad";
    static inline const std::string LITTLEST_HOBO = "randomLittlestHobo";
    static inline const std::string SABOTAGE = "randomSabotage";

    static constexpr int DAYS_BETWEEN_EVENTS = 4;

    std::string plotName() const override { return "Other"; }
    ResultPtr doPlot() override;

    // 5 once the fort has marked that skill's level-ten event, else 0.
    static int getSkillBonus(const std::string& skill);
    // The level-ten key of a skill; none for "none" and for an unknown text.
    static const std::string* getLevelTenPlotForSkill(const std::string& skill);

    // ---- the steps ----
    ResultPtr levelTen() const;
    ResultPtr doRandomEvents() const;

    // ---- the good events ----
    ResultPtr survivorArrives() const;
    ResultPtr party() const;
    ResultPtr killZombies() const;
    ResultPtr bonusFood() const;
    ResultPtr warnUnusedSquares() const;
    ResultPtr warnUnusedEquipment() const;
    ResultPtr handouts() const;
    ResultPtr freeBuilding() const;
    ResultPtr littlestHobo() const;

    // ---- the bad events (their bodies are in PlotOtherBad.cpp) ----
    ResultPtr randomAttack() const;
    ResultPtr illness() const;
    ResultPtr demandBar() const;
    ResultPtr demandElectricity() const;
    ResultPtr farmBlight() const;
    static ResultPtr sabotage();

    using Event = std::function<ResultPtr()>;
    // The lists the schedule shuffles; an event named twice is tried twice.
    std::vector<Event> goodEvents() const;
    std::vector<Event> badEvents() const;
};

}  // namespace haldrune
