// The gang story, its rescue and its war, and the church story with its
// dance to death.

#include <gtest/gtest.h>

#include "haldrune/events/plot/PlotEmbrace.h"
#include "haldrune/events/plot/PlotGangs.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/mission/MissionPlotEmbracePreach.h"
#include "haldrune/mission/MissionPlotGangsRescue.h"
#include "haldrune/mission/MissionPlotWinGangs.h"
#include "haldrune/mission/MissionPostLead.h"
#include "test_story_fixture.h"

namespace {

using namespace haldrune;
using storyfixture::StoryTest;
using G = PlotGangs;
using E = PlotEmbrace;

// Walks the gang and church stories by setting the day, stamping flags in place of earlier events
// and asking the plot for its next result. A stamp holds the day it was set, so the gaps between
// events are checked by putting the day just before and just on the limit. Answers change flags,
// people and squares, and missions are then advanced by hand one day at a time. The lost-game test
// instead runs the whole end of day.
class Gangs : public StoryTest {
protected:
    // gangs() and church() both go through here, so neither story is asked without the random
    // pointer being set first.
    ResultPtr step(Plot& story) {
        DayManager::setRandomPointer();
        return story.doPlot();
    }
    ResultPtr gangs() { return step(*PlotManager::plotGangs); }
    ResultPtr church() { return step(*PlotManager::plotEmbrace); }
};

TEST_F(Gangs, TheFirstRaidComesOnDayTenAndTakesAtLeastThreeFood) {
    // The winter bounds are half the summer ones, rounded down: 20 to 39 becomes 10 to 19. With 3
    // food the least take is the whole store, and with 2 there is no raid.
    struct Case {
        const char* name;
        int day, food;
        bool winter;
        int least, most;  // -1: no raid
    } cases[] = {
        {"day 9", 9, 100, false, -1, -1},
        {"2 food", 10, 2, false, -1, -1},
        {"3 food, all taken", 10, 3, false, 3, 3},
        {"100 food in summer", 10, 100, false, 20, 39},
        {"100 food in winter", 10, 100, true, 10, 19},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new city for each case drops the raid stamp and the food of the case before it.
        startCity(c.winter ? WINTER_START : SPRING_START);
        setDay(c.day);
        ASSERT_EQ(Fort::isWinter, c.winter);
        fort().setNumFood(c.food);
        auto r = gangs();
        // A day without a raid must also leave the flag unset, or the story would count a raid
        // that never came.
        if (c.least < 0) {
            EXPECT_EQ(r, nullptr);
            EXPECT_FALSE(has(G::FIRST_RAID));
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->type, Result::TYPE_ATTACK);
        EXPECT_EQ(r->title().value_or(""), "Last Judgement Gang");
        // The loss is read from the store itself, so 3 food before and 0 after gives 3 taken.
        int taken = c.food - fort().numFood();
        EXPECT_GE(taken, c.least);
        EXPECT_LE(taken, c.most);
        EXPECT_EQ(stampOf(G::FIRST_RAID), c.day);
    }
}

TEST_F(Gangs, TheRiffsComeFiveDaysAfterTheFirstRaidAndStartThePoints) {
    // The raid is stamped on day 10, so day 14 is four days later and silent, and day 15 is the
    // fifth.
    setDay(14);
    stamp(G::FIRST_RAID, 10);
    EXPECT_EQ(gangs(), nullptr);
    setDay(15);
    auto r = gangs();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title().value_or(""), "The Riffs");
    EXPECT_EQ(PlotManager::plotGangs->phase(), "points");
}

TEST_F(Gangs, TheRevengeRaidWithNoSquareToLoseOnlyTells) {
    setDay(30);
    stampAll({G::FIRST_RAID, G::FIRST_HELP, G::RESCUE_COMPLETE}, 20);
    auto d = survivor({{Quenlo::SKILL_SOLDIERING, 50}}, false, G::DEFECTOR_NAME);
    d->npcValue = Quenlo::NPC_GANGS_DEFECTOR;
    roster().killQuenlo(d, "test", true);  // even a dead defector is avenged
    // No square is left to lose.
    auto keep = fort().fortifiedSquares;
    // The loop runs over keep, a copy of the list, so losing a square may change the fort's own
    // list without upsetting the iteration.
    for (auto& sq : keep)
        FortUtils::loseSquare(sq);
    // This must hold first, or the missing square in the report below would prove nothing.
    ASSERT_EQ(FortUtils::pickSquareToLose(), nullptr);
    auto r = gangs();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title().value_or(""), "Revenge Raid");
    // The raid is still told and stamped when there is nothing to take; the report then carries no
    // square, so code reading it has to accept null.
    EXPECT_EQ(r->square(), nullptr);
    EXPECT_TRUE(has(G::REVENGE_RAID));
}

