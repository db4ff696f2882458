/*
 * Runs the whole game inside a test harness and checks what a player would see: start-up, the
 * stacking of screens, fades, notices, resets and a failed start. Most tests build on StartedGame,
 * which steps frames until the main menu shows and the opening fade is over, so their bodies begin
 * from a settled screen. From there they call the Gui's menus directly and step frames to let
 * delayed work happen. Results are read from the menus, from static state in Config, Context and
 * GuiMain, and from the text log.
 */
#include <gtest/gtest.h>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/ConfigMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/MainMenu.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "haldrune/gui/main/SplashMenu.h"
#include "platform/art/art_library.h"
#include "platform/display/text_field.h"
#include "platform/services/device.h"
#include "testkit/harness.h"

using namespace haldrune;

namespace {

// A plain substring search over the accumulated log: a match proves the text was written at some
// point, not when or how often.
bool logHas(const std::string& s) {
    return Config::debugTextString.find(s) != std::string::npos;
}

// Starts the game and runs it until the main menu shows.
class StartedGame : public ::testing::Test {
protected:
    explicit StartedGame(testkit::Harness::Options o = {}) : harness(o) {}
    void SetUp() override {
        harness.startGame();
        // The cap of 600 frames turns a start-up that never reaches the menu into a failed
        // assertion with the log attached, instead of an endless loop.
        for (int i = 0; i < 600 && !mainMenuShowing(); ++i)
            harness.step();
        ASSERT_TRUE(mainMenuShowing()) << Config::debugTextString;
        harness.step(40);  // let the fade finish
    }
    // Polled from the first frames on, so it has to cope with a missing Gui and an empty menu
    // list. The empty check also matters because getMenu can bring destroyed menus back, as the
    // rebuild test shows; a mere question should not do that.
    bool mainMenuShowing() {
        if (!Context::gui || GuiMain::menus.empty()) return false;
        auto m = Context::gui->guiMain->getMenu<MainMenu>();
        return m && m->showing();
    }
    Gui& gui() { return *Context::gui; }
    testkit::Harness harness;
};

class StartUp : public StartedGame {};

TEST_F(StartUp, LogsTheBannerAndHangsTheLayersInOrder) {
    EXPECT_TRUE(logHas("STARTING HALDRUNE 2 [Android] v3.11 "));
    EXPECT_TRUE(logHas(" (" + platform::Device::osText() + ", Desktop)"));
    auto base = Config::haldruneBase;
    ASSERT_TRUE(base);
    std::vector<std::string> names;
    for (auto& c : base->children())
        names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"mapContainer", "topControlsContainer", "menuContainer",
                                               "guiMain", "tutorialContainer"}));
    EXPECT_FALSE(gui().fadeoutMenu->showing());
    // The desktop names itself, so it gets full graphics.
    EXPECT_EQ(ConfigDevice::device, "Desktop");
    EXPECT_FALSE(Config::LIGHT_BITMAPS);
    EXPECT_TRUE(Config::CLEAR_INPUT_TEXT);
}

class StartUpWide : public StartedGame {
protected:
    // Against the 1024 x 600 stage, 1280 / 1024 = 1.25 is the smaller ratio, so width decides the
    // scale. The height is then 800 / 1.25 = 640 stage units, 40 more than needed, and half of
    // that gives the offset of 20.
    StartUpWide() : StartedGame({1280, 800, 96}) {}
};

TEST_F(StartUpWide, OffsetsTheLayersByTheGuiOffset) {
    EXPECT_EQ(Config::stageScale, 1.25);
    EXPECT_EQ(Config::guiOffset, (platform::Point{0, 20}));
    EXPECT_EQ(Config::haldruneBase->scaleX(), 1.25);
    // The map and the top controls stay at the screen's top edge; only the layers below take the
    // offset.
    EXPECT_EQ(gui().mapContainer->y(), 0);
    EXPECT_EQ(gui().topControlsContainer->y(), 0);
    EXPECT_EQ(gui().menuContainer->y(), 20);
    EXPECT_EQ(gui().guiMain->y(), 20);
    EXPECT_EQ(gui().tutorialContainer->y(), 20);
    ASSERT_TRUE(Config::haldruneBase->scrollRect());
    // The clip height is in unscaled units: 640 * 1.25 covers all 800 pixels.
    EXPECT_EQ(Config::haldruneBase->scrollRect()->height, 640);
}

class StartUpNoScreen : public StartedGame {
protected:
    StartUpNoScreen() : StartedGame({0, 0, 96}) {}
};

TEST_F(StartUpNoScreen, AFailedFittingIsLoggedAndStartUpGoesOn) {
    EXPECT_TRUE(logHas("Failed to configure for device."));
    // With no usable screen size the stage keeps 1024 x 600, and SetUp has already proved that the
    // main menu still appears.
    EXPECT_EQ(Config::stageSize, (platform::Rect{0, 0, 1024, 600}));
}

