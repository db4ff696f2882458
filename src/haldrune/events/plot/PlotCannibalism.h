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
};

}  // namespace haldrune
