#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The church story.
class PlotEmbrace : public Plot {
public:
    static inline const std::string DANCE_TO_DEATH = "embraceDanceToDeath";
    static inline const std::string EMBRACE_END = "embraceEnd";
    static inline const std::string WIN_EMBRACE = "embraceWinEmbrace";
    static inline const std::string BUILD_CHURCH = "embraceBuildChurch";

    std::string plotName() const override { return "Embrace"; }
};

}  // namespace haldrune
