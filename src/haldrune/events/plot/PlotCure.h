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
    static inline const std::string SCIENTIST_JOINS_NO = "scientistRejected";
    static inline const std::string LAPTOP_YES = "merchantLaptopBought";
    static inline const std::string SCIENTIST_NAME = "Dr. Zavelnikov";

    std::string plotName() const override { return "Cure"; }

    // ---- hooks of the turn engine; each answers none until the story asks ----
    // While set, the horde's march collects data for the scientist.
    static inline bool hordeRequested = false;
    // A dog lost in an injury: a question that replaces the mission's report.
    ResultPtr dogDied(const ResultPtr& report, const EquipmentPtr& dog) {
        (void)report, (void)dog;
        return nullptr;
    }

    static void reset() { hordeRequested = false; }
};

}  // namespace haldrune
