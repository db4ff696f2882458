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

    // ---- hooks of the turn engine; each answers none until the story asks ----
    // Whether the story wants a builder found among the recruits.
    static bool builderRequested() { return false; }
    // The story's builder, added to the roster.
    static QuenloPtr findBuilder() { return nullptr; }
    // A scavenge: a replacement for the report.
    ResultPtr foundPart(const ResultPtr& report) {
        (void)report;
        return nullptr;
    }
};

}  // namespace haldrune
