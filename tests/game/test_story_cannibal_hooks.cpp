// The bodies the fort could eat: the hooks of the winter story that the
// missions, the food step, the night attack and the gang raids call.

#include <gtest/gtest.h>

#include "haldrune/Config.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/FoodManager.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "haldrune/mission/MissionAwayHunt.h"
#include "test_story_fixture.h"

namespace {

using namespace haldrune;
using storyfixture::StoryTest;
using C = PlotCannibalism;

// Builds the report that a caller would hand in (a mission's dead, the starved, a dog, recruits),
// passes it to one of the story's hooks and looks at what comes back. A null result means that no
// question is asked and the caller's report stands; a question takes the report's place and is
// settled with answer(). The hooks decide by the day, the food, the points and the flags stamped
// with the day they were set, so a test sets these before the call. After the answer the tests
// read food, morale, deaths and new flags. startCity() gives the next case a fresh game.
class CannibalHooks : public StoryTest {
protected:
    // EVERYBODY_DIES is static and would leak into later tests. Clearing it here also covers a
    // test that a failed ASSERT leaves before its own reset.
    void TearDown() override {
        Config::EVERYBODY_DIES = false;
        StoryTest::TearDown();
    }
    static PlotCannibalism& story() { return *PlotManager::plotCannibalism; }
    // Sets the first n point flags, so n must not exceed the size of POINT_FLAGS. A second call
    // with a larger n stamps the same first flags again and adds the rest: 5 and then 7 makes
    // seven points, not twelve.
    void stampPoints(int n, int day) { stampAll({C::POINT_FLAGS.begin(), C::POINT_FLAGS.begin() + n}, day); }

