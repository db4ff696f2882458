/*
 * Tells how a banned or tolerated book grows into a church that worships the zombies, and how the
 * church ends or swallows the city. doPlotStart asks about the book and then about the church,
 * doPlotPoints spaces out its growth, and doPlotEnd turns to dissent, overthrow and deadly
 * celebrations. Plot flags hold the progress, while the writer and the protected church square are
 * looked up afresh when needed. A "yes" can change survivors, missions and squares at once, and
 * there the order of steps matters.
 */
#include "haldrune/events/plot/PlotEmbrace.h"

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/events/plot/PlotGangs.h"
#include "haldrune/events/plot/PlotMerchant.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionPlotEmbracePreach.h"
#include "haldrune/mission/MissionPostLead.h"

namespace haldrune {

namespace {

// The flags that start the four-day pause in doPlotPoints. PREACHING is not among them, so the
// sermon doesn't push back the next event.
const std::vector<std::string> GAP_FLAGS = {PlotEmbrace::FOUND_CHURCH_YES, PlotEmbrace::BIG_GRAVEYARD,
                                            PlotEmbrace::LOTSA_LEADERS,    PlotEmbrace::CONVERTED_GRAVEYARD,
                                            PlotEmbrace::BIG_PARTY_YES,    PlotEmbrace::BIG_PARTY_NO,
                                            PlotEmbrace::BUILD_CHURCH,     PlotEmbrace::HAS_PREACHER};

int food() {
    return Context::fort ? Context::fort->numFood() : 0;
}

// Covers both a character who was never there and one who has died, so callers can use the pointer
// right after it.
bool alive(const QuenloPtr& q) {
    return q && !q->dead();
}

// Null stands for no fort as well as for no square of that type.
MapSquarePtr randomOfType(const MapSquareTypePtr& type) {
    if (!Context::fort) return nullptr;
    return Utils::pickRandom(Context::fort->squaresOfType(type)).value_or(nullptr);
}

void celebrate() {
    if (Context::fort) Context::fort->riotingCelebrating = true;
}

// Kills `count` survivors drawn among the living, without the loss of
// happiness; a draw that finds nobody kills nobody.
void killDrawn(Result& report, int count, const std::string& cause) {
    for (int i = 0; i < count; ++i) {
        if (!Context::quenloManager) return;
        // Draws from livingQuenlos anew each round instead of from a copy made up front, so the
        // second draw sees the list as the first death left it.
        auto q = QuenloManager::pickQuenloToHurt(Context::quenloManager->livingQuenlos);
        if (!q) {
            Utils::log("Nobody to kill: " + cause);
            continue;
        }
        Context::quenloManager->killQuenlo(q, cause);
        report.addKilledQuenlo(q, false);
    }
}

}  // namespace

QuenloPtr PlotEmbrace::writer() {
    return getNpc(Quenlo::NPC_EMBRACE_WRITER);
}

MapSquarePtr PlotEmbrace::church() {
    return getProtectedSquare(MapSquareType::church);
}

// ---- phases ------------------------------------------------------------------------------------

ResultPtr PlotEmbrace::doPlotStart() {
    // Either answer about the book leads on to the church, which shows up five days later at the
    // earliest: a book settled on day 11 leaves days 12 to 15 quiet.
    if (!hasPlot(BAN_BOOK_YES) && !hasPlot(BAN_BOOK_NO)) return banBook();
    if (timeSinceLastPlot({BAN_BOOK_YES, BAN_BOOK_NO}) < 5) return nullptr;
    if (!hasPlot(FOUND_CHURCH_YES)) return foundChurch();
    return nullptr;
}

ResultPtr PlotEmbrace::doPlotPoints() {
    if (timeSinceLastPlot(GAP_FLAGS) < 4) return nullptr;
    // After three points the sermon goes ahead of the random events; until then they are drawn
    // freely.
    if (points() >= 3 && !hasPlot(PREACHING)) return preaching();
    return runRandomPlot({bigGraveyard, lotsaLeaders, convertGraveyard, bigParty, hasPreacher});
}

ResultPtr PlotEmbrace::doPlotEnd() {
    // The dissent must be answered before anything else can happen in this phase.
    if (!hasPlot(STOP_DISSENT_YES) && !hasPlot(STOP_DISSENT_NO)) return stopDissent();
    // The overthrow is a matter of chance on each call, one in two, until it is asked; the other
    // half of the calls go on to the celebrations. Punishing the dissenters rules it out, since it
    // needs STOP_DISSENT_NO.
    if (hasPlot(STOP_DISSENT_NO) && !hasPlot(OVERTHROW_YES) && !hasPlot(OVERTHROW_NO) &&
        Utils::getRandChance(1, 2))
        return overthrowChurch();
    return danceYourselfToDeath();
}

// ---- the start ---------------------------------------------------------------------------------

ResultPtr PlotEmbrace::banBook() {
    if (today() < 11) return nullptr;
    const Scene scene{"The Zombie Condition", nullptr, nullptr, {}};
    auto yes = [scene] {
        // This flag is also a point in the cure story, so the ban has a use beyond this plot.
        addPlot(BAN_BOOK_YES);
        auto scientist = getNpc(Quenlo::NPC_CURE_SCIENTIST);
        // With the cure's scientist alive in the fort, the outcome is his applause in the
        // laboratory; otherwise the book's fans grumble. Neither changes morale, while allowing
        // the book adds 10.
        if (alive(scientist)) {
            auto r = std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, scene.title,
                                              getProtectedSquare(MapSquareType::laboratory), std::nullopt,
                                              scientist);
            r->addText("[Name] came out of [his] lab to applaud the ban of such unscientific drivel.");
            return r;
        }
        auto r = outcome(scene);
        r->addText("The book's fans are unhappy. They say they will pass copies around in secret.");
        return r;
    };
    auto no = [scene] {
        addPlot(BAN_BOOK_NO);
        auto r = outcome(scene);
        r->addMorale(10);
        r->addText("The book's fans are waiting their turn to read it, and some are copying it out by hand.");
        return r;
    };
    auto asked = ask(scene, yes, no);
    asked->addText(
        "One of our survivors is writing a book called \"The Zombie Condition\". It glorifies the "
        "disease as a gift, and it is upsetting people. Should we ban it?");
    return asked;
}

