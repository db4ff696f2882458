/*
 * Plays scouting and hunting missions in a small test game and checks their hints, refusals,
 * reports and food. A test lays squares, in most cases closes the map with finishMap(), then
 * builds a mission; those that need an outcome run it to its end and look up the queued report by
 * title. Where chance decides, the generator is seeded with one range per expected draw, so the
 * order of draws inside a mission is part of what is checked. Loops that run whole missions call
 * newGame for each case, because a report left from the case before would spoil the next lookup.
 */
#include <gtest/gtest.h>

#include "haldrune/Config.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "haldrune/mission/MissionAwayHunt.h"
#include "haldrune/mission/MissionAwayScout.h"
#include "test_away_fixture.h"

using namespace haldrune;
using awayfixture::AwayTest;

namespace {

class ScoutHuntTest : public AwayTest {
protected:
    // The fort's police station at (2, 2), the target next to it at (3, 2).
    MapSquarePtr target(const MapSquareTypePtr& type, int quenlos = 0, int food = 0) {
        // Lays both squares anew on each call, so it can follow every newGame. finishMap() is left
        // to the caller, which may add more squares first, as the subway test does.
        square(2, 2, MapSquareType::police, true);
        auto sq = square(3, 2, type);
        sq->numQuenlos = quenlos;
        sq->numFood = food;
        return sq;
    }
};

TEST_F(ScoutHuntTest, ScoutTipIsDrawnWhenTheMissionIsMade) {
    auto sq = target(MapSquareType::park);
    finishMap();
    // Each draw is a range the seed must hit. A first draw up to 0.33 settles the hint; from 0.34
    // on a second draw is needed and splits the other two hints at 0.5, hence the counts 1, 2 and
    // 2.
    struct Case {
        std::vector<std::pair<double, double>> draws;
        const char* tip;
        uint64_t numDraws;
    } cases[] = {
        {{{0, 0.33}}, "Scouting reveals the number of zombies, food, and survivors.", 1},
        {{{0.34, 1}, {0, 0.5}}, "Scouting makes future missions here safer.", 2},
        {{{0.34, 1}, {0.5, 1}}, "Scouting is always 100% safe, and requires no special skills.", 2},
    };
    for (auto& c : cases) {
        seedWithDraws(c.draws);
        std::shared_ptr<MissionAwayScout> m;
        // The constructor makes the draws, so the mission is built inside the counted call. The
        // pointer lives outside to keep it for the text check.
        EXPECT_EQ(drawsOf([&] { m = std::make_shared<MissionAwayScout>(sq); }), c.numDraws);
        EXPECT_EQ(m->tipText, c.tip);
    }
}

TEST_F(ScoutHuntTest, ScoutIsRefusedOnlyWhereItWasDoneAndIsAlwaysSafe) {
    auto near = target(MapSquareType::park);
    auto far = square(7, 7, MapSquareType::bank, false, 20);
    finishMap();
    auto crew = survivor();

    // The bank lies far from the station at (2, 2) and the crew is a single person, yet the danger
    // must still be 0.
    MissionAwayScout farScout(far);
    EXPECT_TRUE(farScout.canExecute());
    farScout.addQuenlo(crew);
    EXPECT_FALSE(farScout.isDangerous());
    EXPECT_EQ(farScout.danger(), 0);

    near->setScouted(true);
    MissionAwayScout again(near);
    EXPECT_FALSE(again.canExecute());
    EXPECT_EQ(again.executeDeniedReason, "This park has already been scouted.");
}

TEST_F(ScoutHuntTest, ScoutReportsSurvivorsBeforeFoodAndNothingOnStorySquares) {
    // Food is reported from 15 up: 14 gives nothing. Survivors come before food, so the first
    // case, with 1 survivor and 20 food, gives just the survivor report. City Hall holds both and
    // gives neither. An empty title means that no such report may be queued; pool is the number of
    // texts the report has to choose from.
    struct Case {
        MapSquareTypePtr type;
        int quenlos, food;
        std::optional<std::string> title;
        size_t pool;
        const char* part;
    } cases[] = {
        {MapSquareType::park, 1, 20, "Survivors spotted", 4, "shell-shocked"},
        {MapSquareType::park, 3, 0, "Survivors spotted", 8, "a couple of survivors"},
        {MapSquareType::park, 0, 14, std::nullopt, 0, ""},
        {MapSquareType::park, 0, 15, "Food spotted", 5, "plenty of food"},
        {MapSquareType::farm, 0, 20, "Food spotted", 8, "enough for 20 meals"},
        {MapSquareType::convenience, 0, 15, "Food spotted", 6, "snack cakes"},
        {MapSquareType::cityHall, 2, 20, std::nullopt, 0, ""},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        auto sq = target(c.type, c.quenlos, c.food);
        finishMap();
        runToEnd(startMission<MissionAwayScout>(sq, {survivor()}));
        EXPECT_TRUE(sq->isScouted());
        EXPECT_FALSE(queued("Survivors spotted") && queued("Food spotted"));
        EXPECT_EQ(queued("City Hall") != nullptr, c.type == MapSquareType::cityHall);
        if (!c.title) {
            EXPECT_FALSE(queued("Survivors spotted")) << c.type->typeName;
            EXPECT_FALSE(queued("Food spotted")) << c.type->typeName;
            EXPECT_FALSE(queued("Scouted")) << c.type->typeName;
            continue;
        }
        auto report = queued(*c.title);
        // ASSERT rather than EXPECT, as the lines below use the report. A failure here ends the
        // whole loop, not just this case.
        ASSERT_TRUE(report) << *c.title << " on " << c.type->typeName;
        EXPECT_EQ(poolSize(report), c.pool) << c.type->typeName;
        EXPECT_TRUE(poolHas(report, c.part)) << c.type->typeName;
    }
}

TEST_F(ScoutHuntTest, ScoutWordsItsPairsByTheHarshLanguageSetting) {
    for (bool harsh : {false, true}) {
        newGame("Kind of Tough");
        Player::setHarshLanguage(harsh);
        auto sq = target(MapSquareType::allmart, 0, 30);
        finishMap();
        runToEnd(startMission<MissionAwayScout>(sq, {survivor()}));
        auto report = queued("Food spotted");
        ASSERT_TRUE(report);
        // The size is the same under both settings: the wording is swapped within the pool, and no
        // text is added or dropped.
        EXPECT_EQ(poolSize(report), 6u);
        EXPECT_EQ(poolHas(report, "taste like crap"), harsh);
        EXPECT_EQ(poolHas(report, "taste awful"), !harsh);
    }
}

TEST_F(ScoutHuntTest, ScoutingASubwayScoutsEveryEntranceAndPointsAtTheLast) {
    // The park lies among the subways to show that other types stay unscouted. The third subway is
    // last both in creation and in position, so the test does not tell which of the two decides
    // where the report points.
    auto entrance = target(MapSquareType::subway);
    auto second = square(6, 6, MapSquareType::subway);
    auto park = square(7, 3, MapSquareType::park);
    auto third = square(8, 8, MapSquareType::subway);
    finishMap();
    runToEnd(startMission<MissionAwayScout>(entrance, {survivor()}));
    EXPECT_TRUE(second->isScouted());
    EXPECT_TRUE(third->isScouted());
    EXPECT_FALSE(park->isScouted());
    auto report = queued("Subway Scouted");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->square(), third);
    // With a single text in the pool there is nothing to draw, so the wording can be compared in
    // full without a seed.
    EXPECT_EQ(poolSize(report), 1u);
    EXPECT_EQ(report->text(),
              "I explored the tunnels too. Not a single zombie down there, and I came up at another "
              "station clear across the city.");