    // A mission's report on the field with a crew of two, `killed` of whom
    // died; with `injured`, the other came home hurt.
    ResultPtr deathReport(int killed = 1, bool injured = false) {
        // The crew is taken by index, so at least two survivors must be alive, and `killed` can be
        // 2 at most.
        auto crew = std::vector<QuenloPtr>{living()[0], living()[1]};
        auto r = std::make_shared<Result>(Result::TYPE_MISSION, "Mision Complete", field, std::nullopt,
                                          crew[0], crew);
        // A marker for the tests: finding these 4 zombies again on an outcome shows that the
        // mission's own record was carried over.
        r->addStatChange(Result::STAT_KILLED_ZOMBIES, 4);
        // A death is entered twice, on the roster, which makes the survivor dead, and in the
        // report, whose killed list the hook hands on to its question.
        for (int i = 0; i < killed; ++i) {
            roster().killQuenlo(crew[i], "Killed by zombies");
            r->addKilledQuenlo(crew[i]);
        }
        // The chance of 100 makes the injury certain. It falls on the second of the crew, so
        // `injured` goes with one death and not with two.
        if (injured) {
            EXPECT_TRUE(QuenloManager::maybeInjureQuenlo(crew[1], 100, r, true));
        }
        return r;
    }
    // The action text is what the question's wording must quote; the tests search for it to prove
    // that the mission reached the text.
    std::shared_ptr<MissionAwayHunt> hunt() {
        auto m = std::make_shared<MissionAwayHunt>(field);
        m->actionText = "hunting deer";
        return m;
    }
    // A report of the evening's food step, which names one starved survivor.
    ResultPtr starvationReport() {
        // No square and no lead survivor: the whole roster goes in as the people concerned, and
        // killMentionedQuenlo() then makes the mentioned one the report's single victim.
        auto r = std::make_shared<Result>(Result::TYPE_STARVATION, "Starvation", nullptr, std::nullopt,
                                          nullptr, roster().allQuenlos);
        r->killMentionedQuenlo("Starved to death");
        return r;
    }
    ResultPtr recruitReport(int found) {
        auto crew = std::vector<QuenloPtr>{living()[0]};
        auto r = std::make_shared<Result>(Result::TYPE_MISSION, "Recruited Survivors", field, std::nullopt,
                                          crew[0], crew);
        // With `found` at 0 the loop does nothing and the report names no recruit, which is the
        // case where there is nobody to eat.
        for (int i = 0; i < found; ++i)
            r->addFoundQuenlo(survivor({}, i % 2 == 1, "Recruit " + std::to_string(i + 1)));
        return r;
    }
};

// The rows pin both sides of the limits. The willing question needs day 15, at most 30 food,
// exactly one dead and nobody injured, and 30 days since it was last asked: on day 40 a stamp of
// day 11 blocks it and one of day 10 does not. A "never" holds until a starvation question with a
// later day reopens the matter, so 20 against 10 blocks and 20 against 25 asks. Once a willing one
// was eaten the food no longer counts, but a refusal 9 days old still blocks.
TEST_F(CannibalHooks, TheDeadAreOfferedFromDayFifteenWhenHungry) {
    using Stamps = std::vector<std::pair<std::string, int>>;
    struct Case {
        const char* name;
        int day, food, killed;
        bool injured;
        Stamps stamps;
        const char* title;  // none: no question
    } cases[] = {
        {"day 14", 14, 30, 1, false, {}, nullptr},
        {"day 15 with 30 food", 15, 30, 1, false, {}, "Eat me"},
        {"31 food, nobody willing eaten yet", 15, 31, 1, false, {}, nullptr},
        {"two dead", 15, 30, 2, false, {}, nullptr},
        {"one dead, one injured", 15, 30, 1, true, {}, nullptr},
        {"never, newer than the last starvation question",
         30,
         30,
         1,
         false,
         {{C::EAT_DEAD, 10}, {C::EAT_DEAD_NEVER, 20}},
         nullptr},
        {"never, without any starvation question", 30, 30, 1, false, {{C::EAT_DEAD_NEVER, 20}}, nullptr},
        {"never, then a starvation question",
         30,
         30,
         1,
         false,
         {{C::EAT_DEAD_NEVER, 20}, {C::EAT_DEAD, 25}},
         "Eat me"},
        {"a willing one was eaten: the unwilling question, whatever the food",
         30,
         500,
         1,
         false,
         {{C::EAT_WILLING_DEAD_YES, 20}},
         "Eat the dead"},
        {"willing asked 29 days ago", 40, 30, 1, false, {{C::EAT_WILLING_DEAD, 11}}, nullptr},
        {"willing asked 30 days ago", 40, 30, 1, false, {{C::EAT_WILLING_DEAD, 10}}, "Eat me"},
        {"unwilling refused 9 days ago",
         40,
         30,
         1,
         false,
         {{C::EAT_WILLING_DEAD_YES, 20}, {C::EAT_UNWILLING_DEAD_NO, 31}},
         nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCity();
        setDay(c.day);
        for (auto& [key, day] : c.stamps)
            stamp(key, day);
        auto r = deathReport(c.killed, c.injured);
        // Food is set after the report is built, so the hook sees exactly the row's amount
        // whatever the killing or injuring did before.
        fort().setNumFood(c.food);
        auto q = story().eatTheDead(r, hunt());
        // Stops here on a mismatch, because the checks below read both the question and the
        // expected title, and one of them could be null.
        ASSERT_EQ(q != nullptr, c.title != nullptr);
        if (!q) continue;
        EXPECT_EQ(q->title(), c.title);
        // The question speaks about the first of the dead and takes over the killed list and the
        // square, since it will be shown in place of the report.
        EXPECT_EQ(q->mentionedQuenlo(), r->killedQuenlos[0]);
        EXPECT_EQ(q->killedQuenlos, r->killedQuenlos);
        EXPECT_EQ(q->square(), field);
        EXPECT_EQ(fort().numFood(), c.food);  // nothing happens before the answer
    }
}

// Follows one game through a willing meal on day 20 and an unwilling one on day 25. The second
// comes only 5 days later, so the 30 days of the willing question don't hold it up.
TEST_F(CannibalHooks, AnAnswerStandsInForTheReportItReplaced) {
    setDay(20);
    fort().setNumFood(10);
    auto r = deathReport();
    auto q = story().eatTheDead(r, hunt());
    ASSERT_TRUE(q);
    EXPECT_EQ(q->possibleText.size(), 2u);
    for (auto& text : q->possibleText)
        EXPECT_NE(text.find("hunting deer"), std::string::npos) << text;
    auto yes = answer(q, true);
    EXPECT_EQ(yes->type, Result::TYPE_OPTIONS_OUTCOME);
    EXPECT_EQ(yes->title(), "Eat me");
    // The two records are equal although the outcome already holds the 20 food, so the meal is
    // entered in the mission's own changes as well. The fort goes from 10 to 30.
    EXPECT_EQ(yes->statChanges, r->statChanges);  // the mission's own record
    EXPECT_EQ(yes->getStatChange(Result::STAT_KILLED_ZOMBIES), 4);
    EXPECT_EQ(yes->getStatChange(Result::STAT_FOOD), 20);
    EXPECT_EQ(yes->killedQuenlos, r->killedQuenlos);
    EXPECT_EQ(fort().numFood(), 30);
    EXPECT_TRUE(has(C::EAT_WILLING_DEAD_YES));
    EXPECT_EQ(story().pointsNow(), 1);

    // The attack's dead speak of the attack; eating the unwilling is no point.
    setDay(25);
    fort().setNumFood(10);
    r = deathReport();
    // A report without a square, handed over without a mission, is how the night attack's dead
    // arrive; the texts can't quote any action then.
    r->setSquare(nullptr);
    q = story().eatTheDead(r, nullptr);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->title(), "Eat the dead");
    EXPECT_EQ(q->possibleText.size(), 3u);
    yes = answer(q, true);
    EXPECT_EQ(yes->possibleText.size(), 5u);
    EXPECT_TRUE(has(C::EAT_UNWILLING_DEAD_YES));
    // Still the one point of day 20: the flag for eating the unwilling is set but is not among
    // those that count.
    EXPECT_EQ(story().pointsNow(), 1);

    // With a mission the gang's text is told only while the gang stands.
    for (bool gangBeaten : {false, true}) {
        // Both rounds start afresh with a willing one already eaten, so they reach the unwilling
        // question and differ only in the gang's defeat, which takes one text away (4 to 3).
        startCity();
        setDay(25);
        stamp(C::EAT_WILLING_DEAD_YES, 20);
        if (gangBeaten) stamp(PlotGangs::WIN_DEFEATED_GANG, 21);
        q = story().eatTheDead(deathReport(), hunt());
        ASSERT_TRUE(q);
        EXPECT_EQ(q->possibleText.size(), gangBeaten ? 3u : 4u);
    }
}

TEST_F(CannibalHooks, TwoRefusalsOfTheWillingOrAlwaysEatingDecideForTheFort) {
    // The first refusal leaves the question open; any later one closes it.
    setDay(20);
    // Food stays at 10 through both refusals, since a refusal brings none, so the fort is still
    // hungry enough to be asked on day 50. That day is also the earliest possible one: 50 - 20 =
    // 30.
    fort().setNumFood(10);
    auto no = answer(story().eatTheDead(deathReport(), hunt()), false);
    EXPECT_FALSE(has(C::EAT_DEAD_NEVER));
    EXPECT_EQ(no->possibleText.size(), 4u);  // two of them only in winter
    setDay(50);
    // Emptied so that the line found below can only come from the second refusal.
    clearLog();
    no = answer(story().eatTheDead(deathReport(), nullptr), false);
    ASSERT_TRUE(no);
    EXPECT_TRUE(has(C::EAT_DEAD_NEVER));
    EXPECT_TRUE(logHas("CANNIBAL from now on never eating dead people"));
    EXPECT_EQ(story().eatTheDead(deathReport(), nullptr), nullptr);

    // Always: the body is eaten without a question and the report keeps its
    // own texts.
    startCity();
    setDay(30);
    stamp(C::EAT_DEAD_ALWAYS, 20);
    auto r = deathReport();
    r->addText("The mission's own words.");
    auto mission = hunt();
    // Counts the random draws made inside the call. None means that the silent path neither rolls
    // for a question nor disturbs the sequence that later events draw from.
    uint64_t draws = drawsOf([&] { EXPECT_EQ(story().eatTheDead(r, mission), nullptr); });
    EXPECT_EQ(draws, 0u);
    // With a null result the caller keeps this report, so the meal has to be entered here or the
    // player would not see it.
    EXPECT_EQ(r->getStatChange(Result::STAT_FOOD), 20);
    EXPECT_EQ(r->possibleText, std::vector<std::string>{"The mission's own words."});
}

TEST_F(CannibalHooks, TheStarvedAreOfferedAndTwoEqualAnswersInARowSwitchTheFort) {
    setDay(20);
    fort().setNumFood(0);
    auto q = story().eatStarvedDead(starvationReport());
    ASSERT_TRUE(q);
    EXPECT_EQ(q->title(), "Starvation");
    EXPECT_EQ(q->square(), nullptr);
    EXPECT_EQ(q->possibleText.size(), 1u);  // the first time
    ASSERT_EQ(q->killedQuenlos.size(), 1u);
    auto yes = answer(q, true);
    // Two thirds of 20 is 13.33, cut down to 13.
    EXPECT_EQ(yes->getStatChange(Result::STAT_FOOD), 13);  // two thirds of 20
    EXPECT_FALSE(has(C::EAT_DEAD_ALWAYS));

    // A later death: five texts. The same answer as last time switches.
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> answers;  // day, yes
        std::string switched;
        const char* log;
    } cases[] = {
        {"yes, yes",
         {{20, true}, {21, true}},
         C::EAT_DEAD_ALWAYS,
         "CANNIBAL from now on eating eating every dead guy automatically"},
        {"no, no",
         {{20, false}, {21, false}},
         C::EAT_DEAD_NEVER,
         "CANNIBAL from now on never eating dead people"},
        {"yes, no, yes", {{20, true}, {21, false}, {22, true}}, "", nullptr},
        // Stamps of one day are never "more recent" than each other.
        {"no and yes on one day, then yes", {{20, false}, {20, true}, {21, true}}, "", nullptr},
    };
    // The answers of a row share one city and fall on neighbouring days, so the starved can be
    // offered day after day. The hook compares the days of the last yes and the last no: in "yes,
    // no, yes" the no of day 21 is newer than the yes of day 20, so the yes of day 22 repeats
    // nothing and the fort doesn't switch.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCity();
        fort().setNumFood(0);
        clearLog();
        size_t asked = 0;
        for (auto [day, yes] : c.answers) {
            setDay(day);
            auto question = story().eatStarvedDead(starvationReport());
            ASSERT_TRUE(question);
            // Only the first question of a game has the single introductory text; `asked` is 0
            // there and counts up afterwards.
            EXPECT_EQ(question->possibleText.size(), asked++ ? 5u : 1u);
            answer(question, yes);
        }
        // Both flags are looked at in each row, so a switch to the wrong side fails too.
        for (auto& key : {C::EAT_DEAD_ALWAYS, C::EAT_DEAD_NEVER})
            EXPECT_EQ(has(key), key == c.switched) << key;
        if (c.log) {
            EXPECT_TRUE(logHas(c.log));
        }
    }

    // Never blocks the starved for 20 days; always eats them silently.
    startCity();
    stamp(C::EAT_DEAD_NEVER, 1);
    // 20 - 1 = 19 days, one short of the wait; on day 21 the question is back although the "never"
    // flag is still set.
    setDay(20);
    EXPECT_EQ(story().eatStarvedDead(starvationReport()), nullptr);
    setDay(21);
    EXPECT_TRUE(story().eatStarvedDead(starvationReport()));
    // Stamped over a game that still holds "never" from day 1: "always" wins here.
    stamp(C::EAT_DEAD_ALWAYS, 21);
    auto r = starvationReport();
    EXPECT_EQ(story().eatStarvedDead(r), nullptr);
    // The silent meal is entered as the full 20, not the 13 of the first answered question.
    EXPECT_EQ(r->getStatChange(Result::STAT_FOOD), 20);
}