ResultPtr PlotEmbrace::foundChurch() {
    auto square = randomOfType(MapSquareType::church);
    if (!square || !Context::quenloManager) return nullptr;
    auto leaders = Context::quenloManager->leaders();
    // Two leaders are needed even though one becomes the writer, so the fort is not stripped of
    // its only leader.
    if (leaders.size() < 2) return nullptr;
    std::vector<QuenloPtr> candidates;
    for (auto& q : leaders)
        if (!q->npcValue) candidates.push_back(q);
    auto writer = QuenloManager::pickQuenloToHurt(candidates);
    if (!writer) return nullptr;
    const Scene scene{"Zombies Are People Too", writer, square, {}};
    auto yes = [scene] {
        addPlot(FOUND_CHURCH_YES);
        auto& w = scene.mentioned;
        // The writer leaves the old mission and gives back equipment before taking up the post,
        // which keeps neither tied to a survivor who now belongs to the church.
        w->leaveMission();
        w->npcValue = Quenlo::NPC_EMBRACE_WRITER;
        if (auto item = w->equipment()) item->setQuenlo(nullptr);
        if (Context::fort) {
            // Whatever ran on the church ends: it belongs to the Chosen Ones now.
            auto missions = Context::fort->missions;
            for (auto& m : missions)
                if (m->square == scene.square && !m->finished) m->cancel();
        }
        scene.square->setPermasafe(true);
        auto post = std::make_shared<MissionPlotEmbracePreach>(scene.square);
        post->addQuenlo(w);
        if (Context::fort) Context::fort->missions.push_back(post);
        post->start();
        auto r = outcome(scene);
        r->addMorale(10);
        r->addText(
            "We allowed [Name] to set up the \"Church of the Chosen Ones\". It teaches that zombieism "
            "may be the key to humanity's future.");
        return r;
    };
    auto no = [scene] {
        addPlot(FOUND_CHURCH_NO);
        // A refusal ends the whole story, not just this question.
        addPlot(EMBRACE_END);
        auto r = outcome(scene);
        r->addText("[Name] was disappointed, but agreed to stop spreading those ideas.");
        return r;
    };
    auto asked = ask(scene, yes, no);
    asked->addText(
        "Our local writer [Name] has finished another book, and it is taking [CityName] by storm. "
        "[He] wants to open a church to preach its ideas. Should we let [him]?");
    return asked;
}

// ---- the points phase --------------------------------------------------------------------------

ResultPtr PlotEmbrace::preaching() {
    addPlot(PREACHING);
    auto r = event("We Are Dinosaurs", writer(), church());
    r->addMorale(10);
    r->addText(
        "[Name] preached that the zombies are the chosen people, the true evolution of humanity. We "
        "are the dinosaurs.");
    return r;
}

ResultPtr PlotEmbrace::bigGraveyard() {
    if (hasPlot(BIG_GRAVEYARD)) return nullptr;
    auto square = randomOfType(MapSquareType::bigGraveyard);
    if (!square) return nullptr;
    addPlot(BIG_GRAVEYARD);
    auto r = event("Graveyard Celebration", writer(), square);
    r->addText("[Name] and [his] followers are thrilled that the fort now holds such a fine graveyard.");
    return r;
}

