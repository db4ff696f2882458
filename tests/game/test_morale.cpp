// The low-morale events of a night. Outcomes are checked against the raw
// draws that follow a seed, in the order the events take them.

#include <gtest/gtest.h>

#include <functional>

#include "haldrune/Utils.h"
#include "haldrune/events/MoraleManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionRecovery.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;

// Draws of a night: [0] the survivor it befalls, [1] the complaint, [2] the
// safety check, [3] the event's slot, [4] and on the event's own.
using Draws = std::vector<double>;

// The fourth draw, scaled to 15 slots and cut to a whole number: 0.35 gives 5.25, so slot 5. In
// the tests below slot 0 is the suicide, 1 the murder, 2 the fight, 3 and 4 desertion, 5 to 7 the
// strike, 9 the riot and 12 to 14 the food theft.
int slotOf(const Draws& d) {
    return static_cast<int>(d[3] * 15);
}

// A test sets up the fort, fixes day and morale, picks a seed by its draws and then calls
// doMorale. The seed search comes last of the preparations: a random draw made between it and the
// call would shift which draw decides what.
class MoraleTest : public fortfixture::FortTest {
protected:
    QuenloPtr leader, ann, bob;

    void SetUp() override {
        FortTest::SetUp();
        setUpFort("Kind of Tough");
    }
    // The leader, Ann, and Bob lying injured, so that every night befalls Ann
    // (the leader is passed over) and Bob is the only other party to a fight.
    void setUpFort(const std::string& difficulty, bool withBob = true) {
        newGame(difficulty);
        for (int i = 0; i < 4; ++i)
            square(2 + i, 2, MapSquareType::park, true);
        leader = survivor({{Quenlo::SKILL_LEADING, 40}}, true, "Robin Hale");
        leader->npcValue = Quenlo::NPC_MAIN_LEADER;
        ann = survivor({}, false, "Ann Marsh");
        // Without Bob the pointer still holds the survivor of the game that SetUp made first, so a
        // test that passes false must leave bob alone.
        if (withBob) {
            bob = survivor({}, true, "Bob Stone");
            EXPECT_TRUE(QuenloManager::maybeInjureQuenlo(bob, 0, nullptr, true));
        }
        fort().setNumFood(100);
    }
    void at(int day, int morale) {
        fort().day = day;
        fort().setMorale(morale);
    }
    // The first seed whose draws meet the test; the generator is left there.
    static Draws seedWhere(const std::function<bool(const Draws&)>& test) {
        // Seeds are tried upward from 1, so the same test always gets the same seed. Eight draws
        // cover the four fixed ones and the first few of the event's own.
        for (uint32_t seed = 1; seed < 200000; ++seed) {
            auto d = drawsAt(seed, 8);
            if (test(d)) return d;
        }
        // The eight zeros keep callers that read as far as d[4] in bounds; the added failure still
        // fails the test.
        ADD_FAILURE() << "no seed found";
        return Draws(8, 0);
    }
    // A night that gets past the complaint and the safety check to a slot.
    Draws seedForSlot(int slot, double safety = 0) {
        // The safety chance is a percentage, and the check fails when its draw is at or above it.
        // Slot 5 with safety 30 needs d[1] from a third up, d[2] from 0.30 up, and d[3] from 5/15
        // to just under 6/15. The tests pass the morale itself, which is the chance on Impossible
        // at day 120.
        return seedWhere(
            [&](const Draws& d) { return d[1] >= 1.0 / 3 && d[2] >= safety / 100 && slotOf(d) == slot; });
    }
    ResultPtr onlyReport() {
        // A function with a return value cannot use ASSERT, so a wrong count is noted here and an
        // empty list gives null. Callers must assert the pointer before they read the report.
        EXPECT_EQ(ResultsMenu::results().size(), 1u);
        return ResultsMenu::results().empty() ? nullptr : ResultsMenu::results().front();
    }
    static void expectFilled(const ResultPtr& r) {
        // A bracket left in a text is a placeholder that was not filled in. All the variants are
        // searched, since the one a player sees is drawn at random.
        for (auto& t : r->possibleText)
            EXPECT_EQ(t.find('['), std::string::npos) << t;
    }
};