TEST_F(Gangs, HooksAnswerOnlyInThePointsPhase) {
    auto police = square(3, 5, MapSquareType::police, true);
    auto report = std::make_shared<Result>(Result::TYPE_MISSION, "", police, std::nullopt, nullptr, living());
    EXPECT_EQ(G::cageFights(report), nullptr);  // before the Riffs came
    EXPECT_EQ(G::foodRiots(report), nullptr);
    // These two stamps move the story into the points phase; the report that was refused above is
    // accepted from here on.
    stampAll({G::FIRST_RAID, G::FIRST_HELP}, 1);

    // The crew and the result type match the police report and only the square differs, so it is
    // the square that decides.
    auto office =
        std::make_shared<Result>(Result::TYPE_MISSION, "", core[0], std::nullopt, nullptr, living());
    EXPECT_EQ(G::cageFights(office), nullptr);
    auto fight = G::cageFights(report);
    ASSERT_TRUE(fight);
    EXPECT_FALSE(has(G::CAGE_FIGHTS_YES) || has(G::CAGE_FIGHTS_NO));  // asking sets nothing
    // The answer sets the flag, and that flag stops the same report from asking again.
    answer(fight, false);
    EXPECT_TRUE(has(G::CAGE_FIGHTS_NO));
    EXPECT_EQ(G::cageFights(report), nullptr);

    // The riots need three food and two soldiers; the only caller runs at none.
    fort().setNumFood(3);
    auto riots = G::foodRiots(report);
    ASSERT_TRUE(riots);
    // Refusing here means appeasing the rioters, which costs the whole store: 3 food becomes 0.
    answer(riots, false);
    EXPECT_EQ(fort().numFood(), 0);
    EXPECT_TRUE(has(G::FOOD_RIOTS_APPEASE));
    EXPECT_EQ(G::foodRiots(report), nullptr);
}

TEST_F(Gangs, ASuccessfulRescueBringsTheDefector) {
    setDay(20);
    stamp(G::RESCUE_AVAILABLE, 10);
    auto police = square(3, 5, MapSquareType::police, true);
    finishMap();
    // This mission is never started. It is kept to ask canShow before the rescue and again after
    // it, when the completed flag hides the mission.
    MissionPlotGangsRescue shown(police);
    EXPECT_TRUE(shown.canShow());
    auto crew = living();
    // The added soldiering brings the danger down to 0, so the rescue cannot fail by chance.
    for (auto& q : crew)
        q->adjustSkill(Quenlo::SKILL_SOLDIERING, 100);
    auto m = startMission<MissionPlotGangsRescue>(police, {crew[0], crew[1], crew[2]});
    EXPECT_EQ(m->danger(), 0);
    // The mission starts on day 20 and needs two advances, on days 21 and 22.
    setDay(21);
    m->advance();
    setDay(22);
    m->advance();
    ASSERT_TRUE(has(G::RESCUE_COMPLETE));
    auto d = G::defector();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->isMale);
    EXPECT_EQ(d->quenloName(), G::DEFECTOR_NAME);
    // The defector's skill is drawn at random, so only its range is fixed, while her name and sex
    // are exact.
    EXPECT_GE(d->getSkillValue(Quenlo::SKILL_SOLDIERING), 40);
    EXPECT_LE(d->getSkillValue(Quenlo::SKILL_SOLDIERING), 100);
    EXPECT_FALSE(shown.canShow());
}

