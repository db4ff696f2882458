/*
 * Runs the zombies' part of a day on small hand-built maps and checks the counts it leaves behind.
 * The tests lay squares on a grid, let finishMap complete the map, start any missions after that,
 * and then call ZombieManager to ask for a quota or a destination, or to move and spawn. Map,
 * fort, difficulty limits and random generator are global state, so a test that loops over cases
 * begins each one with newGame. Where a result depends on chance, the test runs many seeds or
 * checks sums and bounds instead of exact squares.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/ZombieManager.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/mission/MissionAwayScout.h"
#include "test_fort_fixture.h"

using namespace haldrune;
using fortfixture::FortTest;

namespace {

class ZombieSpreadTest : public FortTest {
protected:
    // Read at each call instead of being stored once, because the limit belongs to the current
    // difficulty and a test may start several games.
    int cap() const { return DifficultyManager::maxZombiesPerSquare; }
    // Counts over the whole map, fort squares included, so the difference between two calls also
    // catches zombies put where none belong.
    int totalZombies() const {
        int n = 0;
        for (auto& sq : Context::map->allSquares)
            n += sq->numZombies();
        return n;
    }
};

TEST_F(ZombieSpreadTest, TheQuotaGrowsWithTheDayDifficultyAndMapSize) {
    struct Case {
        const char* difficulty;
        const char* mapsize;
        int day, quota;
    } cases[] = {
        {"Challenging", "typical", 1, 11},  {"Challenging", "typical", 10, 17},
        {"Challenging", "typical", 25, 25}, {"Challenging", "typical", 40, 30},
        {"Challenging", "typical", 50, 34}, {"Challenging", "typical", 100, 44},
        {"Kind of Tough", "typical", 1, 9}, {"Kind of Tough", "typical", 30, 20},
        {"Impossible", "huge", 1, 42},
    };
    for (auto& c : cases) {
        newGame(c.difficulty);
        // Comes after newGame, which is given only the difficulty here; this call brings in the
        // map size of the row. The day is set last, just before the quota is read.
        DifficultyManager::init(c.difficulty, c.mapsize);
        fort().day = c.day;
        EXPECT_EQ(ZombieManager::numActiveZombies(), c.quota)
            << c.difficulty << " " << c.mapsize << " day " << c.day;
    }
    // Without a game the day counts as 30.
    Context::fort.reset();
    // The settings are still those of the last row, Impossible on a huge map: 42 on day 1 becomes
    // 102 on day 30.
    EXPECT_EQ(ZombieManager::numActiveZombies(), 102);
}

// The fort F at (2,2); S at (5,5) steps either to P (4,5) or to Q (5,4);
// past a full Q lies R (4,4).
TEST_F(ZombieSpreadTest, OneStepTowardTheFortTakesTheEmptiestAllowedSquare) {
    struct Case {
        const char* name;
        std::function<void(std::map<std::string, MapSquarePtr>&)> setup;
        // Passed on as the last argument of getToSquare. With true the search ignores safety and
        // accepts a full square as its end; with false it refuses safe squares and walks on past
        // full ones.
        bool mob;
        const char* expected;
    } cases[] = {
        {"fewest zombies", [](auto& s) { s["P"]->setNumZombies(3), s["Q"]->setNumZombies(1); }, false, "Q"},
        {"equal counts keep one of them", [](auto&) {}, false, "P or Q"},
        {"a safe square is passed by", [](auto& s) { s["Q"]->safeUntilDay = 999; }, false, "P"},
        {"the horde ignores safety", [](auto& s) { s["Q"]->safeUntilDay = 999, s["P"]->setNumZombies(5); },
         true, "Q"},
        {"a square with a mission is passed by",
         [this](auto& s) { startMission<MissionAwayScout>(s["Q"], {survivor()}); }, false, "P"},
        {"a full square is passed over toward the next one",
         [this](auto& s) {
             // R is the only laid-out square one step past either P or Q, so its 9 zombies do not
             // count against it.
             s["P"]->setNumZombies(cap()), s["Q"]->setNumZombies(cap()), s["R"]->setNumZombies(9);
         },
         false, "R"},
        {"the horde stops on a full square",
         [this](auto& s) { s["P"]->setNumZombies(cap()), s["Q"]->setNumZombies(cap()); }, true, "P or Q"},
        {"nothing past a full square",
         [this](auto& s) {
             // Both first steps are full and the one square behind them is safe, so the walk has
             // nowhere to end and the result is null.
             s["P"]->setNumZombies(cap()), s["Q"]->setNumZombies(cap()), s["R"]->safeUntilDay = 999;
         },
         false, "none"},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        std::map<std::string, MapSquarePtr> s;
        s["F"] = square(2, 2, MapSquareType::police, true);
        s["S"] = square(5, 5, MapSquareType::park, false, 10);
        s["P"] = square(4, 5, MapSquareType::park);
        s["Q"] = square(5, 4, MapSquareType::park);
        s["R"] = square(4, 4, MapSquareType::park);
        finishMap();
        // Runs after finishMap, so every case alters the same finished map, and cap() inside the
        // setups is read for the game just started.
        c.setup(s);
        auto to = ZombieManager::getToSquare(s["S"], s["F"], c.mob);
        // Stays "none" when the result is null, since none of the five named squares is null.
        std::string got = "none";
        for (auto& [name, sq] : s)
            if (sq == to) got = name;
        std::string expected = c.expected;
        if (expected == "P or Q")
            EXPECT_TRUE(got == "P" || got == "Q") << c.name << ": " << got;
        else
            EXPECT_EQ(got, expected) << c.name;
    }

    // From next to the fort there is no step to take.
    clearLog();
    // (3,2) touches the fort square (2,2). The log was cleared just before, so the message below
    // can only come from this call.
    auto next = square(3, 2, MapSquareType::park, false, 4);
    EXPECT_EQ(ZombieManager::getToSquare(next, Context::fort->fortifiedSquares.front()), nullptr);
    EXPECT_TRUE(logHas("Zombies already one square from the fort."));
}

// Two tall squares, each one step from the other on its way to its own
// nearest fort square: A (4,3)-(4,4) heads for T1 (6,2) through B, and
// B (5,4)-(5,5) heads for T2 (4,7)-(5,7) through A.
TEST_F(ZombieSpreadTest, AWalkPastFullSquaresThatComesBackToOneEndsThere) {
    auto t1 = square(6, 2, MapSquareType::police, true);
    auto t2 = square(4, 7, MapSquareType::allmart, true);
    auto a = square(4, 3, MapSquareType::mall, false, cap());
    auto b = square(5, 4, MapSquareType::mall, false, 10);
    finishMap();
    // The walks below rest on these facts, so a change in the layout stops the test here. A's
    // upper half (4,3) is two columns and one row from T1, which makes 3; B's lower half (5,5) is
    // two rows from T2's (5,7), which makes 2.
    ASSERT_EQ(a->closestFortSquare(), t1);
    ASSERT_EQ(b->closestFortSquare(), t2);
    ASSERT_EQ(a->distanceFromFort(), 3);
    ASSERT_EQ(b->distanceFromFort(), 2);

    EXPECT_EQ(ZombieManager::getToSquare(a, t1), b);
    // B holds only 10, so it has room and counts as a valid end even though the walk started from
    // it.
    EXPECT_EQ(ZombieManager::getToSquare(b, t2), b) << "the way past the full A leads back to B itself";

    // Both full: the walk goes round between them; the zombies stay put.
    b->setNumZombies(cap());
    clearLog();
    EXPECT_EQ(ZombieManager::getToSquare(a, t1), nullptr);
    EXPECT_EQ(ZombieManager::getToSquare(b, t2), nullptr);
    EXPECT_TRUE(logHas("Zombies found no way past the full squares from"));
    // Without a destination the move must neither take zombies from a square nor lose them, so
    // both squares keep their full count.
    ZombieManager::moveRegularZombies();
    EXPECT_EQ(a->numZombies(), cap());
    EXPECT_EQ(b->numZombies(), cap());
}

// The fort at (4,4) with four squares two steps out, each with its own way
// in through a square next to the fort.
class ZombieMoveTest : public ZombieSpreadTest {
protected:
    // The order matters to the tests: lane 0 has a way in that starts with 5 zombies, and lane 3
    // is the square that holds only 2.
    std::vector<std::pair<MapSquarePtr, MapSquarePtr>> lanes;  // movable square, its way in
    MapSquarePtr guarded;

    // Makes a whole new game, so a loop over seeds can call it each time and start from equal
    // counts. The lanes are cleared because they still point at the squares of the game before.
    void build() {
        newGame("Kind of Tough");
        fort().day = 30;  // a quota of 13
        square(4, 4, MapSquareType::police, true);
        int counts[] = {10, 10, 10, 2};
        std::pair<int, int> far[] = {{4, 6}, {6, 4}, {4, 2}, {2, 4}};
        std::pair<int, int> near[] = {{4, 5}, {5, 4}, {4, 3}, {3, 4}};
        lanes.clear();
        for (int i = 0; i < 4; ++i)
            lanes.push_back(
                {square(far[i].first, far[i].second, MapSquareType::park, false, counts[i]),
                 square(near[i].first, near[i].second, MapSquareType::park, false, i == 0 ? 5 : 0)});
        // Zombies on a square with a mission stay there.
        guarded = square(7, 4, MapSquareType::park, false, 20);
        finishMap();
        startMission<MissionAwayScout>(guarded, {survivor()});
    }
};

// A square gives its whole share, also one that holds fewer: it is emptied
// and its way in still gains the share.
TEST_F(ZombieMoveTest, EachSquareGivesItsShareWhateverItHolds) {
    // Guards against an empty proof: at least one of the 30 seeds must make the square of 2 give
    // more than it holds.
    bool smallSquareGaveMore = false;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        build();
        ASSERT_EQ(ZombieManager::numActiveZombies(), 13);
        std::vector<int> before;
        for (auto& lane : lanes)
            before.push_back(lane.first->numZombies());
        // Seeded after build and right before the move, so that draws made while building cannot
        // influence which squares move.
        Utils::setCurrentRandomSeed(seed);
        ZombieManager::moveRegularZombies();

        int moved = 0, stayed = 0;
        for (size_t i = 0; i < lanes.size(); ++i) {
            auto& [from, to] = lanes[i];
            int gained = to->numZombies() - (i == 0 ? 5 : 0);
            // With a share of 4, lane 3 goes from 2 to max(0, 2 - 4) = 0 while its way in gains 4.
            // The total then grows by 2, which is why the test does not expect the sum to stay the
            // same.
            EXPECT_EQ(from->numZombies(), std::max(0, before[i] - gained))
                << "seed " << seed << " lane " << i;
            moved += gained;
            if (gained == 0) ++stayed;
            if (i == 3 && gained > before[i]) {
                smallSquareGaveMore = true;
                EXPECT_EQ(from->numZombies(), 0);
            }
        }
        EXPECT_GE(stayed, 1) << "the last square processed moves none, seed " << seed;
        // The quota is an upper bound for all lanes together, not a number that has to be reached.
        EXPECT_LE(moved, 13);
        EXPECT_EQ(guarded->numZombies(), 20);
    }
    EXPECT_TRUE(smallSquareGaveMore) << "some seed should move the square of 2 before its last turn";
}

TEST_F(ZombieSpreadTest, AMoveNeverFillsTheWayInPastTheCap) {
    square(4, 4, MapSquareType::police, true);
    auto a = square(4, 6, MapSquareType::park, false, 30);
    auto b = square(6, 4, MapSquareType::park, false, 30);
    // Each way in has room for exactly one more, so a larger share has to be cut down to 1 and the
    // rest must stay behind.
    auto aWay = square(4, 5, MapSquareType::park, false, cap() - 1);
    auto bWay = square(5, 4, MapSquareType::park, false, cap() - 1);
    finishMap();
    fort().day = 30;
    ZombieManager::moveRegularZombies();
    EXPECT_LE(aWay->numZombies(), cap());
    EXPECT_LE(bWay->numZombies(), cap());
    // The squares hold 30 each, more than can move, so here the sum is kept, unlike for a square
    // that gives more than it has.
    EXPECT_EQ(a->numZombies() + b->numZombies() + aWay->numZombies() + bWay->numZombies(),
              60 + 2 * (cap() - 1));
    EXPECT_EQ(aWay->numZombies() + bWay->numZombies(), 2 * (cap() - 1) + 1)
        << "one square gives one, the other none";
}

TEST_F(ZombieSpreadTest, NewZombiesAppearOnlyWhereTheyMay) {
    square(2, 2, MapSquareType::police, true);
    auto open1 = square(7, 6, MapSquareType::park);
    // Room for two only, so the spawn has to notice when a square fills up and place the rest on
    // the other open square.
    auto open2 = square(7, 7, MapSquareType::park, false, cap() - 2);
    auto safe = square(6, 2, MapSquareType::park);
    safe->safeUntilDay = 999;
    auto story = square(2, 6, MapSquareType::cityHall);
    auto busy = square(7, 2, MapSquareType::park);
    // A pocket closed in by the fort.
    for (auto [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}})
        square(x, y, MapSquareType::park, true);
    // Its four neighbours are all fort squares. The safe, story and busy squares are each barred
    // by a different rule: safety, square type and a running mission.
    auto pocket = square(5, 5, MapSquareType::park);
    finishMap();
    startMission<MissionAwayScout>(busy, {survivor()});
    fort().day = 30;
    const int quota = ZombieManager::numActiveZombies();

    int before = totalZombies();
    ZombieManager::spawnRegularZombies();
    EXPECT_EQ(totalZombies() - before, quota);
    EXPECT_LE(open2->numZombies(), cap());
    // The two open squares held 0 and cap - 2 before, so this sum shows that the whole quota
    // landed on them.
    EXPECT_EQ(open1->numZombies() + open2->numZombies(), quota + cap() - 2);
    for (auto& sq : {safe, story, busy, pocket})
        EXPECT_EQ(sq->numZombies(), 0) << sq->squareName();
    for (auto& sq : fort().fortifiedSquares)
        EXPECT_EQ(sq->numZombies(), 0);

    // Room for only three more: fewer than the quota appear.
    open1->setNumZombies(cap() - 3);
    // Leaves 3 + 0 places on the map. The spawn has to end with part of its quota unplaced instead
    // of searching on for room.
    open2->setNumZombies(cap());
    before = totalZombies();
    ZombieManager::spawnRegularZombies();
    EXPECT_EQ(totalZombies() - before, 3);
    EXPECT_EQ(open1->numZombies(), cap());

    // Once the cure is found, no more appear.
    open1->setNumZombies(0);
    fort().addPlot(PlotCure::WIN_CURE_RESEARCHED);
    // Zero draws shows that the spawn stops before it touches the generator. The square was
    // emptied first, so lack of room cannot be the reason that nothing appears.
    EXPECT_EQ(drawsOf([] { ZombieManager::spawnRegularZombies(); }), 0u);
    EXPECT_EQ(open1->numZombies(), 0);
}

// The phase restarts the generator before each step, so what the attack
// draws does not change where the zombies walk and appear.
TEST_F(ZombieSpreadTest, EachStepOfThePhaseStartsAtTheDaysRestartPoint) {
    // Builds the same game from scratch and returns the counts of the far squares in a fixed
    // order, so that two runs can be compared directly. The attacking square beside the fort is
    // not among them.
    auto run = [this](int defenders, bool attacks = true, bool showAttack = true) {
        newGame("Kind of Tough");
        // This switch and the two settings after it are global and outlive a game, so every run
        // sets them anew.
        Config::DISABLE_ZOMBIE_ATTACKS = !attacks;
        Player::setShowAttack(showAttack);
        Utils::setOriginalRandomSeed(4242);
        square(4, 4, MapSquareType::police, true);
        square(3, 4, MapSquareType::park, true);
        square(5, 4, MapSquareType::park, false, 10);  // next to the fort: it attacks, harmlessly
        std::vector<MapSquarePtr> far;
        for (auto [x, y] : {std::pair{7, 4}, {4, 7}, {7, 7}, {1, 1}, {1, 7}, {7, 1}})
            far.push_back(square(x, y, MapSquareType::park, false, 12));
        for (auto [x, y] : {std::pair{6, 4}, {4, 6}, {4, 5}, {6, 6}, {5, 6}, {6, 5}, {2, 2}, {3, 3}})
            far.push_back(square(x, y, MapSquareType::park));
        finishMap();
        // The first survivor has skill 0 and each further one 10 more, so a run with six adds
        // skills 10 to 50 to the lone defender of the calm run.
        for (int i = 0; i < defenders; ++i)
            survivor({{Quenlo::SKILL_SOLDIERING, 10 * i}});
        fort().day = 4;  // a certain attack
        // Set beforehand, so the last check can show that the phase itself clears a flag left
        // standing when the scene is not wanted.
        ZombieAttackMenu::attacking = true;
        ZombieManager::advanceZombies();
        std::vector<int> counts;
        for (auto& sq : far)
            counts.push_back(sq->numZombies());
        return counts;
    };
    uint64_t draws = 0;
    auto calm = run(1);
    EXPECT_TRUE(ZombieAttackMenu::attacking);
    draws = platform::Random::drawCount();
    EXPECT_EQ(run(6), calm);
    EXPECT_NE(platform::Random::drawCount(), draws) << "more defenders, other draws in the attack";
    EXPECT_EQ(run(1, false), calm);

    // Only tonight's attack can ask for the scene.
    run(1, true, false);
    EXPECT_FALSE(ZombieAttackMenu::attacking);
}

}  // namespace
