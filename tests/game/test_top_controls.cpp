// The top bar on a new game's screen: its figures and their day gates, the
// danger flags at their thresholds, END DAY and the statistics panels the
// figures open.

#include <gtest/gtest.h>

#include "haldrune/events/DayManager.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/StatsMenu.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "test_game_screen_fixture.h"

using namespace haldrune;
using gamescreen::TOP_BAR;

namespace {

// Tests change the fort directly or tap a button by its path; after a direct change they call
// update() before reading a button.
class TopBar : public gamescreen::GameScreenTest {
protected:
    // A hidden button gives nullopt whatever its text, so one comparison checks both visibility
    // and text.
    std::optional<std::string> figure(const VanticButtonPtr& b) {
        if (!b->visible()) return std::nullopt;
        return b->text();
    }
    // Zombies next to the fort, enough for the given danger or more.
    void surround(int zombies) {
        // Every unfortified square is overwritten: the ring at distance 1 gets the count, all
        // others 0. So surround(0) clears the land around the fort, while fortified squares keep
        // what they have.
        for (auto& sq : Context::map->allSquares)
            if (!sq->isFortified()) sq->setNumZombies(sq->distanceFromFort() == 1 ? zombies : 0);
    }
    bool seen(const std::string& message) { return TutorialMenu::hasSeenMessage(message); }
};

TEST(TopBarText, FiguresReadAsTheBarShowsThem) {
    struct Case {
        int food, change;
        const char* text;
    };
    for (auto c :
         {Case{23, 2, "23(+2)"}, Case{23, 0, "23(+0)"}, Case{23, -4, "23(-4)"}, Case{0, -3, "0(-3)"}})
        EXPECT_EQ(TopControls::foodText(c.food, c.change), c.text);
    // Halves round up: 12.5 gives 13, and 49.6 gives 50 where dropping the fraction would give 49.
    EXPECT_EQ(TopControls::dangerText(49.6), "50%");
    EXPECT_EQ(TopControls::dangerText(12.5), "13%");
    EXPECT_EQ(TopControls::dangerText(0), "0%");
    // Two samples in the same millisecond do not divide by zero.
    EXPECT_EQ(TopControls::framesPerSecond(20, 0), 20000);
    // 20 * 1000 / 667 is 29.98 and the fraction is dropped. The zero interval above counts like 1
    // ms: 20 * 1000 / 1 = 20000.
    EXPECT_EQ(TopControls::framesPerSecond(20, 667), 29);
}

TEST_F(TopBar, FiguresFollowTheirDayGates) {
    bar().update();
    auto living = std::to_string(Context::quenloManager->numLivingQuenlos());
    EXPECT_EQ(figure(bar().buttonQuenlos), living + "/" + std::to_string(fort().numHouses()));
    EXPECT_EQ(figure(bar().buttonFood), TopControls::foodText(fort().numFood(), fort().foodChangePerTurn()));
    EXPECT_EQ(figure(bar().nextDayButton), "END DAY 1");
    // Day 1 with the tutorial on: happiness, danger and squares wait.
    EXPECT_EQ(figure(bar().buttonMorale), std::nullopt);
    EXPECT_EQ(figure(bar().buttonDanger), std::nullopt);
    EXPECT_EQ(figure(bar().buttonSquares), std::nullopt);

    struct Case {
        const char* name;
        std::function<void()> set;
        bool morale, danger, squares;
    };
    // Morale is the late one, shown by day 10, but low morale brings it forward: on day 5 it is
    // hidden at 50 and shown at 39. With the tutorial off all three show, even on day 1.
    std::vector<Case> cases = {
        {"day 4", [&] { fort().day = 4; }, false, true, false},
        {"day 5", [&] { fort().day = 5; }, false, true, true},
        {"day 10", [&] { fort().day = 10; }, true, true, true},
        {"low morale after day 4", [&] { fort().day = 5, fort().setMorale(39); }, true, true, true},
        {"tutorial off", [&] { Player::setTutorial(false); }, true, true, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the last row would still have day 5 and morale 39, and would show all
        // three figures whatever the tutorial switch did.
        fort().day = 1;
        fort().setMorale(50);
        Player::setTutorial(true);
        c.set();
        bar().update();
        EXPECT_EQ(bar().buttonMorale->visible(), c.morale);
        EXPECT_EQ(bar().buttonDanger->visible(), c.danger);
        EXPECT_EQ(bar().buttonSquares->visible(), c.squares);
    }
    EXPECT_EQ(figure(bar().buttonMorale), std::to_string(fort().morale()) + "%");
    EXPECT_EQ(figure(bar().buttonSquares), std::to_string(fort().numSquareChunks()) + "/" +
                                               std::to_string(DifficultyManager::neededSquares));
    EXPECT_EQ(figure(bar().buttonDanger), TopControls::dangerText(FortUtils::attackDanger()));
}

TEST_F(TopBar, DangerFlagsFollowTheirThresholds) {
    auto slots = [&](int free) {
        // Shifts baseHouses by the gap between wanted and current free slots: with 3 free and 1
        // wanted, by 1 - 3 = -2.
        DifficultyManager::baseHouses += free - Context::quenloManager->quenloSlotsAvail();
    };
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<bool()> flag;
        bool expected;
    };
    // Rows share one fort with no reset, so each sets its tested value outright. Food is worked
    // out when the row runs: at a change of -3, a stock of 12 lasts four days and raises no flag,
    // while 11 does.
    std::vector<Case> cases = {
        {"morale 30", [&] { fort().setMorale(30); }, TopControls::moraleDanger, true},
        {"morale 31", [&] { fort().setMorale(31); }, TopControls::moraleDanger, false},
        {"one free house", [&] { slots(1); }, TopControls::quenloDanger, true},
        {"two free houses", [&] { slots(2); }, TopControls::quenloDanger, false},
        {"food for exactly four days", [&] { fort().setNumFood(-4 * fort().foodChangePerTurn()); },
         TopControls::foodDanger, false},
        {"food for less", [&] { fort().setNumFood(-4 * fort().foodChangePerTurn() - 1); },
         TopControls::foodDanger, true},
        {"no zombies", [&] { surround(0); }, TopControls::cityDanger, false},
        {"a horde of zombies", [&] { surround(400); }, TopControls::cityDanger, true},
    };
    // The food rows multiply the change by -4, so a zero or positive change would give no usable
    // stock.
    ASSERT_LT(fort().foodChangePerTurn(), 0);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(c.flag(), c.expected);
    }
}