TEST_F(MoraleTest, NothingAtAllOutsideTheGates) {
    struct Case {
        const char* label;
        int day, morale;
        std::function<void()> also;
    };
    // The first two cases sit one step outside the limits: the next test gets complaints at morale
    // 40 and on day 32. No draws may be used either, so a night without events leaves the random
    // sequence where it was.
    const Case cases[] = {
        {"morale 41", 200, 41, [] {}},
        {"day 31", 31, 0, [] {}},
        {"events disabled", 200, 0, [] { Config::DISABLE_DAILY_EVENTS = true; }},
        {"game lost", 200, 0, [this] { roster().killQuenlo(ann, "Test"); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        setUpFort("Impossible");
        at(c.day, c.morale);
        // This has to follow setUpFort, because the last case acts on the Ann of the fresh game;
        // the lambda reads the member when it runs, not when the table is built.
        c.also();
        EXPECT_EQ(drawsOf(MoraleManager::doMorale), 0u);
        EXPECT_TRUE(ResultsMenu::results().empty());
        // The flag is static and outlives the round. Left on, it would silence the "game lost"
        // case too, which would then pass for the wrong reason.
        Config::DISABLE_DAILY_EVENTS = false;
    }
}

TEST_F(MoraleTest, FromDay32ComplaintsOnlyUntilDay50) {
    for (bool harsh : {false, true}) {
        // Both ends of the span in which a complaint is the worst that can happen; from day 50 the
        // safety check comes into it.
        for (int day : {32, 49}) {
            SCOPED_TRACE(testing::Message() << "harsh " << harsh << " day " << day);
            setUpFort("Impossible");
            Player::setHarshLanguage(harsh);
            at(day, 40);
            seedWhere([](const Draws& d) { return d[1] < 1.0 / 3; });
            // the survivor, the complaint, the text
            EXPECT_EQ(drawsOf(MoraleManager::doMorale), 3u);
            auto r = onlyReport();
            ASSERT_TRUE(r);
            EXPECT_EQ(r->type, Result::TYPE_EVENT);
            EXPECT_EQ(r->title(), "Unhappy Survivors");
            EXPECT_EQ(r->mentionedQuenlo(), ann);
            ASSERT_EQ(r->possibleText.size(), 6u);
            EXPECT_EQ(r->possibleText[0].find("hell") != std::string::npos, harsh);
            expectFilled(r);
            EXPECT_FALSE(fort().rioting);
            EXPECT_EQ(fort().numFood(), 100);

            // The second half reuses the fort, so the first report must go before the list can be
            // expected empty.
            ResultsMenu::reset();
            seedWhere([](const Draws& d) { return d[1] >= 1.0 / 3; });
            // The survivor and the complaint are drawn and the night ends there. A third draw
            // would mean that the safety check was reached too early.
            EXPECT_EQ(drawsOf(MoraleManager::doMorale), 2u);
            EXPECT_TRUE(ResultsMenu::results().empty());
        }
    }
}

TEST_F(MoraleTest, TheSafetyCheckWeighsMoraleDifficultyAndDay) {
    struct Case {
        const char* difficulty;
        int morale, day, chance;
    };
    for (auto c : {Case{"Kind of Tough", 30, 50, 115}, Case{"Challenging", 20, 80, 60},
                   Case{"Impossible", 20, 105, 20}, Case{"Impossible", 20, 300, 20},
                   Case{"Pretty Easy", 30, 80, 100}, Case{"Pretty Easy", 30, 81, 99}}) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " morale " << c.morale << " day " << c.day);
        // Two windows, each a hundredth wide, on either side of the limit. For a chance of 60 the
        // draw is first in 0.59 to 0.60, which is safe, then in 0.60 to 0.61, which is not. For a
        // chance of 100 the 0.99 window alone is tried, as no draw reaches 1.
        for (double lo : {c.chance / 100.0 - 0.01, c.chance / 100.0}) {
            if (lo >= 1) continue;  // a chance of 100 or more always holds
            setUpFort(c.difficulty);
            at(c.day, c.morale);
            seedWhere([lo](const Draws& d) { return d[1] >= 1.0 / 3 && d[2] >= lo && d[2] < lo + 0.01; });
            uint64_t draws = drawsOf(MoraleManager::doMorale);
            bool safe = lo < c.chance / 100.0;
            if (safe) {
                EXPECT_EQ(draws, 3u);
                EXPECT_TRUE(ResultsMenu::results().empty());
            } else {
                // A failed check must go on to draw a slot. How many draws follow depends on the
                // event, so this is a lower limit.
                EXPECT_GE(draws, 4u);
            }
        }
    }
}

