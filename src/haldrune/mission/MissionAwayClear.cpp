/*
 * Takes the zombies a crew can kill off a square and reports how it went. killPower turns the
 * crew's strength into a number; subclassFinish subtracts it from the square, records it, trains
 * the living and passes to addResults for the texts. A story that takes over or a failed mission
 * leaves before the square's count is touched. The number is kept in numZombiesKilled because the
 * texts need it after the square has changed, so the order inside subclassFinish matters.
 * Casualties are dealt in MissionAway::finish; the code here only reads them from the report.
 */
#include "haldrune/mission/MissionAwayClear.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/AwayReport.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

// The parameter has been moved into the base by the time the body runs, so the body has to read
// `this->square`.
MissionAwayClear::MissionAwayClear(MapSquarePtr square) : MissionAway(std::move(square)) {
    buttonTitle = "Kill Zombies";
    missionResultTitle = "Zombies Killed";
    actionText = "killing zombies";
    buttonTooltip = "Neutralize the zombie threat here so other missions are safer.";
    bestQuenloSkills = {"Soldiering"};
    icon = ICON_KILL;
    maxDaysRequired = 2;
    // The tips are tried in turn with a new draw each time. If a draw succeeds half the time, an
    // unscouted square shows them at 1/2, 1/4 and 1/4, while a scouted one skips the first draw
    // and splits evenly between the other two. The 15 in the first tip is what dangerRawCalculated
    // adds for an unscouted square.
    if (this->square && !this->square->isScouted() && Utils::getRandChance(1, 2))
        tipText = "Scout here first so we know what we're up against, and reduce danger by up to 15%.";
    else if (Utils::getRandChance(1, 2))
        tipText = "Increases suvivors' Offense skill and makes future missions here safer.";
    else
        tipText = "Send extra Soldiers to kill more zombies, and reduce the mission danger.";
}

// The base checks run first because they clear the old refusal; when they refuse, their sentence
// stands and the square is not looked at.
bool MissionAwayClear::canExecute() {
    if (!MissionAway::canExecute()) return false;
    // An unscouted square passes even with no zombies on it, since a refusal would give away what
    // nobody has seen yet. subclassFinish has its own exit for that empty square.
    if (square->isScouted() && square->numZombies() == 0) {
        executeDeniedReason = "We got 'em all, there's no zombies left here to kill.";
        return false;
    }
    return true;
}

// With 10 zombies and a power of 8 two would remain, so all 10 die; a power of 7 would leave
// three, so 7 die. The same test catches overkill: a power of 14 gives -4 and becomes 10. One or
// two zombies die even at a power of 0. Nothing is changed here, so it can be asked before the
// mission ends.
int MissionAwayClear::killPower() const {
    int zombies = square ? square->numZombies() : 0;
    int kills = QuenloManager::getKillPower(quenlos);
    if (zombies - kills <= 2) kills = zombies;
    // The lower bound turns a negative power into no kills, so subtracting the result never raises
    // the square's count.
    return std::clamp(kills, 0, zombies);
}

// Three exits come before any zombie dies: a story that takes over, a failed crew and an empty
// square. The failed crew still gets its texts; the empty square ends with no kills, no training
// and no texts from here.
void MissionAwayClear::subclassFinish() {
    if (awayreport::storyTakesTheDead(*this)) return;
    if (missionFailed()) {
        addResults();
        return;
    }
    if (square->numZombies() == 0) return;
    // Stored before the square changes, because killPower reads the square's count. With 12
    // zombies and a power of 7 it gives 7; asked again after the kill it would see 5 zombies and
    // answer 5.
    numZombiesKilled = killPower();
    square->setNumZombies(square->numZombies() - numZombiesKilled);
    result->addStatChange(Result::STAT_KILLED_ZOMBIES, numZombiesKilled);
    // The clear ends after the night's zombies have moved, so the square is
    // safe through the next night.
    if (square->numZombies() == 0 && Context::fort) square->safeUntilDay = Context::fort->day + 1;
    // The living get the default 5 points whether or not the square was emptied. Crews that took
    // one of the exits above get none from here.
    trainQuenlos("Soldiering");
    // The story is offered only on a police square and only when nobody died. Its report takes the
    // place of `result`, and the early return keeps the ordinary texts off it.
    if (result->killedQuenlos.empty() && square->type() == MapSquareType::police) {
        if (auto fight = PlotGangs::cageFights(result)) {
            result = fight;
            return;
        }
    }
    addResults();
}

