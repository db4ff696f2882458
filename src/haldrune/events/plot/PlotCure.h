#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The cure story.
class PlotCure : public Plot {
public:
    static inline const std::string WIN_CURE_RESEARCHED = "scientistWinCureResearched";
    static inline const std::string HORDE_COLLECTED = "scientistHordeCollected";
    static inline const std::string BUILT_LAB = "scientistBuiltLab";
    static inline const std::string SCIENTIST_NAME = "Dr. Zavelnikov";

    std::string plotName() const override { return "Cure"; }
};

}  // namespace haldrune
