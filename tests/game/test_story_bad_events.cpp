// The misfortunes of the random-event catalogue: their gates and whom they
// hurt.

#include <gtest/gtest.h>

#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/events/plot/PlotOther.h"
#include "test_story_fixture.h"

namespace {

using namespace haldrune;
using storyfixture::StoryTest;
using O = PlotOther;

// Calls single misfortunes of the event catalogue directly instead of waiting for one to come up,
// and checks when they return null and what they change. SetUp lets the base fixture prepare first
// and then starts a city in spring. Day, morale, food, buildings and seed are set before the call,
// as the events read them from the shared game state.
class BadEvents : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        startCity(SPRING_START);
    }
    static const PlotOther& other() { return *PlotManager::plotOther; }
    // Counts a person once, even if both dead and injured, over the whole population.
    int hurt() const {
        int n = 0;
        for (auto& q : Context::quenloManager->allQuenlos)
            if (q->dead() || q->isInjured()) ++n;
        return n;
    }
};

TEST_F(BadEvents, AttackWithoutThreatNeverHarms) {
    // No zombies stand next to the fort, so the danger is 0.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Different seeds lead to different attackers and victims. The harm is counted after the
        // loop, so one injury in any of the twenty rounds would show.
        Utils::setCurrentRandomSeed(seed);
        auto r = other().randomAttack();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->type, Result::TYPE_ATTACK);
        EXPECT_TRUE(r->title() == "Dogs Attack" || r->title() == "Madman Attacks");
        EXPECT_TRUE(r->mentionedQuenlo());
    }
    EXPECT_EQ(hurt(), 0);
}

TEST_F(BadEvents, IllnessWithAHospitalBeforeTheLateGameIsCured) {
    auto hospital = square(3, 3, MapSquareType::hospital, true);
    // One day short of 65, the day from which the demands tested below can occur.
    setDay(64);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        Utils::setCurrentRandomSeed(seed);
        auto r = other().illness();
        EXPECT_EQ(r->title(), "Illness Cured");
        EXPECT_EQ(r->square(), hospital);
    }
    EXPECT_EQ(hurt(), 0);
}

// The first row just meets the conditions for a bar demand; the other three break one each: morale
// 24, day 64, or a bar that already stands.
TEST_F(BadEvents, MoraleDemandsNeedTheLateGameAndMorale) {
    struct Case {
        int morale, day;
        bool bar, want;
    } cases[] = {
        {25, 65, false, true}, {24, 65, false, false}, {25, 64, false, false}, {60, 70, true, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.morale << " " << c.day << " " << c.bar);
        // A new city for each row, so the bar, day and morale of the previous one do not carry
        // over.
        startCity(SPRING_START);
        if (c.bar) square(3, 3, MapSquareType::bar, true);
        setDay(c.day);
        fort().setMorale(c.morale);
        auto r = other().demandBar();
        EXPECT_EQ(r != nullptr, c.want);
        if (r) {
            // The demand itself costs 5 morale, so 25 drops to 20.
            EXPECT_EQ(fort().morale(), c.morale - 5);
        }
        // Restores what the bar demand took. At 20 the demand for electricity would fail its own
        // limit of 25.
        fort().setMorale(c.morale);
        // Electricity has the same limits but does not care about a bar, so the last row has no
        // bar demand and still gets this one.
        EXPECT_EQ(other().demandElectricity() != nullptr, c.morale >= 25 && c.day >= 65);
    }
}

// Two farms stand in both calls and only the food differs: 12 is too little for the event, 100 is
// enough.
TEST_F(BadEvents, BlightNeedsTwoFarmsAndEnoughFood) {
    square(3, 3, MapSquareType::farm, true);
    square(3, 4, MapSquareType::farm, true);
    setDay(40);
    fort().setNumFood(12);
    EXPECT_EQ(other().farmBlight(), nullptr);
    fort().setNumFood(100);
    auto r = other().farmBlight();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->squares.size(), 2u);
    // The outcome depends on chance. Two of the titles cost between 20 and 40 of the 100 food;
    // with another title the stock stays untouched.
    if (r->title() == "Food Goes Bad" || r->title() == "Farm Blight") {
        EXPECT_GE(fort().numFood(), 60);
        EXPECT_LE(fort().numFood(), 80);
    } else {
        EXPECT_EQ(fort().numFood(), 100);
    }
}

// Suspects are recorded as stamped story events. One is not enough on day 85, and two are not
// enough on day 84; only both conditions together bring the sabotage.
TEST_F(BadEvents, SabotageNeedsTwoSuspectsAndHappensOnce) {
    setDay(85);
    stamp("airportManhuntNo", 30);
    EXPECT_EQ(O::sabotage(), nullptr);
    stamp("scientistRejected", 40);
    setDay(84);
    EXPECT_EQ(O::sabotage(), nullptr);
    setDay(85);
    auto r = O::sabotage();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title(), "Disaster!");
    EXPECT_TRUE(has(O::SABOTAGE));
    auto text = r->text().value_or("");
    EXPECT_NE(text.find("heliport, or that mad scientist."), std::string::npos) << text;
    // The SABOTAGE mark set by the successful call blocks a second one. The refused calls before
    // it left no mark, or the event could not have happened at all.
    EXPECT_EQ(O::sabotage(), nullptr);
}

}  // namespace