TEST_F(TopBar, EndDayRunsTheDayAndShowsThePages) {
    tap(TOP_BAR + "nextDayButton");
    EXPECT_EQ(fort().day, 2);
    EXPECT_TRUE(pages().showing());
    EXPECT_EQ(figure(bar().nextDayButton), "END DAY 2");
    EXPECT_TRUE(seen(TutorialMenu::TUTORIAL_ENDTURN));

    // While the pages show, END DAY does nothing at all.
    auto& messages = fort().seenTutorialMessages;
    // Emptied so that any message the blocked tap marked as seen would show, even with the day
    // unchanged.
    messages.clear();
    // Once the button's lock has run out, the open pages are the one thing left to stop this tap.
    waitLock();
    tap(TOP_BAR + "nextDayButton");
    EXPECT_EQ(fort().day, 2);
    EXPECT_TRUE(messages.empty());

    harness->key("ENTER");
    ASSERT_FALSE(pages().showing());
    waitLock();
    tap(TOP_BAR + "nextDayButton");
    EXPECT_EQ(fort().day, 3);
}

TEST_F(TopBar, HighDangerWarnsOnceBeforeTheDayEnds) {
    surround(400);
    ASSERT_GE(FortUtils::attackDanger(), 50);
    tap(TOP_BAR + "nextDayButton");
    EXPECT_EQ(fort().day, 1);  // the warning, and the day stays
    closeTutorial();           // the idle survivors' message, then the warning behind it
    EXPECT_TRUE(seen(TutorialMenu::TUTORIAL_DANGER_HIGH));
    tap(TOP_BAR + "nextDayButton");  // inside the button's lock: nothing
    EXPECT_EQ(fort().day, 1);
    waitLock();
    // The ring is filled again so that danger is still high at this tap. The day then ends because
    // the warning has already been given, not because the threat has gone.
    surround(400);
    tap(TOP_BAR + "nextDayButton");
    EXPECT_EQ(fort().day, 2);
}

