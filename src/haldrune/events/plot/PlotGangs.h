#pragma once

#include <string>
#include <vector>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The gang story: a gang of bikers dressed as priests raids the fort's food,
// a band of well-armed allies helps now and then, and five points open the
// war against the gang (the war and the rescue are missions of their own).
class PlotGangs : public Plot {
public:
    static inline const std::string DEFECTOR_NAME = "Marrowby";

    static inline const std::string FIRST_RAID = "gangsFirstRaid";
    static inline const std::string FIRST_HELP = "gangsFirstHelp";
    static inline const std::string SECOND_RAID = "gangsSecondRaid";
    static inline const std::string SECOND_HELP = "gangsSecondHelp";
    static inline const std::string RESCUE_AVAILABLE = "gangsRescueAvailable";
    static inline const std::string RESCUE_COMPLETE = "gangsRescueComplete";
    static inline const std::string REVENGE_RAID = "gangsRevengeRaid";
    static inline const std::string PASSING_WOMAN_YES = "gangsPassingWomanYes";
    static inline const std::string PASSING_WOMAN_NO = "gangsPassingWomanNo";
    static inline const std::string CASINO_YES = "gangsCasinoYes";
    static inline const std::string CASINO_NO = "gangsCasinoNo";
    static inline const std::string CAGE_FIGHTS_YES = "gangsCageFightsYes";
    static inline const std::string CAGE_FIGHTS_NO = "gangsCageFightsNo";
    static inline const std::string FOOD_RIOTS_APPEASE = "gangsFoodRiotsAppease";
    static inline const std::string FOOD_RIOTS_CONTROL = "gangsFoodRiotsControl";
    static inline const std::string WAR_AVAILABLE = "gangsWarAvailable";
    static inline const std::string WIN_DEFEATED_GANG = "gangsWinDefeatedGang";
    static inline const std::string MASSIVE_DEFENSE = "gangsMassiveDefense";
    static inline const std::string HAS_GUNS = "gangsHasGuns";
    static inline const std::string HAS_SUBWAY = "gangsHasSubway";
    static inline const std::string DISTANT_MISSION_START = "gangsDistantMissionStart";
    static inline const std::string DISTANT_MISSION_YES = "gangsDistantMissionYes";
    static inline const std::string DISTANT_MISSION_NO = "gangsDistantMissionNo";
    static inline const std::string LOTSA_SOLDIERS = "gangsLotsaSoldiers";
    static inline const std::string GANGS_END = "gangsEnd";

    static inline const std::vector<std::string> POINT_FLAGS = {
        PASSING_WOMAN_YES, RESCUE_COMPLETE, CAGE_FIGHTS_YES,     FOOD_RIOTS_CONTROL, CASINO_YES,
        HAS_GUNS,          MASSIVE_DEFENSE, DISTANT_MISSION_YES, LOTSA_SOLDIERS,     HAS_SUBWAY};

    std::string plotName() const override { return "Gangs"; }

    // The survivor with the defector's role, dead or alive; none before the rescue.
    static QuenloPtr defector();

    // ---- hooks of the turn engine; each answers only in the points phase ----
    // A successful mission four or more steps from the fort: a question,
    // queued as a page of its own. Asked once a game.
    static ResultPtr distantMission(const MissionPtr& mission);
    // A scavenge or a clearing of the police station: a question that
    // replaces the report.
    static ResultPtr cageFights(const ResultPtr& report);
    // A starvation report on which nobody died: a question in its place.
    static ResultPtr foodRiots(const ResultPtr& report);

protected:
    ResultPtr doPlotStart() override;
    ResultPtr doPlotPoints() override;
    ResultPtr doPlotEnd() override;
    std::vector<std::string> plotPointsList() const override { return POINT_FLAGS; }
    bool plotFinished() const override { return hasPlot(GANGS_END); }
    bool pointsStarted() const override { return hasPlot(FIRST_HELP); }

    static ResultPtr firstRaid();
    static ResultPtr firstHelp();
    static ResultPtr raid();
    static ResultPtr help();
    static ResultPtr passingWoman();
    static ResultPtr casino();
    static ResultPtr defectorRadios();
    static ResultPtr revengeRaid();
    static ResultPtr lotsaSoldiers();
    static ResultPtr hasGuns();
    static ResultPtr hasSubway();
    static ResultPtr warOffer();

    // The food a raid takes, drawn anew at every call.
    static int numFoodToRaid();
};

}  // namespace haldrune