class ScreenFrame : public StartedGame {};

TEST_F(ScreenFrame, ScreensGoAboveTheOutOfGameLayerWhileItExists) {
    gui().configMenu->show();
    EXPECT_EQ(gui().configMenu->parent(), gui().tutorialContainer);
    // Only the flag changes here, the main menus still exist. The parent is therefore chosen from
    // the flag on every show(), even for a screen that is already up.
    GuiMain::showing = false;
    gui().configMenu->show();
    EXPECT_EQ(gui().configMenu->parent(), gui().menuContainer);
    gui().configMenu->toggle();
    EXPECT_FALSE(gui().configMenu->showing());
}

TEST_F(ScreenFrame, NoticeAndFadeStackInAFixedWay) {
    auto& tut = *gui().tutorialContainer;
    gui().fadeoutMenu->showScene([] {});
    gui().noticeMenu->showNotice("x");
    EXPECT_EQ(tut.getChildAt(tut.numChildren() - 1), gui().noticeMenu);
    gui().configMenu->show();  // another screen goes under the fade, the notice stays on top
    EXPECT_EQ(tut.getChildAt(tut.numChildren() - 1), gui().noticeMenu);
    EXPECT_LT(tut.getChildIndex(gui().configMenu.get()), tut.getChildIndex(gui().fadeoutMenu.get()));
    EXPECT_LT(tut.getChildIndex(gui().fadeoutMenu.get()), tut.getChildIndex(gui().noticeMenu.get()));

    // Clears the layer so the same two screens can be shown in the opposite order; the notice must
    // end on top either way.
    gui().removeAllMenus();
    gui().noticeMenu->showNotice("y");
    gui().fadeoutMenu->showScene([] {});
    EXPECT_EQ(tut.getChildAt(tut.numChildren() - 1), gui().noticeMenu);
    EXPECT_LT(tut.getChildIndex(gui().fadeoutMenu.get()), tut.getChildIndex(gui().noticeMenu.get()));
}