TEST_F(CannibalHooks, AFallenDogIsOfferedAfterThirtyDaysAndSometimesAfterAMeal) {
    auto dogReport = [this] {
        // The crew only needs one wounded man, so that the test can see the injured list pass from
        // the report to the question.
        auto crew = std::vector<QuenloPtr>{survivor(), survivor()};
        auto r = std::make_shared<Result>(Result::TYPE_MISSION, "Mision Complete", field, std::nullopt,
                                          crew[0], crew);
        EXPECT_TRUE(QuenloManager::maybeInjureQuenlo(crew[0], 100, r, true));
        return r;
    };
    auto dog = Equipment::make(EquipType::DOG_HAPPY, false);
    dog->properName = "Rex";
    // Buried 29 days ago: no question; 30: asked.
    setDay(40);
    // 40 - 11 = 29 days since the burial. The second stamp overwrites it with day 10, which makes
    // the 30 days complete.
    stamp(C::EAT_KILLED_DOG_NO, 11);
    EXPECT_EQ(story().eatKilledDog(dogReport(), dog), nullptr);
    stamp(C::EAT_KILLED_DOG_NO, 10);
    auto r = dogReport();
    uint64_t draws = 0;
    ResultPtr q;
    draws = drawsOf([&] { q = story().eatKilledDog(r, dog); });
    ASSERT_TRUE(q);
    // Zero draws with three possible texts also shows that the hook leaves the choice of wording
    // until later.
    EXPECT_EQ(draws, 0u);  // no 1-in-3 before a dog was eaten
    EXPECT_EQ(q->title(), "Dog Died");
    EXPECT_EQ(q->possibleText.size(), 3u);
    for (auto& text : q->possibleText)
        EXPECT_NE(text.find("Rex"), std::string::npos);
    EXPECT_EQ(q->injuredQuenlos, r->injuredQuenlos);
    EXPECT_EQ(q->statChanges, r->statChanges);
    auto yes = answer(q, true);
    // A dog gives 10 food, half of what a body gives in the tests above.
    EXPECT_EQ(yes->getStatChange(Result::STAT_FOOD), 10);
    EXPECT_TRUE(has(C::EAT_KILLED_DOG_YES));

    // After a dog was eaten, one draw: a third of the time nothing is asked.
    int skipped = 0;
    // One report serves all the seeds: the questions are never answered, so no new stamp changes
    // the conditions between rounds. It is still day 40, so a dog eaten the same day brings no
    // wait of its own.
    auto again = dogReport();
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Looks up the first number this seed yields; the hook's single draw must be that same
        // number. A first draw of 0.30 skips the question, 0.34 asks it.
        double first = drawsAt(seed, 1)[0];
        bool none = false;
        EXPECT_EQ(drawsOf([&] { none = !story().eatKilledDog(again, dog); }), 1u);
        EXPECT_EQ(none, first < 1.0 / 3);
        skipped += none;
    }
    // Without this the loop would pass even if no seed fell below a third and the skip was never
    // reached.
    EXPECT_GT(skipped, 0);
}

