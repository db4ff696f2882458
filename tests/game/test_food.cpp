// The two food steps of a day: eating, the harvest, hunger and its report.

#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotCannibalism.h"
#include "haldrune/fort/FoodManager.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using T = MapSquareType;

class FoodTest : public fortfixture::FortTest {
protected:
    // FoodManager keeps its state in statics, so what one test left owing would otherwise reach
    // the next. The base fixture is set up first.
    void SetUp() override {
        FortTest::SetUp();
        FoodManager::reset();
    }
    // A fort of `people` survivors with `stock` food and one farm whose
    // harvest is `harvest`.
    void fortWith(int people, int stock, int harvest) {
        for (int i = 0; i < people; ++i)
            survivor({{"Soldiering", 10}});
        // The one farm turns baseFoodPerFarm directly into the harvest, so the amount passed in is
        // what the evening brings outside winter.
        square(2, 2, T::farm, true);
        DifficultyManager::baseFoodPerFarm = harvest;
        fort().setNumFood(stock);
        fort().setMorale(50);
    }
    // Counts over allQuenlos because the dead remain there, while livingQuenlos drops them.
    int dead() {
        int n = 0;
        for (auto& q : roster().allQuenlos)
            n += q->dead();
        return n;
    }
};

TEST_F(FoodTest, TheMorningEatsTheNeedAndTheEveningTheRestAfterTheHarvest) {
    struct Row {
        int stock, need, harvest, afterMorning, owedMorning, afterEvening;
    };
    // In the second row the morning eats all 3 and still owes 5; the harvest of 10 pays that and
    // leaves 5. The third row has exactly enough, which must not count as hunger even without a
    // harvest.
    for (auto row : {Row{10, 8, 5, 2, 0, 7}, Row{3, 8, 10, 0, 5, 5}, Row{8, 8, 0, 0, 0, 0}}) {
        // Each row needs a new game, or the survivors and the farm of the row before would add to
        // this one.
        newGame("Kind of Tough");
        fortWith(row.need, row.stock, row.harvest);
        FoodManager::startFood();
        EXPECT_EQ(fort().numFood(), row.afterMorning) << row.stock;
        EXPECT_EQ(FoodManager::numStarving, row.owedMorning) << row.stock;
        EXPECT_FALSE(FoodManager::finishFood()) << row.stock;
        EXPECT_EQ(fort().numFood(), row.afterEvening) << row.stock;
        EXPECT_EQ(FoodManager::numStarving, 0);
        EXPECT_EQ(dead(), 0);
        EXPECT_EQ(fort().morale(), 50);
    }
}

TEST_F(FoodTest, HungerKillsWithAChanceOfWhatIsOwedPerSurvivorOrCostsMorale) {
    // Eight mouths and no stock owe 8 in the morning; the harvest of 3 brings that down to 5. The
    // count stays readable after finishFood when hunger was not settled.
    fortWith(8, 0, 3);
    FoodManager::startFood();
    auto report = FoodManager::finishFood();
    EXPECT_EQ(FoodManager::numStarving, 5);
    EXPECT_TRUE(logHas("chance Of dying of starvation: 56"));  // 5 / 8 x 90 = 56.25
    ASSERT_TRUE(report);
    EXPECT_EQ(report->type, Result::TYPE_STARVATION);
    EXPECT_EQ(report->title(), "Starvation");
    ASSERT_TRUE(report->text());
    // The draw is not fixed here, so either outcome is accepted and each branch checks that its
    // own effects belong together: morale falls from 50 to 45 without a death, or one survivor
    // dies and the story flag is set.
    if (report->killedQuenlos.empty()) {
        EXPECT_EQ(fort().morale(), 45);
        EXPECT_EQ(dead(), 0);
        EXPECT_EQ(report->possibleText.size(), 8u);  // two outside winter, six always
    } else {
        EXPECT_EQ(dead(), 1);
        EXPECT_EQ(report->killedQuenlos[0]->howDied, "Starved to death");
        EXPECT_TRUE(fort().hasPlot(PlotCannibalism::SOMEONE_STARVED));
        EXPECT_EQ(report->possibleText.size(), 8u);  // no food came of the body
    }
}