ResultPtr PlotEmbrace::lotsaLeaders() {
    if (hasPlot(LOTSA_LEADERS) || !Context::quenloManager) return nullptr;
    // Levels are summed over the leaders, so four of level 5 are enough.
    if (Context::quenloManager->totalLevels(Quenlo::SKILL_LEADING) < 20) return nullptr;
    addPlot(LOTSA_LEADERS);
    auto r = event("Volunteer Leaders", writer(), church());
    r->addMorale(5);
    r->addText("Some of our many leaders now volunteer their free time at [Name]'s church.");
    return r;
}

ResultPtr PlotEmbrace::convertGraveyard() {
    if (hasPlot(CONVERTED_GRAVEYARD)) return nullptr;
    auto square = randomOfType(MapSquareType::graveyard);
    if (!square) return nullptr;
    // The graveyard is drawn at random and changed for good without asking the player. A big
    // graveyard is a type of its own and isn't picked here.
    square->setType(MapSquareType::church);
    addPlot(CONVERTED_GRAVEYARD);
    auto r = event("Graveyard Church", writer(), square);
    r->addMorale(Fort::BUILDING_MORALE_BONUS);
    celebrate();
    r->addText(
        "The church's followers built a church on our oldest graveyard. [CityName] takes the day off to "
        "honour the dead, buried and walking.");
    return r;
}

ResultPtr PlotEmbrace::bigParty() {
    // A "yes" settles the party for good, a "no" only for ten days, so it can be refused again and
    // again. The fort needs at least 30 food, the price itself, or the church doesn't ask.
    if (hasPlot(BIG_PARTY_YES) || plotTooRecent(BIG_PARTY_NO, 10) || food() < 30) return nullptr;
    const Scene scene{"Dia de los Muertos", writer(), church(), {}};
    auto yes = [scene] {
        addPlot(BIG_PARTY_YES);
        auto r = outcome(scene);
        r->addFood(-30);
        r->addMorale(10);
        r->addText(
            "None of the food was eaten. It decorated shrines on the walls for our loved ones who still "
            "roam outside, waiting for us to join them.");
        return r;
    };
    auto asked =
        ask(scene, yes,
            answerWith(scene, BIG_PARTY_NO, 0,
                       "There is no food for parties. [Name] answered that we will change our minds, "
                       "and the church will ask again later."));
    // BIG_PARTY_NO from an earlier refusal switches to the wording of a second request; the first
    // one explains the feast instead.
    if (hasPlot(BIG_PARTY_NO))
        addTexts(*asked, {"The church asks again for 30 food for a celebration honouring the dead who walk "
                          "outside. Should we give it to them?",
                          "[Name] has not given up the church's Day of the Dead plans, though the season "
                          "seems wrong. Should we give them 30 food?"});
    else
        asked->addText(
            "The church asks for food to throw a party for a Mexican Day of the Dead celebration. "
            "Can we spare 30 food?");
    return asked;
}

ResultPtr PlotEmbrace::hasPreacher() {
    if (hasPlot(HAS_PREACHER) || !Context::fort) return nullptr;
    MissionPtr found;
    for (auto& m : Context::fort->missions)
        if (std::dynamic_pointer_cast<MissionPostLead>(m) && m->square &&
            m->square->type() == MapSquareType::church && !m->crew().empty())
            found = m;
    if (!found) return nullptr;
    addPlot(HAS_PREACHER);
    auto r = event("Spreading the Word", found->crew().front(), found->square);
    r->addText(
        "[Name] added pro-zombie messages to the sermon, to the joy of the Church of the Chosen Ones.");
    return r;
}

// ---- the end -----------------------------------------------------------------------------------

ResultPtr PlotEmbrace::stopDissent() {
    const Scene scene{"Dissent Against the Church", writer(), church(), {}};
    auto yes = [scene] {
        addPlot(STOP_DISSENT_YES);
        auto r = outcome(scene);
        killDrawn(*r, 2, "Killed for plotting against the church");
        r->addText(
            "[killedQuenloNames] resisted violently and had to be killed. The last resistance to the "
            "church died with them.");
        return r;
    };
    auto asked = ask(scene, yes,
                     answerWith(scene, STOP_DISSENT_NO, 0,
                                "[Name] taught that patience brings an end to all things. So we wait."));
    asked->addText(
        "People are showing open dissent against [Name]'s church and seem to be plotting. This "
        "could get ugly. Should we punish them?");
    return asked;
}