    // A lone subway keeps the report on itself.
    newGame("Kind of Tough");
    auto only = target(MapSquareType::subway);
    finishMap();
    runToEnd(startMission<MissionAwayScout>(only, {survivor()}));
    ASSERT_TRUE(queued("Subway Scouted"));
    EXPECT_EQ(queued("Subway Scouted")->square(), only);
}

TEST_F(ScoutHuntTest, HuntIsOfferedOnFieldsAndParksOnly) {
    square(2, 2, MapSquareType::police, true);
    struct Case {
        MapSquareTypePtr type;
        bool shown;
    } cases[] = {{MapSquareType::field, true},
                 {MapSquareType::park, true},
                 {MapSquareType::farm, false},
                 {MapSquareType::graveyard, false},
                 {MapSquareType::trailerpark, false}};
    // Each type gets its own square along the row, from the field at (3, 2) to the trailer park at
    // (7, 2).
    int x = 3;
    for (auto& c : cases)
        EXPECT_EQ(MissionAwayHunt(square(x++, 2, c.type)).canShow(), c.shown) << c.type->typeName;
    auto safe = square(2, 5, MapSquareType::park);
    // A park is otherwise offered, so the refusal can come only from the permasafe mark.
    safe->setPermasafe(true);
    EXPECT_FALSE(MissionAwayHunt(safe).canShow());
}

TEST_F(ScoutHuntTest, HuntTipDrawsOnlyOnUnscoutedSquares) {
    auto sq = target(MapSquareType::field);
    finishMap();
    // The third case has the same low range as the first. Only the scouted flag differs, and it
    // must lead to the Soldiers hint without a draw.
    struct Case {
        bool scouted;
        double lo, hi;
        const char* tip;
        uint64_t numDraws;
    } cases[] = {
        {false, 0, 0.5, "Scout here first to make it safer.", 1},
        {false, 0.5, 1, "Send extra Soldiers along for less danger.", 1},
        {true, 0, 0.5, "Send extra Soldiers along for less danger.", 0},
    };
    for (auto& c : cases) {
        sq->setScouted(c.scouted);
        seedWithDraws({{c.lo, c.hi}});
        std::shared_ptr<MissionAwayHunt> m;
        EXPECT_EQ(drawsOf([&] { m = std::make_shared<MissionAwayHunt>(sq); }), c.numDraws);
        EXPECT_EQ(m->tipText, c.tip);
    }
}

