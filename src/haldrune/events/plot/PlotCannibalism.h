#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The cannibalism story.
class PlotCannibalism : public Plot {
public:
    static inline const std::string EAT_DEAD_NEVER = "canibalEatDeadNever";
    static inline const std::string SOMEONE_STARVED = "canibalSomeoneStarved";
    static inline const std::string WIN_CANNIBALISM = "canibalWin";
    static inline const std::string WIN_SPRING = "canibalSpringWin";

    std::string plotName() const override { return "Cannibalism"; }

    // The story's points reach the threshold, or the fort is short of food
    // shortly after someone starved.
    bool hasPointsOrStarvation(int threshold) const;

    // ---- hooks of the turn engine; each answers none until the story asks ----
    // On the first day of spring: the spring or the cannibal ending.
    static bool maybeWinGame() { return false; }
    // A dog lost in an injury: a question that replaces the mission's report.
    ResultPtr eatKilledDog(const ResultPtr& report, const EquipmentPtr& dog) {
        (void)report, (void)dog;
        return nullptr;
    }
    // One survivor killed (on a mission, or in the night attack when the
    // mission is none): a replacement for the report.
    ResultPtr eatTheDead(const ResultPtr& report, const MissionPtr& mission) {
        (void)report, (void)mission;
        return nullptr;
    }
    // Recruits came: a question that replaces the recruit report.
    ResultPtr eatRecruits(const ResultPtr& report) {
        (void)report;
        return nullptr;
    }
    // The first death by starvation: a question that replaces the report.
    ResultPtr eatStarvedDead(const ResultPtr& report) {
        (void)report;
        return nullptr;
    }
};

}  // namespace haldrune
