/*
 * Drives the recruiting mission from its offer to the result it leaves behind. Each test builds a
 * square with people waiting, a crew with chosen Leading values and usually a number of free
 * houses. Some tests only question a mission that has not started; the rest start it, set the day
 * and danger by hand and let it finish. The crew has to exist before free houses are set, because
 * room is counted from the survivors alive at that moment. The size of the text pool serves as a
 * fingerprint of which kind of story the mission chose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotCannibalism.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/mission/MissionAwayRecruit.h"
#include "haldrune/mission/MissionTech.h"
#include "test_fort_fixture.h"
#include "test_mission_kit.h"

using namespace haldrune;
using fortfixture::FortTest;

namespace {

using Crew = std::vector<int>;  // Leading of each crew member

class RecruitTest : public FortTest {
protected:
    // Every placeholder of every text this kind wrote was filled.
    void TearDown() override {
        // The collected log is streamed into the message, so a failure shows the text whose
        // placeholder was left open. It runs after each test body, which covers texts that no test
        // inspects directly.
        EXPECT_FALSE(logHas("square brace still found")) << Config::debugTextString;
        FortTest::TearDown();
    }
    // Food and items are fixed at zero, so the people waiting and the zombies are the only
    // contents a test can vary. The square has to be on the map as well as handed to the mission,
    // hence addSquare.
    MapSquarePtr place(int waiting, bool scouted = true, int zombies = 0,
                       const MapSquareTypePtr& type = MapSquareType::office) {
        auto sq = MapSquare::make(4, 4, type, true, zombies, 0, waiting, 0, false, scouted);
        Context::map->addSquare(sq);
        return sq;
    }
    // Makes one living survivor per number, in the same order, so team[0] has the first skill.
    // These survivors count as housed: call this before freeHouses, or the crew itself takes up
    // the room meant for recruits.
    std::vector<QuenloPtr> crew(const Crew& skills) {
        std::vector<QuenloPtr> out;
        for (int s : skills)
            out.push_back(survivor({{Quenlo::SKILL_LEADING, s}}));
        return out;
    }
    // Room for this many more survivors than live now.
    void freeHouses(int n) { DifficultyManager::baseHouses = roster().numLivingQuenlos() + n; }
    // Day and danger are written after the start, so the test's values are the ones advance()
    // finds. Danger 0 is used for runs without casualties and 100 for runs that must have one. The
    // default day 2 lies in the early period when recruiting is sure; pass a late day such as 20
    // to get the real chance.
    std::shared_ptr<MissionAwayRecruit> run(const MapSquarePtr& sq, const std::vector<QuenloPtr>& team,
                                            int danger, int finishDay = 2) {
        auto m = startMission<MissionAwayRecruit>(sq, team);
        fort().day = finishDay;
        m->dangerSaved = danger;
        m->advance();
        EXPECT_TRUE(m->finished);
        return m;
    }
    // An empty pool counts as a failure; otherwise the loop would have nothing to reject and the
    // check would pass without any text.
    static bool allMention(const Result& r, const std::string& name) {
        for (auto& t : r.possibleText)
            if (t.find(name) == std::string::npos) return false;
        return !r.possibleText.empty();
    }
};

// Rows differ from the first one mostly in a single input, so each effect can be read off. On
// "Kind of Tough" an empty crew has 23, one leader at 0 has 28, the same leader with signals has
// 51, and one at 50 has 77. Two leaders at 100 come to 95, not 100; only the crazy switch gives
// 100, even on "Impossible".
TEST_F(RecruitTest, ChanceGrowsWithLeadersSignalsAndAnEasyDifficulty) {
    struct Case {
        const char* difficulty;
        Crew crew;
        bool signals, crazy;
        int expected;
    } cases[] = {
        {"Kind of Tough", {0}, false, false, 28},  {"Challenging", {0}, false, false, 25},
        {"Kind of Tough", {50}, false, false, 77}, {"Pretty Easy", {0}, false, false, 32},
        {"Kind of Tough", {0}, true, false, 51},   {"Kind of Tough", {100, 100}, false, false, 95},
        {"Impossible", {50}, false, false, 67},    {"Kind of Tough", {}, false, false, 23},
        {"Impossible", {0}, false, true, 100},
    };
    for (auto& c : cases) {
        newGame(c.difficulty);
        Config::CRAZY_EASY = c.crazy;
        if (c.signals) fort().techProgress[MissionTech::TECH_SIGNALS] = 100;
        auto m = std::make_shared<MissionAwayRecruit>(place(3));
        // The crew is put straight into a mission that was never started, which is enough for
        // recruitChance() and keeps day and danger out of the figure.
        m->replaceQuenlos(crew(c.crew));
        EXPECT_EQ(m->recruitChance(), c.expected) << c.difficulty << ", " << c.crew.size() << " crew";
    }
}

// Being shown and being executable are separate answers. An unscouted or empty square hides the
// mission, and the denial then speaks of not seeing it even though there is housing. Missing
// housing leaves the button visible but refused.
TEST_F(RecruitTest, OfferedOnlyWhereSomeoneWaitsAndRefusedWithoutHousing) {
    struct Case {
        const char* what;
        int waiting;
        bool scouted;
        int houses;
        bool shows, executes;
        std::string reason;
    } cases[] = {
        {"unscouted", 3, false, 2, false, false,
         "Can't even see this mission so of course we can't execute it."},
        {"nobody waits", 0, true, 2, false, false,
         "Can't even see this mission so of course we can't execute it."},
        {"no housing", 3, true, 0, true, false, "They'd have nowhere to live, we need more houses first."},
        {"room for one", 3, true, 1, true, true, ""},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        // Created before freeHouses so that it is counted: with one survivor alive, houses 1 means
        // a capacity of two and room for exactly one newcomer.
        survivor();
        freeHouses(c.houses);
        auto m = std::make_shared<MissionAwayRecruit>(place(c.waiting, c.scouted));
        EXPECT_EQ(m->canShow(), c.shows) << c.what;
        EXPECT_EQ(m->canExecute(), c.executes) << c.what;
        // An executable mission may carry no reason at all; value_or turns that into the empty
        // string the last row expects.
        EXPECT_EQ(m->executeDeniedReason.value_or(""), c.reason) << c.what;
        EXPECT_EQ(m->buttonTitle, "Recruit Survivors");
        EXPECT_EQ(m->icon, Mission::ICON_RECRUIT);
    }
}

TEST_F(RecruitTest, TheHintDrawsOnlyAsFarAsItsTestsGo) {
    const std::vector<std::string> tips = {
        "Research the Signalling technology for a greater chance of success.",
        "Survivors will flee to a neighboring square if you reclaim this building instead.",
        "Find survivors and increase survivor's Leadership skill.",
        "Send extra Leaders for greater chance of success."};
    // The order false, then true matters: the technology is set to 100 and stays known for the
    // second pass. From then on the first tip has a chance of 0.0, since advice to research it
    // would be pointless.
    for (bool signals : {false, true}) {
        if (signals) fort().techProgress[MissionTech::TECH_SIGNALS] = 100;
        auto sq = place(3);
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Three chances serve four tips, the last tip being what remains when no test hits.
            // The seed is handed only to drawsAt, so this must come before the constructor whose
            // draws are compared.
            auto expected =
                missionkit::walkTips({signals ? 0.0 : 1.0 / 5, 1.0 / 3, 1.0 / 2}, drawsAt(seed, 3));
            // Declared outside the lambda so the mission survives the draw count and its tip can
            // be read afterwards.
            std::shared_ptr<MissionAwayRecruit> m;
            EXPECT_EQ(drawsOf([&] { m = std::make_shared<MissionAwayRecruit>(sq); }), expected.draws)
                << "seed " << seed;
            EXPECT_EQ(m->tipText, tips[expected.tip]) << "seed " << seed;
        }
    }
}

// At danger 0 on day 2 nobody refuses, so the number who join is the smaller of those waiting and
// the free houses: 5 waiting with 1 house gives 1 joined and 4 left on the square.
TEST_F(RecruitTest, EarlyRecruitingAlwaysSucceedsAsFarAsHousingGoes) {
    struct Case {
        int waiting, houses, morale;
        int joined;
        size_t pool;
    } cases[] = {
        {5, 1, 50, 1, 4},  // four had to stay
        {2, 1, 50, 1, 6},  // only one stays behind
        {1, 3, 50, 1, 6},
        {1, 3, 20, 1, 8},  // the fort had to be talked up
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        fort().setMorale(c.morale);
        auto sq = place(c.waiting);
        auto team = crew({0});
        freeHouses(c.houses);
        // Taken after the crew was made, so the difference measured later consists of recruits
        // alone.
        int living = roster().numLivingQuenlos();
        auto m = run(sq, team, 0);
        auto& r = *m->result;
        EXPECT_EQ(m->numQuenlosFound, c.joined);
        EXPECT_EQ(sq->numQuenlos, c.waiting - c.joined);
        EXPECT_EQ(roster().numLivingQuenlos(), living + c.joined);
        // An assertion that stops the test, because foundQuenlos[0] is read further down.
        ASSERT_EQ(r.foundQuenlos.size(), static_cast<size_t>(c.joined));
        EXPECT_EQ(r.getStatChange(Result::STAT_FOUND_QUENLOS), c.joined);
        EXPECT_EQ(r.title().value_or(""), "Recruitment Success");
        EXPECT_EQ(team[0]->getSkillRaw(Quenlo::SKILL_LEADING), 5);
        EXPECT_EQ(r.possibleText.size(), c.pool) << c.waiting << " waiting, " << c.houses << " houses";
        EXPECT_TRUE(allMention(r, r.foundQuenlos[0]->quenloName()));
    }
    // The texts for those who had to stay say how many.
    newGame("Kind of Tough");
    auto sq = place(5);
    auto team = crew({0});
    freeHouses(1);
    auto m = run(sq, team, 0);
    // Five waiting and one house leave 5 - 1 = 4 behind, which the text has to spell out as a
    // word.
    EXPECT_NE(m->result->possibleText[0].find("four others"), std::string::npos)
        << m->result->possibleText[0];
}

TEST_F(RecruitTest, SeveralJoinAndRelativesMayShareAName) {
    int families = 0, groups = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        newGame("Kind of Tough");
        // Seeded after newGame, so that random draws made while setting up the game cannot shift
        // those of the mission.
        Utils::setCurrentRandomSeed(seed);
        auto sq = place(4);
        auto team = crew({0});
        freeHouses(4);
        auto m = run(sq, team, 0);
        auto& found = m->result->foundQuenlos;
        ASSERT_EQ(found.size(), 4u);
        if (m->foundFamily) {
            ++families;
            bool shares = false;
            // Starts at 1 because found[0] is the reference. One relative with the same last name
            // is enough; the others may differ.
            for (size_t i = 1; i < found.size(); ++i)
                shares |= found[i]->lastName == found[0]->lastName;
            EXPECT_TRUE(shares);
            EXPECT_EQ(m->result->possibleText.size(), 3u) << "seed " << seed;
            EXPECT_TRUE(allMention(*m->result, found[0]->quenloName()));
        } else {
            ++groups;
            EXPECT_EQ(m->result->possibleText.size(), 9u) << "seed " << seed;
        }
    }
    // Both counters must move, otherwise one branch of the loop was never entered and its
    // expectations were never tested.
    EXPECT_GT(families, 0);
    EXPECT_GT(groups, 0);
}

TEST_F(RecruitTest, NobodyJoinsWhenTheHousingRanOutOrTheyRefuse) {
    struct Case {
        const char* what;
        int waiting, houses;
        Crew crew;
        size_t pool;
    } cases[] = {
        {"no room for several", 3, 0, {0}, 5},
        {"no room for one", 1, 0, {0}, 2},
        {"refused a weak leader", 3, 3, {0}, 11},
        {"refused good leaders", 3, 3, {0, 0, 0}, 7},
    };
    for (auto& c : cases) {
        // Late in the game the chance is the crew's own; find a day it fails.
        // The advice to send better leaders reads the chance after the crew
        // has trained.
        bool seen = false;
        // Stops at the first seed where nobody joins. Rows without housing need no luck for that,
        // while the rows with three houses depend on the crew being refused.
        for (uint32_t seed = 1; seed <= 40 && !seen; ++seed) {
            newGame("Challenging");
            Utils::setCurrentRandomSeed(seed);
            auto sq = place(c.waiting);
            auto team = crew(c.crew);
            // There is room when the mission starts, and the row's own figure replaces it while
            // the crew is away. The finish therefore has to count the housing again rather than
            // rely on what it saw at the start.
            freeHouses(2);
            auto m = startMission<MissionAwayRecruit>(sq, team);
            freeHouses(c.houses);  // others moved in meanwhile
            fort().day = 20;
            m->dangerSaved = 0;
            m->advance();
            if (m->numQuenlosFound > 0) continue;
            seen = true;
            EXPECT_EQ(m->result->title().value_or(""), "Recruitment Failed") << c.what;
            EXPECT_EQ(sq->numQuenlos, c.waiting) << c.what;
            EXPECT_EQ(m->result->possibleText.size(), c.pool) << c.what;
            // A refusal still trains the crew, from 0 to 5. This differs from a mission that fails
            // through a casualty, which teaches nothing.
            EXPECT_EQ(team[0]->getSkillRaw(Quenlo::SKILL_LEADING), 5) << c.what;
        }
        // Without this a row whose forty seeds all brought recruits would pass without having
        // checked anything.
        EXPECT_TRUE(seen) << c.what;
    }
}

// The expected pool of 5 is the same as in the "no room for several" row above, so both language
// settings must land on that story.
TEST_F(RecruitTest, HarshLanguageSwapsTheCoarseTwinAndKeepsThePoolSize) {
    // Nobody joins for want of room, with three waiting.
    missionkit::expectCoarseTwins(
        [&](bool harsh) {
            newGame("Kind of Tough");
            Player::setHarshLanguage(harsh);
            auto sq = place(3);
            auto team = crew({0});
            freeHouses(0);
            return run(sq, team, 0, 20)->result->possibleText;
        },
        5, 2);
}

TEST_F(RecruitTest, ADeadRecruiterTakesAZombieWithHim) {
    struct Case {
        const char* what;
        size_t crewSize;
        int waiting, zombies;
        int zombiesLeft, joined;
        size_t pool;
    } cases[] = {
        {"lone recruiter", 1, 1, 3, 3, 0, 8},  // a failure kills no zombie
        {"one of two, one joins", 2, 1, 3, 2, 1, 3},
        {"one of two, two join", 2, 2, 0, 0, 2, 1},
        {"one of two, nobody there", 2, 0, 1, 0, 0, 3},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        auto sq = place(c.waiting, true, c.zombies);
        // The parentheses choose the constructor taking a count and a value: a crewSize of 2 gives
        // {0, 0}. Braces would denote a list of skills instead.
        auto team = crew(Crew(c.crewSize, 0));
        // Three houses exceed the largest number waiting, so housing never limits who joins here.
        freeHouses(3);
        auto m = run(sq, team, 100);  // no fort square: the casualty dies
        auto& r = *m->result;
        ASSERT_EQ(r.killedQuenlos.size(), 1u) << c.what;
        EXPECT_EQ(sq->numZombies(), c.zombiesLeft) << c.what;
        // The statistic must agree with the square: 3 zombies before and 2 after count as 1
        // killed, and a square that had none stays at 0.
        EXPECT_EQ(r.getStatChange(Result::STAT_KILLED_ZOMBIES), c.zombies - c.zombiesLeft) << c.what;
        EXPECT_EQ(m->numQuenlosFound, c.joined) << c.what;
        EXPECT_EQ(r.possibleText.size(), c.pool) << c.what;
        // With a single recruit each text has to name the dead survivor. The other outcomes are
        // held only to their pool size.
        if (c.joined == 1) {
            EXPECT_TRUE(allMention(r, r.killedQuenlos[0]->quenloName())) << c.what;
        }
    }
}

TEST_F(RecruitTest, AFailedRecruitmentTrainsNobodyAndRecruitsNobody) {
    // A fort hospital gives the casualty somewhere to recover; together with the dog it turns the
    // death of the previous test into an injury.
    square(2, 2, MapSquareType::hospital, true);
    auto sq = place(3);
    auto team = crew({0});
    fort().equipment.push_back(Equipment::make(EquipType::DOG_SMALL, false, team[0]));
    // A dog was buried today: the story asks about no other for a while.
    fort().addPlot(PlotCannibalism::EAT_KILLED_DOG_NO);
    freeHouses(3);
    auto m = run(sq, team, 100);  // a dog holder is injured, not killed
    ASSERT_EQ(m->result->injuredQuenlos.size(), 1u);
    EXPECT_EQ(m->result->title().value_or(""), "Mission failed");
    EXPECT_EQ(m->numQuenlosFound, 0);
    EXPECT_EQ(sq->numQuenlos, 3);
    // Still 0, where a crew that was merely refused would have reached 5: the failed mission ends
    // before any training.
    EXPECT_EQ(team[0]->getSkillRaw(Quenlo::SKILL_LEADING), 0);
}

}  // namespace
