#pragma once

#include <string>
#include <vector>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The winter story of hunger: pork of doubtful origin, a stray dog, a mad
// survivor, a rich freeloader, a farm-hand deal and a visitor with turnips;
// and, in every season, the bodies the fort could eat. Each act of
// cannibalism accepted is a point; on the first day of spring the points
// decide the spring or the cannibal ending.
class PlotCannibalism : public Plot {
public:
    static inline const std::string BUY_PORK_REFUSED = "canibalBuyPorkRefused";
    static inline const std::string BUY_PORK_NEVER = "canibalBuyPorkNever";
    static inline const std::string BUY_PORK_SUBTLE = "canibalBuyPorkSubtle";
    static inline const std::string BUY_PORK_DUBIOUS = "canibalBuyPorkDubious";
    static inline const std::string BUY_PORK_OBVIOUS = "canibalBuyPorkObvious";
    static inline const std::string PORK_FARMERS_OUSTED = "canibalFarmersOusted";
    static inline const std::string EAT_STRAY_DOG = "canibalEatStrayDog";
    static inline const std::string EAT_STRAY_DOG_YES = "canibalEatStrayDogYes";
    static inline const std::string EAT_WILLING_DEAD = "canibalEatWillingDead";
    static inline const std::string EAT_WILLING_DEAD_YES = "canibalEatWillingDeadYes";
    static inline const std::string EAT_UNWILLING_DEAD = "canibalEatUnwillingDead";
    static inline const std::string EAT_UNWILLING_DEAD_YES = "canibalEatUnwillingDeadYes";
    static inline const std::string EAT_UNWILLING_DEAD_NO = "canibalEatUnwillingDeadNo";
    static inline const std::string EAT_DEAD = "canibalEatDead";
    static inline const std::string EAT_DEAD_YES = "canibalEatDeadYes";
    static inline const std::string EAT_DEAD_NO = "canibalEatDeadNo";
    static inline const std::string EAT_DEAD_NEVER = "canibalEatDeadNever";
    static inline const std::string EAT_DEAD_ALWAYS = "canibalEatDeadAlways";
    static inline const std::string EAT_KILLED_DOG_YES = "canibalEatKilledDogYes";
    static inline const std::string EAT_KILLED_DOG_NO = "canibalEatKilledDogNo";
    static inline const std::string EAT_DEAD_GANG_MEMBER = "canibalEatDeadGangMember";
    static inline const std::string EAT_DEAD_GANG_MEMBER_YES = "canibalEatDeadGangMemberYes";
    static inline const std::string EAT_MURDERER = "canibalEatMurderer";
    static inline const std::string EAT_MURDERER_YES = "canibalEatMurdererYes";
    static inline const std::string EAT_THE_RICH = "canibalEatTheRich";
    static inline const std::string EAT_THE_RICH_YES = "canibalEatTheRichYes";
    static inline const std::string EAT_RECRUIT = "canibalEatRecruit";
    static inline const std::string EAT_RECRUIT_YES = "canibalEatRecruitYes";
    static inline const std::string EAT_RECRUIT_NO = "canibalEatRecruitNo";
    static inline const std::string EAT_RECRUIT_NEVER = "canibalEatRecruitNever";
    static inline const std::string MANPOWER = "canibalManpower";
    static inline const std::string MANPOWER_YES = "canibalManpowerYes";
    static inline const std::string SOYLENT_GREEN = "canibalSoylentGreen";
    static inline const std::string SANTA_VISITS = "canibalSantaVisits";
    static inline const std::string SOMEONE_STARVED = "canibalSomeoneStarved";
    static inline const std::string WIN_CANNIBALISM = "canibalWin";
    static inline const std::string WIN_SPRING = "canibalSpringWin";

    // The acts of cannibalism that count as points, in order.
    static inline const std::vector<std::string> POINT_FLAGS = {
        BUY_PORK_SUBTLE,      BUY_PORK_DUBIOUS, BUY_PORK_OBVIOUS,   EAT_STRAY_DOG_YES,
        EAT_WILLING_DEAD_YES, EAT_DEAD_YES,     EAT_KILLED_DOG_YES, EAT_DEAD_GANG_MEMBER_YES,
        EAT_MURDERER_YES,     EAT_RECRUIT_YES,  EAT_THE_RICH_YES,   MANPOWER_YES};

    // No phases: in winter one of the winter events, else nothing.
    ResultPtr doPlot() override;
    bool pointsInProgress() const override { return !plotFinished(); }
    std::string plotName() const override { return "Cannibalism"; }

    // The story's points reach the threshold, or the fort is short of food
    // shortly after someone starved.
    bool hasPointsOrStarvation(int threshold) const;

    // On the first day of spring from day 60: the spring ending with at most
    // one point, the cannibal ending with seven or more. True when it ended
    // the game.
    static bool maybeWinGame();

    // ---- hooks: each returns a question that replaces the caller's report, or none ----
    // One survivor killed (on a mission, or in the night attack when the
    // mission is none).
    ResultPtr eatTheDead(const ResultPtr& report, const MissionPtr& mission);
    // The first death by starvation.
    ResultPtr eatStarvedDead(const ResultPtr& report);
    // A dog lost defending its injured owner on a mission.
    ResultPtr eatKilledDog(const ResultPtr& report, const EquipmentPtr& dog);
    // A gang raid: a raider killed at the gate; the raid then does no harm.
    ResultPtr eatDeadGangMember() const;
    // Recruits came home unhurt.
    ResultPtr eatRecruits(const ResultPtr& report) const;

protected:
    std::vector<std::string> plotPointsList() const override { return POINT_FLAGS; }
    bool plotFinished() const override { return false; }
    bool pointsStarted() const override { return true; }

private:
    // The winter events, each once a game unless said otherwise.
    // The four offers of pork, one stage per ten days at most.
    ResultPtr buyPork();
    static ResultPtr porkOffer(const Scene& scene, const std::string& yesFlag, const std::string& noFlag,
                               const std::string& question, const std::string& yesText,
                               const std::string& noText);
    // At most every 30 days.
    ResultPtr eatStrayDog();
    ResultPtr eatMurderer() const;
    ResultPtr eatTheRich() const;
    // The farm-hand offer, and ten days later his fate.
    ResultPtr manpower() const;
    ResultPtr soylentGreen();
    static ResultPtr santa();

    // The two questions of a dead survivor: the dying one asks to be eaten
    // until somebody who asked has been.
    ResultPtr willingDead(const ResultPtr& report, const MissionPtr& mission);
    ResultPtr unwillingDead(const ResultPtr& report, const MissionPtr& mission);
    // The texts of a body buried (winter adds two; a starved one may be too
    // thin to eat anyway) and of a body eaten.
    static void addBurialTexts(Result& report, bool tooThin);
    static void addEatenTexts(Result& report);
};

}  // namespace haldrune
