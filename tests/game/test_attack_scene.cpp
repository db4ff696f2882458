// The night attack scene: when it is built, what it shows, its vignettes and
// how clicks, keys and DONE lead on to the results pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "haldrune/Config.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ConfigMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/VanticButton.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/gui/ZombieAttackVignette.h"
#include "haldrune/map/Map.h"
#include "platform/display/shape.h"
#include "platform/services/text_util.h"
#include "test_tutorial_window.h"
#include "testkit/driver.h"

namespace {

using namespace haldrune;
using V = ZombieAttackVignette;

// Plays the night attack scene on a small game with a fixed seed, made anew for each test. The
// tests prepare an attack with attack(), which by itself shows nothing. They open the scene with
// ZombieAttackMenu::showAttack(), step frames until it is up, then click, press keys or skip to
// reach the results pages. Much of what they check is static state in ZombieAttackMenu,
// ResultsMenu and the vignette table, so attack() has to come before any direct use of the
// vignettes.
class AttackScene : public ::testing::Test {
protected:
    // Must stay declared before the driver, which is built on it: members are constructed in this
    // order and destroyed in reverse.
    testkit::Harness harness;
    testkit::Driver driver{harness};

    // A failed ASSERT here is fatal, so the test body does not run without a game.
    void SetUp() override {
        std::ostringstream out;
        ASSERT_TRUE(driver.runLine("newgame seed=7 size=small", out)) << out.str();
        testtutorial::closeTutorialWindow();
    }
    ZombieAttackMenu& scene() { return *Context::gui->zombieAttackMenu; }
    // The first n living people, or all of them when fewer live. Calls overlap: people(1) is also
    // the first of people(3).
    std::vector<std::shared_ptr<Quenlo>> people(size_t n) {
        auto all = Context::quenloManager->livingQuenlos;
        all.resize(std::min(n, all.size()));
        return all;
    }
    // The first n squares of the map. Unlike people(), n is not capped, so it must not exceed the
    // number of squares.
    std::vector<std::shared_ptr<MapSquare>> squares(size_t n) {
        std::vector<std::shared_ptr<MapSquare>> out(Context::map->allSquares.begin(),
                                                    Context::map->allSquares.begin() + static_cast<long>(n));
        return out;
    }
    // The dead are drawn from the front of the same list as the three defenders, so with killed =
    // 1 the first defender is the one who dies. The 42 is the zombie count that the scene's text
    // is checked against.
    void attack(double danger, size_t killed, size_t lost) {
        auto defenders = people(3);
        ZombieAttackMenu::setZombieAttack(42, 10, defenders, danger, people(killed), squares(lost));
    }
    // The menu can count as showing while the fade is still up, so both are asked before a test
    // acts on the scene.
    bool sceneUp() { return scene().showing() && !Context::gui->fadeoutMenu->showing(); }
    // Gives up after 300 frames, so a condition that never comes true fails instead of hanging.
    // The ASSERT leaves only this helper; the calling test runs on after the failure.
    void stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i)
            harness.step();
        ASSERT_TRUE(done());
    }
};

TEST_F(AttackScene, WithTheSettingOffNothingIsBuiltOrHeldBack) {
    Player::setShowAttack(false);
    attack(20, 1, 0);
    EXPECT_FALSE(ZombieAttackMenu::attacking);
    EXPECT_FALSE(scene().hasArt());
    ZombieAttackMenu::showAttack();
    EXPECT_FALSE(scene().showing());
}

