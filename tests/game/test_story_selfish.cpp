// The selfish-leader story: the cabin question and search, the stash's
// middle part and its hooks, the discovery and what follows it, the steal
// and escape missions and the "selfish" ending.

#include <gtest/gtest.h>

#include <sstream>

#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/mission/MissionAwayScavenge.h"
#include "haldrune/mission/MissionPlotSelfishCabin.h"
#include "haldrune/mission/MissionPlotSelfishSteal.h"
#include "haldrune/mission/MissionPlotWinSelfish.h"
#include "haldrune/mission/MissionRecovery.h"
#include "haldrune/mission/MissionTech.h"
#include "test_story_fixture.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

namespace {

using namespace haldrune;
using P = PlotSelfish;
using storyfixture::StoryTest;

// Plays the selfish-leader story day by day on a small hand-built map: a test sets the day, stamps
// plot keys, calls the story's daily step and answers the question it gets back. What follows is
// read from the stamped keys, the queued results, the fort's missions and its food. Keys and
// queued results outlive a single step, so tests clear them before looking for a report that one
// particular step should make. Some cases call the story's hooks or a mission's advance()
// directly, others end whole days. The last fixture plays a real game through the driver, to take
// a running search through save and load.
class SelfishStory : public StoryTest {
protected:
    QuenloPtr leader;
    MapSquarePtr bank, bar, forest;

    // Some tests call this again by hand to get a fresh fort, so it has to reassign each member.
    // The squares are placed before finishMap(), and the log is emptied last so that TearDown
    // judges what the test itself caused.
    void SetUp() override {
        StoryTest::SetUp();
        leader = survivor({{Quenlo::SKILL_LEADING, 40}}, true, "Boss Man");
        leader->npcValue = Quenlo::NPC_MAIN_LEADER;
        bank = square(3, 5, MapSquareType::bank, true);
        bar = square(3, 4, MapSquareType::bar, true);
        forest = square(0, 0, MapSquareType::outside);
        finishMap();
        Player::setHarshLanguage(false);
        clearLog();
    }

    // Every placeholder of every text the story wrote was filled.
    void TearDown() override {
        EXPECT_FALSE(logHas("square brace still found")) << Config::debugTextString;
        StoryTest::TearDown();
    }