TEST_F(CannibalHooks, RecruitsAreEatenOnlyByAHungryOrHardenedFort) {
    struct Case {
        const char* name;
        int points, found;
        bool asked;
    } cases[] = {
        {"four points", 4, 2, false},
        {"five points", 5, 2, true},
        {"nobody found", 5, 0, false},
    };
    // The default city is not starving, so points alone decide: four are too few and five are
    // enough, provided the report found somebody.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCity();
        setDay(30);
        stampPoints(c.points, 5);
        auto r = recruitReport(c.found);
        auto q = story().eatRecruits(r);
        ASSERT_EQ(q != nullptr, c.asked);
        if (!q) continue;
        EXPECT_EQ(q->title(), "New Fish");
        EXPECT_TRUE(Utils::vectorContains(r->foundQuenlos, q->mentionedQuenlo()));
        EXPECT_EQ(q->foundQuenlos, r->foundQuenlos);
        EXPECT_EQ(q->possibleText.size(), 1u);
    }

    // Three eaten on "Pretty Easy": one body of food, three dead, 15 morale.
    startCity(WINTER_START, "Pretty Easy");
    setDay(30);
    stampPoints(5, 5);
    stamp(C::EAT_RECRUIT, 10);  // not the first time
    auto r = recruitReport(3);
    auto q = story().eatRecruits(r);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->possibleText.size(), 4u);
    // Read after the question and before the answer, so the differences below belong to the answer
    // alone.
    int food = fort().numFood(), morale = fort().morale();
    auto yes = answer(q, true);
    EXPECT_EQ(yes->possibleText.size(), 4u);
    EXPECT_EQ(fort().numFood() - food, 30);
    EXPECT_EQ(fort().morale(), morale - 15);
    EXPECT_EQ(yes->killedQuenlos, r->foundQuenlos);
    // The question mentions one recruit, but the answer kills everybody the report found.
    for (auto& eaten : r->foundQuenlos) {
        EXPECT_TRUE(eaten->dead());
        EXPECT_EQ(eaten->howDied, eaten->isMale ? "We ate him." : "We ate her.");
    }

    // No, then no again: never, until seven points and fifteen days.
    startCity();
    // The first refusal on day 30 is followed by a second on day 31, which sets "never" with that
    // day; the waits below count from 31.
    stampPoints(5, 1);
    setDay(30);
    answer(story().eatRecruits(recruitReport(1)), false);
    setDay(31);
    clearLog();
    auto no = answer(story().eatRecruits(recruitReport(1)), false);
    EXPECT_EQ(no->possibleText.size(), 4u);
    EXPECT_TRUE(has(C::EAT_RECRUIT_NEVER));
    EXPECT_TRUE(logHas("CANNIBAL from now on never eating dead people"));
    // 50 - 31 = 19 days would be long enough, so the missing points are what blocks here.
    setDay(50);
    EXPECT_EQ(story().eatRecruits(recruitReport(2)), nullptr);  // five points only
    stampPoints(7, 1);
    // The day goes back from 50, which does no harm because the call on day 50 asked nothing. 45 -
    // 31 = 14 is too early and 46 - 31 = 15 is enough.
    setDay(45);
    EXPECT_EQ(story().eatRecruits(recruitReport(2)), nullptr);  // fourteen days
    setDay(46);
    EXPECT_TRUE(story().eatRecruits(recruitReport(2)));
}