TEST_F(Gangs, TheWarIsOfferedOnceAndItsTenthDayWinsTheGangsEnding) {
    setDay(20);
    stampAll({G::FIRST_RAID, G::FIRST_HELP}, 1);
    // Five points close the points phase, so the next step is the offer of war. The flag list must
    // hold at least five entries for this range to be valid.
    stampAll({G::POINT_FLAGS.begin(), G::POINT_FLAGS.begin() + 5}, 2);
    auto police = square(3, 5, MapSquareType::police, true);
    finishMap();
    auto offer = gangs();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->title().value_or(""), "Attack Last Judgement");
    EXPECT_EQ(gangs(), nullptr);

    auto crew = living();
    for (auto& q : crew)
        q->adjustSkill(Quenlo::SKILL_SOLDIERING, 100);
    // The whole crew is strong and already assigned, which leaves morale as the only thing that
    // changes between the cases.
    MissionPlotWinGangs planned(police);
    for (auto& q : crew)
        planned.addQuenlo(q);
    struct Case {
        int morale;
        bool can;
    } cases[] = {{49, false}, {50, true}};
    // The order matters: the last case leaves morale at 50, the lowest value that allows the war
    // started below.
    for (auto& c : cases) {
        fort().setMorale(c.morale);
        EXPECT_EQ(planned.canExecute(), c.can) << c.morale;
    }

    auto war = startMission<MissionPlotWinGangs>(police, crew);
    EXPECT_EQ(war->danger(), 0);
    EXPECT_FALSE(MissionPlotWinGangs(police).canShow());  // one war at a time
    int before = roster().numLivingQuenlos();
    EndMenu::reset();
    // Days 21 to 30 make ten advances, and the tenth brings the win.
    for (int day = 21; day <= 30; ++day) {
        setDay(day);
        war->advance();
    }
    EXPECT_TRUE(has(G::GANGS_END));
    EXPECT_TRUE(has(G::WIN_DEFEATED_GANG));
    EXPECT_EQ(EndMenu::lastEnding.value_or(""), G::WIN_DEFEATED_GANG);
    EXPECT_EQ(roster().numLivingQuenlos(), before + 5);
    int women = 0;
    for (auto& q : living())
        if (!q->isMale) ++women;
    // Five people join with the victory. The count of women is a lower bound because the city may
    // have had some before.
    EXPECT_GE(women, 5);
    EXPECT_FALSE(MissionPlotWinGangs(police).canShow());
}

TEST_F(Gangs, ALostWarDayInjuresTheWholeTeamAndEndsTheWar) {
    setDay(200);
    stamp(G::WAR_AVAILABLE, 1);
    auto police = square(3, 5, MapSquareType::police, true);
    finishMap();
    auto crew = living();
    // A list shorter than five would be padded with null pointers here, so the city must start
    // with at least five living people.
    crew.resize(5);
    auto war = startMission<MissionPlotWinGangs>(police, crew);
    // Five people without added skill on day 200 face danger 100, where the trained crew on day 20
    // faced 0.
    EXPECT_EQ(war->danger(), 100);
    // At danger 100 a day's losses cover the whole team sooner or later.
    for (int day = 201; day < 210 && !war->finished; ++day) {
        setDay(day);
        war->advance();
    }
    auto failed = queuedTitled("War Failed");
    ASSERT_TRUE(failed);
    {
        EXPECT_TRUE(war->finished);
        EXPECT_EQ(war->numQuenlos(), 0);
        // The fort drops the lost war from its list, but the local pointer keeps the object alive
        // for the second cancel.
        EXPECT_FALSE(Utils::vectorContains(fort().missions, std::static_pointer_cast<Mission>(war)));
        war->cancel();  // a second cancel does nothing
        EXPECT_FALSE(has(G::GANGS_END));
    }
}

// ---- the church ----------------------------------------------------------------------------------