TEST_F(TopBar, TheOverlaySwitchFlipsTheMapsTints) {
    EXPECT_FALSE(bar().showingOverlay);
    tap(TOP_BAR + "buttonOverlay");
    EXPECT_TRUE(bar().showingOverlay);
    waitLock();
    tap(TOP_BAR + "buttonOverlay");
    EXPECT_FALSE(bar().showingOverlay);
}

}  // namespace

// Each figure opens its own statistics panel with that panel's tab marked,
// whatever panel showed last; a second tap on it closes the statistics. The
// statistics button shows the last panel, the food panel at first.
TEST_F(TopBar, EachFigureOpensItsOwnStatisticsPanel) {
    // On day 1 the tutorial hides the morale, danger and squares figures, and the table below taps
    // all of them.
    Player::setTutorial(false);
    bar().update();
    auto& stats = *gui().statsMenu;
    const std::string STATS = "haldruneBase.menuContainer.statsMenu.gfx.";
    auto tabSelected = [&](const char* tab) {
        auto b = std::dynamic_pointer_cast<VanticButton>(harness->find(STATS + tab));
        return b && b->selected();
    };
    const std::pair<const char*, const char*> tabs[] = {
        {"panelSurvivors", "quenlos"}, {"panelFood", "food"},           {"panelMorale", "morale"},
        {"panelDanger", "danger"},     {"panelEquipment", "equipment"}, {"panelMissions", "missions"}};
    // Checks all six tabs, so a mark left behind by the previous panel fails too.
    auto onlyTabMarked = [&](const std::string& key) {
        for (auto& [tab, k] : tabs)
            EXPECT_EQ(tabSelected(tab), key == k) << tab;
    };

    // This has to come before any figure is tapped, because the statistics button shows the last
    // panel and food is just the starting value.
    tap(TOP_BAR + "buttonStats");
    ASSERT_TRUE(stats.showing());
    EXPECT_EQ(stats.panel, "food");
    onlyTabMarked("food");
    waitLock();
    tap(TOP_BAR + "buttonStats");
    EXPECT_FALSE(stats.showing());

    // The first row asks for missions while food was the last panel, so the figure must choose its
    // own. Missions comes again at the end so that the panel reopened below differs from the
    // starting food.
    struct Case {
        const char* figure;
        const char* panel;
    } cases[] = {{"buttonSquares", "missions"},
                 {"buttonFood", "food"},
                 {"buttonDanger", "danger"},
                 {"buttonMorale", "morale"},
                 {"buttonSquares", "missions"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.figure);
        waitLock();
        tap(TOP_BAR + c.figure);
        ASSERT_TRUE(stats.showing());
        EXPECT_EQ(stats.panel, c.panel);
        onlyTabMarked(c.panel);
    }
    // Another figure while a panel shows switches it; the same one closes it.
    waitLock();
    tap(TOP_BAR + "buttonSquares");
    EXPECT_FALSE(stats.showing());
    waitLock();
    tap(TOP_BAR + "buttonStats");
    EXPECT_EQ(stats.panel, "missions") << "the statistics button reopens the last panel";
    onlyTabMarked("missions");
}