TEST_F(CannibalHooks, TheDeadRaiderIsOfferedOnceToAHungryFort) {
    setDay(30);
    EXPECT_EQ(story().eatDeadGangMember(), nullptr);  // no points, plenty of food
    // A call that offers nothing must not set the flag, or the one offer of the game would be used
    // up before the fort qualifies.
    EXPECT_FALSE(has(C::EAT_DEAD_GANG_MEMBER));
    stampPoints(3, 5);
    auto q = story().eatDeadGangMember();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->title(), "Last Judgment BBQ");
    EXPECT_TRUE(q->mentionedQuenlo());
    int food = fort().numFood();
    answer(q, true);
    EXPECT_EQ(fort().numFood() - food, 20);
    EXPECT_TRUE(has(C::EAT_DEAD_GANG_MEMBER_YES));
    // The points are still there, so it is the earlier offer that blocks this one.
    EXPECT_EQ(story().eatDeadGangMember(), nullptr);

    // Nobody left to throw the firebomb: nothing is offered.
    startCity();
    setDay(30);
    stampPoints(3, 5);
    // The question has to mention a living survivor, so with the whole roster dead the hook
    // returns null even with enough points.
    for (auto& q2 : living())
        roster().killQuenlo(q2, "test");
    EXPECT_EQ(story().eatDeadGangMember(), nullptr);
}

