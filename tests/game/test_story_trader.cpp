// The travelling trader: his first visit, the loan and its collection,
// gambling, the bank's hotline with its buy and sell offers.

#include <gtest/gtest.h>

#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/events/plot/PlotMerchant.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/mission/MissionGustav.h"
#include "test_story_fixture.h"

namespace {

using namespace haldrune;
using storyfixture::StoryTest;
using M = PlotMerchant;

// Each test begins in a city set up at SPRING_START. Tests that walk through a table call
// startCity again for each row, so stamps and food from one row can't leak into the next.
class Trader : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        startCity(SPRING_START);
    }
    static int food() { return Context::fort->numFood(); }
};

TEST_F(Trader, FirstVisitComesFromDayEight) {
    // Days 7 and 8 pin the threshold from both sides. The refused call must also leave FIRST_VISIT
    // unset.
    setDay(7);
    EXPECT_EQ(M::firstVisit(), nullptr);
    EXPECT_FALSE(has(M::FIRST_VISIT));
    setDay(8);
    auto r = M::firstVisit();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title(), "Gustav the Trader");
    EXPECT_TRUE(has(M::FIRST_VISIT));
    // The city has 100 food at the start, as the selling test also relies on, so these bounds mean
    // a gift of 10 to 15.
    EXPECT_GE(food(), 110);
    EXPECT_LE(food(), 115);
    EXPECT_EQ(PlotManager::plotMerchant->phase(), "points");
}

// The first row sits exactly on both limits, and the next two step over one limit each by a single
// point. The winter row has no food and no morale at all, so only the season can be what refuses
// it.
TEST_F(Trader, LoanIsOfferedOnlyToTheHungryAndUnhappy) {
    struct Case {
        const char* name;
        int food, morale;
        bool winter, want;
    } cases[] = {
        {"both limits", 10, 50, false, true},
        {"food 11", 11, 50, false, false},
        {"morale 51", 10, 51, false, false},
        {"winter", 0, 0, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCity(c.winter ? WINTER_START : SPRING_START);
        setDay(40);
        fort().setNumFood(c.food);
        fort().setMorale(c.morale);
        auto q = M::giveFood();
        EXPECT_EQ(q != nullptr, c.want);
        EXPECT_EQ(has(M::GIVE_FOOD_OFFERED), c.want);
        if (!q) continue;
        // This repeat comes before the answer, so the stamp of the offer itself is what blocks it,
        // not the acceptance.
        EXPECT_EQ(M::giveFood(), nullptr) << "45 days between offers";
        auto yes = answer(q, true);
        EXPECT_EQ(yes->type, Result::TYPE_OPTIONS_OUTCOME);
        EXPECT_EQ(food(), c.food + 50);
        EXPECT_TRUE(has(M::GIVE_FOOD_YES));
    }
}

// With 76 food he takes all 76 and with 120 he takes 100, and both close the loan. With 75 he
// takes only 25 and with 6 all 6, as interest. With 5 he takes nothing, yet the visit still counts
// as an interest visit.
TEST_F(Trader, CollectionTakesAllOrInterestOrNothing) {
    struct Case {
        int food, taken;
        bool paid;
    } cases[] = {{76, 76, true}, {120, 100, true}, {75, 25, false}, {6, 6, false}, {5, 0, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.food);
        startCity(SPRING_START);
        setDay(10);
        // The stamp stands in for a loan accepted on day 10, which makes day 40 the first day that
        // is thirty days later.
        stamp(M::GIVE_FOOD_YES, 10);
        setDay(39);
        fort().setNumFood(c.food);
        EXPECT_EQ(M::takeFood(), nullptr) << "not a month yet";
        setDay(40);
        auto r = M::takeFood();
        ASSERT_TRUE(r);
        EXPECT_EQ(food(), c.food - c.taken);
        EXPECT_EQ(has(M::TAKE_FOOD), c.paid);
        EXPECT_EQ(has(M::TAKE_FOOD_INTEREST), !c.paid);
        // An interest visit on day 40 is followed by thirteen quiet days, so day 53 gives nothing
        // and day 54 brings him back. A paid loan stays silent on both days.
        setDay(53);
        EXPECT_EQ(M::takeFood(), nullptr) << "paid, or two weeks not over";
        setDay(54);
        EXPECT_EQ(M::takeFood() != nullptr, !c.paid);
    }
}

TEST_F(Trader, GamblingLossesEndTheVisitBelowTwenty) {
    for (int start : {19, 20}) {
        SCOPED_TRACE(start);
        // Bet until a loss comes; each win adds 10.
        for (uint32_t seed = 1;; ++seed) {
            startCity(SPRING_START);
            // Seeding comes after the city is set up, so draws made during the setup can't shift
            // the one that decides the bet.
            Utils::setCurrentRandomSeed(seed);
            fort().setNumFood(start);
            // The counters are static members and not part of the city, so they are set again for
            // every seed.
            M::timesWonGambling = M::timesLostGambling = 0;
            auto r = M::gambleYes();
            // More food than before means a win, so the next seed is tried. The loop has no upper
            // limit and ends only at a loss.
            if (food() > start) continue;
            EXPECT_EQ(food(), start - 10);
            // Starting from 19 the loss leaves 9 and a plain result. Starting from 20 it leaves 10
            // and another question.
            EXPECT_EQ(asQuestion(r) != nullptr, start >= 20) << "a loss at 20 asks again";
            break;
        }
    }
}

TEST_F(Trader, FifthWinOfAVisitWinsTheKitten) {
    // The city is kept from seed to seed here. A lost bet changes the food and the counters, and
    // both are set again at the top of the loop.
    for (uint32_t seed = 1;; ++seed) {
        Utils::setCurrentRandomSeed(seed);
        fort().setNumFood(100);
        // With four wins already counted, the next one is the fifth.
        M::timesWonGambling = 4;
        M::timesLostGambling = 0;
        int items = static_cast<int>(fort().equipment.size());
        M::gambleYes();
        if (food() < 100) continue;
        // The fifth win still pays its usual 10 food, and the kitten comes on top.
        EXPECT_EQ(food(), 110);
        ASSERT_EQ(static_cast<int>(fort().equipment.size()), items + 1);
        EXPECT_EQ(fort().equipment.back()->type, EquipType::KITTEN);
        EXPECT_TRUE(fort().equipment.back()->properName);
        EXPECT_TRUE(has(M::GAMBLING_JACKPOT));
        // Once the jackpot is stamped, no new round of gambling is offered.
        EXPECT_EQ(M::gamblingStart(), nullptr);
        break;
    }
}

TEST_F(Trader, NothingToBuyOrSellExplainsWhyAndLeavesTheCallOpen) {
    fort().setNumFood(9);
    auto r = PlotManager::plotMerchant->callGustav();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title(), "Gustav the Merchant");
    EXPECT_NE(r->text().value_or("").find("9 food"), std::string::npos);
    // This stamp is what makes the bank action refuse a second call on the same day, so a call
    // that led to no deal must not set it.
    EXPECT_FALSE(has(M::CALL_GUSTAV));
}