TEST_F(AttackScene, ShowsTheFiguresThenDoneOpensTheResults) {
    // 12.5 sits on the rounding edge: the text must read 13%, not 12%. With nobody killed and no
    // square lost, the vignette must come from the won list.
    attack(12.5, 0, 0);
    ASSERT_TRUE(ZombieAttackMenu::attacking);
    ASSERT_TRUE(scene().hasArt());
    ZombieAttackMenu::showAttack();
    stepUntil([&] { return sceneUp(); });
    const std::string gfx = "haldruneBase.menuContainer.zombieAttackMenu.gfx.";
    EXPECT_EQ(harness.text(gfx + "textDefense.numDefense"), "DANGER: 13%");
    EXPECT_EQ(harness.text(gfx + "textZombies.numZombies"), "ZOMBIES: 42");
    EXPECT_FALSE(Context::map->parent()) << "the map is off the screen";
    ASSERT_TRUE(scene().vignette());
    EXPECT_NE(std::find(V::VIGNETTES_WON.begin(), V::VIGNETTES_WON.end(), scene().vignette()->vignetteName()),
              V::VIGNETTES_WON.end());

    stepUntil([&] { return scene().showingResults(); });
    // Waits out the button's click lock, with 10 ms to spare, so that DONE takes the click.
    harness.advance(VanticButton::CLICK_LOCK_MS + 10);
    harness.step();
    ASSERT_TRUE(harness.click(gfx + "doneButtonContainer.doneButton"));
    EXPECT_FALSE(ZombieAttackMenu::attacking);
    EXPECT_FALSE(scene().showing());
    EXPECT_TRUE(ResultsMenu::pagesShowing());
    EXPECT_TRUE(Context::map->parent());
}

TEST_F(AttackScene, TheSecondClickSkipsAndAKeyInTheResultsCloses) {
    attack(30, 1, 0);
    ZombieAttackMenu::showAttack();
    stepUntil([&] { return sceneUp(); });
    scene().menuClicked();
    EXPECT_FALSE(scene().showingResults()) << "the first click does nothing";
    scene().menuClicked();
    ASSERT_TRUE(scene().showingResults());
    auto v = scene().vignette();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->pieceXs(), v->originalChildXs()) << "the skip puts every piece in place";
    harness.key("SPACE");
    EXPECT_FALSE(scene().showing());
    EXPECT_TRUE(ResultsMenu::pagesShowing());
}

TEST_F(AttackScene, DoneAfterASkipClosesTheSceneForGood) {
    attack(30, 0, 0);
    ZombieAttackMenu::showAttack();
    stepUntil([&] { return sceneUp(); });
    const std::string gfx = "haldruneBase.menuContainer.zombieAttackMenu.gfx.";
    // Two clicks on the scene skip to its end; DONE's click then reaches
    // the scene too, after it has closed.
    ASSERT_TRUE(harness.click(gfx + "background"));
    ASSERT_TRUE(harness.click(gfx + "background"));
    ASSERT_TRUE(scene().showingResults());
    harness.advance(VanticButton::CLICK_LOCK_MS + 10);
    harness.step();
    ASSERT_TRUE(harness.click(gfx + "doneButtonContainer.doneButton"));
    // Runs on for 60 frames, so a late click that reopened the scene or started another fade would
    // show up below.
    harness.step(60);
    EXPECT_FALSE(scene().showing());
    EXPECT_FALSE(Context::gui->fadeoutMenu->showing());
    EXPECT_TRUE(ResultsMenu::pagesShowing());
}

TEST_F(AttackScene, TheVignetteFollowsWhatTheAttackCost) {
    attack(0, 0, 0);  // builds the vignettes
    struct Case {
        size_t killed, lost;
        std::vector<std::string> from;
    } cases[] = {
        {0, 0, V::VIGNETTES_WON},
        {1, 0,
         [] {
             // Joins the lists in a copy, leaving the shared one unchanged. A single death may
             // draw from either list, while two deaths must draw from VIGNETTES_DEATHS.
             auto l = V::VIGNETTES_DEATH;
             l.insert(l.end(), V::VIGNETTES_DEATHS.begin(), V::VIGNETTES_DEATHS.end());
             return l;
         }()},
        {2, 0, V::VIGNETTES_DEATHS},
        {0, 1, V::VIGNETTES_SQUARES},
        {1, 2, V::VIGNETTES_BOTH},
    };
    for (auto& c : cases) {
        // A list can hold several names and one call shows only one pick, so each case is drawn
        // eight times.
        for (int round = 0; round < 8; ++round) {
            auto v = V::prepareVignette(1, 1, people(2), people(c.killed), squares(c.lost));
            ASSERT_TRUE(v);
            EXPECT_NE(std::find(c.from.begin(), c.from.end(), v->vignetteName()), c.from.end())
                << v->vignetteName() << " for " << c.killed << " killed, " << c.lost << " lost";
            for (auto& caption : v->captionTexts()) {
                EXPECT_EQ(caption.find('['), std::string::npos) << caption;
                EXPECT_EQ(caption, platform::toUpper(caption));
            }
        }
    }
}

