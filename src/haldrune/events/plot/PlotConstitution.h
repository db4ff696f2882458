#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The constitution story.
class PlotConstitution : public Plot {
public:
    // While set, the fort's morale is held at 100.
    static inline const std::string WIN_CONSTITUTION = "winConstitution";
    static inline const std::string WIN_ALLSQUARES = "winAllsquares";

    std::string plotName() const override { return "Constitution"; }

    // ---- values the turn engine reads; placeholders until the story fills them ----
    // The fort holds enough squares for a constitution.
    static bool enoughChunks() { return false; }
    // Squares still to reclaim before that.
    static int squaresToGo() { return 0; }
};

}  // namespace haldrune