TEST_F(FoodTest, TheChanceDividesByTheLivingOfTheEveningAndMayPass100) {
    fortWith(5, 0, 0);
    FoodManager::startFood();
    EXPECT_EQ(FoodManager::numStarving, 5);
    // The first kill takes the victim off the living list, so index 0 names someone else the
    // second time. Three remain to divide by: 5 / 3 x 90 = 150. Even a chance above 100 starves
    // only one, making three dead in all.
    roster().killQuenlo(roster().livingQuenlos[0], "bitten");
    roster().killQuenlo(roster().livingQuenlos[0], "bitten");
    auto report = FoodManager::finishFood();
    EXPECT_TRUE(logHas("chance Of dying of starvation: 150"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->killedQuenlos.size(), 1u);
    EXPECT_EQ(dead(), 3);
    EXPECT_EQ(fort().daysSincePlot(PlotCannibalism::SOMEONE_STARVED), 0);
}

TEST_F(FoodTest, TheReportSpeaksOfTheDeathOrOfTheSeason) {
    struct Row {
        bool winter, dies;
        size_t texts;
    };
    // One survivor: the report names him without a draw, so the first draw
    // of the evening decides his death (a chance of 90).
    for (auto row : {Row{false, true, 8}, Row{true, true, 8}, Row{false, false, 8}, Row{true, false, 10}}) {
        newGame("Kind of Tough");
        fortWith(1, 0, 3);
        // The fort has sworn never to eat its dead, so no story question
        // takes the report's place.
        fort().addPlot(PlotCannibalism::EAT_DEAD_NEVER);
        MapSquareGraphics::isWinter = row.winter;
        EXPECT_EQ(fort().foodPlusPerTurn(), row.winter ? 0 : 3);
        FoodManager::startFood();
        // The harvest is taken away after it has been checked, since 3 food in the evening would
        // feed the lone survivor and no report would come.
        DifficultyManager::baseFoodPerFarm = 0;
        // The threshold is 0.9: a first draw of at most 0.5 kills him, and one from 0.95 up spares
        // him. Seeding has to come right before finishFood, because a draw in between would use up
        // the chosen value.
        if (row.dies)
            seedWithFirstDraw(0, 0.5);
        else
            seedWithFirstDraw(0.95, 1);
        auto report = FoodManager::finishFood();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->killedQuenlos.size(), row.dies ? 1u : 0u);
        EXPECT_EQ(fort().morale(), 45);  // a death costs 5 too
        // The season changes the number of texts only when he lives: 10 in winter against 8
        // otherwise. After a death it is 8 in both.
        EXPECT_EQ(report->possibleText.size(), row.texts) << row.winter << row.dies;
    }
}

TEST_F(FoodTest, NobodyToHurtOrTheEasyTestSwitchMeanNoHunger) {
    // These three eat like the others, so 3 is owed, but none of them may be picked to starve.
    // With no one else in the fort the evening ends without a report, a draw or a loss of morale.
    for (int i = 0; i < 3; ++i) {
        auto q = survivor();
        q->npcValue = Quenlo::NPC_CURE_SCIENTIST;
    }
    fort().setMorale(50);
    FoodManager::startFood();
    uint64_t draws = drawsOf([] { EXPECT_FALSE(FoodManager::finishFood()); });
    EXPECT_EQ(draws, 0u);
    EXPECT_EQ(FoodManager::numStarving, 3);
    EXPECT_EQ(dead(), 0);
    EXPECT_EQ(fort().morale(), 50);

    newGame("Kind of Tough");
    fortWith(6, 0, 0);
    // With the switch on, six mouths and an empty store owe nothing from the morning on.
    Config::CRAZY_EASY = true;
    FoodManager::startFood();
    EXPECT_EQ(FoodManager::numStarving, 0);
    EXPECT_FALSE(FoodManager::finishFood());
}

TEST_F(FoodTest, AHarvestCountsAsProducedOnceTheMapHasLoadedAndStopsAt9999) {
    // One survivor eats 1 of the 9990, leaving 9989. The harvest of 30 would make 10019, so the
    // store is cut to 9999 and only 10 counts as produced. The starting stock is set before
    // finishMap and therefore does not count.
    fortWith(1, 9990, 30);
    finishMap();
    FoodManager::startFood();
    FoodManager::finishFood();
    // The morning ate the need; the surplus over 9999 is lost, not produced.
    EXPECT_EQ(fort().numFood(), 9999);
    EXPECT_EQ(fort().getScore(Fort::SCORE_FOOD_PRODUCED), 9999 - 9989);
}

}  // namespace
