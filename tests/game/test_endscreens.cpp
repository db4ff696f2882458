// The ending and score screens and the options dialog, played through the
// real screens of a running game.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "haldrune/Config.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/events/plot/PlotEmbrace.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/LogManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "haldrune/gui/ConfigMenu.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/Polaroid.h"
#include "haldrune/gui/ScoreMenu.h"
#include "haldrune/gui/StatsMenu.h"
#include "haldrune/gui/VanticButton.h"
#include "haldrune/map/Map.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"
#include "platform/services/http_client.h"
#include "test_tutorial_window.h"
#include "testkit/driver.h"

namespace {

using namespace haldrune;

// Plays the ending, score, options, bug-report and statistics screens of a small running game, by
// clicking display paths or calling the menus' handlers and reading texts, buttons and profile
// values back. A win or loss raised through EndMenu fades into the ending screen, whose done
// button leads to the score screen, and from there the game is kept or dropped. Fades and button
// locks need frames and time to pass, so the helpers step the harness before they look or click.
// Several tests write the static state of Config, Player, DifficultyManager and the menus
// directly, to set up a case without playing up to it.
class EndScreens : public ::testing::Test {
protected:
    testkit::Harness harness;
    testkit::Driver driver{harness};

    void SetUp() override {
        ASSERT_TRUE(run("newgame seed=7 size=small").ok);
        // The tutorial window is closed before the test body runs, so the tests meet the game
        // without it.
        testtutorial::closeTutorialWindow();
    }

