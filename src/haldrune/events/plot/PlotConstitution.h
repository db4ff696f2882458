#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The constitution story: it cheers the city's growth toward the squares the
// difficulty asks for and, once they are held, asks about the old City Hall,
// where a constitution wins the game.
class PlotConstitution : public Plot {
public:
    static inline const std::string HALFWAY = "constitutionHalfway";
    static inline const std::string ALMOST_DONE = "constitutionAlmostDone";
    static inline const std::string CONSTITUTION_READY = "constitutionReady";
    // While set, the fort's morale is held at 100.
    static inline const std::string WIN_CONSTITUTION = "winConstitution";
    static inline const std::string WIN_ALLSQUARES = "winAllsquares";

    std::string plotName() const override { return "Constitution"; }

    // The fort holds enough squares for a constitution (two-cell squares
    // count twice).
    static bool enoughChunks();
    // Squares still to reclaim before that; zero or below once there.
    static int squaresToGo();

protected:
    // One step a day at most: the half, then 85 percent, then the question.
    ResultPtr doPlotPoints() override;
    bool plotFinished() const override { return hasPlot(WIN_CONSTITUTION); }
    bool pointsStarted() const override { return true; }

    static ResultPtr halfway();
    static ResultPtr almostDone();
    static ResultPtr constitutionReady();
};

}  // namespace haldrune