TEST_F(Gangs, TheBookComesOnDayElevenAndTheChurchFiveDaysAfterIt) {
    setDay(10);
    EXPECT_EQ(church(), nullptr);
    setDay(11);
    auto book = church();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->title().value_or(""), "The Zombie Condition");
    // The book is answered on day 11, so the church may ask on day 16, while day 15 is one day
    // short.
    answer(book, false);
    EXPECT_TRUE(has(E::BAN_BOOK_NO));

    auto sq = square(3, 5, MapSquareType::church, true);
    finishMap();
    auto leaders = living();
    leaders[0]->adjustSkill(Quenlo::SKILL_LEADING, 30);
    leaders[1]->adjustSkill(Quenlo::SKILL_LEADING, 30);
    // An ordinary post is set on the church square so that the yes below has something to cancel;
    // leaders[1] stays without a mission.
    auto preacher = startMission<MissionPostLead>(sq, {leaders[0]});
    setDay(15);
    EXPECT_EQ(church(), nullptr);
    setDay(16);
    auto ask = church();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->title().value_or(""), "Zombies Are People Too");
    // The person who asks is read before the answer, because the yes makes that same person the
    // writer.
    auto w = ask->mentionedQuenlo();
    answer(ask, true);
    EXPECT_EQ(E::writer(), w);
    EXPECT_TRUE(w->isUnhurtable());
    EXPECT_TRUE(sq->isPermasafe());
    EXPECT_EQ(E::church(), sq);
    EXPECT_TRUE(preacher->finished);  // what ran on the church was cancelled
    // The cast gives null if the writer was put on any other mission, so this checks both the
    // posting and its kind.
    auto post = std::dynamic_pointer_cast<MissionPlotEmbracePreach>(w->mission());
    ASSERT_TRUE(post);
    EXPECT_FALSE(post->isEditable());
    EXPECT_FALSE(post->isCancellable);
    // The raw skill is compared because one day of preaching adds exactly one point to it.
    int leading = w->getSkillRaw(Quenlo::SKILL_LEADING);
    setDay(17);
    post->advance();
    EXPECT_EQ(w->getSkillRaw(Quenlo::SKILL_LEADING), leading + 1);
    EXPECT_EQ(PlotManager::plotEmbrace->phase(), "points");
}

TEST_F(Gangs, ALostGameDuringTheCelebrationsEndsInTheEmbraceEnding) {
    struct Case {
        const char* name;
        bool ended;
        const char* ending;
    } cases[] = {{"celebrating", false, "embraceWinEmbrace"}, {"after the overthrow", true, "lose"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCity();
        setDay(40);
        stamp(E::DANCE_TO_DEATH, 30);
        if (c.ended) stamp(E::EMBRACE_END, 35);
        // One able survivor left: the game is lost tonight.
        auto all = living();
        // Starting at 1 spares the first survivor, the only one left for the end of the day.
        for (size_t i = 1; i < all.size(); ++i)
            roster().killQuenlo(all[i], "test", true);
        // Without a lost game the end of the day would reach neither ending.
        ASSERT_TRUE(fort().lostTheGame());
        size_t squares = fort().fortifiedSquares.size();
        EndMenu::reset();
        endDay();
        EXPECT_EQ(EndMenu::lastEnding.value_or(""), c.ending);
        if (c.ended) {
            EXPECT_EQ(roster().numLivingQuenlos(), 0);  // the ordinary loss
        } else {
            // During the celebrations the ending replaces the usual loss: the survivor lives, no
            // square falls and no report is queued.
            EXPECT_EQ(roster().numLivingQuenlos(), 1);
            EXPECT_EQ(fort().fortifiedSquares.size(), squares);
            EXPECT_TRUE(queued().empty());
        }
    }
}

TEST_F(Gangs, TheOverthrowKillsTheWriterAndEndsTheChurch) {
    setDay(40);
    auto sq = square(3, 5, MapSquareType::church, true);
    finishMap();
    stampAll({E::FOUND_CHURCH_YES, E::STOP_DISSENT_NO}, 20);
    stampAll({E::POINT_FLAGS.begin(), E::POINT_FLAGS.begin() + 5}, 21);
    // The writer, the permasafe square and the post are set up by hand, giving the state that a
    // yes to founding the church leaves.
    auto w = living()[0];
    w->npcValue = Quenlo::NPC_EMBRACE_WRITER;
    sq->setPermasafe(true);
    auto post = startMission<MissionPlotEmbracePreach>(sq, {w});
    ResultPtr q;
    // Other church events may come first, so up to twenty days are tried and any result with
    // another title is passed over.
    for (int day = 40; day < 60 && !q; ++day) {
        setDay(day);
        auto r = church();
        if (r && r->title() == "Overthrow the Church") q = r;
    }
    ASSERT_TRUE(q);
    int before = roster().numLivingQuenlos();
    answer(q, true);
    EXPECT_TRUE(w->dead());
    // The overthrow costs three lives, the writer's among them.
    EXPECT_EQ(roster().numLivingQuenlos(), before - 3);
    EXPECT_TRUE(post->finished);
    // The square loses the protection it had through the church, and the preaching post ends with
    // it.
    EXPECT_FALSE(sq->isPermasafe());
    EXPECT_TRUE(has(E::EMBRACE_END));
    EXPECT_EQ(PlotManager::plotEmbrace->phase(), "finished");
}

}  // namespace