// Picks the first case that fits: a death in a failed mission, a death in a crew that got through,
// an injury, or a mission without casualties. Needs a report, and for the last case
// numZombiesKilled has to be set already.
void MissionAwayClear::addResults() {
    auto& r = *result;
    bool killed = !r.killedQuenlos.empty();
    if (killed && missionFailed()) {
        // Missing training is blamed before danger: a victim without Soldiering at danger 50 gets
        // the untrained texts and not the danger ones. The general texts after this choice are
        // added in every case.
        if (r.killedQuenlos.front()->getSkillLevel("Soldiering") == 0) {
            awayreport::addTexts(
                r, {"Why did we send an untrained survivor instead of a soldier? [Name] is dead now."});
            awayreport::addPair(
                r, "Who the hell sent a [job] alone to kill zombies? [Name] didn't stand a chance.",
                "Who sent a [job] alone to kill zombies? [Name] didn't stand a chance.");
        } else if (danger() > 35) {
            awayreport::addTexts(r, {"Who sent [Name] out there alone? [He] was in way over [his] head."});
            awayreport::addPair(r, "Another damn fiasco. [Name] panicked and the whole operation fell apart.",
                                "Another fiasco. [Name] panicked and the whole operation fell apart.");
        }
        awayreport::addTexts(r,
                             {
                                 "[Name] never reported back from the clearing mission at the [square].",
                                 "Something went wrong at the [square]. [We] have to assume [Name] is dead.",
                                 "[We] heard screaming from beyond the walls. [Name] never came home.",
                             });
        return;
    }
    if (killed) {
        // The square's count is what remains after the kills were taken off, so a crowded square
        // that was thinned out may no longer pass the second test. A danger above 35 is enough by
        // itself.
        if (danger() > 35 || square->numZombies() > MapSquare::EVIL_GLOW_THRESHOLD) {
            awayreport::addTexts(
                r, {"It wasn't an easy mission. [Name] shone in [his] last moments, but there was "
                    "nothing left to bury."});
            awayreport::addPair(
                r,
                "Things went to hell five minutes after [we] got to the [square]. The place was "
                "crawling with them. [Name] took a few with [him].",
                "Things went bad five minutes after [we] got to the [square]. The place was "
                "crawling with them. [Name] took a few with [him].");
        }
        awayreport::addPair(r, "[Name] shouldn't have gone into that damn shed alone.",
                            "[Name] shouldn't have gone into that shed alone.");
        awayreport::addPair(r, "One of the bastards got [Name] from behind a building.",
                            "One of them got [Name] from behind a building.");
        awayreport::addPair(r, "[We're] cursed to watch [our] friends die. Damn it, [Name].",
                            "[We're] cursed to watch [our] friends die. Rest in peace, [Name].");
        awayreport::addPair(
            r,
            "[We] were twenty damn minutes from the fort when [our] luck ran out. [Name] didn't "
            "make it.",
            "[We] were twenty minutes from the fort when [our] luck ran out. [Name] didn't make "
            "it.");
        awayreport::addPair(r, "One of those things got behind [Name] in the [square]. Hell of a way to go.",
                            "One of them got behind [Name] in the [square]. What a way to go.");
        awayreport::addPair(
            r,
            "[Name] was killed, but [we] got the body back and burned it before the damn thing "
            "could get up again.",
            "[Name] was killed, but [we] got the body back, so [he] won't come back as one of "
            "them.");
        awayreport::addPair(r, "Those freaks followed [us] on the road back. [Name] didn't make it.",
                            "They followed [us] on the road back. [Name] didn't make it.");
        // This text has no mild twin, so with mild language it is left out altogether.
        if (Player::harshLanguage())
            awayreport::addTexts(r, {"[Name] fell off a roof onto a pile of rebar. Gruesome as hell."});
        // A deadly bite would contradict the antivenom, so the text needs that tech to be absent.
        // Having no fort counts as not having it.
        if (!Context::fort || !Context::fort->hasTech(MissionTech::TECH_ZOMBIE_ANTIVENOM))
            awayreport::addTexts(r, {"[Name] got bitten on the way back and was dead by nightfall."});
        awayreport::addTexts(
            r, {
                   "Plain bad luck at the [square]. [Name] is gone.",
                   "A zombie tore [Name]'s head clean off.",
                   "[Name]'s target practice drew them in. Too many of them.",
                   "Some days you do the hunting, some days you're the one hunted. Today it was [Name].",
                   "Something [we] never saw took [Name] off the ridge.",
                   "[Name] died a hero, pulling [our] writer out of harm's way.",
                   "A dozen hungry undead came out of nowhere. [Name] didn't have a chance.",
               });
        // Ends here so that a death is never followed by the cheerful texts further down.
        return;
    }
    // An injury brings the texts of the injury itself.
    if (!r.injuredQuenlos.empty()) return;

    // After a successful clear, zero means that this crew emptied the square, since subclassFinish
    // leaves early when it was empty before.
    if (square->numZombies() == 0) {
        // Distance 1 is what MissionAwayFortify::canExecute accepts for any kind of square, so
        // only then do the texts urge moving in. The ones after this block go in at any distance.
        if (square->distanceFromFort() == 1)
            awayreport::addTexts(
                r, {
                       "The [square] is clear, and it's right next to the fort. [We] should reclaim it now, "
                       "before "
                       "more come.",
                       "Nothing left in the [square]. It's next door, so let's wall it in while it's empty.",
                       "Now's the time to reclaim the [square], before the zombies wander back in.",
                       "[We] cleared out the [square]. Let's move in right away.",
                   });
        awayreport::addPair(r, "Peace and damn quiet in the [square] now.",
                            "Peace and quiet in the [square] now.");
        awayreport::addTexts(r, {
                                    "They're all gone. The [square] almost looks habitable.",
                                    "The [square] is undead-free, for the time being.",
                                    "[We] sent the last ones in the [square] to the afterlife.",
                                });
    } else {
        awayreport::addPair(r, "There are more inside the [square], and now they're pissed off.",
                            "There are more inside the [square], and now they're angrier than before.");
        awayreport::addTexts(r,
                             {
                                 "A soldier's work is never done. There are still zombies in the [square].",
                                 "[We'll] have to come back for the rest of them.",
                             });
    }

    // The gun texts are about the survivor who signs the report.
    auto signer = r.reportingQuenlo();
    // Without a signer there is no item, and both gun blocks are skipped. The signer is passed
    // along with their texts so that [Name] is the survivor who holds the gun.
    auto item = signer ? signer->equipment() : nullptr;
    if (item && item->type == EquipType::SHOTGUN)
        awayreport::addTexts(r,
                             {
                                 "Shotguns work. Shotguns work really, really well.",
                                 "[Name] has started calling [his] shotgun the boom stick.",
                             },
                             signer);
    // Not an else, so a shotgun that also counts as a gun brings both sets of texts.
    if (item && item->type->isGun()) {
        if (Player::harshLanguage())
            awayreport::addTexts(
                r,
                {
                    "[Name] shot one in the head but missed the brain stem. The damn thing kept "
                    "coming.",
                    "[Name] used to push paper in an office. Now [he] shoots the bastards from "
                    "rooftops for fun.",
                },
                signer);
        awayreport::addTexts(
            r,
            {
                "[Name] has given [his] gun a name. [He] says it's lucky.",
                "[Name] quoted an old movie at a zombie before shooting it. The zombie just moaned.",
                "It was like a showdown in an old western, right in the middle of the [square]. "
                "[Name] drew first.",
                "Aim for the head. [Name] never forgets.",
            },
            signer);
    }
    if (square->type() == MapSquareType::mall)
        awayreport::addTexts(
            r, {"Someone was reading a zombie comic in the mall's comic store when [we] arrived. Some "
                "people never learn."});
    // From here on the texts serve an emptied square and a half-cleared one alike, so a new one
    // must not claim that all the zombies are gone.
    awayreport::addPair(r, "[We] rigged up some flamethrowers. Burn, you ugly bastards!",
                        "[We] rigged up some flamethrowers. Burn, you ugly things!");
    awayreport::addPair(r, "Zombies stop and stare at fireworks. Stupid freaking things.",
                        "Zombies stop and stare at fireworks. Who knew?");
    awayreport::addPair(r, "[We] masked [our] scent with rotting flesh. Smelled like crap, but it worked.",
                        "[We] masked [our] scent with rotting flesh. Smelled awful, but it worked.");
    // Taken from the stored number, as the square now holds only the remainder. After 7 kills out
    // of 12 the texts speak of the 7, not of the 5 still there.
    std::string killedText = Utils::getNumberText(numZombiesKilled);
    awayreport::addTexts(
        r, {
               "Everything went right for once.",
               "Hack and slash. Smells like victory.",
               "Yee-haw!",
               "Just call [us] the cowboy[s] of [CityName].",
               "[We] shot them, cooked them and sliced them. Flamethrowers too.",
               "There are two ways to kill a zombie: wreck the brain or burn the body. [We] did both.",
               "[We] did what [we] could in the [square].",
               "[We] saw " + killedText + " heads explode today.",
               "[We] offed " + killedText + " of them in the [square].",
               "Sliced and diced! But wait, there's more!",
               "Zombies are slow, zombies are dead, [we] just aim for the head.",
               // One long line split in two, not two lines.
               // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
               "There was a zombie floating face down in a swimming pool. It started thrashing when [we] "
               "poked it.",
               "Some of their bellies just burst open when [we] hit them. Disgusting.",
               "Cats are just little zombies, if you think about it.",
               "[Name] thinks the disease is a fungus that takes over the brain.",
           });
}

}  // namespace haldrune