    static PlotSelfish& story() { return *PlotManager::plotSelfish; }
    // One daily step of the story alone, without the rest of the day's end. It returns the event
    // or question that is due, or null when nothing is.
    ResultPtr run() { return story().doPlot(); }
    // The middle part, with no gap key stamped yet.
    void toPoints(int day = 30) {
        // Moves the calendar as well as the stamps: toPoints(30) makes today day 30 and dates both
        // search keys 20. Keys stamped earlier stay, so tests that want a clean middle part clear
        // plotEventDays first.
        setDay(day);
        stamp(P::FIND_CABIN_STARTED, day - 10);
        stamp(P::FIND_CABIN_DONE, day - 10);
    }
    // A null result and a result without text both give an empty string. A check that some word is
    // absent would pass on either, so assert the result itself first.
    std::string textOf(const ResultPtr& r) { return r && r->text() ? *r->text() : ""; }
    int count(const std::string& title) {
        int n = 0;
        for (auto& r : queued())
            if (r->title() == title) ++n;
        return n;
    }
    QuenloPtr other(int i) { return living()[static_cast<size_t>(i)]; }
    // Goes through the manager instead of marking the survivor dead, because the tests need what a
    // death sets off: his mission cancelled and the story's own report queued.
    void kill(const QuenloPtr& q) { roster().killQuenlo(q, "Eaten by zombies"); }
};

TEST_F(SelfishStory, TheCabinQuestionComesFromDayFifteenAndOnceMoreThirtyDaysAfterANo) {
    setDay(14);
    EXPECT_FALSE(run()) << "never before day 15";
    setDay(15);
    auto first = run();
    ASSERT_TRUE(asQuestion(first));
    EXPECT_EQ(first->title(), "Cabin in the Woods");
    EXPECT_EQ(first->reportingQuenlo(), leader);
    EXPECT_EQ(textOf(first).find("again"), std::string::npos);

    setDay(20);
    // The question of day 15 was left unanswered, and it is simply asked again here. The
    // thirty-day wait begins with a No, not with the asking.
    auto no = answer(run(), false);
    ASSERT_TRUE(no);
    EXPECT_EQ(no->type, Result::TYPE_OPTIONS_OUTCOME);
    EXPECT_EQ(stampOf(P::FIND_CABIN_NO), 20);
    EXPECT_FALSE(has(P::SELFISH_END));
    // The wait runs from the stamp of the No: 20 + 30 = 50, so 49 is silent and 50 asks. Counted
    // from the first asking on day 15 it would have ended on 45, and 49 would fail.
    setDay(49);
    EXPECT_FALSE(run()) << "29 days after the No";
    setDay(50);
    auto again = run();
    ASSERT_TRUE(asQuestion(again));
    EXPECT_NE(textOf(again).find("again"), std::string::npos);
    answer(again, false);
    EXPECT_TRUE(has(P::SELFISH_END)) << "a second No ends the story";
    EXPECT_EQ(stampOf(P::FIND_CABIN_NO), 50);
    // Forty days after the second No, longer than the earlier wait, so the silence comes from
    // SELFISH_END and not from a wait still running.
    setDay(90);
    EXPECT_FALSE(run());
}

TEST_F(SelfishStory, YesSendsTheLeaderOnTheSearchWhichEndsTwoEndsOfDayLater) {
    // Gives the leader something to be called away from, so that Yes has to cancel a mission
    // before it can send him on the search.
    auto scout = startMission<MissionPlotSelfishSteal>(bank, {leader});
    setDay(20);
    ResultsMenu::clearResults();
    auto yes = answer(run(), true);
    ASSERT_TRUE(yes);
    EXPECT_TRUE(has(P::FIND_CABIN_STARTED));
    EXPECT_TRUE(scout->finished) << "his only mission is cancelled";
    EXPECT_TRUE(queuedTitled("Mission Cancelled"));
    auto search = std::dynamic_pointer_cast<MissionPlotSelfishCabin>(leader->mission());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->square, forest);
    EXPECT_FALSE(search->canShow());
    EXPECT_FALSE(search->isDangerous());

    endDay();
    EXPECT_FALSE(has(P::FIND_CABIN_DONE));
    EXPECT_FALSE(queuedTitled("Cabin in the Woods"));
    endDay();
    EXPECT_TRUE(has(P::FIND_CABIN_DONE));
    auto found = queuedTitled("Cabin in the Woods");
    ASSERT_TRUE(found);
    // The question and the find share one title, so the type is what shows that this is the find.
    EXPECT_EQ(found->type, Result::TYPE_EVENT);
    EXPECT_FALSE(queuedTitled("Searched the Cabin")) << "the search's own report is blank";
    EXPECT_TRUE(leader->isIdle());
    EXPECT_EQ(story().phase(), "points");
}

TEST_F(SelfishStory, ASearchLostByAReloadIsCompletedByTheStory) {
    setDay(20);
    answer(run(), true);
    ASSERT_TRUE(leader->mission());
    // A game loaded again keeps the flags but not the forest, so the search
    // is gone and the leader idle.
    fort().missions.clear();
    // Emptying the fort's mission list is enough to make him idle. Search started, not done and
    // leader idle is the state in which the next daily step completes the search itself.
    ASSERT_TRUE(leader->isIdle());
    setDay(21);
    auto found = run();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title(), "Cabin in the Woods");
    EXPECT_TRUE(has(P::FIND_CABIN_DONE));
    setDay(22);
    auto next = run();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->title(), "Stash at the Bank") << "the middle part goes on";

    // While the search runs, the story waits for it.
    fort().plotEventDays.clear();
    // Without keys the story starts over, so day 40 brings the cabin question again. As in the
    // first half, the check comes one day after the Yes; the only difference is that the search
    // still exists, so the story must wait instead of completing it.
    setDay(40);
    answer(run(), true);
    setDay(41);
    EXPECT_FALSE(run());
    EXPECT_FALSE(has(P::FIND_CABIN_DONE));
}

