#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The gang story.
class PlotGangs : public Plot {
public:
    static inline const std::string WIN_DEFEATED_GANG = "gangsWinDefeatedGang";

    std::string plotName() const override { return "Gangs"; }
};

}  // namespace haldrune
