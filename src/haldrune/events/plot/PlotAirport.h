#pragma once

#include <string>
#include <vector>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The heliport story. Reclaiming the heliport ends in sabotage; the story
// then gathers what the repair needs (a builder, a part, tools, know-how,
// power, the fuel, a scapegoat, a manual, the trader's part) and, with five
// of those, offers the repair that wins the game.
class PlotAirport : public Plot {
public:
    static inline const std::string BUILDER_NAME = "Hal Dorrin";

    static inline const std::string SCOUTED_AIRPORT = "airportScouted";
    static inline const std::string FORTIFIED_AIRPORT = "airportFortified";
    static inline const std::string FOUND_BUILDER = "airportFoundBuilder";
    static inline const std::string ELECTRICITY = "airportElectricity";
    static inline const std::string FOUND_PART = "airportFoundPart";
    static inline const std::string LOTSA_BUILDERS = "airportBuilders";
    static inline const std::string FLAMETHROWER_YES = "airportUsedFuel";
    static inline const std::string FLAMETHROWER_NO = "airportKeptFuel";
    static inline const std::string HAS_TOOLS = "airportHasTools";
    static inline const std::string MANHUNT_YES = "airportManhuntYes";
    static inline const std::string MANHUNT_NO = "airportManhuntNo";
    static inline const std::string LAZYGUY_AIRPORT = "airportLazyguyAirport";
    static inline const std::string LAZYGUY_EMBRACE = "airportLazyguyEmbrace";
    static inline const std::string FIXING_READY = "airportFixingReady";
    static inline const std::string WIN_FIXED_HELICOPTER = "airportWinFixedHelicopter";
    static inline const std::string AIRPORT_END = "airportEnd";

    static inline const std::string INTERROGATION_DEATH = "Died during sabotage interrogation";

    std::string plotName() const override { return "Airport"; }

    // ---- hooks of the turn engine ----
    // The story is gathering its points and has no builder yet.
    static bool builderRequested();
    // Makes the builder, adds him to the roster and returns him.
    static QuenloPtr findBuilder();
    // A scavenge at the mall with nobody killed, while the story gathers its
    // points: the helicopter part, as a report standing in for the mission's.
    ResultPtr foundPart(const ResultPtr& report);

protected:
    // The story starts with the sabotage, outside the runner.
    ResultPtr doPlotStart() override { return nullptr; }
    ResultPtr doPlotPoints() override;
    // The repair offer, once.
    ResultPtr doPlotEnd() override;
    std::vector<std::string> plotPointsList() const override;
    bool plotFinished() const override { return hasPlot(AIRPORT_END); }
    bool pointsStarted() const override { return hasPlot(FORTIFIED_AIRPORT); }

    // The heliport, working or wrecked; none on a map that lost it.
    static MapSquarePtr airport();
    static bool airportReclaimed();

    // The events of the middle part; each is none when it cannot happen.
    static ResultPtr manhunt();
    static ResultPtr electricity();
    static ResultPtr lotsaBuilders();
    static ResultPtr hasTools();
    static ResultPtr flamethrower();
    static ResultPtr lazyquenlo();
};

}  // namespace haldrune