TEST_F(SelfishStory, TheMiddlePartGivesTheBankFirstThenSpacedEvents) {
    toPoints(30);
    auto bankEvent = run();
    ASSERT_TRUE(bankEvent);
    EXPECT_EQ(bankEvent->title(), "Stash at the Bank") << "ignores the gap";
    EXPECT_EQ(bankEvent->square(), bank);
    EXPECT_TRUE(MissionPlotSelfishSteal(bank).canShow());

    leader->adjustSkill(Quenlo::SKILL_LEADING, 60);  // level ten
    fort().techProgress[MissionTech::TECH_RADIO] = 100;
    // After the bank, events keep four days between them, counted from the last one: bank on 30,
    // nothing on 33, the first on 34, the second on 38.
    setDay(33);
    EXPECT_FALSE(run()) << "three days after the bank";
    setDay(34);
    auto first = run();
    ASSERT_TRUE(first);
    std::string t1 = *first->title();
    // Either event may come first, so the test only requires that the second differs from it.
    // Below, both results pass the same guard, and whichever of them is a question gets its Yes.
    EXPECT_TRUE(t1 == "Survival Skills" || t1 == "Steal the Radio") << t1;
    setDay(38);
    auto second = run();
    ASSERT_TRUE(second);
    EXPECT_NE(*second->title(), t1);
    if (auto q = asQuestion(second)) answer(q, true);
    if (auto q = asQuestion(first)) answer(q, true);
    EXPECT_TRUE(has(P::LEVEL_TEN));
    EXPECT_TRUE(has(P::STEAL_RADIO_YES));
    // One point for the level and one for the radio; the stash at the bank adds none.
    EXPECT_EQ(story().pointsNow(), 2);
    setDay(60);
    EXPECT_FALSE(run()) << "nothing left to happen";

    // Neither comes without the radio or the level.
    fort().plotEventDays.clear();
    fort().techProgress.clear();
    leader->adjustSkill(Quenlo::SKILL_LEADING, -60);
    toPoints(80);
    // The bank is stamped by hand so that its event can't answer here. Day 80 is ten days later,
    // well past the gap, which leaves the missing radio and level as the reason for the silence.
    stamp(P::HAS_BANK, 70);
    EXPECT_FALSE(run());
}