// The other tests call the hooks themselves; this one runs a real hunt and a real evening's food
// step, and checks that the caller queues the question instead of its own report.
TEST_F(CannibalHooks, TheCallersHandTheirReportsToTheHooks) {
    // A hunt that loses one of two: the question replaces the hunt's report
    // and the hunt finds nothing.
    setDay(20);
    fort().setNumFood(10);
    Config::EVERYBODY_DIES = true;
    auto m = startMission<MissionAwayHunt>(field, {living()[0], living()[1]});
    // The day is moved by hand because no day cycle runs here. The guard ends the loop after ten
    // days if the hunt doesn't finish.
    for (int guard = 0; guard < 10 && !m->finished; ++guard) {
        ++fort().day;
        m->advance();
    }
    ASSERT_TRUE(m->finished);
    Config::EVERYBODY_DIES = false;
    auto eatMe = queuedTitled("Eat me");
    ASSERT_TRUE(eatMe);
    EXPECT_EQ(queuedTitled("Finished Hunting"), nullptr);
    // The hunt brings nothing home and the meal is not yet decided, so the fort's food must still
    // be the 10 it started with.
    EXPECT_EQ(m->numFoodFound, 0);
    EXPECT_EQ(fort().numFood(), 10);
    ResultsMenu::clearResults();

    // The first starvation death of the game: the question is queued and
    // the starvation report is dropped.
    // A seed at which the evening's draw kills somebody.
    ResultPtr starvation;
    // Each try needs a fresh city, as an evening without a death still changes the game. The seed
    // is set after startCity() and startFood(), directly before the step that draws, so their own
    // draws can't shift it.
    for (uint32_t seed = 1; seed < 50; ++seed) {
        startCity();
        setDay(20);
        fort().setNumFood(0);
        FoodManager::startFood();
        platform::Random::setCurrentSeed(seed);
        starvation = FoodManager::finishFood();
        // The food step stamps this flag when somebody dies, which marks the seed as the one to
        // keep.
        if (has(C::SOMEONE_STARVED)) break;
    }
    ASSERT_TRUE(starvation);
    EXPECT_EQ(starvation->type, Result::TYPE_OPTIONS);
    EXPECT_EQ(queued().size(), 1u);
    // The step returns the very object it queued, so its caller and the results pages hold the
    // same question.
    EXPECT_EQ(queued().front(), starvation);
    // Stamped when the question is asked, before any answer; the waits and the "never" rule read
    // this day.
    EXPECT_TRUE(has(C::EAT_DEAD));
}

}  // namespace
