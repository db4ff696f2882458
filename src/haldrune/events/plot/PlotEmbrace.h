#pragma once

#include <string>
#include <vector>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The church story: a survivor's book glorifies the zombie disease, its
// writer may found a church in the fort, and once the church has its five
// points the fort celebrates the Chosen Ones until it dances itself to death.
class PlotEmbrace : public Plot {
public:
    static inline const std::string BAN_BOOK_YES = "embraceBookBanned";
    static inline const std::string BAN_BOOK_NO = "embraceBookAllowed";
    static inline const std::string FOUND_CHURCH_YES = "embraceChurchFounded";
    static inline const std::string FOUND_CHURCH_NO = "embraceChurchRejected";
    static inline const std::string PREACHING = "embracePreaching";
    static inline const std::string HAS_PREACHER = "embraceHasPreacher";
    static inline const std::string BIG_PARTY_YES = "embraceThrewBigParty";
    static inline const std::string BIG_PARTY_NO = "embracePartyNo";
    static inline const std::string CONVERTED_GRAVEYARD = "embraceGraveyard";
    static inline const std::string LOTSA_LEADERS = "embraceLotsaLeaders";
    static inline const std::string BIG_GRAVEYARD = "embraceBigGraveyard";
    static inline const std::string BUILD_CHURCH = "embraceBuildChurch";
    static inline const std::string STOP_DISSENT_YES = "embraceDissentersKilled";
    static inline const std::string STOP_DISSENT_NO = "embraceDissentHappened";
    static inline const std::string OVERTHROW_YES = "embraceOverthrowYes";
    static inline const std::string OVERTHROW_NO = "embraceOverthrowNo";
    static inline const std::string DANCE_TO_DEATH = "embraceDanceToDeath";
    static inline const std::string EMBRACE_END = "embraceEnd";
    static inline const std::string WIN_EMBRACE = "embraceWinEmbrace";
    // Points the church earns from the other stories' answers.
    static inline const std::string CAGE_FIGHTS_NO = "gangsCageFightsNo";
    static inline const std::string IDLE_READER_EMBRACE = "airportLazyguyEmbrace";

    static inline const std::vector<std::string> POINT_FLAGS = {
        BAN_BOOK_NO,   BIG_PARTY_YES, CONVERTED_GRAVEYARD, LOTSA_LEADERS,      HAS_PREACHER,
        BIG_GRAVEYARD, BUILD_CHURCH,  CAGE_FIGHTS_NO,      IDLE_READER_EMBRACE};

    std::string plotName() const override { return "Embrace"; }

    // The survivor with the writer's role, dead or alive; none before the church.
    static QuenloPtr writer();
    // The story's church: the first reclaimed, permanently safe church.
    static MapSquarePtr church();

protected:
    ResultPtr doPlotStart() override;
    ResultPtr doPlotPoints() override;
    ResultPtr doPlotEnd() override;
    std::vector<std::string> plotPointsList() const override { return POINT_FLAGS; }
    bool plotFinished() const override { return hasPlot(EMBRACE_END); }
    bool pointsStarted() const override { return hasPlot(FOUND_CHURCH_YES); }

    static ResultPtr banBook();
    static ResultPtr foundChurch();
    static ResultPtr preaching();
    static ResultPtr hasPreacher();
    static ResultPtr bigParty();
    static ResultPtr convertGraveyard();
    static ResultPtr lotsaLeaders();
    static ResultPtr bigGraveyard();
    static ResultPtr stopDissent();
    static ResultPtr overthrowChurch();
    static ResultPtr danceYourselfToDeath();
};

}  // namespace haldrune