TEST_F(ScreenFrame, MidpointWorkRunsOnALaterFrameAndSurvivesAReset) {
    int ran = 0;
    gui().fadeoutMenu->showScene(
        [&] {
            ++ran;
            gui().reset();  // takes every in-game screen away, the fade included
        },
        nullptr, true);
    // The work must not run inside showScene itself, only once a frame has been stepped.
    EXPECT_EQ(ran, 0);
    harness.step();
    EXPECT_EQ(ran, 1);
    // The reset removed the fade in the middle of its own work, so it has to be back on its layer
    // to play out its second half.
    EXPECT_EQ(gui().fadeoutMenu->parent(), gui().tutorialContainer);
    harness.step(60);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(gui().fadeoutMenu->showing());

    // A second request replaces the pending work.
    int first = 0, second = 0;
    gui().fadeoutMenu->showScene([&] { ++first; });
    // No frame passes between the two requests, so the first one's work is still pending and gets
    // dropped.
    gui().fadeoutMenu->showScene([&] { ++second; });
    harness.step(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(logHas("Already showing fadeout "));
}

TEST_F(ScreenFrame, LightFadeLingersTenFramesAfterItsEnd) {
    Config::LIGHT_ANIMATIONS = true;
    auto clip = std::dynamic_pointer_cast<platform::Clip>(gui().fadeoutMenu->gfx());
    ASSERT_TRUE(clip);
    gui().fadeoutMenu->showScene([] {});
    int frames = 0;
    while (clip->currentFrameLabel() != "lightEnd" && frames < 200)
        harness.step(), ++frames;
    ASSERT_EQ(clip->currentFrameLabel(), "lightEnd");
    // Ten frames past the end label the fade is still up; the eleventh takes it down.
    harness.step(10);
    EXPECT_TRUE(gui().fadeoutMenu->showing());
    harness.step();
    EXPECT_FALSE(gui().fadeoutMenu->showing());
}

TEST_F(ScreenFrame, HidingAFadeDropsItsWork) {
    int ran = 0;
    gui().fadeoutMenu->showScene([&] { ++ran; });
    // Hidden before any frame is stepped, so the work is still pending; the 60 frames that follow
    // would expose a late run.
    gui().fadeoutMenu->hide();
    harness.step(60);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(gui().fadeoutMenu->showing());
}

TEST_F(ScreenFrame, NoticesFadeAfterFourSecondsAndRunTheirCallbackOnce) {
    int a = 0, b = 0;
    auto& notice = *gui().noticeMenu;
    notice.showNotice("first", [&] { ++a; });
    EXPECT_EQ(notice.part<platform::TextField>("details")->text(), "first");
    // Moves the clock to 100 ms short of the four seconds; the single step then lets the game
    // react to the new time.
    harness.advance(3900);
    harness.step();
    EXPECT_TRUE(notice.showing());
    harness.step(20);  // past 4 s, then about ten frames of fading
    EXPECT_FALSE(notice.showing());
    EXPECT_EQ(a, 1);
    // Fading lowers the alpha, so it must be restored or the next notice would appear transparent.
    EXPECT_EQ(notice.alpha(), 1);

    // A replacement runs the first one's callback; the second stays.
    notice.showNotice(
        "A", [&] { ++a; }, "OKAY", false);
    notice.showNotice(
        "B", [&] { ++b; }, "DONE", false);
    EXPECT_EQ(a, 2);
    EXPECT_TRUE(notice.showing());
    harness.step(200);
    EXPECT_TRUE(notice.showing());  // no fade asked for
    // A callback that shows another notice leaves that one up.
    notice.hide();
    EXPECT_EQ(b, 1);
    notice.showNotice(
        "C", [&] { notice.showNotice("D", nullptr, "OKAY", false); }, "OKAY", false);
    // C has to be down before its callback runs, otherwise this hide would take D away too.
    notice.hide();
    EXPECT_TRUE(notice.showing());
    EXPECT_EQ(notice.part<platform::TextField>("details")->text(), "D");
    // A callback that shows a notice while being replaced still runs once.
    int c = 0;
    notice.showNotice(
        "E",
        [&] {
            ++c;
            notice.showNotice(
                "F", [&] { ++c; }, "OKAY", false);
        },
        "OKAY", false);
    // Showing G replaces E, whose callback counts 1 and shows F; F is replaced in turn and counts
    // 2, leaving G up. E's callback must be detached before it is called, or showing F from inside
    // it would run it again.
    notice.showNotice("G", nullptr, "OKAY", false);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(notice.part<platform::TextField>("details")->text(), "G");
}

TEST_F(ScreenFrame, FatalNoticeResetsTheGameToTheMainMenu) {
    gui().noticeMenu->showFatalError("Error - your savegame is corrupt. Sorry. :(");
    harness.click("haldruneBase.tutorialContainer.noticeMenu.gfx.okayButton");
    EXPECT_FALSE(gui().noticeMenu->showing());
    harness.step(3);
    EXPECT_TRUE(mainMenuShowing());
}

TEST_F(ScreenFrame, MenusAreRebuiltAfterTheyAreDestroyed) {
    auto before = gui().guiMain->getMenu<MainMenu>();
    // SetUp has already shown this menu, which makes a true value further down a sign of a fresh
    // object.
    EXPECT_FALSE(before->firstShow());
    gui().guiMain->destroyMenus();
    EXPECT_FALSE(GuiMain::showing);
    gui().guiMain->destroyMenus();  // nothing left: only clears the flag
    auto after = gui().guiMain->getMenu<MainMenu>();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->firstShow());
    EXPECT_TRUE(GuiMain::showing);
    // The notice belongs to Gui, not to GuiMain's own menus, so the lookup yields null and logs
    // the name.
    EXPECT_FALSE(gui().guiMain->getMenu<NoticeMenu>());
    EXPECT_TRUE(logHas("No menu in GuiMain.getMenu NoticeMenu"));
}

TEST_F(ScreenFrame, TheMenuKeyAndEscapeOpenTheOptions) {
    for (const char* key : {"MENU", "ESCAPE"}) {
        // Closes the menu left open by the previous key, so each key has to open it by itself.
        gui().configMenu->hide();
        harness.key(key);
        EXPECT_TRUE(gui().configMenu->showing()) << key;
    }
}

TEST_F(ScreenFrame, AFailedNewGameGoesBackToTheMainMenu) {
    Context::map.reset();  // the city has nowhere to go
    Context::createNewFort("Testville", "small", "Pretty Easy", nullptr, nullptr, {}, {}, 0);
    harness.step(60);
    EXPECT_TRUE(logHas("Couldn't create the new game: there is no map to build the city in"));
    EXPECT_FALSE(Context::fort);
    // The failure path leaves no half-made fort behind and puts a map back in place of the one
    // removed above.
    EXPECT_TRUE(Context::map);
    EXPECT_TRUE(mainMenuShowing());
}

// Uses its own harness, since StartedGame's SetUp would fail when the main menu never shows.
TEST(StartUpFailure, ShowsTheWholeLogOnAPlainTextDisplay) {
    testkit::Harness harness;
    harness.startGame();
    // The out-of-game screens' art goes missing: building them is not guarded.
    platform::ArtLibrary::instance().define("GfxMainMenu", [] { return nullptr; });
    // The art is replaced after startGame but before any frame, because the menus are built during
    // these steps.
    harness.step(10);
    auto failure = harness.find("haldruneBase.failureLog");
    ASSERT_TRUE(failure) << harness.tree();
    auto text = std::static_pointer_cast<platform::TextField>(failure)->text();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("Couldn't initialize Haldrune. ", 0), 0u) << text;
    EXPECT_NE(text.find("STARTING HALDRUNE 2"), std::string::npos);
    platform::ArtLibrary::reset();  // the next game loads the art again
}

}  // namespace
