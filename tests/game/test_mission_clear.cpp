/*
 * Exercises the mission that sends survivors to kill zombies on a square outside the fort, from
 * its kill count and opening tip to the report that ends it. A test places the fort and one
 * target, starts a mission with a crew, and lets runToEnd finish it before looking for the report
 * by title in the results queue. Chance is taken out by seeding the draws, by the global switches
 * that decide whether anyone dies, and by overwriting the saved danger after the start. The report
 * tests then compare the size of the text pool, which shows which conditions contributed texts.
 */
#include <gtest/gtest.h>

#include "haldrune/Config.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Player.h"
#include "haldrune/mission/MissionAwayClear.h"
#include "haldrune/mission/MissionTech.h"
#include "test_away_fixture.h"

using namespace haldrune;
using awayfixture::AwayTest;

namespace {

class ClearTest : public AwayTest {
protected:
    // The fort's police station at (2, 2); the target next to it at (3, 2)
    // or two steps out at (4, 2).
    MapSquarePtr target(const MapSquareTypePtr& type, int zombies, bool scouted = true, bool near = true) {
        // The police station is placed by this call, so a test needs it before anything that
        // depends on the fort, and once more after each newGame.
        square(2, 2, MapSquareType::police, true);
        auto sq = square(near ? 3 : 4, 2, type, false, zombies);
        sq->setScouted(scouted);
        return sq;
    }
    QuenloPtr soldier(int soldiering, const std::string& name = "Test Soldier") {
        return survivor({{Quenlo::SKILL_SOLDIERING, soldiering}}, true, name);
    }
};

// A crew has a base power, and when at most two zombies would survive it, those die too. One
// untrained soldier has 2: against 4 zombies the 2 left over fall as well, giving 4, but against 5
// there would be 3 left and only 2 die. Two untrained soldiers have 4, so 6 are wiped out and 7
// lose 4.
TEST_F(ClearTest, KillPowerWipesOutASmallRemainder) {
    struct Case {
        std::vector<int> crew;
        int zombies, kills;
    } cases[] = {
        {{0}, 3, 3}, {{0}, 4, 4},    {{0}, 5, 2},    {{10}, 8, 8},  {{10}, 9, 6},
        {{0}, 0, 0}, {{0, 0}, 7, 4}, {{0, 0}, 6, 6}, {{20}, 30, 9}, {{50}, 19, 16},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        auto sq = target(MapSquareType::park, c.zombies);
        finishMap();
        MissionAwayClear m(sq);
        for (int skill : c.crew)
            m.addQuenlo(soldier(skill));
        EXPECT_EQ(m.killPower(), c.kills) << c.zombies << " zombies";
    }
    // "Zombie Vitals" makes every blow count for more.
    newGame("Kind of Tough");
    // Twenty zombies are far more than the crew can kill, so the small-remainder rule stays out of
    // the way and the bare power shows. The same mission reports 7 after the research, so the
    // power is computed on every call.
    auto sq = target(MapSquareType::park, 20);
    MissionAwayClear m(sq);
    m.addQuenlo(soldier(10));
    EXPECT_EQ(m.killPower(), 6);
    fort().techProgress[MissionTech::TECH_ZOMBIE_VITALS] = 100;
    EXPECT_EQ(m.killPower(), 7);
}

TEST_F(ClearTest, ClearingIsRefusedOnlyWhereNoZombiesAreKnownToBe) {
    auto empty = target(MapSquareType::park, 0);
    auto unknown = square(3, 3, MapSquareType::bank);
    finishMap();
    // Somebody has to be at home, or a refusal could come from the lack of a crew.
    survivor();
    MissionAwayClear onEmpty(empty);
    EXPECT_FALSE(onEmpty.canExecute());
    EXPECT_EQ(onEmpty.executeDeniedReason, "We got 'em all, there's no zombies left here to kill.");
    EXPECT_TRUE(MissionAwayClear(unknown).canExecute());
    EXPECT_EQ(MissionAwayClear(unknown).maxDaysRequired, 2);
}

// An unscouted square asks one extra question first, so the scouting tip takes half the range and
// the other two share the rest; a scouted square goes straight to the choice between those two.
// Each pair bounds one draw, in order.
TEST_F(ClearTest, TipIsDrawnWhenTheMissionIsMade) {
    struct Case {
        bool scouted;
        std::vector<std::pair<double, double>> draws;
        const char* tip;
        uint64_t numDraws;
    } cases[] = {
        {false,
         {{0, 0.5}},
         "Scout here first so we know what we're up against, and reduce danger by up to 15%.",
         1},
        {false,
         {{0.5, 1}, {0, 0.5}},
         "Increases suvivors' Offense skill and makes future missions here safer.",
         2},
        {false,
         {{0.5, 1}, {0.5, 1}},
         "Send extra Soldiers to kill more zombies, and reduce the mission danger.",
         2},
        {true, {{0, 0.5}}, "Increases suvivors' Offense skill and makes future missions here safer.", 1},
        {true, {{0.5, 1}}, "Send extra Soldiers to kill more zombies, and reduce the mission danger.", 1},
    };
    auto sq = target(MapSquareType::park, 5);
    finishMap();
    for (auto& c : cases) {
        sq->setScouted(c.scouted);
        // Seeding comes directly before the construction, because the constructor makes the draws
        // and any draw in between would shift the sequence.
        seedWithDraws(c.draws);
        std::shared_ptr<MissionAwayClear> m;
        EXPECT_EQ(drawsOf([&] { m = std::make_shared<MissionAwayClear>(sq); }), c.numDraws);
        EXPECT_EQ(m->tipText, c.tip);
    }
}

TEST_F(ClearTest, ClearingTheLastZombiesKeepsTheSquareSafeThroughTheNextNight) {
    auto sq = target(MapSquareType::park, 3);
    finishMap();
    auto crew = soldier(0);
    auto m = startMission<MissionAwayClear>(sq, {crew});
    Config::NOBODY_DIES = true;
    runToEnd(m);
    // Read after the mission has ended, since the safety is counted from that day: with an end on
    // day 10 the square is safe on day 11 and open again on day 12.
    int today = fort().day;
    // The soldier's power of 2 leaves one zombie, which the small-remainder rule also removes.
    EXPECT_EQ(m->numZombiesKilled, 3);
    EXPECT_EQ(sq->numZombies(), 0);
    EXPECT_EQ(sq->safeUntilDay, today + 1);
    fort().day = today + 1;
    EXPECT_TRUE(sq->isSafe());
    fort().day = today + 2;
    EXPECT_FALSE(sq->isSafe());
    EXPECT_EQ(crew->getSkillRaw(Quenlo::SKILL_SOLDIERING), 5);
    EXPECT_EQ(fort().getScore(Fort::SCORE_ZOMBIES_KILLED), 3);
    auto report = queued("Zombies Killed");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->getStatChange(Result::STAT_KILLED_ZOMBIES), 3);
    EXPECT_TRUE(poolHas(report, "I saw three heads explode today."));