TEST_F(SelfishStory, HooksAskOnlyWhileTheStashIsBeingGathered) {
    auto scavenger = other(1);
    // Builds the report a scavenge would file. A hook returns a question to show in its place, or
    // null to leave it alone; the 7 food is there to prove that the report's stat changes are
    // carried over.
    auto scavenge = [&](const MapSquarePtr& sq) {
        auto r = std::make_shared<Result>(Result::TYPE_MISSION, "Scavenged", sq, std::nullopt, scavenger);
        r->addStatChange(Result::STAT_FOOD, 7);
        return r;
    };
    setDay(20);
    EXPECT_FALSE(story().scavengedGun(scavenge(bar))) << "before the middle part";
    toPoints(30);
    EXPECT_FALSE(story().scavengedLiquor(scavenge(core[0]))) << "gin only at a bar or suburb";

    auto gun = story().scavengedGun(scavenge(core[0]));
    ASSERT_TRUE(asQuestion(gun));
    EXPECT_EQ(gun->title(), "Found Shotgun");
    EXPECT_EQ(gun->mentionedQuenlo(), scavenger);
    EXPECT_EQ(gun->getStatChange(Result::STAT_FOOD), 7) << "the food found stays on the page";
    // Counted before the answer, because a No hands the shotgun to the fort: the equipment grows
    // by one and the story's Yes key stays unset.
    size_t items = fort().equipment.size();
    auto kept = answer(gun, false);
    ASSERT_EQ(fort().equipment.size(), items + 1);
    EXPECT_EQ(fort().equipment.back()->type, EquipType::SHOTGUN);
    EXPECT_FALSE(has(P::SCAVENGED_GUN_YES));
    EXPECT_FALSE(story().scavengedGun(scavenge(core[0]))) << "asked once";

    int morale = fort().morale();
    auto gin = story().scavengedLiquor(scavenge(bar));
    ASSERT_TRUE(asQuestion(gin));
    EXPECT_EQ(gin->title(), "Found Liquor");
    auto drunk = answer(gin, false);
    EXPECT_EQ(fort().morale(), morale + 10);
    EXPECT_NE(textOf(drunk).find(scavenger->casualName()), std::string::npos);

    // Asked by a scavenge without losses in a suburb, in the report's place.
    fort().plotEventDays.erase(P::SCAVENGED_LIQUOR);
    auto suburb = square(2, 5, MapSquareType::burbs);
    auto trip = startMission<MissionAwayScavenge>(suburb, {scavenger});
    ResultsMenu::clearResults();
    setDay(31);
    // Set before advance(), which plays the trip out: this case needs a scavenge that comes home
    // without losses.
    trip->dangerSaved = 0;
    trip->advance();
    ASSERT_TRUE(trip->finished);
    auto asked = queuedTitled("Found Liquor");
    ASSERT_TRUE(asQuestion(asked));
    EXPECT_EQ(asked->square(), suburb);
    EXPECT_NE(textOf(asked).find("basement"), std::string::npos);
    answer(asked, true);
    EXPECT_TRUE(has(P::SCAVENGED_LIQUOR_YES));
    // Takes the liquor point back, so the medicine question is met with an empty score and the
    // count further down starts from known keys.
    fort().plotEventDays.erase(P::SCAVENGED_LIQUOR_YES);
    setDay(30);

    // The medicine, asked by a recovery's daily step.
    auto patient = other(2);
    auto rest = startMission<MissionRecovery>(core[1], {patient});
    int days = rest->daysRequired();
    ResultsMenu::clearResults();
    setDay(31);
    rest->advance();
    auto medicine = queuedTitled("Medical Supplies");
    ASSERT_TRUE(asQuestion(medicine));
    EXPECT_EQ(medicine->mentionedQuenlo(), patient);
    answer(medicine, true);
    // Stealing the medicine has a price: the patient needs two more days than the count taken
    // before the Yes.
    EXPECT_EQ(rest->daysRequired(), days + 2);
    EXPECT_TRUE(has(P::STEAL_MEDICINE_YES));
    setDay(32);
    ResultsMenu::clearResults();
    rest->advance();
    EXPECT_FALSE(queuedTitled("Medical Supplies")) << "asked once";

    // Four points close the middle part: the hooks fall silent, the
    // discovery comes.
    stamp(P::STOLEN_FOOD_50, 30);
    stamp(P::LEVEL_TEN, 30);
    stamp(P::SCAVENGED_LIQUOR_YES, 30);
    // The four points are the medicine from the Yes above and the stolen food, level and liquor
    // stamped here.
    EXPECT_EQ(story().phase(), "end");
    // The gun was already asked about, and that alone would silence the hook. With the mark
    // erased, only the end of the middle part can explain the null.
    fort().plotEventDays.erase(P::SCAVENGED_GUN);
    EXPECT_FALSE(story().scavengedGun(scavenge(core[0])));
    auto found = run();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title(), "Discovered!");
    EXPECT_NE(found->mentionedQuenlo(), leader);
    // The discoverer is marked through npcValue, and it must be someone other than the leader.
    EXPECT_EQ(found->mentionedQuenlo()->npcValue, Quenlo::NPC_SELFISH_DISCOVERER);
    (void)kept;
}

