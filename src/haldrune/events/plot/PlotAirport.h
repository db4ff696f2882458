#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The heliport story.
class PlotAirport : public Plot {
public:
    static inline const std::string WIN_FIXED_HELICOPTER = "airportWinFixedHelicopter";
    static inline const std::string SCOUTED_AIRPORT = "airportScouted";
    static inline const std::string FORTIFIED_AIRPORT = "airportFortified";
    static inline const std::string BUILDER_NAME = "Hal Dorrin";

    std::string plotName() const override { return "Airport"; }
};

}  // namespace haldrune