    // Zombies left behind keep the square open to the night.
    newGame("Kind of Tough");
    auto crowded = target(MapSquareType::park, 9);
    finishMap();
    runToEnd(startMission<MissionAwayClear>(crowded, {survivor()}));
    // Nine less the untrained survivor's 2 leaves 7, too many to be wiped out.
    EXPECT_EQ(crowded->numZombies(), 7);
    EXPECT_EQ(crowded->safeUntilDay, 0);
}

// Sending a crew is possible here because the emptiness is not known beforehand. With nothing
// killed there is neither training nor a report.
TEST_F(ClearTest, AnUnscoutedEmptySquareEndsWithoutKillsOrAPage) {
    auto sq = target(MapSquareType::park, 0, false);
    finishMap();
    auto crew = survivor();
    Config::NOBODY_DIES = true;
    auto m = startMission<MissionAwayClear>(sq, {crew});
    runToEnd(m);
    EXPECT_EQ(m->numZombiesKilled, 0);
    EXPECT_EQ(crew->getSkillRaw(Quenlo::SKILL_SOLDIERING), 0);
    EXPECT_TRUE(ResultsMenu::results().empty());
}

// Nobody hurt: the pool grows with an emptied square next to the fort, the
// signer's gun and a mall; the harsh setting adds two gun texts.
TEST_F(ClearTest, CleanClearPoolsFollowTheSquareTheSignerAndTheSetting) {
    struct Case {
        const char* label;
        MapSquareTypePtr type;
        int zombies;
        bool near;
        EquipTypePtr item;
        bool harsh;
        size_t pool;
    } cases[] = {
        {"cleared next to the fort", MapSquareType::park, 2, true, nullptr, false, 26},
        {"cleared further out", MapSquareType::park, 2, false, nullptr, false, 22},
        {"zombies left", MapSquareType::park, 30, true, nullptr, false, 21},
        {"a shotgun", MapSquareType::park, 30, true, EquipType::SHOTGUN, false, 27},
        {"a shotgun, harsh", MapSquareType::park, 30, true, EquipType::SHOTGUN, true, 29},
        {"a pistol", MapSquareType::park, 30, true, EquipType::PISTOL, false, 25},
        {"a pistol, harsh", MapSquareType::park, 30, true, EquipType::PISTOL, true, 27},
        {"a bat", MapSquareType::park, 30, true, EquipType::BASEBALL_BAT, true, 21},
        {"a mall", MapSquareType::mall, 30, true, nullptr, false, 22},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        Player::setHarshLanguage(c.harsh);
        auto sq = target(c.type, c.zombies, true, c.near);
        finishMap();
        auto crew = survivor();
        if (c.item) {
            auto item = Equipment::make(c.item, false, crew);
            fort().equipment.push_back(item);
        }
        Config::NOBODY_DIES = true;
        runToEnd(startMission<MissionAwayClear>(sq, {crew}));
        auto report = queued("Zombies Killed");
        ASSERT_TRUE(report) << c.label;
        EXPECT_EQ(poolSize(report), c.pool) << c.label;
        // Holds for the bat too, where the size does not change, so the setting also swaps
        // wordings and does not merely add texts.
        EXPECT_EQ(poolHas(report, "bastards"), c.harsh) << c.label;
    }
}