TEST_F(SelfishStory, TheStealReasonAndTheStolenFoodLadder) {
    // A row puts the fort in one state and names the refusal expected for it; nullopt means the
    // steal is allowed.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::optional<std::string> reason;
    } cases[] = {
        {"before the middle part", [] {}, "Why would we want to do that"},
        {"story over",
         [&] {
             toPoints();
             stamp(P::SELFISH_END, 30);
         },
         "No need to do this now."},
        {"leader busy",
         [&] {
             toPoints();
             startMission<MissionRecovery>(core[0], {leader});
         },
         "Boss Man is busy on another mission."},
        {"fourth load taken",
         [&] {
             toPoints();
             stamp(P::STOLEN_FOOD_100, 30);
         },
         "I've taken enough food, as much as I can carry."},
        {"24 food",
         [&] {
             toPoints();
             fort().setNumFood(24);
         },
         "Need at least 25 food in the fort."},
        {"25 food",
         [&] {
             // 24 and 25 are the two sides of the limit. A load costs 25, so 25 food just pays for
             // one.
             toPoints();
             fort().setNumFood(25);
         },
         std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset has to come before setUp(), which overrides parts of it, such as the food.
        // Keys or missions left from the previous row could bring up that row's reason instead.
        fort().plotEventDays.clear();
        fort().missions.clear();
        fort().setNumFood(100);
        c.setUp();
        EXPECT_EQ(P::cantExecuteStashReason(), c.reason);
    }
    EXPECT_EQ(leader->casualName(), "Boss Man") << "the busy case names him so";

    fort().missions.clear();
    fort().plotEventDays.clear();
    toPoints();
    stamp(P::HAS_BANK, 30);
    fort().setNumFood(100);
    const std::vector<std::string> ladder = {P::STOLEN_FOOD_25, P::STOLEN_FOOD_50, P::STOLEN_FOOD_75,
                                             P::STOLEN_FOOD_100};
    std::vector<std::string> texts;
    for (size_t i = 0; i < ladder.size(); ++i) {
        SCOPED_TRACE(ladder[i]);
        auto steal = std::make_shared<MissionPlotSelfishSteal>(bank);
        ASSERT_TRUE(steal->canExecute()) << steal->executeDeniedReason.value_or("");
        steal->addQuenlo(leader);
        fort().missions.push_back(steal);
        steal->start();
        // The load is charged at start(), not when the mission finishes: 75, 50, 25 and 0 left for
        // the four rounds.
        EXPECT_EQ(fort().numFood(), 75 - static_cast<int>(i) * 25);
        ResultsMenu::clearResults();
        setDay(fort().day + 1);
        steal->advance();
        EXPECT_TRUE(has(ladder[i]));
        // The last key may appear only in the last round: for i = 0 to 2 both sides are true, for
        // i = 3 both are false.
        EXPECT_EQ(i + 1 < ladder.size(), !has(ladder.back()));
        auto report = queuedTitled("Stashed Stolen Food");
        ASSERT_TRUE(report);
        texts.push_back(textOf(report));
        EXPECT_EQ(report->foundQuenlos, std::vector<QuenloPtr>{leader}) << "his photo";
        fort().setNumFood(fort().numFood());
    }
    EXPECT_EQ(texts.size(), 4u);
    for (size_t i = 1; i < texts.size(); ++i)
        EXPECT_NE(texts[i], texts[i - 1]);
    EXPECT_EQ(fort().numFood(), 0) << "four finished loads keep their food";
    auto fifth = std::make_shared<MissionPlotSelfishSteal>(bank);
    // Food is raised to 100 again so that the refusal can only come from the fourth load, not from
    // an empty store.
    fort().setNumFood(100);
    EXPECT_FALSE(fifth->canExecute());
    EXPECT_EQ(fifth->executeDeniedReason, "I've taken enough food, as much as I can carry.");
}

