/*
 * Checks the fort's state and the figures worked out from it: food, morale, housing, defence,
 * scores, technology, story flags and missions. Each test builds a small fort through the fixture,
 * changes a square, a survivor, a mission or a flag, and reads the derived value again. Many of
 * those values are computed from the squares and survivors present, so the order of the set-up
 * steps is part of each case. Winter, its end and the easy switch are static and shared between
 * forts. Unknown names are expected to log a message and return a harmless default.
 */
#include <gtest/gtest.h>

#include "haldrune/Config.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/mission/MissionPostFarm.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionRecovery.h"
#include "haldrune/mission/MissionTech.h"
#include "test_fort_fixture.h"

using namespace haldrune;
using fortfixture::FortTest;

namespace {

class FortStateTest : public FortTest {};

// Inherits the base constructors so that startMission can build it like any other mission.
// Overriding this one answer is enough for the fort to treat it as the mission of the endgame.
struct WinMission : Mission {
    using Mission::Mission;
    bool isWinMission() const override { return true; }
};

TEST_F(FortStateTest, FoodStaysInRangeAndRisesCountOnceLoaded) {
    fort().setNumFood(10000);
    EXPECT_EQ(fort().numFood(), 9999);
    fort().setNumFood(-5);
    EXPECT_EQ(fort().numFood(), 0);
    fort().setNumFood(40);  // setting up the game
    EXPECT_EQ(fort().getScore(Fort::SCORE_FOOD_PRODUCED), 0);

    // From here on a rise adds to the score and a fall takes nothing back. The last step counts
    // after the cut to 9999, so going from 40 adds 9959 and not 19960.
    finishMap();
    fort().setNumFood(55);
    EXPECT_EQ(fort().getScore(Fort::SCORE_FOOD_PRODUCED), 15);
    fort().setNumFood(40);
    EXPECT_EQ(fort().getScore(Fort::SCORE_FOOD_PRODUCED), 15);
    fort().setNumFood(20000);
    EXPECT_EQ(fort().getScore(Fort::SCORE_FOOD_PRODUCED), 15 + 9959);
}

TEST_F(FortStateTest, MoraleKeepsToItsChurchAndBarFloor) {
    square(2, 2, MapSquareType::church, true);
    square(2, 3, MapSquareType::church, true);
    square(3, 2, MapSquareType::bar, true);
    // Each church gives 5, as the next test shows for one alone, and the bar makes up the rest of
    // the 15.
    EXPECT_EQ(fort().moraleBuildingBonus(), 15);
    fort().setMorale(3);
    EXPECT_EQ(fort().morale(), 15);
    fort().setMorale(140);
    EXPECT_EQ(fort().morale(), 100);
    // With the constitution won, morale reads 100 whatever is set, so the floor of 15 no longer
    // matters.
    fort().addPlot(PlotConstitution::WIN_CONSTITUTION);
    fort().setMorale(3);
    EXPECT_EQ(fort().morale(), 100);
}

TEST_F(FortStateTest, AReclaimedChurchLiftsLowMoraleOnTheNextRead) {
    // Morale is set before the church exists, so the setter has no floor to apply. The first read
    // raises it to 5 and keeps that, which is why the second read logs nothing more.
    fort().setMorale(0);
    square(2, 2, MapSquareType::church, true);
    clearLog();
    EXPECT_EQ(fort().morale(), 5);
    EXPECT_EQ(fort().morale(), 5);
    EXPECT_EQ(logCount("Morale was lower than building bonus: "), 1);
}

TEST_F(FortStateTest, SquaresHousingAndDefenceBuildings) {
    square(2, 2, MapSquareType::park, true);
    square(2, 3, MapSquareType::office, true);
    square(3, 2, MapSquareType::field, true);
    square(4, 4, MapSquareType::mallDefenses, true);
    EXPECT_EQ(fort().fortifiedSquares.size(), 4u);
    // Four squares make five chunks, so a fortified square can count for more than one. Code that
    // needs the size of the fort must not simply take the length of the list.
    EXPECT_EQ(fort().numSquareChunks(), 5);
    EXPECT_EQ(fort().defenseBuildingBonus(), 15);
    EXPECT_EQ(fort().upgradeableSquares().size(), 3u);

    // The new game drops the four squares above, which would otherwise add to the counts below.
    // The apartment is not reclaimed, so it is missing from the three squares with housing.
    newGame("Pretty Easy");
    square(2, 2, MapSquareType::burbs, true);
    square(2, 3, MapSquareType::burbs, true);
    square(3, 2, MapSquareType::motel, true);
    square(3, 3, MapSquareType::apartment, false);
    EXPECT_EQ(fort().numHouses(), 17);
    Config::CRAZY_EASY = true;
    EXPECT_EQ(fort().numHouses(), 666);
    // The switch is global, so it is put back before anything else reads it.
    Config::CRAZY_EASY = false;

    clearLog();
    EXPECT_TRUE(fort().squaresWithProperty("bananas").empty());
    EXPECT_TRUE(logHas("ERROR - unknown property in squaresWithProperty: bananas"));
    EXPECT_EQ(fort().squaresWithProperty("houses").size(), 3u);
}

TEST_F(FortStateTest, DefenceAddsBuildingsIdleAndGuardsEachCutToWholes) {
    auto police = square(2, 2, MapSquareType::police, true);
    // Soldiering of 100 is worth 25 before the multiplier. Two idle survivors give 50 x 0.75 =
    // 37.5, cut to 37.
    auto a = survivor({{"Soldiering", 100}}), b = survivor({{"Soldiering", 100}});
    EXPECT_EQ(fort().defenseIdleQuenlosBonus(), 37);  // 50 x 0.75
    EXPECT_EQ(fort().defenseValue(), 15 + 37);

    // Moving one of them to guard duty splits the sum: 25 x 0.75 = 18.75 is cut to 18 on each
    // side. The total is therefore 36 and not 37, although the same two people defend.
    startMission<MissionPostGuard>(police, {b});
    EXPECT_EQ(fort().defenseIdleQuenlosBonus(), 18);
    EXPECT_EQ(fort().defenseActiveGuardBonus(), 18);
    EXPECT_EQ(fort().defenseValue(), 15 + 36);

    // This finished technology raises the multiplier from 0.75 to 1, so each of them counts with
    // the full 25.
    fort().techProgress[MissionTech::TECH_ZOMBIE_ANTIVENOM] = 100;
    EXPECT_DOUBLE_EQ(Fort::fortDefenseMultiplier(), 1.0);
    EXPECT_EQ(fort().defenseValue(), 15 + 25 + 25);
}

TEST_F(FortStateTest, FoodInAndOut) {
    // The plain farm counts once and the tall one twice, making three farms.
    auto farm = square(2, 2, MapSquareType::farm, true);
    square(3, 3, MapSquareType::farmTall, true);
    for (int i = 0; i < 4; ++i)
        survivor();
    EXPECT_EQ(fort().numFarms(), 3);
    EXPECT_EQ(fort().foodPlusPerTurn(), 9);  // 3 a farm on "Kind of Tough"
    EXPECT_EQ(fort().foodMinusPerTurn(), 4);
    EXPECT_EQ(fort().foodChangePerTurn(), 5);

    // The fifth survivor is posted to the farm and eats like the rest. His bonus and the
    // pesticides together add 2 to the 9 from the farms.
    auto farmer = survivor();
    startMission<MissionPostFarm>(farm, {farmer});
    EXPECT_EQ(fort().numFarmersBonusFood(), 1);
    fort().techProgress[MissionTech::TECH_FOOD_PESTICIDES] = 100;
    EXPECT_EQ(fort().foodPlusPerTurn(), 11);

    // The blackmailer eats while the story runs.
    farmer->npcValue = Quenlo::NPC_MAIN_LEADER;
    fort().addPlot(PlotSelfish::BLACKMAIL);
    EXPECT_EQ(fort().foodMinusPerTurn(), 5 + 10);
    // The first flag is still set at this point; the second one alone ends the extra 10.
    fort().addPlot(PlotSelfish::BLACKMAILER_DEAD);
    EXPECT_EQ(fort().foodMinusPerTurn(), 5);

    // The flag is written through one class and read through the other, so both names must refer
    // to the same state. Winter removes the farms' 9 and leaves the 2 from the farmer and the
    // pesticides.
    MapSquareGraphics::isWinter = true;
    EXPECT_TRUE(Fort::isWinter);
    EXPECT_EQ(fort().foodPlusPerTurn(), 2);
}

TEST_F(FortStateTest, TheGameIsLostWithoutTwoAbleSurvivorsAndTwoSquares) {
    auto a = square(2, 2, MapSquareType::burbs, true);
    auto b = square(2, 3, MapSquareType::park, true);
    auto alice = survivor(), bob = survivor();
    // The third survivor has a story role and does not count as able. That leaves exactly two, so
    // sending one to recover loses the game, and cancelling the rest restores it.
    auto writer = survivor();
    writer->npcValue = Quenlo::NPC_CURE_ASSISTANT;
    EXPECT_FALSE(fort().lostTheGame());

    auto rest = startMission<MissionRecovery>(b, {bob});
    EXPECT_TRUE(fort().lostTheGame());
    rest->cancel();
    EXPECT_FALSE(fort().lostTheGame());

    // Permasafe squares do not count towards the two that are needed. The fort now holds three
    // squares, but only the first one still counts.
    b->setPermasafe(true);
    square(3, 3, MapSquareType::field, true)->setPermasafe(true);
    EXPECT_TRUE(fort().lostTheGame());
}

TEST_F(FortStateTest, StoryFlagsRememberTheirDay) {
    EXPECT_FALSE(fort().hasPlot("airportScouted"));
    // A flag that was never set gives -1, which keeps it apart from one set today, which gives 0.
    EXPECT_EQ(fort().daysSincePlot("airportScouted"), -1);
    fort().day = 12;
    fort().addPlot("airportScouted");
    EXPECT_TRUE(fort().hasPlot("airportScouted"));
    EXPECT_EQ(fort().daysSincePlot("airportScouted"), 0);
    fort().day = 20;
    EXPECT_EQ(fort().daysSincePlot("airportScouted"), 8);
    // Setting a flag again replaces its day, so the 8 days that had passed start over from 0.
    fort().addPlot("airportScouted");
    EXPECT_EQ(fort().daysSincePlot("airportScouted"), 0);
    EXPECT_EQ(fort().plotEventDays.at("airportScouted"), 20);
}

TEST_F(FortStateTest, ScoresAndTechs) {
    fort().addScore(Fort::SCORE_MISSIONS_COMPLETED, 2);
    fort().addScore(Fort::SCORE_MISSIONS_COMPLETED, 3);
    EXPECT_EQ(fort().getScore(Fort::SCORE_MISSIONS_COMPLETED), 5);
    clearLog();
    EXPECT_EQ(fort().getScore("bananas"), 0);
    EXPECT_EQ(logCount("Unknown score in Fort.getScore: bananas"), 1);
    // Writing to an unknown score is reported too, and a known score stays at its value.
    fort().setScore("bananas", 4);
    EXPECT_TRUE(logHas("Unknown score in Fort.setScore: bananas"));
    EXPECT_EQ(fort().getScore(Fort::SCORE_ZOMBIES_KILLED), 0);

    // Progress must reach 100 for a technology to count; 99 is not enough.
    fort().techProgress[MissionTech::TECH_RADIO] = 99;
    EXPECT_FALSE(fort().hasTech(MissionTech::TECH_RADIO));
    fort().techProgress[MissionTech::TECH_RADIO] = 100;
    EXPECT_TRUE(fort().hasTech(MissionTech::TECH_RADIO));
    // The cure is left out on purpose: having all technologies does not depend on it.
    for (auto& tech : MissionTech::TECH_TYPES)
        if (tech != MissionTech::TECH_CURE) fort().techProgress[tech] = 100;
    EXPECT_TRUE(fort().hasAllTech());
    fort().techProgress[MissionTech::TECH_TOWER] = 50;
    EXPECT_FALSE(fort().hasAllTech());
}

TEST_F(FortStateTest, MissionQueries) {
    auto police = square(2, 2, MapSquareType::police, true);
    auto park = square(3, 3, MapSquareType::park);
    auto home = square(2, 3, MapSquareType::burbs, true);
    auto field = square(4, 4, MapSquareType::field);
    startMission<MissionPostGuard>(police, {survivor()});
    startMission<MissionRecovery>(home, {survivor()});
    auto away = startMission<Mission>(park, {survivor()});
    // The query by type also matches derived missions: the guard post answers for the general
    // post, but not for the farm post.
    EXPECT_TRUE(fort().hasMission<MissionPost>());
    EXPECT_FALSE(fort().hasMission<MissionPostFarm>());
    // Posts and recoveries are never picked: one candidate, no draw.
    MissionPtr picked;
    EXPECT_EQ(drawsOf([&] { picked = fort().randomFinishableMission(); }), 0u);
    EXPECT_EQ(picked, away);

    EXPECT_FALSE(fort().inEndgame());
    Fort::isEndOfWinter = true;
    EXPECT_TRUE(fort().inEndgame());
    // The flag is cleared so that the next positive answer can only come from the winning mission.
    Fort::isEndOfWinter = false;
    auto win = startMission<WinMission>(field, {survivor()});
    EXPECT_EQ(fort().endgameMission(), win);
    EXPECT_TRUE(fort().inEndgame());
    EXPECT_EQ(fort().toString(), "Fort[name=unknown, food=0, morale=0, day=1]");
}

}  // namespace