TEST_F(MoraleTest, AtMorale25OnlyFightsDesertionsStrikesAndTheftsHappen) {
    struct Case {
        int slot;
        const char* title;  // none: the slot does nothing at this morale
    };
    // Slots 0 and 1 do nothing here but kill at morale 15 in the next test, so the mood decides
    // whether a slot is live. The fight in slot 2 has its own test.
    const Case cases[] = {{0, nullptr},       {1, nullptr},      {3, "Deserter"}, {4, "Deserter"},
                          {5, "On Strike"},   {7, "On Strike"},  {8, nullptr},    {11, nullptr},
                          {12, "Food Theft"}, {14, "Food Theft"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.slot);
        setUpFort("Impossible");
        at(120, 25);
        auto work = std::make_shared<Mission>(square(6, 6, MapSquareType::park, true));
        work->maxDaysRequired = 5;
        work->addQuenlo(leader);
        fort().missions.push_back(work);
        work->start();
        // Set after start, so that it is the value the night finds. Starting from 2, a day lost to
        // a strike shows as 1.
        work->daysElapsed = 2;
        seedForSlot(c.slot, 25);
        MoraleManager::doMorale();
        // A slot that is not live at this morale must not fall through to another event: no
        // report, no death, no riot and no lost day.
        if (!c.title) {
            EXPECT_TRUE(ResultsMenu::results().empty());
            EXPECT_FALSE(ann->dead());
            EXPECT_FALSE(fort().rioting);
            EXPECT_EQ(work->daysElapsed, 2);
            continue;
        }
        auto r = onlyReport();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->type, Result::TYPE_EVENT);
        EXPECT_EQ(r->title(), c.title);
        expectFilled(r);
        EXPECT_EQ(work->daysElapsed, std::string(c.title) == "On Strike" ? 1 : 2);
        EXPECT_EQ(ann->dead(), std::string(c.title) == "Deserter");
    }
}

TEST_F(MoraleTest, DeathsAreRecordedWithTheirCauses) {
    struct Case {
        int slot;
        const char* title;
        const char* cause;
        size_t texts;
    };
    // All three need the lower morale of 15, except the desertion, which the test above also gets
    // at 25. A deserter is recorded as a death, with a cause, like the other two.
    for (auto c : {Case{0, "Suicide", "Killed herself", 2}, Case{1, "Murder", "Murdered", 2},
                   Case{3, "Deserter", "Deserted due to unhappiness", 4}}) {
        SCOPED_TRACE(c.title);
        setUpFort("Impossible");
        at(120, 15);
        seedForSlot(c.slot, 15);
        MoraleManager::doMorale();
        auto r = onlyReport();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->title(), c.title);
        EXPECT_TRUE(ann->dead());
        EXPECT_EQ(ann->howDied, c.cause);
        EXPECT_EQ(r->killedQuenlos, std::vector<QuenloPtr>{ann});
        EXPECT_EQ(r->getStatChange(Result::STAT_MORALE), -5);
        // The loss in the report has really been taken from the fort: 15 - 5 = 10.
        EXPECT_EQ(fort().morale(), 10);
        EXPECT_EQ(r->possibleText.size(), c.texts);
        expectFilled(r);
    }
}

TEST_F(MoraleTest, AFightInjuresOrKillsByTheDangerOfTheMood) {
    // The other party is Bob, the only living survivor who is neither Ann nor
    // the report's signer: no draw for him. Then the injury roll.
    struct Case {
        bool harsh;
        int morale;
        bool injured;
    };
    for (const Case& c :
         {Case{false, 0, true}, Case{false, 15, false}, Case{true, 29, true}, Case{true, 0, false}}) {
        const bool harsh = c.harsh;
        const int morale = c.morale;
        const bool injured = c.injured;
        SCOPED_TRACE(testing::Message() << "harsh " << harsh << " morale " << morale);
        setUpFort("Impossible");
        Player::setHarshLanguage(harsh);
        at(120, morale);
        // Danger runs from 0 at morale 30 to 100 at morale 0, and the injury chance gains a third
        // of what is left of it. Morale 15 gives danger 50 and adds 16.7 points; morale 0 adds
        // none. The darker the mood, the likelier that the fight kills rather than injures.
        double danger = (30 - morale) * 100.0 / 30;
        double chance =
            DifficultyManager::injuryChanceBase + (100 - danger) / 3 + ann->chanceOfInjury() / 3.0;
        // The seed is picked by comparing the roll with the chance worked out above, so the night
        // ends as expected only if the game's own formula agrees with it on that roll.
        seedWhere([&](const Draws& d) {
            return d[1] >= 1.0 / 3 && d[2] >= morale / 100.0 && slotOf(d) == 2 &&
                   (d[4] < chance / 100) == injured;
        });
        MoraleManager::doMorale();
        auto r = onlyReport();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->title(), injured ? "Injury from a Fight" : "Death from a Fight");
        EXPECT_EQ(ann->isInjured(), injured);
        EXPECT_EQ(ann->dead(), !injured);
        if (!injured) {
            EXPECT_EQ(ann->howDied, "Accidentally killed in an argument");
        }
        EXPECT_EQ(r->possibleText.size(), 4u);
        for (auto& t : r->possibleText)
            EXPECT_NE(t.find("Bob Stone"), std::string::npos) << t;
        // One harsh variant is enough when the setting is on, but with it off not a single variant
        // may hold such a word.
        bool anyHarsh = false;
        for (auto& t : r->possibleText)
            anyHarsh |= t.find("damn") != std::string::npos || t.find("hell") != std::string::npos ||
                        t.find("crap") != std::string::npos;
        EXPECT_EQ(anyHarsh, harsh);
        expectFilled(r);
    }
}