TEST_F(SelfishStory, ACancelledStealGivesItsLoadBackOnceAndOnlyWhenStarted) {
    toPoints();
    stamp(P::HAS_BANK, 30);
    fort().setNumFood(100);
    auto unstarted = std::make_shared<MissionPlotSelfishSteal>(bank);
    unstarted->addQuenlo(leader);
    fort().missions.push_back(unstarted);
    unstarted->cancel();
    EXPECT_EQ(fort().numFood(), 100) << "never charged, nothing back";

    auto steal = startMission<MissionPlotSelfishSteal>(bank, {leader});
    EXPECT_EQ(fort().numFood(), 75);
    steal->cancel();
    // The second cancel must do nothing. Paying back again would leave 125 food.
    steal->cancel();
    EXPECT_EQ(fort().numFood(), 100) << "given back once";

    // His death takes him off the mission, which gives the load back.
    auto again = startMission<MissionPlotSelfishSteal>(bank, {leader});
    EXPECT_EQ(fort().numFood(), 75);
    ResultsMenu::clearResults();
    kill(leader);
    EXPECT_TRUE(again->finished);
    EXPECT_EQ(fort().numFood(), 100);
    EXPECT_TRUE(queuedTitled("Mission Cancelled"));
    EXPECT_TRUE(queuedTitled("Found Stash"));
}

TEST_F(SelfishStory, TheDiscovererTalksTenDaysAfterTheDiscovery) {
    toPoints(30);
    // Four keys, four points: the 50 and 100 loads count one each. The middle part is therefore
    // over at once and the next step is the discovery.
    stampAll({P::STOLEN_FOOD_50, P::STOLEN_FOOD_100, P::STEAL_RADIO_YES, P::LEVEL_TEN}, 20);
    auto found = run();
    ASSERT_TRUE(found);
    ASSERT_EQ(found->title(), "Discovered!");
    auto witness = found->mentionedQuenlo();
    // Both waits run from the discovery on day 30: Suspicions after five days, on 35, and the talk
    // after ten, on 40.
    setDay(34);
    EXPECT_FALSE(run());
    setDay(35);
    auto suspicion = run();
    ASSERT_TRUE(suspicion);
    EXPECT_EQ(suspicion->title(), "Suspicions");
    EXPECT_EQ(suspicion->mentionedQuenlo(), witness);
    setDay(39);
    EXPECT_FALSE(run()) << "ten days count from the discovery";
    setDay(40);
    auto talked = run();
    ASSERT_TRUE(talked);
    EXPECT_EQ(talked->title(), "The Jig's Up");
    EXPECT_TRUE(has(P::DISCOVERER_TALKED));
    EXPECT_TRUE(has(P::SELFISH_END));
    EXPECT_EQ(story().phase(), "finished");
    // The leader no longer outranks everyone.
    EXPECT_NE(QuenloManager::findSeniorQuenlo(living()), leader);
}

