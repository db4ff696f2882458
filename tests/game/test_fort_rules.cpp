/*
 * Checks the rules for attacks on the fort and for losing ground. The danger is worked out from
 * threat and defence, a single roll against it gives the number of losses, those are split between
 * survivors and squares, and the squares are then picked and lost one at a time, with effects on
 * missions, morale and the report. The tests place squares by hand and call finishMap before
 * anything that looks at neighbours. Where chance is involved they fix the first draw with a seed
 * and count the draws, so an added or missing roll fails the test too.
 */
#include <gtest/gtest.h>

#include "haldrune/Config.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionRecovery.h"
#include "test_fort_fixture.h"

using namespace haldrune;
using fortfixture::FortTest;

namespace {

class FortRulesTest : public FortTest {};

TEST_F(FortRulesTest, AttackDangerGrowsWithEachMultipleOfTheDefence) {
    // The danger is 90 * (threat - defence) / (7 * defence), held between 0 and 90. A threat of 45
    // against 10 gives 90 * 35 / 70 = 45, and the top is reached at eight times the defence. With
    // no defence it is 90 even without a threat.
    struct Case {
        int threat, defense;
        double danger;
    } cases[] = {{0, 0, 90},         {5, 0, 90},   {0, 10, 0},   {10, 10, 0},
                 {20, 10, 90.0 / 7}, {45, 10, 45}, {80, 10, 90}, {100, 10, 90}};
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(FortUtils::getCustomAttackDanger(c.threat, c.defense), c.danger)
            << c.threat << " against " << c.defense;

    // The live figures: zombies next to the fort against its defence.
    square(2, 2, MapSquareType::police, true);
    square(3, 2, MapSquareType::park, false, 45);
    square(5, 5, MapSquareType::park, false, 30);  // too far to attack
    finishMap();
    EXPECT_EQ(fort().defenseValue(), 15);
    // Only the 45 zombies beside the police station count: 45 - 15 = 30 above the defence, a
    // danger of about 25.7.
    EXPECT_DOUBLE_EQ(FortUtils::attackDanger(), 90.0 * 30 / (7.0 * 15));

    // A horde next to the fort adds its strength: 2 a day, x 0.75 on "Kind of Tough".
    fort().day = 10;
    auto mob = square(2, 3, MapSquareType::park);
    // This square was added after finishMap, so its neighbours are read here by hand before the
    // horde arrives.
    mob->adjacentSquares();
    mob->setHasZombieMob(true);
    EXPECT_EQ(fort().zombieMobSquare, mob);
    // Ten days give the horde 10 * 2 * 0.75 = 15, so the threat rises from 45 to 60 and the danger
    // to about 38.6.
    EXPECT_DOUBLE_EQ(FortUtils::attackDanger(), 90.0 * (45 + 15 - 15) / (7.0 * 15));
}

TEST_F(FortRulesTest, SquaresAreRankedByTheDangerAroundThem) {
    auto police = square(3, 3, MapSquareType::police, true);
    square(2, 3, MapSquareType::park, false, 5);
    square(4, 3, MapSquareType::park, false, 7);
    auto bank = square(3, 2, MapSquareType::bank, true);
    auto home = square(3, 4, MapSquareType::burbs, true);
    finishMap();
    // The 5 and 7 zombies beside it make 12, and the deductions bring it to -23. A negative figure
    // is normal for a well-covered square.
    EXPECT_EQ(police->surroundingThreatDanger(), 12 - 25 - 10);
    startMission<MissionPostGuard>(bank, {survivor()});
    // A guard on the neighbouring bank takes off another 10, giving -33.
    EXPECT_EQ(police->surroundingThreatDanger(), 12 - 25 - 10 - 10);
    EXPECT_EQ(home->surroundingThreatDanger(), -10);
    // The guarded bank is safe, so it goes last among those that are not the final defence.
    std::vector<MapSquarePtr> fortSquares = fort().fortifiedSquares;
    // Most endangered first: home at -10 comes before police at -33.
    EXPECT_EQ(Map::sortSquaresByDanger(fortSquares), (std::vector<MapSquarePtr>{home, police, bank}));
}

TEST_F(FortRulesTest, LossesFollowTheirFormula) {
    // The rows can be read in pairs: 8, day 45 and danger 50 cost 3 on "Kind of Tough" but 5 on
    // "Impossible", and with a maximum of 2 the same case stops at 2.
    struct Case {
        const char* difficulty;
        int maximum, day;
        double danger;
        int losses;
    } cases[] = {
        {"Kind of Tough", 8, 4, 30, 1}, {"Kind of Tough", 8, 45, 50, 3}, {"Impossible", 8, 45, 50, 5},
        {"Pretty Easy", 8, 45, 90, 3},  {"Impossible", 8, 60, 50, 5},    {"Impossible", 2, 45, 50, 2},
        {"Impossible", 20, 60, 90, 8},  {"Impossible", 8, 1, 90, 1},
    };
    for (auto& c : cases) {
        // The difficulty is part of the global state, so each row needs its own game.
        newGame(c.difficulty);
        // Comes after newGame, so that the roll is the next draw. A value this low succeeds
        // against all the dangers in the table.
        seedWithFirstDraw(0, 0.01);
        int losses = -1;
        EXPECT_EQ(drawsOf([&] { losses = FortUtils::getNumLosses(c.maximum, c.danger, c.day); }), 1u);
        EXPECT_EQ(losses, c.losses) << c.difficulty << " day " << c.day << " danger " << c.danger;
    }
    // Day 0 is today.
    fort().day = 45;
    seedWithFirstDraw(0, 0.01);
    // The loop's last game was on "Impossible", so this must match that table row for day 45,
    // which also gives 5.
    EXPECT_EQ(FortUtils::getNumLosses(8, 50), 5);

    // A failed roll costs nothing, whatever the day, and draws nothing more.
    seedWithFirstDraw(0.5, 0.51);
    EXPECT_EQ(drawsOf([] { EXPECT_EQ(FortUtils::getNumLosses(8, 50, 45), 0); }), 1u);
    EXPECT_EQ(FortUtils::getNumLosses(8, 0, 45), 0);

    Config::NOBODY_DIES = true;
    // The switch is looked at before the roll, so nothing is drawn.
    EXPECT_EQ(drawsOf([] { EXPECT_EQ(FortUtils::getNumLosses(8, 90, 45), 0); }), 0u);
    Config::NOBODY_DIES = false;
    Config::EVERYBODY_DIES = true;
    // Forces a loss even at danger 0, where the roll could not succeed.
    EXPECT_EQ(FortUtils::getNumLosses(8, 0, 45), 1);
}

TEST_F(FortRulesTest, SurvivorsShareOfLossesRoundsHalvesUp) {
    // The figures fit a survivor weighing as much as one and a half squares. For 7 losses, 2
    // survivors and 11 squares that is 7 * 3 / (3 + 11) = 1.5, which rounds to 2; for 1, 2 and 3
    // it is 0.5, which rounds to 1. With neither survivors nor squares the answer is 0.
    struct Case {
        int losses, living, squares, quenlosLost;
    } cases[] = {{3, 10, 10, 2}, {1, 0, 5, 0}, {2, 0, 0, 0}, {7, 2, 11, 2},
                 {5, 4, 0, 5},   {1, 2, 3, 1}, {4, 1, 9, 1}};
    for (auto& c : cases)
        EXPECT_EQ(FortUtils::getNumQuenlosLost(c.losses, c.living, c.squares), c.quenlosLost)
            << c.losses << " losses, " << c.living << " survivors, " << c.squares << " squares";
    Config::EVERYBODY_DIES = true;
    // With the switch on, all 3 living are lost, whatever their share would be.
    EXPECT_EQ(FortUtils::getNumQuenlosLost(5, 3, 10), 3);
}

// A row of reclaimed squares A B C D with zombies beside them, most next to A.
class BreachTest : public FortRulesTest {
protected:
    MapSquarePtr a, b, c, d;
    void SetUp() override {
        // Must run first: it creates the map that the squares below are added to.
        FortRulesTest::SetUp();
        a = square(2, 2, MapSquareType::park, true);
        b = square(3, 2, MapSquareType::office, true);
        c = square(4, 2, MapSquareType::field, true);
        d = square(5, 2, MapSquareType::burbs, true);
        // Each group touches one reclaimed square: 20 beside A, 5 beside B, 3 beside C and none
        // beside D, so the danger falls along the row.
        square(1, 2, MapSquareType::park, false, 20);
        square(3, 3, MapSquareType::park, false, 5);
        square(4, 3, MapSquareType::park, false, 3);
        finishMap();
    }
};

TEST_F(BreachTest, TheBreachSpreadsFromTheMostEndangeredSquare) {
    EXPECT_EQ(FortUtils::pickSquaresToLose(0), std::vector<MapSquarePtr>{});
    EXPECT_EQ(FortUtils::pickSquareToLose(), a);
    EXPECT_EQ(FortUtils::pickSquaresToLose(3), (std::vector<MapSquarePtr>{a, b, c}));

    clearLog();
    // Asking for exactly as many squares as there are takes them all and still logs that none are
    // left.
    EXPECT_EQ(FortUtils::pickSquaresToLose(4), (std::vector<MapSquarePtr>{a, b, c, d}));
    EXPECT_TRUE(logHas("ran out of squares to lose."));
}

TEST_F(BreachTest, SafeSquaresStopTheBreach) {
    // A mission makes B safe. B is the only reclaimed neighbour of A, so the breach cannot get
    // past it to C, and one square is returned though two were asked for.
    startMission<Mission>(b, {survivor()});
    clearLog();
    EXPECT_EQ(FortUtils::pickSquaresToLose(2), std::vector<MapSquarePtr>{a});
    EXPECT_TRUE(logHas("Couldn't find enough squares to lose."));
}

TEST_F(FortRulesTest, TheFinalDefenceSquareIsNeverLost) {
    auto police = square(2, 2, MapSquareType::police, true);
    auto park = square(3, 2, MapSquareType::park, true);
    finishMap();
    EXPECT_TRUE(police->isFinalDefenses());
    auto squares = FortUtils::pickSquaresToLose(2);
    // The final defence is put last but is still picked; it is loseSquare that refuses it, so a
    // caller cannot take the picked list as the squares really lost.
    EXPECT_EQ(squares, (std::vector<MapSquarePtr>{park, police}));
    clearLog();
    for (auto& sq : squares)
        FortUtils::loseSquare(sq);
    EXPECT_TRUE(logHas("Can't lose final defenses until all else is lost."));
    EXPECT_EQ(fort().fortifiedSquares, std::vector<MapSquarePtr>{police});
}

TEST_F(FortRulesTest, LosingASquareIsRecordedOnTheReport) {
    auto home = square(2, 2, MapSquareType::burbs, true);
    auto police = square(3, 2, MapSquareType::police, true);
    square(4, 2, MapSquareType::bank, true);
    finishMap();
    fort().setMorale(50);
    auto report = std::make_shared<Result>(Result::TYPE_ATTACK, "Zombie Attack!");
    FortUtils::loseSquare(home, report);
    FortUtils::loseSquare(police, report);
    EXPECT_EQ(report->getStatChange(Result::STAT_HOUSES), -2);
    // The whole 15 is the police station's share; the house adds nothing to the defence.
    EXPECT_EQ(report->getStatChange(Result::STAT_DEFENSE), -15);
    EXPECT_EQ(report->getStatChange(Result::STAT_SQUARES), -2);
    EXPECT_EQ(report->squares, (std::vector<MapSquarePtr>{home, police}));
    EXPECT_FALSE(home->isFortified());
    EXPECT_TRUE(home->isScouted());
    // A lost square is overrun by 2 to 5 zombies, so the bounds are checked and not one number.
    EXPECT_GE(home->numZombies(), 2);
    EXPECT_LE(home->numZombies(), 5);
    EXPECT_EQ(fort().morale(), 50);
    EXPECT_EQ(report->getStatChange(Result::STAT_MORALE), 0);
}

TEST_F(FortRulesTest, LosingTheOnlyChurchLowersMoraleOnce) {
    // From 5 the loss lands exactly on 0, and the report must still show the full -5.
    for (int morale : {50, 5}) {
        newGame("Kind of Tough");
        auto church = square(2, 2, MapSquareType::church, true);
        square(3, 2, MapSquareType::park, true);
        finishMap();
        fort().setMorale(morale);
        auto report = std::make_shared<Result>(Result::TYPE_EVENT, "Sabotage");
        FortUtils::loseSquare(church, report);
        EXPECT_EQ(fort().morale(), morale - 5);
        EXPECT_EQ(report->getStatChange(Result::STAT_MORALE), -5);
    }
}

TEST_F(FortRulesTest, AMissionOnALostSquareIsCancelledButARecoveryGoesOn) {
    auto park = square(2, 2, MapSquareType::park, true);
    auto home = square(3, 2, MapSquareType::burbs, true);
    // A third square stays reclaimed, so neither of the two lost below is the last one.
    square(4, 2, MapSquareType::field, true);
    finishMap();
    auto scavenger = survivor(), patient = survivor();
    auto work = startMission<Mission>(park, {scavenger});
    auto rest = startMission<MissionRecovery>(home, {patient});

    // The report's text, then the zombies.
    EXPECT_EQ(drawsOf([&] { FortUtils::loseSquare(park); }), 2u);
    EXPECT_TRUE(work->finished);
    EXPECT_TRUE(scavenger->isIdle());

    // One draw fewer than above: the recovery is not cancelled, so there is no report text to
    // choose and just the zombies are rolled.
    EXPECT_EQ(drawsOf([&] { FortUtils::loseSquare(home); }), 1u);
    EXPECT_FALSE(rest->finished);
    EXPECT_TRUE(patient->isInjured());
}

TEST_F(FortRulesTest, ZombiesNextToTheFortAreKilledOneByOne) {
    square(2, 2, MapSquareType::police, true);
    auto east = square(3, 2, MapSquareType::park, false, 6);
    auto south = square(2, 3, MapSquareType::park, false, 4);
    auto hall = square(2, 1, MapSquareType::cityHall, false, 100);  // two wide, story square
    auto far = square(5, 5, MapSquareType::park, false, 9);
    finishMap();
    // The park to the east and the one to the south. The city hall touches the fort as well but
    // does not count as attacking.
    EXPECT_EQ(Context::map->attackingSquares().size(), 2u);

    auto report = std::make_shared<Result>(Result::TYPE_EVENT, "Sniping");
    int killed = 0;
    // The 100 is an upper limit; there are 6 + 4 = 10 zombies in reach, and each one killed costs
    // one draw.
    EXPECT_EQ(drawsOf([&] { killed = FortUtils::killSurroundingZombies(report, 100); }), 10u);
    EXPECT_EQ(killed, 10);
    EXPECT_EQ(east->numZombies() + south->numZombies(), 0);
    EXPECT_EQ(hall->numZombies(), 100);
    EXPECT_EQ(far->numZombies(), 9);
    // Kills are entered twice, in the report and in the fort's running score.
    EXPECT_EQ(report->getStatChange(Result::STAT_KILLED_ZOMBIES), 10);
    EXPECT_EQ(fort().getScore(Fort::SCORE_ZOMBIES_KILLED), 10);

    // With none left in reach the call returns before drawing, and it works without a report.
    EXPECT_EQ(drawsOf([&] { EXPECT_EQ(FortUtils::killSurroundingZombies(), 0); }), 0u);
}

}  // namespace