// One untrained hunter on a scouted, empty field next to the fort: danger 0.
// The finish draws the loss roll, the chance of game, then its amount.
TEST_F(ScoutHuntTest, HuntFoodFollowsTheDifficultyAndTheSeason) {
    // The amount draw moves the share of the base from 0.2 towards 0.5, and the result is cut to a
    // whole number: 0.99 gives 0.2 + 0.3 x 0.99 = 0.497, and 20 x 0.497 = 9.94 becomes 9. The
    // Impossible rows fit a base of 15: 3 and 7. The chance draws sit just either side of the
    // limits, near 0.5 and, in winter, 0.8.
    struct Case {
        const char* difficulty;
        bool winter;
        double chanceDraw, amountDraw;
        int food;
    } cases[] = {
        {"Kind of Tough", false, 0.49, 0.0, 4},  // 20 x 0.2
        {"Kind of Tough", false, 0.51, 0.0, 0},
        {"Kind of Tough", true, 0.79, 0.99, 9},  // 20 x 0.497
        {"Kind of Tough", true, 0.81, 0.0, 0},
        {"Pretty Easy", false, 0.99, 0.99, 14},  // 30 x 0.497, never misses
        {"Pretty Easy", false, 0.0, 0.0, 6},
        {"Impossible", true, 0.5, 0.0, 3},
        {"Impossible", false, 0.4, 0.99, 7},
    };
    for (auto& c : cases) {
        newGame(c.difficulty);
        // The season is a static flag and not part of the fort, so each round sets it for itself
        // and clears it at the end.
        MapSquareGraphics::isWinter = c.winter;
        auto sq = target(MapSquareType::field);
        sq->setScouted(true);
        finishMap();
        auto hunter = survivor();
        auto m = startMission<MissionAwayHunt>(sq, {hunter});
        ASSERT_EQ(m->danger(), 0);
        fort().setNumFood(100);
        // Seeded after the start, so the ranges line up with the draws of the finish. The loss
        // roll may be anything, since danger is 0; the other two are held to windows 0.005 wide.
        seedWithDraws({{0, 1}, {c.chanceDraw, c.chanceDraw + 0.005}, {c.amountDraw, c.amountDraw + 0.005}});
        runToEnd(m);
        EXPECT_EQ(m->numFoodFound, c.food) << c.difficulty << (c.winter ? " in winter" : "");
        EXPECT_EQ(fort().numFood(), 100 + c.food);
        // The hunter learns the same 5 points when the hunt finds nothing.
        EXPECT_EQ(hunter->getSkillRaw(Quenlo::SKILL_SOLDIERING), 5);
        auto report = queued("Finished Hunting");
        ASSERT_TRUE(report);
        // Finds above 5 count as large: 6 takes the pool of 8 texts, 4 the pool of 4. An empty
        // hunt has its own pool for winter.
        size_t pool = c.food == 0 ? (c.winter ? 5 : 7) : (c.food > 5 ? 8 : 4);
        EXPECT_EQ(poolSize(report), pool) << c.difficulty;
        MapSquareGraphics::isWinter = false;
    }
}

TEST_F(ScoutHuntTest, HuntWithADeathStillFeedsTheFortUnlessItFailed) {
    // On this difficulty a hunt never misses, so food can be expected below without seeding.
    newGame("Pretty Easy");
    auto sq = target(MapSquareType::park);
    sq->setScouted(true);
    finishMap();
    Config::EVERYBODY_DIES = true;
    auto first = survivor({}, true, "First Hunter");
    auto second = survivor({}, true, "Second Hunter");
    fort().setNumFood(100);
    auto m = startMission<MissionAwayHunt>(sq, {first, second});
    runToEnd(m);
    auto report = queued("Finished Hunting");
    ASSERT_TRUE(report);
    // Even with EVERYBODY_DIES set, a crew of two loses exactly one. Which one is not fixed, so
    // the living hunter is looked up.
    ASSERT_EQ(report->killedQuenlos.size(), 1u);
    auto living = first->dead() ? second : first;
    EXPECT_GT(m->numFoodFound, 0);
    EXPECT_EQ(fort().numFood(), 100 + m->numFoodFound);
    EXPECT_EQ(living->getSkillRaw(Quenlo::SKILL_SOLDIERING), 5);
    EXPECT_EQ(poolSize(report), 7u);

    // Alone, the hunter's death fails the hunt: no food, nobody trained.
    newGame("Pretty Easy");
    auto field = target(MapSquareType::field);
    finishMap();
    Config::EVERYBODY_DIES = true;
    fort().setNumFood(100);
    auto lone = startMission<MissionAwayHunt>(field, {survivor()});
    runToEnd(lone);
    auto failed = queued("Mission failed");
    ASSERT_TRUE(failed);
    EXPECT_EQ(lone->numFoodFound, 0);
    EXPECT_EQ(fort().numFood(), 100);
    EXPECT_EQ(poolSize(failed), 4u);
    // The field starts unscouted here, unlike the park above, and a failed hunt must leave it so.
    EXPECT_FALSE(field->isScouted());
}

}  // namespace