TEST_F(SelfishStory, TheDiscoverersDeathLeadsToBlackmailAndTheExitOffer) {
    Player::setHarshLanguage(true);
    toPoints(30);
    stampAll({P::STOLEN_FOOD_50, P::STOLEN_FOOD_100, P::STEAL_RADIO_YES, P::LEVEL_TEN}, 20);
    auto witness = run()->mentionedQuenlo();
    // Read while the witness still lives, so his share has to be taken off after his death before
    // later figures are compared with it.
    int need = fort().foodMinusPerTurn();

    setDay(33);
    ResultsMenu::clearResults();
    kill(witness);
    auto safe = queuedTitled("Stash is Safe");
    ASSERT_TRUE(safe);
    EXPECT_EQ(safe->injuredQuenlos, std::vector<QuenloPtr>{witness});
    EXPECT_EQ(safe->getStatChange(Result::STAT_INJURED_QUENLOS), 0) << "pictured only";
    EXPECT_EQ(stampOf(P::DISCOVERER_DIED), 33);
    clearLog();
    // A repeated call is tolerated and only leaves a note in the log, which was emptied just
    // before so that the note must be new.
    story().discovererDied();
    EXPECT_TRUE(logHas("Discoverer died twice."));
    need -= 1;  // one mouth fewer

    setDay(37);
    EXPECT_FALSE(run()) << "no suspicion after the death, blackmail after five days";
    setDay(38);
    clearLog();
    auto blackmail = run();
    ASSERT_TRUE(blackmail);
    EXPECT_EQ(blackmail->title(), "Blackmail");
    auto taker = P::blackmailer();
    ASSERT_TRUE(taker);
    EXPECT_EQ(blackmail->mentionedQuenlo(), taker);
    EXPECT_NE(textOf(blackmail).find(taker->isMale ? "bastard" : "bitch"), std::string::npos);
    EXPECT_NE(textOf(blackmail).find(witness->casualName()), std::string::npos);
    EXPECT_FALSE(logHas("square brace")) << Config::debugTextString;
    // Blackmail adds 10 to the food used per turn. Once the blackmailer dies the 10 goes and so
    // does his own share, hence need - 1 further down.
    EXPECT_EQ(fort().foodMinusPerTurn(), need + 10);

    setDay(42);
    EXPECT_FALSE(run());
    setDay(43);
    ResultsMenu::clearResults();
    kill(taker);
    EXPECT_TRUE(queuedTitled("Blackmailer Died"));
    EXPECT_EQ(fort().foodMinusPerTurn(), need - 1) << "the drain stops with him";

    // Day 43 is five days after the blackmail of day 38. The blackmailer's death on the same day
    // doesn't hold up the offer.
    auto offer = run();
    ASSERT_TRUE(asQuestion(offer));
    EXPECT_EQ(offer->title(), "Making My Exit");
    EXPECT_EQ(offer->square(), bank);
    EXPECT_TRUE(MissionPlotWinSelfish(bank).canShow());
    auto yes = answer(offer, true);
    ASSERT_TRUE(yes);
    ASSERT_EQ(fort().missions.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MissionPlotWinSelfish>(fort().missions[0]));
    EXPECT_FALSE(MissionPlotWinSelfish(bank).canShow()) << "one escape at a time";
    setDay(60);
    EXPECT_FALSE(run()) << "nothing after the offer";
}

TEST_F(SelfishStory, TheEscapeWinsWithTheSelfishEnding) {
    setDay(40);
    stamp(P::FIND_CABIN_DONE, 10);
    // This stamp stands in for the exit offer, so the escape can be shown without playing the
    // discovery and blackmail first.
    stamp(P::CABIN_AVAILABLE, 39);
    auto escape = std::make_shared<MissionPlotWinSelfish>(bank);
    ASSERT_TRUE(escape->canShow());
    ASSERT_TRUE(escape->canExecute()) << escape->executeDeniedReason.value_or("");
    escape->addQuenlo(leader);
    fort().missions.push_back(escape);
    escape->start();
    std::vector<int> sabotageDays;
    for (int day = 1; day <= 10 && !EndMenu::showingEnd; ++day) {
        endDay();
        // Relies on endDay() leaving no report from the day before; otherwise day 2 would be
        // listed as well. Sabotage is reported on the first day and again five days later.
        if (queuedTitled("Bloody Sabotage")) sabotageDays.push_back(day);
    }
    EXPECT_EQ(sabotageDays, (std::vector<int>{1, 6}));
    // Leaving is recorded as a death with its own cause, which is why the winning page counts one
    // survivor killed.
    EXPECT_TRUE(leader->dead());
    EXPECT_EQ(leader->howDied, "Moved to a secret cabin in the woods");
    EXPECT_TRUE(has(P::WIN_SELFISH));
    EXPECT_TRUE(has(P::SELFISH_END));
    EXPECT_EQ(EndMenu::lastEnding, P::WIN_SELFISH);
    auto chaos = queuedTitled("Bloody Chaos");
    ASSERT_TRUE(chaos);
    EXPECT_EQ(chaos->type, Result::TYPE_WIN);
    EXPECT_EQ(chaos->getStatChange(Result::STAT_KILLED_QUENLOS), 1);
    EXPECT_FALSE(queuedTitled("Found Stash")) << "the story was over before he left";
    EXPECT_FALSE(MissionPlotWinSelfish(bank).canShow());
}