TEST_F(Trader, BuyingTakesThePriceAndAddsTheItem) {
    fort().setNumFood(10);
    auto q = M::buyEquipment();
    // With 10 food the draws may all land on types that cost more. That is chance and not a
    // failure, so the test is skipped.
    if (!q) GTEST_SKIP() << "five draws of dearer types";
    int items = static_cast<int>(fort().equipment.size());
    // The price is taken from the food there is when "Yes" comes, never below 0.
    fort().setNumFood(4);
    auto yes = answer(q, true);
    ASSERT_EQ(static_cast<int>(fort().equipment.size()), items + 1);
    // The offer was made with 10 food at hand, so the item is worth 10. Taking 10 from the 4 that
    // are left stops at 0.
    EXPECT_EQ(fort().equipment.back()->type->foodValue, 10);
    EXPECT_EQ(food(), 0);
    // With 25 food the first type drawn is always affordable.
    fort().setNumFood(25);
    EXPECT_TRUE(M::buyEquipment());
}

TEST_F(Trader, SellPriceIsHalvedRoundedUpInWinter) {
    struct Case {
        EquipTypePtr type;
        bool winter;
        int price;
    } cases[] = {{EquipType::ASSAULT_RIFLE, true, 13},
                 {EquipType::SHOTGUN, true, 5},
                 {EquipType::ASSAULT_RIFLE, false, 25}};
    // A rifle brings 25 outside winter. Half of that is 12.5, which rounds up to 13.
    for (auto& c : cases) {
        SCOPED_TRACE(c.type->typeName);
        startCity(c.winter ? WINTER_START : SPRING_START);
        setDay(40);
        // The starting equipment is removed so that the item of this row is the only one that can
        // be offered.
        fort().equipment.clear();
        fort().equipment.push_back(Equipment::make(c.type, false));
        // A named dog is never offered.
        fort().equipment.push_back(Equipment::make(EquipType::DOG_HAPPY, false, nullptr, "Rex"));
        auto q = M::sellUnused();
        ASSERT_TRUE(q);
        auto yes = answer(q, true);
        EXPECT_EQ(food(), 100 + c.price);
        ASSERT_EQ(fort().equipment.size(), 1u);
        // A sold item leaves the equipment but is not reported as lost.
        EXPECT_TRUE(yes->lostEquipment.empty());
        EXPECT_EQ(M::sellUnused(), nullptr);
    }
}

TEST_F(Trader, BankActionNeedsTheHotlineAndServesOnceADay) {
    auto bank = square(3, 3, MapSquareType::bank, true);
    MissionGustav call(bank);
    EXPECT_FALSE(call.canShow());
    setDay(20);
    auto hotline = M::enableBank();
    ASSERT_TRUE(hotline);
    EXPECT_EQ(hotline->square(), bank);
    EXPECT_EQ(M::enableBank(), nullptr);
    // The mission was built before the hotline existed, so canShow has to look at the plot's state
    // on each call and not once at construction.
    EXPECT_TRUE(call.canShow());
    EXPECT_TRUE(call.canExecute());
    stamp(M::CALL_GUSTAV, 20);
    EXPECT_FALSE(call.canExecute());
    EXPECT_EQ(call.executeDeniedReason, "Can only be done once per turn.");
    setDay(21);
    EXPECT_TRUE(call.canExecute());
}

TEST_F(Trader, LateTradeNeedsTheCompanyAndDayEightyFive) {
    setDay(70);
    // The accepted company is a precondition of the later trade, so it is stamped directly.
    stamp(M::PROSTITUTION_YES, 70);
    setDay(84);
    EXPECT_EQ(M::sellWoman(), nullptr);
    setDay(85);
    auto q = M::sellWoman();
    ASSERT_TRUE(q);
    // She is taken from the question before it is answered. The shared pointer keeps her readable
    // after the trade has ended her life.
    auto her = q->mentionedQuenlo();
    ASSERT_TRUE(her);
    EXPECT_FALSE(her->isMale);
    int items = static_cast<int>(fort().equipment.size());
    answer(q, true);
    EXPECT_TRUE(her->dead());
    EXPECT_EQ(static_cast<int>(fort().equipment.size()), items + 2);
    EXPECT_TRUE(has(M::SELL_WOMAN_YES));
    EXPECT_EQ(M::sellWoman(), nullptr);
}

}  // namespace