// One of two soldiers dies and the clear goes on; the hard-fight texts join
// when the danger was high or many zombies are left.
TEST_F(ClearTest, DeathPoolsFollowTheFightAndTheSetting) {
    struct Case {
        const char* label;
        int zombies, danger;
        bool harsh, antivenom;
        size_t pool;
    } cases[] = {
        {"high danger, harsh", 4, 100, true, false, 18},     {"high danger, mild", 4, 100, false, false, 17},
        {"with antivenom", 4, 100, false, true, 16},         {"low danger, few left", 4, 30, true, false, 16},
        {"low danger, many left", 30, 30, false, false, 17},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        Player::setHarshLanguage(c.harsh);
        if (c.antivenom) fort().techProgress[MissionTech::TECH_ZOMBIE_ANTIVENOM] = 100;
        auto sq = target(MapSquareType::park, c.zombies);
        finishMap();
        auto first = soldier(10, "First Soldier");
        auto second = soldier(10, "Second Soldier");
        auto m = startMission<MissionAwayClear>(sq, {first, second});
        // Set after the start and before the run, so that the report is chosen by the table's
        // danger and not by the calculated one.
        m->dangerSaved = c.danger;
        Config::EVERYBODY_DIES = true;
        runToEnd(m);
        auto report = queued("Zombies Killed");
        ASSERT_TRUE(report) << c.label;
        // Even with this switch on, one mission costs a crew of two a single life, which leaves
        // somebody to finish the clearing.
        ASSERT_EQ(report->killedQuenlos.size(), 1u) << c.label;
        EXPECT_EQ(poolSize(report), c.pool) << c.label;
        EXPECT_EQ(poolHas(report, "rebar"), c.harsh) << c.label;
        // The kills and the training still happen.
        EXPECT_GT(m->numZombiesKilled, 0) << c.label;
        // Either soldier may be the casualty, so the training of 5 points on top of 10 is checked
        // on whoever is left.
        auto living = first->dead() ? second : first;
        EXPECT_EQ(living->getSkillRaw(Quenlo::SKILL_SOLDIERING), 15) << c.label;
    }
}

TEST_F(ClearTest, AFailedClearKillsNothingAndBlamesWhoSentTheSurvivor) {
    struct Case {
        int soldiering, danger;
        size_t pool;
        const char* part;
    } cases[] = {
        {0, 10, 5, "untrained survivor"},
        {30, 50, 5, "in way over his head"},
        {30, 30, 3, "never reported back"},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        auto sq = target(MapSquareType::park, 5);
        finishMap();
        // The crew is a single soldier, so one death leaves nobody and the mission counts as
        // failed.
        auto m = startMission<MissionAwayClear>(sq, {soldier(c.soldiering)});
        m->dangerSaved = c.danger;
        Config::EVERYBODY_DIES = true;
        runToEnd(m);
        auto report = queued("Mission failed");
        ASSERT_TRUE(report) << c.soldiering;
        EXPECT_EQ(poolSize(report), c.pool) << c.soldiering;
        EXPECT_TRUE(poolHas(report, c.part)) << c.soldiering;
        EXPECT_EQ(m->numZombiesKilled, 0);
        EXPECT_EQ(sq->numZombies(), 5);
    }
}

}  // namespace