ResultPtr PlotEmbrace::overthrowChurch() {
    std::string help;
    // The first match wins: with both CASINO_YES and LAPTOP_YES set, the Riffs are named and
    // Gustav is not. The helper colours the question only and has no bearing on either outcome.
    if (hasPlot(PlotCure::SCIENTIST_JOINS_NO))
        help = " with help from that crazy old scientist";
    else if (hasPlot(PlotGangs::CASINO_YES) || hasPlot(PlotGangs::CAGE_FIGHTS_YES))
        help = " with help from the Riffs";
    else if (hasPlot(PlotMerchant::PROSTITUTION_YES) || hasPlot(PlotCure::LAPTOP_YES))
        help = " with help from Gustav the merchant";
    const Scene scene{"Overthrow the Church", writer(), church(), {}};
    auto yes = [scene] {
        addPlot(OVERTHROW_YES);
        // Ends the story, so no celebrations follow. A "no" leaves this flag unset and doPlotEnd
        // goes on to them.
        addPlot(EMBRACE_END);
        if (auto square = church()) {
            if (Context::fort) {
                auto missions = Context::fort->missions;
                for (auto& m : missions)
                    if (m->square == square && std::dynamic_pointer_cast<MissionPlotEmbracePreach>(m))
                        m->cancel();
            }
            // Safe for the rest of today only.
            square->setPermasafe(false);
            square->safeUntilDay = today();
        }
        auto r = outcome(scene);
        const std::string cause = "Killed [himself] for the church";
        // The writer dies before the two followers are drawn, so that one person isn't counted for
        // both parts. Should the writer be dead already, just the followers die; at most it is
        // three deaths.
        if (auto w = scene.mentioned; alive(w) && Context::quenloManager) {
            Context::quenloManager->killQuenlo(w, cause, true);
            r->addKilledQuenlo(w, false);
        }
        killDrawn(*r, 2, cause);
        r->addText(
            "[Name] and two followers killed themselves by smearing infected blood into cuts on their "
            "hands. They were undead by the time we came. The church is no more.");
        return r;
    };
    auto no = [scene] {
        addPlot(OVERTHROW_NO);
        auto r = outcome(scene);
        // The dissenters who leave go through the same path as the dead, with their departure as
        // the cause, and so are listed among the killed.
        killDrawn(*r, 2, "Left after clash with the church");
        r->addText(
            "It is no cult: everyone is blissfully happy thanks to [Name]'s wisdom and the blessing of "
            "the Chosen Ones. The dissenters have left the fort.");
        return r;
    };
    auto asked = ask(scene, yes, no);
    asked->addText("The dissenters are confronting [Name]" + help +
                   ". They say the church is a suicide cult, and either it goes or they do. Should we "
                   "overthrow the church?");
    return asked;
}

// Where the end phase comes to rest: it can come up again on any later call. The first time is
// harmless and sets DANCE_TO_DEATH; from then on three in four celebrations cost a life, and every
// one of them adds 10 morale.
ResultPtr PlotEmbrace::danceYourselfToDeath() {
    // Called before the cases split, so that a harmless feast counts as a celebration as much as a
    // deadly one.
    celebrate();
    if (!hasPlot(DANCE_TO_DEATH)) {
        addPlot(DANCE_TO_DEATH);
        auto r = event("Celebrations", writer(), church());
        r->addMorale(10);
        addTexts(*r,
                 {"The whole city took the day off to celebrate the Chosen Ones, chanting in the churches "
                  "and dancing on the walls.",
                  "Everyone spent the day celebrating in the churches and listening to [Name] instead of "
                  "working."});
        return r;
    }
    // While the overthrow is still open, only half the calls get this far, so the chance of a
    // deadly feast is 1/2 times 3/4, or 3/8; once it is settled, it is the full 3/4.
    if (Utils::getRandChance(3, 4)) {
        // The victim is drawn from all living survivors, not only from the church's followers.
        auto victim = Context::quenloManager
                          ? QuenloManager::pickQuenloToHurt(Context::quenloManager->livingQuenlos)
                          : nullptr;
        auto r = event("Celebrations", victim, church());
        r->addMorale(10);
        r->killMentionedQuenlo("Suicide during church celebrations");
        addTexts(*r, {"[Name] leapt ecstatically from the walls during the festivities.",
                      "[Name] passed through the gates to join the Chosen Ones, and is celebrated too.",
                      "[Name] left the fort to join the Chosen Ones. Everyone is celebrating instead of "
                      "working."});
        return r;
    }
    auto r = event("Celebrations", writer(), church());
    r->addMorale(10);
    addTexts(*r, {"The fort celebrated instead of working.",
                  "Today we honoured our brothers and sisters, the Chosen Ones.",
                  "Everyone is looking forward to joining the Chosen Ones soon.",
                  "The fort spent the day in church, listening to [Name]."});
    return r;
}

}  // namespace haldrune