// Every vignette, filled for a costly night (five dead, four squares lost),
// keeps each caption's box on the panel before it, and leaves no
// placeholder unfilled.
TEST_F(AttackScene, EveryVignetteFillsItsCaptionsOnTheirPanels) {
    attack(0, 0, 0);
    ASSERT_EQ(V::vignetteObjects.size(), 17u);
    for (auto& [name, v] : V::vignetteObjects) {
        SCOPED_TRACE(name);
        v->fillCaptions(people(3), people(5), squares(4));
        ASSERT_FALSE(v->captionTexts().empty());
        for (auto& caption : v->captionTexts())
            EXPECT_EQ(caption.find('['), std::string::npos) << caption;
        // Kept from one child to the next: a caption is measured against the last panel met, so
        // the children must come as a panel followed by its captions.
        platform::Rect panel;
        for (int i = 0; i < v->numChildren(); ++i) {
            auto piece = std::dynamic_pointer_cast<platform::Container>(v->getChildAt(i));
            ASSERT_TRUE(piece);
            auto box = piece->getChildByName("captionBox");
            if (!box) {
                // A panel: its border first, then its picture.
                ASSERT_GE(piece->numChildren(), 2);
                panel = piece->getChildAt(1)->getBounds(v.get());
                continue;
            }
            // Both rectangles are taken in the vignette's own coordinates, which is what makes
            // them comparable.
            auto b = box->getBounds(v.get());
            EXPECT_FALSE(b.empty());
            EXPECT_GE(b.x, panel.x);
            EXPECT_GE(b.y, panel.y);
            EXPECT_LE(b.right(), panel.right());
            EXPECT_LE(b.bottom(), panel.bottom());
        }
    }
}

TEST_F(AttackScene, TheDriverShowsTheSceneAtAChosenVignette) {
    std::ostringstream out;
    ASSERT_TRUE(driver.runLine("attack sniper killed=1 danger=40", out)) << out.str();
    EXPECT_NE(out.str().find("\"vignette\": \"sniper\""), std::string::npos) << out.str();
    ASSERT_TRUE(scene().vignette());
    EXPECT_EQ(scene().vignette()->vignetteName(), V::SNIPER);
    EXPECT_TRUE(scene().showingResults());
    EXPECT_EQ(scene().vignette()->pieceXs(), scene().vignette()->originalChildXs());
    EXPECT_EQ(harness.text("haldruneBase.menuContainer.zombieAttackMenu.gfx.textDefense.numDefense"),
              "DANGER: 40%");
    // An unknown vignette name must make the command fail.
    EXPECT_FALSE(driver.runLine("attack noSuchVignette", out));
}

TEST_F(AttackScene, AMissingVignetteFallsBackAndAMissingFallbackShowsNone) {
    attack(0, 0, 0);
    // One death and one lost square ask for a vignette from VIGNETTES_BOTH. With these two gone
    // the pick must fall back to BAT_SMASH, and once that is erased too, the result is null.
    V::vignetteObjects.erase(V::FIRE_GIRL);
    V::vignetteObjects.erase(V::ZOMBIES_SPOTTED_WIDE);
    auto v = V::prepareVignette(1, 1, {}, people(1), squares(1));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->vignetteName(), V::BAT_SMASH);
    V::vignetteObjects.erase(V::BAT_SMASH);
    EXPECT_FALSE(V::prepareVignette(1, 1, {}, people(1), squares(1)));
}