TEST_F(MoraleTest, AFightWithNobodyElseToFightIsLoggedAndDropped) {
    setUpFort("Impossible", false);
    at(120, 10);
    seedForSlot(2, 10);
    // Emptied first, so that the message found below can only come from this night.
    clearLog();
    MoraleManager::doMorale();
    EXPECT_TRUE(logHas("Could not find a killer quenlo from "));
    EXPECT_TRUE(ResultsMenu::results().empty());
    EXPECT_FALSE(ann->dead());
    EXPECT_FALSE(ann->isInjured());
}

TEST_F(MoraleTest, AStrikeSparesPostsAndRecoveries) {
    setUpFort("Impossible");
    at(120, 30);
    // Bob's recovery is the other mission running. A strike would take either from 0 to -1, as the
    // next test shows, so 0 on both and no report mean that it found nothing to stop.
    auto guard = startMission<MissionPostGuard>(square(6, 6, MapSquareType::police, true), {leader});
    seedForSlot(6, 30);
    MoraleManager::doMorale();
    EXPECT_TRUE(ResultsMenu::results().empty());
    EXPECT_EQ(guard->daysElapsed, 0);
    EXPECT_EQ(bob->mission()->daysElapsed, 0);
}

TEST_F(MoraleTest, AStrikeReportsOnTheMissionsSquareAndCrew) {
    setUpFort("Impossible");
    at(120, 30);
    auto sq = square(6, 6, MapSquareType::park, true);
    auto work = std::make_shared<Mission>(sq);
    work->maxDaysRequired = 5;
    work->actionText = "digging a well";
    work->addQuenlo(ann);
    fort().missions.push_back(work);
    work->start();
    seedForSlot(5, 30);
    MoraleManager::doMorale();
    auto r = onlyReport();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title(), "On Strike");
    EXPECT_EQ(r->square(), sq);
    EXPECT_EQ(r->quenlosClone(), std::vector<QuenloPtr>{ann});
    // The mission had just started at 0, and the strike takes a day off without stopping at zero.
    EXPECT_EQ(work->daysElapsed, -1);
    ASSERT_EQ(r->possibleText.size(), 4u);
    for (auto& t : r->possibleText)
        EXPECT_NE(t.find("digging a well"), std::string::npos) << t;
    expectFilled(r);
}

TEST_F(MoraleTest, RiotsStopEveryMissionFromStarting) {
    setUpFort("Impossible");
    at(120, 10);
    seedForSlot(9, 10);
    MoraleManager::doMorale();
    auto r = onlyReport();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title(), "Riots!");
    EXPECT_EQ(r->possibleText.size(), 4u);
    EXPECT_TRUE(fort().rioting);
    // Built after the riot began, so the refusal comes from the state of the fort and not from the
    // mission. canExecute must be called before executeDeniedReason is read.
    MissionPostGuard guard(square(6, 6, MapSquareType::police, true));
    EXPECT_FALSE(guard.canExecute());
    EXPECT_EQ(guard.executeDeniedReason, "People are rioting!");
}

TEST_F(MoraleTest, FoodTheftTakesAShareAndAtLeastTwo) {
    for (int food : {0, 1, 2, 3, 100, 9999}) {
        SCOPED_TRACE(food);
        setUpFort("Impossible");
        at(120, 30);
        fort().setNumFood(food);
        auto d = seedForSlot(13, 30);
        MoraleManager::doMorale();
        // With less than the minimum haul of two in store there is no theft, and no report of one.
        if (food <= 1) {
            EXPECT_TRUE(ResultsMenu::results().empty());
            EXPECT_EQ(fort().numFood(), food);
            continue;
        }
        // The share runs from 10 to just under 25 percent. With 100 food and a draw of 0.5 it is
        // 17.5, cut to 17. With 3 food it is below one, so the minimum of two applies and 1 is
        // left.
        int stolen = std::max(static_cast<int>(food * (0.1 + d[4] * 0.15)), 2);
        EXPECT_EQ(fort().numFood(), std::max(food - stolen, 0));
        auto r = onlyReport();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->title(), "Food Theft");
        EXPECT_EQ(r->getStatChange(Result::STAT_FOOD), fort().numFood() - food);
        EXPECT_EQ(r->possibleText.size(), 3u);
        // The draw stays below 1, so 25 is never reached.
        if (food == 100) {
            EXPECT_GE(stolen, 10);
            EXPECT_LE(stolen, 24);
        }
    }
}

}  // namespace