TEST_F(SelfishStory, TheLeadersDeathEndsTheStory) {
    struct Case {
        const char* name;
        bool searched;
        bool stashReport;
    } cases[] = {{"before the cabin was found", false, false}, {"after", true, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case killed its leader and ended its story, so each row needs a new fort.
        // The members now point at the new leader and squares.
        SetUp();
        setDay(30);
        if (c.searched) stamp(P::FIND_CABIN_DONE, 25);
        ResultsMenu::clearResults();
        kill(leader);
        EXPECT_TRUE(has(P::SELFISH_END));
        auto stash = queuedTitled("Found Stash");
        EXPECT_EQ(bool(stash), c.stashReport);
        if (stash) {
            EXPECT_NE(stash->reportingQuenlo(), leader);
        }
        // SELFISH_END is set in both rows, yet the first still gets the early refusal: the search
        // for the cabin is checked before the end of the story.
        EXPECT_EQ(P::cantExecuteStashReason(),
                  c.searched ? std::optional<std::string>("No need to do this now.")
                             : std::optional<std::string>("Why would we want to do that"));
    }

    // Killed on the fifth day of his escape: the mission is called off and
    // no longer offered.
    SetUp();
    setDay(40);
    stamp(P::FIND_CABIN_DONE, 10);
    stamp(P::CABIN_AVAILABLE, 39);
    auto escape = startMission<MissionPlotWinSelfish>(bank, {leader});
    for (int day = 0; day < 4; ++day)
        endDay();
    ResultsMenu::clearResults();
    kill(leader);
    EXPECT_TRUE(escape->finished);
    EXPECT_TRUE(queuedTitled("Mission Cancelled"));
    EXPECT_TRUE(queuedTitled("Found Stash"));
    // CABIN_AVAILABLE was enough to show the escape before; after the leader's death it no longer
    // is.
    EXPECT_FALSE(MissionPlotWinSelfish(bank).canShow());
    EXPECT_FALSE(has(P::WIN_SELFISH));
}

}  // namespace

namespace {

using namespace haldrune;

// A whole game through the driver, saved and loaded while the leader searches.
class SelfishSavedGame : public ::testing::Test {
protected:
    testkit::Harness harness;
    // Built from the harness, so it must stay declared after it.
    testkit::Driver driver{harness};

    void run(const std::string& line) {
        std::ostringstream out;
        EXPECT_TRUE(driver.runLine(line, out)) << line << ": " << out.str();
    }
};

TEST_F(SelfishSavedGame, ASearchSavedAndLoadedIsCompleted) {
    run("newgame seed=7 size=small");
    Context::fort->day = 20;
    auto question = std::dynamic_pointer_cast<ResultWithOptions>(PlotManager::plotSelfish->doPlot());
    ASSERT_TRUE(question);
    ASSERT_TRUE(question->optionChosen(1));
    ASSERT_TRUE(Context::fort->hasMission<MissionPlotSelfishCabin>());

    ASSERT_TRUE(SaveManager::saveFort(1));
    // Drops the running game, so whatever is found afterwards must come from the save.
    Context::resetGame();
    harness.step(3);
    ASSERT_TRUE(SaveManager::loadFort(1));
    harness.step(3);
    ASSERT_TRUE(Context::fort);
    EXPECT_TRUE(Context::fort->hasPlot(PlotSelfish::FIND_CABIN_STARTED));

    bool found = false;
    // Stops at the first day that shows the find; six days leave room for the search to be
    // completed by either route, the mission or the story.
    for (int day = 0; day < 6 && !found; ++day) {
        run("end-day");
        for (auto& r : ResultsMenu::results())
            found = found || r->title() == "Cabin in the Woods";
    }
    EXPECT_TRUE(found);
    // The title alone would also match the opening question, so this key is the proof that the
    // search was completed.
    EXPECT_TRUE(Context::fort->hasPlot(PlotSelfish::FIND_CABIN_DONE));
}

}  // namespace
