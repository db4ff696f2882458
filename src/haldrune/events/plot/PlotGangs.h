#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The gang story.
class PlotGangs : public Plot {
public:
    static inline const std::string WIN_DEFEATED_GANG = "gangsWinDefeatedGang";

    std::string plotName() const override { return "Gangs"; }

    // ---- hooks of the turn engine; each answers none until the story asks ----
    // A successful mission four or more steps from the fort: a question,
    // queued as a page of its own.
    static ResultPtr distantMission(const MissionPtr& mission) {
        (void)mission;
        return nullptr;
    }
    // A scavenge or a clearing of the police station: a question that
    // replaces the report.
    static ResultPtr cageFights(const ResultPtr& report) {
        (void)report;
        return nullptr;
    }
};

}  // namespace haldrune