// A vignette of n panels, each a holder whose first child is its picture.
std::shared_ptr<V> vignetteOf(int n) {
    auto art = std::make_shared<platform::Container>();
    art->setName("batSmash");
    for (int i = 0; i < n; ++i) {
        auto panel = std::make_shared<platform::Container>();
        auto picture = std::make_shared<platform::Shape>();
        picture->graphics().beginFill(0x808080);
        picture->graphics().drawRect(0, 0, 40, 30);
        panel->addChild(picture);
        // Panels rest 10 apart, at 0, 10, 20 and so on, so a piece put in another's place would be
        // noticed.
        panel->setX(10.0 * i);
        art->addChild(panel);
    }
    return V::make(art);
}

TEST_F(AttackScene, TheSlideInNeverDividesByZeroAndEndsInPlace) {
    // Zero pieces would divide the slide's frames by nothing, and with more pieces than frames the
    // whole-number share per piece drops to zero, which the step size is then divided by.
    for (int n : {0, 1, 4, 50, 51, 60}) {
        SCOPED_TRACE(n);
        auto v = vignetteOf(n);
        ASSERT_EQ(v->numPieces(), n);
        v->start();
        for (int f = 0; f < V::SLIDE_FRAMES + 1; ++f)
            v->enterFrame();
        EXPECT_EQ(v->pieceXs(), v->originalChildXs());
    }
    // Four pieces get 12 frames each: on the 12th frame the first is set in
    // place and the second makes its first step of 800 / 12.
    auto v = vignetteOf(4);
    v->start();
    for (int f = 0; f < 12; ++f)
        v->enterFrame();
    EXPECT_EQ(v->pieceXs()[0], v->originalChildXs()[0]);
    // Panel 1 rests at 10 and starts 1024 to the right, so one step of 66.67 leaves it at about
    // 967.33. Twelve such steps cover only 800 of the 1024, so a piece arrives by being set in
    // place, not by its steps alone.
    EXPECT_NEAR(v->pieceXs()[1], v->originalChildXs()[1] + 1024 - 800.0 / 12, 1e-9);
    EXPECT_EQ(v->pieceXs()[2], v->originalChildXs()[2] + 1024);
}

// The attack is prepared but never shown; switching the setting off must still drop the art, the
// vignettes and the attacking flag.
TEST_F(AttackScene, SwitchingTheSettingOffFreesTheScene) {
    attack(10, 0, 0);
    ASSERT_TRUE(scene().hasArt());
    auto& cm = *Context::gui->configMenu;
    cm.show();
    harness.advance(VanticButton::CLICK_LOCK_MS + 10);
    harness.step();
    ASSERT_TRUE(harness.click("haldruneBase.menuContainer.configMenu.gfx.attack"));
    EXPECT_FALSE(Player::showAttack());
    EXPECT_FALSE(scene().hasArt());
    EXPECT_FALSE(ZombieAttackMenu::attacking);
    EXPECT_TRUE(V::vignetteObjects.empty());
}

}  // namespace

namespace {

TEST_F(AttackScene, AnAttackedNightOpensTheSceneBeforeTheResults) {
    Config::CONSTANT_ATTACKS = true;
    std::ostringstream out;
    bool attacked = false;
    for (int day = 0; day < 10 && !attacked; ++day) {
        ASSERT_TRUE(driver.runLine("end-day", out)) << out.str();
        // Read straight after the day ends. Only quiet days get the 40 extra frames, so an
        // attacked night is left at its start for the checks below.
        attacked = ZombieAttackMenu::attacking;
        if (!attacked) harness.step(40);
    }
    // Reset ahead of the next ASSERT, which leaves the test at once on failure and would carry the
    // static flag into later tests.
    Config::CONSTANT_ATTACKS = false;
    ASSERT_TRUE(attacked) << "no attack in ten days";
    EXPECT_FALSE(ResultsMenu::pagesShowing()) << "the scene comes first";
    stepUntil([&] { return sceneUp(); });
    scene().skipToEnd();
    harness.key("ENTER");
    EXPECT_FALSE(ZombieAttackMenu::attacking);
    EXPECT_TRUE(ResultsMenu::pagesShowing());
}

}  // namespace
