// The good fortunes of the random-event catalogue: their wording.

#include <gtest/gtest.h>

#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/events/plot/PlotOther.h"
#include "haldrune/game/Player.h"
#include "test_story_fixture.h"

namespace {

using namespace haldrune;
using storyfixture::StoryTest;

// Looks through fixed random seeds for a wanderer who turns the fort down, then compares the texts
// offered under the mild and the harsh language setting. Each test starts in a spring city with
// spare housing.
class GoodEvents : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        startCity(SPRING_START);
        for (auto [x, y] : {std::pair{3, 5}, {3, 4}, {4, 3}, {5, 3}})
            square(x, y, MapSquareType::apartment, true);
        // Free places are a precondition for the arrivals the tests look for, so a full city stops
        // the test here.
        ASSERT_GT(Context::quenloManager->quenloSlotsAvail(), 0);
    }
    // The first rejection the seeds from 1 on give.
    static ResultPtr rejection() {
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            Utils::setCurrentRandomSeed(seed);
            auto r = PlotManager::plotOther->survivorArrives();
            // rfind with position 0 only matches at the start, since the city's name follows these
            // words in the title.
            if (r && r->title().value_or("").rfind("Survivor Rejects", 0) == 0) return r;
        }
        return nullptr;
    }
};

TEST_F(GoodEvents, AWandererWhoTurnsAwaySpeaksAsTheLanguageSettingAsks) {
    fort().setMorale(20);
    std::vector<std::string> pools[2];
    for (bool harsh : {false, true}) {
        Player::setHarshLanguage(harsh);
        auto r = rejection();
        ASSERT_TRUE(r) << "no rejection in 200 seeds";
        EXPECT_EQ(r->title().value_or(""), "Survivor Rejects " + fort().cityName);
        // The bool serves as the index: 0 holds the mild texts and 1 the harsh ones.
        pools[harsh] = r->possibleText;
    }
    ASSERT_EQ(pools[0].size(), 4u);
    ASSERT_EQ(pools[1].size(), 4u);
    // Only the first text has a coarse form.
    EXPECT_NE(pools[1][0], pools[0][0]);
    EXPECT_NE(pools[1][0].find("damn"), std::string::npos);
    EXPECT_EQ(pools[0][0].find("damn"), std::string::npos);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(pools[1][i], pools[0][i]);
}

}  // namespace