    struct Answer {
        bool ok;
        std::string text;
    };
    Answer run(const std::string& line) {
        std::ostringstream out;
        bool ok = driver.runLine(line, out);
        return {ok, out.str()};
    }
    // Steps until the condition holds; false after many frames.
    template <class F>
    bool stepUntil(F done, int frames = 300) {
        // The condition is asked before each step, so one that already holds costs no frame.
        for (int i = 0; i < frames && !done(); ++i)
            harness.step();
        // Asked once more after the loop, so a condition met by the last step still counts.
        return done();
    }
    std::string text(const std::string& path) { return harness.text(path).value_or("<none>"); }
    Gui& gui() { return *Context::gui; }
    // The ending shows and the fade in front of it has gone.
    bool endShowing() { return gui().endMenu->showing() && !gui().fadeoutMenu->showing(); }
    bool scoreShowing() { return gui().scoreMenu->showing(); }
    void clickAfterLock(const std::string& path) {
        // Buttons ignore clicks for CLICK_LOCK_MS, so the clock goes 10 ms past that and one frame
        // runs before the click. The two frames after it let the screen change. A failed ASSERT in
        // here leaves this helper only; the calling test goes on.
        harness.advance(VanticButton::CLICK_LOCK_MS + 10);
        harness.step();
        ASSERT_TRUE(harness.click(path)) << path;
        harness.step(2);
    }
};

constexpr const char* END_TEXT = "haldruneBase.menuContainer.endMenu.gfx.winText.inner.textField";
constexpr const char* SCORE = "haldruneBase.menuContainer.scoreMenu.gfx.inner.";

TEST_F(EndScreens, EveryEndingShowsItsPictureAndTextThenTheScore) {
    // A null ending marks a key that no ending knows: the screen still opens, with the allsquares
    // picture, an empty text and no current ending.
    struct Case {
        std::string key;  // "lose" for the loss
        const char* ending;
        const char* picture;
        bool keepPlaying;
    } cases[] = {
        {"lose", "lose", "GfxEndingLose", false},
        {PlotConstitution::WIN_CONSTITUTION, "constitution", "GfxEndingConstitution", true},
        {PlotCure::WIN_CURE_RESEARCHED, "cure", "GfxEndingCure", true},
        {"gangsWinDefeatedGang", "gangs", "GfxEndingGangs", true},
        {PlotEmbrace::WIN_EMBRACE, "embrace", "GfxEndingEmbrace", false},
        {"airportWinFixedHelicopter", "airport", "GfxEndingAirport", true},
        {PlotSelfish::WIN_SELFISH, "selfish", "GfxEndingSelfish", true},
        {PlotConstitution::WIN_ALLSQUARES, "allsquares", "GfxEndingAllsquares", true},
        {"canibalWin", "cannibalism", "GfxEndingCannibalism", true},
        {"canibalSpringWin", "spring", "GfxEndingSpring", true},
        {"noSuchWin", nullptr, "GfxEndingAllsquares", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A new game for each case keeps the plots and the score of one ending out of the next.
        // The city is named because most ending texts contain it.
        ASSERT_TRUE(run("newgame seed=7 size=small city=\"Port Alder\"").ok);
        // Fetched while the game is still untouched; the selfish ending names this survivor where
        // the other endings name the city.
        auto leader = Context::quenloManager->getNpc(Quenlo::NPC_MAIN_LEADER);
        if (c.key == "lose")
            EndMenu::loseGame();
        else
            EndMenu::winGame(c.key);
        // The flag is set at once, but the screen shows only after the fade, hence the wait that
        // follows.
        EXPECT_TRUE(EndMenu::showingEnd);
        ASSERT_TRUE(stepUntil([&] { return endShowing(); }));
        if (c.ending)
            EXPECT_EQ(EndMenu::currentEnd, c.ending);
        else
            EXPECT_FALSE(EndMenu::currentEnd.has_value());
        auto scene = std::dynamic_pointer_cast<platform::Container>(
            harness.find("haldruneBase.menuContainer.endMenu.gfx.bgScene"));
        ASSERT_TRUE(scene);
        // One child means one picture; a second would lie over or under the one expected.
        ASSERT_EQ(scene->numChildren(), 1);
        EXPECT_EQ(EndMenu::getBgClass(EndMenu::currentEnd), c.picture);
        std::string t = text(END_TEXT);
        if (!c.ending) {
            EXPECT_EQ(t, "");
        } else {
            EXPECT_EQ(t.rfind("On ", 0), 0u) << t;
            // A search that starts three characters before the end is an ends-with test. For a
            // text shorter than that the unsigned position wraps to a huge number, find gives npos
            // and the check fails as it should.
            EXPECT_NE(t.find("...", t.size() - 3), std::string::npos) << t;
            if (std::string(c.ending) == "selfish")
                EXPECT_NE(t.find(leader->quenloName()), std::string::npos) << t;
            else
                EXPECT_NE(t.find("of Port Alder "), std::string::npos) << t;
        }
        // The map and the top bar are off the screen while it shows.
        EXPECT_FALSE(Context::map->parent());

        clickAfterLock("haldruneBase.menuContainer.endMenu.gfx.buttons.doneButton");
        EXPECT_FALSE(EndMenu::showingEnd);
        EXPECT_FALSE(gui().endMenu->showing());
        ASSERT_TRUE(scoreShowing());
        EXPECT_EQ(text(std::string(SCORE) + "title").rfind("Final Score: ", 0), 0u);
        // The current ending outlives its screen, and the score screen takes it over. Both sides
        // are optional, so for the unknown key two empty values have to match.
        EXPECT_EQ(gui().scoreMenu->currentEnding, EndMenu::currentEnd);
        auto keep =
            std::dynamic_pointer_cast<VanticButton>(harness.find(std::string(SCORE) + "keepPlayingButton"));
        ASSERT_TRUE(keep);
        // The button is present after every ending here, and its enabled state makes the
        // difference: the loss and the embrace ending end the game for good.
        EXPECT_EQ(keep->enabled(), c.keepPlaying);
    }
}

TEST_F(EndScreens, KeepPlayingGoesOnAndQuitReturnsToTheMainMenu) {
    EndMenu::winGame(PlotConstitution::WIN_ALLSQUARES);
    ASSERT_TRUE(stepUntil([&] { return endShowing(); }));
    clickAfterLock("haldruneBase.menuContainer.endMenu.gfx.buttons.doneButton");
    ASSERT_TRUE(scoreShowing());
    clickAfterLock(std::string(SCORE) + "keepPlayingButton");
    EXPECT_FALSE(scoreShowing());
    EXPECT_TRUE(Context::fort);
    EXPECT_TRUE(Context::map->parent()) << "the map is back";
    // The win stays on the fort as a plot, which is what later scores count it by.
    EXPECT_TRUE(Context::fort->hasPlot(PlotConstitution::WIN_ALLSQUARES));
    EXPECT_TRUE(run("end-day").ok);

    // The loss is raised in the game that was just played on, so this also shows that a second
    // ending can follow a first one in the same game.
    EndMenu::loseGame();
    ASSERT_TRUE(stepUntil([&] { return endShowing(); }));
    clickAfterLock("haldruneBase.menuContainer.endMenu.gfx.buttons.doneButton");
    ASSERT_TRUE(scoreShowing());
    clickAfterLock(std::string(SCORE) + "quitButton");
    EXPECT_FALSE(Context::fort) << "QUIT drops the game";
}

TEST_F(EndScreens, TheStrategyPlaysToTheWinAndTheLossAndThePlayerClicksThrough) {
    struct Case {
        const char* game;
        const char* ending;
        bool keepPlaying;
    } cases[] = {
        {"newgame seed=7 difficulty=\"Pretty Easy\" size=small", "allsquares", true},
        {"newgame seed=7 difficulty=Impossible size=small", "lose", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.game);
        ASSERT_TRUE(run(c.game).ok);
        // The driver's strategy plays until an ending comes up. The game seed and the play seed
        // are both fixed, so the outcome can stand in the table; a change to the game's rules or
        // to the strategy may change which ending is reached.
        auto played = run("play end seed=1");
        ASSERT_TRUE(played.ok) << played.text;
        ASSERT_TRUE(EndMenu::showingEnd);
        ASSERT_TRUE(stepUntil([&] { return endShowing(); }));
        EXPECT_EQ(EndMenu::currentEnd, c.ending);
        clickAfterLock("haldruneBase.menuContainer.endMenu.gfx.buttons.doneButton");
        ASSERT_TRUE(scoreShowing());
        EXPECT_EQ(gui().scoreMenu->currentEnding, c.ending);
        auto keep =
            std::dynamic_pointer_cast<VanticButton>(harness.find(std::string(SCORE) + "keepPlayingButton"));
        ASSERT_TRUE(keep);
        EXPECT_EQ(keep->enabled(), c.keepPlaying);
        if (c.keepPlaying) {
            // Read before the clicks, so that exactly one day must have passed after the single
            // end-day below.
            const int day = Context::fort->day;
            clickAfterLock(std::string(SCORE) + "keepPlayingButton");
            EXPECT_FALSE(scoreShowing());
            ASSERT_TRUE(run("end-day").ok);
            EXPECT_EQ(Context::fort->day, day + 1) << "the won game goes on";
        } else {
            clickAfterLock(std::string(SCORE) + "quitButton");
            EXPECT_FALSE(Context::fort) << "QUIT drops the lost game";
        }
    }
}

TEST_F(EndScreens, AClickOnTheEndingSkipsToItsRestingFrame) {
    EndMenu::winGame(PlotConstitution::WIN_CONSTITUTION);
    ASSERT_TRUE(stepUntil([&] { return endShowing(); }));
    auto clip = std::dynamic_pointer_cast<platform::Clip>(gui().endMenu->gfx());
    ASSERT_TRUE(clip);
    // The wait returned as soon as the fade was gone, while the ending's animation was still
    // running. Without this check the click could pass by having nothing to skip.
    EXPECT_NE(clip->currentFrameLabel(), "done");
    // No lock wait and no step here: the jump to the resting frame has to happen within the click
    // itself.
    harness.click("haldruneBase.menuContainer.endMenu.gfx.winText");
    EXPECT_EQ(clip->currentFrameLabel(), "done");
}

TEST_F(EndScreens, TheEndingTextIsOnePictureExceptOnWeakDevices) {
    for (bool light : {false, true}) {
        SCOPED_TRACE(light ? "light bitmaps" : "full graphics");
        // Set before the win, because the ending screen settles on the picture or the live text
        // field when it shows.
        Config::LIGHT_BITMAPS = light;
        EndMenu::winGame(PlotConstitution::WIN_CONSTITUTION);
        ASSERT_TRUE(stepUntil([&] { return endShowing(); }));
        auto& menu = *gui().endMenu;
        auto inner = menu.part("winText.inner");
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->visible(), light);
        // Exactly one of the two is seen: with full graphics the field is hidden behind a bitmap,
        // with light bitmaps the field stays visible and no bitmap is made.
        EXPECT_EQ(static_cast<bool>(menu.textBitmap), !light);
        if (!light) {
            EXPECT_EQ(menu.textBitmap->parent().get(), menu.part("winText").get());
            EXPECT_GT(menu.textBitmap->width(), 100);
        }
        EXPECT_NE(text(END_TEXT), "");  // still read by tests and the driver
        // Hiding the screen must also let go of the bitmap, or it would stay in memory after the
        // ending.
        menu.hide();
        EXPECT_FALSE(menu.textBitmap);
        // Both menus are put away by hand, so the second round starts with neither of them open.
        gui().scoreMenu->hide();
    }
}

TEST_F(EndScreens, ScoreTermsAndTheirLines) {
    auto& fort = *Context::fort;
    // The counts are small so that the terms can be checked by hand: one square gives 700, 40 food
    // give 200 or 5 apiece, 3 morale give 150 or 50 apiece. The counts of one also serve the
    // singular wording checked further down.
    fort.day = 201;
    fort.setScore(Fort::SCORE_MAX_FORTIFIED, 1);
    fort.setScore(Fort::SCORE_FOOD_PRODUCED, 40);
    fort.setScore(Fort::SCORE_MORALE_GAINED, 3);
    fort.setScore(Fort::SCORE_MISSIONS_COMPLETED, 1);
    fort.setScore(Fort::SCORE_ZOMBIES_KILLED, 1);
    fort.addPlot(PlotConstitution::WIN_ALLSQUARES);  // not a story ending
    fort.addPlot(PlotCure::WIN_CURE_RESEARCHED);
    auto s = ScoreMenu::computeScore();
    EXPECT_EQ(s.dayTerm, -500);
    EXPECT_EQ(s.squaresTerm, 700);
    EXPECT_EQ(s.foodTerm, 200);
    EXPECT_EQ(s.happinessTerm, 150);
    EXPECT_EQ(s.missionsTerm, 50);
    EXPECT_EQ(s.zombiesTerm, 5);
    EXPECT_EQ(s.W, 1);
    // Both winning plots are on the fort, but the term holds 10000 for the cure alone.
    EXPECT_EQ(s.endingsTerm, 10000);
    ASSERT_TRUE(s.top);
    // Which survivor is on top depends on the roster, so the expected term is worked out from the
    // one returned. A total skill of 12 with 3 missions would give 10 * 12 + 100 * 3 = 420.
    EXPECT_EQ(s.topTerm, 10 * s.top->totalSkill() + 100 * s.top->numMissions);
    EXPECT_EQ(s.livingTerm, 500 * Context::quenloManager->numLivingQuenlos());

    gui().scoreMenu->showScore(EndMenu::END_CURE);
    std::string stats1 = text(std::string(SCORE) + "stats1"), scores1 = text(std::string(SCORE) + "scores1");
    EXPECT_NE(stats1.find("1 Square Reclaimed\n"), std::string::npos) << stats1;
    EXPECT_NE(stats1.find("1 Mission Completed\n1 Zombie Killed\n"), std::string::npos) << stats1;
    // The day's term brings its own minus sign and a gain is given a plus. The line breaks around
    // them prove that the two terms stand on neighbouring lines, the day before the squares.
    EXPECT_NE(scores1.find("\n-500\n+700\n"), std::string::npos) << scores1;
    fort.setScore(Fort::SCORE_MAX_FORTIFIED, 2);
    // Showing the score again computes it anew from the fort, so the changed count turns "Square"
    // into "Squares".
    gui().scoreMenu->showScore(EndMenu::END_CURE);
    EXPECT_NE(text(std::string(SCORE) + "stats1").find("2 Squares Reclaimed\n"), std::string::npos);
    EXPECT_NE(text(std::string(SCORE) + "stats2").find("1 Ending Found\n"), std::string::npos);
}

TEST_F(EndScreens, TheMultiplierRoundsHalvesUp) {
    // Halves go up towards positive infinity, not away from zero: 10 x 0.75 = 7.5 gives 8, but -10
    // x 0.75 = -7.5 gives -7. The multipliers are exact in binary, so the halves are true halves.
    // 1001 x 1.25 = 1251.25 shows that a smaller fraction is dropped.
    struct Case {
        int64_t raw;
        double multiplier;
        int64_t total;
    } cases[] = {{10, 0.75, 8},  {6, 0.75, 5},       {-10, 0.75, -7},
                 {-6, 0.75, -4}, {1001, 1.25, 1251}, {7, 2, 14}};
    for (auto& c : cases)
        EXPECT_EQ(ScoreMenu::applyMultiplier(c.raw, c.multiplier), c.total) << c.raw << " x " << c.multiplier;
    // Set before the screen is shown, since the multiplier's line is written then; 2 reads as
    // 200%.
    DifficultyManager::scoreMultiplier = 2;
    gui().scoreMenu->showScore(EndMenu::END_CURE);
    EXPECT_NE(text(std::string(SCORE) + "scores2").find("x 200%"), std::string::npos);
}

TEST_F(EndScreens, TheProfileRecordsEndingsOnceAndTheBestWonDifficulty) {
    // The profile starts with a harder win than the current difficulty, so the cure won on
    // Challenging must not replace it.
    Player::setStat(Player::STAT_BEST_WON_DIFFICULTY, "Impossible");
    DifficultyManager::difficulty = "Challenging";
    auto& score = *gui().scoreMenu;
    score.showScore(EndMenu::END_CURE);
    score.showScore(EndMenu::END_LOSE);
    score.showScore(EndMenu::END_CURE);
    // An ending with no value adds nothing to the list, and the second cure above adds no second
    // entry, which leaves "cure,lose" in the order they were first found.
    score.showScore(std::nullopt);
    EXPECT_EQ(Player::getStat(Player::STAT_ENDINGS_FOUND), "cure,lose");
    EXPECT_EQ(Player::getStat(Player::STAT_BEST_WON_DIFFICULTY), "Impossible");

    Player::setStat(Player::STAT_BEST_WON_DIFFICULTY, "");
    score.showScore(EndMenu::END_LOSE);
    EXPECT_EQ(Player::getStat(Player::STAT_BEST_WON_DIFFICULTY), "") << "a loss is no win";
    // With the record empty, the first real win writes the current difficulty.
    score.showScore(EndMenu::END_EMBRACE);
    EXPECT_EQ(Player::getStat(Player::STAT_BEST_WON_DIFFICULTY), "Challenging");
}

TEST_F(EndScreens, AnEmptyRosterHasNoTopSurvivor) {
    auto& qm = *Context::quenloManager;
    // Both lists have to be emptied, because the top survivor may also be a dead one; clearing the
    // living alone would still leave candidates.
    qm.allQuenlos.clear();
    qm.livingQuenlos.clear();
    auto s = ScoreMenu::computeScore();
    EXPECT_FALSE(s.top);
    EXPECT_EQ(s.topTerm, 0);
    gui().scoreMenu->showScore(EndMenu::END_LOSE);
    auto card = harness.find(std::string(SCORE) + "polaroid");
    ASSERT_TRUE(card);
    // The card stays in the display tree and is merely hidden, so the path still resolves.
    EXPECT_FALSE(card->visible());
}

TEST_F(EndScreens, ADeadTopSurvivorStillCounts) {
    auto& qm = *Context::quenloManager;
    // Looked up before the kill, so the score can be compared with the very same survivor
    // afterwards.
    auto best = QuenloManager::findSeniorQuenlo(qm.allQuenlos, true, nullptr, true);
    ASSERT_TRUE(best);
    qm.killQuenlo(best, "test", true);
    auto s = ScoreMenu::computeScore();
    // Compares the pointers: death must not pass the place on to the next best.
    EXPECT_EQ(s.top, best);
    EXPECT_TRUE(s.top->dead());
    gui().scoreMenu->showScore(EndMenu::END_LOSE);
    ASSERT_TRUE(gui().scoreMenu->polaroid);
    EXPECT_EQ(gui().scoreMenu->polaroid->quenlo, best) << "the card shows the dead top survivor";
}

// ---- the options dialog ------------------------------------------------------------------------

constexpr const char* CONFIG = "haldruneBase.menuContainer.configMenu.gfx.";

TEST_F(EndScreens, OptionsShowSaveAndMainMenuOnlyInAGame) {
    gui().configMenu->show();
    for (const char* name : {"saveButton", "quitButton", "crashButton", "exitGameButton", "music"})
        EXPECT_TRUE(harness.find(std::string(CONFIG) + name)) << name;
    EXPECT_FALSE(harness.find(std::string(CONFIG) + "gameCenterButton")) << "no game services here";
    EXPECT_FALSE(harness.find(std::string(CONFIG) + "debugButton")) << "not in debug mode";
    gui().configMenu->hide();
    // The dialog is closed, the game dropped and a few frames run before it opens again, since its
    // buttons are chosen for the situation in which it is shown.
    Context::resetGame();
    harness.step(5);
    gui().configMenu->show();
    auto cm = gui().configMenu;
    // Looks below the dialog's own clip instead of following the full path from the root.
    auto has = [&](const char* name) { return cm->gfx()->byPath(name) != nullptr; };
    // Saving and leaving for the main menu need a game; reporting a crash and quitting the program
    // do not.
    EXPECT_FALSE(has("saveButton"));
    EXPECT_FALSE(has("quitButton"));
    EXPECT_TRUE(has("crashButton"));
    EXPECT_TRUE(has("exitGameButton"));
}

TEST_F(EndScreens, TogglesApplyAtOnceAndLiveInTheProfile) {
    gui().configMenu->show();
    // Pairs a button with the profile value it controls, read the way the game reads it.
    struct Case {
        const char* name;
        std::function<bool()> read;
    } cases[] = {
        {"music", [] { return Player::music(); }},
        {"sound", [] { return Player::sound(); }},
        {"harshLanguage", [] { return Player::harshLanguage(); }},
        {"tutorial", [] { return Player::tutorial(); }},
        {"attack", [] { return Player::showAttack(); }},
        {"winter", [] { return Player::statEquals(Player::STAT_WINTER_DISABLED, 1); }},
        {"smallerBuildings", [] { return Player::statEquals(Player::STAT_SMALLER_BUILDINGS, 1); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting value is read and not assumed, so the test holds for any defaults: one
        // click has to turn the value round.
        bool before = c.read();
        clickAfterLock(std::string(CONFIG) + c.name);
        EXPECT_EQ(c.read(), !before);
        auto b = std::dynamic_pointer_cast<VanticButton>(harness.find(std::string(CONFIG) + c.name));
        ASSERT_TRUE(b);
        // The button has to agree with the profile as well. For winter the value is the disabled
        // flag, so that button is selected when winter is off.
        EXPECT_EQ(b->selected(), !before);
    }
}

TEST_F(EndScreens, QuitGameNeedsTwoTapsInOneShowing) {
    auto& cm = *gui().configMenu;
    cm.show();
    auto b = std::dynamic_pointer_cast<VanticButton>(harness.find(std::string(CONFIG) + "exitGameButton"));
    ASSERT_TRUE(b);
    // The first tap only changes the label to the question. The handler is called directly, and
    // the second tap is left out because it would quit.
    cm.exitGameClicked();
    EXPECT_EQ(b->text(), ConfigMenu::TEXT_ARE_YOU_SURE);
    cm.hide();
    cm.show();
    // Closing the dialog takes the first tap back, so a tap made in an earlier showing cannot
    // count towards quitting.
    EXPECT_EQ(b->text(), ConfigMenu::TEXT_QUIT_GAME);
}

TEST_F(EndScreens, SaveWritesTheChosenSlotAndClosesTheDialog) {
    std::vector<int> saved;
    // Stands in for the real save and notes the slot; returning true reports success, after which
    // the dialog closes.
    ConfigMenu::saveSlot = [&](int slot) {
        saved.push_back(slot);
        return true;
    };
    auto& cm = *gui().configMenu;
    cm.show();
    clickAfterLock(std::string(CONFIG) + "saveButton");
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(harness.find(std::string(CONFIG) + "saveMenu.slot" + std::to_string(k)));
    clickAfterLock(std::string(CONFIG) + "saveMenu.slot2");
    // The whole list is compared, so a second save or another slot would fail too.
    EXPECT_EQ(saved, std::vector<int>{2});
    EXPECT_FALSE(cm.showing());
    // The hook refers to the local vector and must not outlive it. With no hook set, the slots
    // below write real saved games.
    ConfigMenu::saveSlot = nullptr;

    // Through the saved games themselves.
    EXPECT_FALSE(SaveManagerCookies::hasFort(3));
    cm.show();
    cm.saveClicked();
    // The handlers are called directly here, so no button lock has to be waited for.
    cm.slotClicked(3);
    EXPECT_TRUE(SaveManagerCookies::hasFort(3));
}

TEST_F(EndScreens, MainMenuDropsTheGameAfterTheFade) {
    gui().configMenu->show();
    clickAfterLock(std::string(CONFIG) + "quitButton");
    // The game goes away only when the fade is over, so the test polls for it instead of looking
    // right after the click.
    EXPECT_TRUE(stepUntil([] { return !Context::fort; }));
}

TEST_F(EndScreens, WinGameOfTheDebugMenuPicksByTheDay) {
    // The day is passed as an argument, so the choice can be checked without moving the game's own
    // day.
    struct Case {
        int day;
        const char* key;
    } cases[] = {{14, "canibalWin"}, {20, "winAllsquares"}, {15, "canibalSpringWin"}, {19, "selfishWin"}};
    for (auto& c : cases)
        EXPECT_EQ(ConfigMenu::debugWinKey(c.day), c.key) << c.day;
}

// Catches the posts of the error reporter in a list, so the tests can read address and fields
// without a network.
class BugReports : public EndScreens {
protected:
    std::vector<std::pair<std::string, platform::FormFields>> posted;
    void SetUp() override {
        // Goes first, because report() works through the options dialog of a running game.
        EndScreens::SetUp();
        // The poster keeps a pointer to this test object and appends to its list, so it is of use
        // only while the test lives.
        LogManager::setReportPoster([this](const std::string& url, platform::FormFields fields) {
            posted.emplace_back(url, fields);
        });
    }
    void report(const std::string& details) {
        auto& cm = *gui().configMenu;
        cm.show();
        // Opens the report form; its details field can be looked up only after this.
        cm.crashClicked();
        auto field = harness.find(std::string(CONFIG) + "crashMenu.details");
        ASSERT_TRUE(field);
        // The cast is unchecked and relies on this path naming a text field.
        std::static_pointer_cast<platform::TextField>(field)->setText(details);
        cm.sendReportClicked();
    }
};

TEST_F(BugReports, AtMostFiveARunAndNoneWithoutDetails) {
    Config::ERROR_REPORT_HOST = "reports.example.org";
    report("   ");
    EXPECT_TRUE(posted.empty());
    // A report refused for blank details does not use up one of the five.
    EXPECT_EQ(ConfigMenu::numReportsSend, 0) << "blank details do not count";
    // Six tries for five places: the sixth is dropped, and the first to arrive is still "It broke
    // 0".
    for (int i = 0; i < 6; ++i)
        report("It broke " + std::to_string(i));
    ASSERT_EQ(posted.size(), 5u);
    EXPECT_EQ(posted[0].first, "https://reports.example.org/games/haldrune/errors/report_error.php");
    EXPECT_EQ(posted[0].second.at(0).first, "Info");
    // The player's words travel inside the Info field, on a line of their own.
    EXPECT_NE(posted[0].second.at(0).second.find("\nDetails: It broke 0"), std::string::npos);
    // Reads inside out: the comparison with npos has to be true, so this passes when "Thanks" is
    // not in the debug text.
    EXPECT_NE(Config::debugTextString.find("Thanks") == std::string::npos, false);
}

TEST_F(BugReports, WithoutAnEndpointNothingLeavesAndTheLogSaysSo) {
    // With no host the poster must not even be called; the log entry is the one trace of the
    // report.
    Config::ERROR_REPORT_HOST.clear();
    report("It broke");
    EXPECT_TRUE(posted.empty());
    EXPECT_NE(Config::debugTextString.find("no error-report address is set"), std::string::npos);
}

// A throwaway https server on 127.0.0.1 (python3, with a self-signed
// certificate made by openssl) that answers `requests` POSTs and appends each
// body, one a line, to a file.
class LocalHttpsServer {
public:
    // Each step that fails returns early and leaves the port at 0, so running() is false and the
    // test can skip itself on a machine without the tools.
    explicit LocalHttpsServer(int requests) {
        if (std::system("command -v python3 >/dev/null 2>&1 && command -v openssl >/dev/null 2>&1") != 0)
            return;
        std::string dirTemplate = (std::filesystem::path(::testing::TempDir()) / "httpsXXXXXX").string();
        // mkdtemp writes the final name over the six X in place, which is why it gets the string's
        // own buffer. dir_ is set only after it succeeds, so the destructor never removes a
        // directory that was not made here.
        if (!::mkdtemp(dirTemplate.data())) return;
        dir_ = dirTemplate;
        // The stream is a temporary and closes at the end of the statement, so the script is
        // complete on disk before python reads it. The script binds to port 0, which lets the
        // system pick a free port, and prints that port first. It then takes the given number of
        // connections, waiting up to 10 seconds for each, and ends.
        std::ofstream(dir_ / "server.py") << R"(import http.server, ssl, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with open(sys.argv[3], "ab") as f:
            f.write(body + b"\n")
        self.send_response(200)
        self.send_header("Content-Length", "6")
        self.end_headers()
        self.wfile.write(b"logged")
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
server.timeout = 10
print(server.server_address[1], flush=True)
for _ in range(int(sys.argv[4])):
    server.handle_request()
)";
        // The quotes keep a directory name with spaces together as one word for the shell.
        const std::string d = "'" + dir_.string() + "'/";
        // The address goes into subjectAltName because clients match the host against it. The key
        // has no passphrase, so the server can load it without asking.
        const std::string makeCert =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
            d + "key.pem -out " + d + "cert.pem >/dev/null 2>&1";
        if (std::system(makeCert.c_str()) != 0) return;
        const std::string serve = "python3 " + d + "server.py " + d + "cert.pem " + d + "key.pem " + d +
                                  "bodies.txt " + std::to_string(requests);
        server_ = ::popen(serve.c_str(), "r");
        // Blocks until the script prints its port. By then the socket is listening, so a client
        // may connect at once. If the script dies first, the read ends without a number and the
        // port stays 0.
        if (!server_ || std::fscanf(server_, "%d", &port_) != 1) port_ = 0;
    }
    ~LocalHttpsServer() {
        // pclose waits for the script to end, after its last connection or its timeouts. The
        // directory goes afterwards, since the script still writes its bodies there.
        if (server_) ::pclose(server_);
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    std::string certificate() const { return (dir_ / "cert.pem").string(); }
    // The bodies received so far, one a line.
    std::string bodies() const {
        // A file that does not exist reads as an empty string, which is how the test sees that
        // nothing has arrived.
        std::ifstream in(dir_ / "bodies.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path dir_;
    FILE* server_ = nullptr;
    int port_ = 0;
};

TEST_F(BugReports, GoOverHttpsToTheEndpointWithTheirFieldsPercentEncoded) {
    // One turn for each attempt below: the connection that breaks off over the certificate uses up
    // a turn as well.
    LocalHttpsServer server(2);
    if (!server.running()) GTEST_SKIP() << "needs python3 and openssl";
    LogManager::setReportPoster(nullptr);  // the real https client
    // Shorter than the 10 seconds settle() waits, so a stuck request fails by itself before the
    // wait gives up.
    platform::HttpClient::setTimeoutMs(5000);
    Config::ERROR_REPORT_HOST = "127.0.0.1:" + std::to_string(server.port());
    // Waits until the client has no request left, then runs a frame, so the outcome is in the log
    // before it is read.
    auto settle = [&] {
        ASSERT_TRUE(platform::HttpClient::waitForIdle(std::chrono::seconds(10)));
        harness.step();
    };

    // Its certificate is nobody's we trust: the report does not go.
    report("Untrusted");
    settle();
    EXPECT_NE(Config::debugTextString.find("Couldn't send the error report"), std::string::npos);
    // The handshake failed before any of the report was sent, so the server has no body to write.
    EXPECT_EQ(server.bodies(), "");

    // A self-signed certificate is its own authority, so naming it as the CA file makes the same
    // server acceptable.
    platform::HttpClient::setCaFile(server.certificate());
    // The details hold characters that mean something in a form body: a space, angle brackets, an
    // ampersand and a percent sign.
    report("Broken <roof> & 100% wet");
    settle();
    EXPECT_NE(Config::debugTextString.find("Got result from Error logger:\nlogged"), std::string::npos)
        << Config::debugTextString;
    const std::string body = server.bodies();
    // Form encoding turns the colon into %3A and the space into a plus.
    ASSERT_EQ(body.rfind("Info=Date%3A+", 0), 0u) << body;
    EXPECT_NE(body.find("%0ADetails%3A+Broken+%3Croof%3E+%26+100%25+wet"), std::string::npos) << body;
    // A bare ampersand separates the fields, so the one typed by the player has to arrive as %26
    // or it would begin a new field.
    EXPECT_NE(body.find("&Log="), std::string::npos) << body;
    // The first raw character of this set must be the last one of the file, the line end the
    // server adds. If there were none, npos would not match either.
    EXPECT_EQ(body.find_first_of(" <>\n"), body.size() - 1) << "only the line's own end is left raw";
}

TEST(ErrorLoggerAnswer, IsCutShortAndEscaped) {
    // Control bytes are written as text: the line break becomes the four characters \x0a, so an
    // answer cannot begin a log line of its own, and the escape byte becomes \x1b.
    EXPECT_EQ(LogManager::loggableAnswer("ok\nINJECTED\x1b[0m"), "ok\\x0aINJECTED\\x1b[0m");
    // 600 letters need no escaping, so the size shows the cut alone.
    EXPECT_EQ(LogManager::loggableAnswer(std::string(600, 'a')).size(), LogManager::MAX_ANSWER_LOGGED);
}

}  // namespace

// ---- the statistics --------------------------------------------------------------------------------

namespace {

constexpr const char* STATS = "haldruneBase.menuContainer.statsMenu.gfx.";

TEST_F(EndScreens, StatisticsEscapeNamesAndLeaveOutNone) {
    // A name with markup characters in it, to follow it through both forms of the panel's text.
    Context::fort->difficulty = "Pretty <Easy> & co";
    auto& stats = *gui().statsMenu;
    stats.showPanel(StatsMenu::PANEL_DANGER);
    // panelText gives markup, where the name must be escaped. The field below has parsed that
    // markup and holds plain text, so there the name reads as it was set.
    std::string t = StatsMenu::panelText(StatsMenu::PANEL_DANGER);
    EXPECT_NE(t.find("Difficulty: Pretty &lt;Easy&gt; &amp; co\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("<Easy>"), std::string::npos);
    auto field = std::dynamic_pointer_cast<platform::TextField>(harness.find(std::string(STATS) + "stats"));
    ASSERT_TRUE(field);
    EXPECT_NE(field->text().find("Pretty <Easy> & co"), std::string::npos)
        << "the field shows the name as it is";
    EXPECT_EQ(field->text().find('\t'), std::string::npos) << "tabs become spaces";
}

TEST_F(EndScreens, StatisticsPanelLines) {
    auto& fort = *Context::fort;
    auto& qm = *Context::quenloManager;
    // A food balance of exactly 0 reads as losing.
    fort.setNumFood(500);
    std::string food = StatsMenu::panelText(StatsMenu::PANEL_FOOD);
    // The sign comes from the same fort the panel reads, so the test holds whatever balance this
    // game has. With 0 the expected line is "Losing 0 food per day".
    int change = fort.foodChangePerTurn();
    EXPECT_NE(food.find(std::string(change > 0 ? "Gaining " : "Losing ") + std::to_string(std::abs(change)) +
                        " food per day"),
              std::string::npos)
        << food;
    EXPECT_EQ(food.find("Warning"), std::string::npos) << "plenty of food";
    // Nobody living with a skill: the job summary is "." alone.
    qm.livingQuenlos.clear();
    // The survivors are still on the full list, so the panel has its counts, while the job summary
    // has nobody to describe.
    EXPECT_NE(StatsMenu::panelText(StatsMenu::PANEL_QUENLOS).find(" dead\n\t.\n"), std::string::npos);
    EXPECT_NE(StatsMenu::panelText(StatsMenu::PANEL_MISSIONS).find("None yet."), std::string::npos);
}

TEST_F(EndScreens, RenamingTheCityCapitalisesItsWords) {
    auto& stats = *gui().statsMenu;
    stats.showPanel(StatsMenu::PANEL_FOOD);
    auto field =
        std::dynamic_pointer_cast<platform::TextField>(harness.find(std::string(STATS) + "cityName"));
    ASSERT_TRUE(field);
    // A copy, so it keeps the old name whatever happens to the fort.
    const std::string before = Context::fort->cityName;
    field->setText("   ");
    stats.cityNameChanged();
    // A name of blanks alone is refused and the city keeps the one it had.
    EXPECT_EQ(Context::fort->cityName, before);
    field->setText("new haven");
    stats.cityNameChanged();
    EXPECT_EQ(Context::fort->cityName, "New Haven");
    // The capitalised name is written back into the field too, so the player sees what was stored.
    EXPECT_EQ(field->text(), "New Haven");
}

TEST_F(EndScreens, ATestErrorInDebugModeIsLoggedNotFatal) {
    // Goes before the menu is built and shown, because the debug button is left out of the dialog
    // when this flag is off.
    Config::DEBUG_MODE = true;
    auto& cm = *gui().configMenu;
    cm.initDebugMenu();
    cm.show();
    clickAfterLock(std::string(CONFIG) + "debugButton");
    ASSERT_TRUE(harness.find(std::string(CONFIG) + "debugMenu.button10"));
    clickAfterLock(std::string(CONFIG) + "debugMenu.button10");
    // The error raised by the button ends up in the debug text and does not leave the click.
    EXPECT_NE(Config::debugTextString.find("Test error"), std::string::npos);
    EXPECT_TRUE(Context::fort) << "the game goes on";
    // The flag is static, so it is put back for the tests that follow.
    Config::DEBUG_MODE = false;
}

TEST_F(EndScreens, LoadFromXmlRefusesWhatIsNoGame) {
    auto& cm = *gui().configMenu;
    bool called = false;
    // Notes that the loader was reached and then refuses, which tells a paste turned away early
    // from one that failed to load.
    ConfigMenu::loadDocument = [&](const std::string&) {
        called = true;
        return false;
    };
    cm.show();
    cm.crashClicked();
    auto details = std::dynamic_pointer_cast<platform::TextField>(
        harness.find(std::string(CONFIG) + "crashMenu.details"));
    ASSERT_TRUE(details);
    // Three ways to be no saved game: broken XML, a fort without a version and a fort whose
    // version is empty. The running game must survive each of them.
    for (const char* bad : {"not xml <", "<fort><day>3</day></fort>", "<fort><version/></fort>"}) {
        details->setText(bad);
        cm.loadXmlClicked();
        harness.step(3);
        EXPECT_TRUE(Context::fort) << bad;
    }
    // None of the three may reach the loader; they are turned away by looking at the document
    // alone.
    EXPECT_FALSE(called);
    // A version with content is enough to pass that first look, so the loader is called and its
    // false leads to the log entry below.
    details->setText("<fort><version>3.11</version></fort>");
    cm.loadXmlClicked();
    harness.step(5);
    EXPECT_TRUE(called);
    EXPECT_NE(Config::debugTextString.find("The pasted game did not load"), std::string::npos);
    // The hook refers to a local flag, so it is taken out before the test returns.
    ConfigMenu::loadDocument = nullptr;
}

}  // namespace
