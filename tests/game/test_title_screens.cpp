// The title screen, resuming after a clean exit, the load screen and the
// credits, played through the real screens.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/CreditsMenu.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/LoadMenu.h"
#include "haldrune/gui/main/MainMenu.h"
#include "haldrune/gui/main/StartMenu.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "platform/services/local_store.h"
#include "platform/services/url_opener.h"
#include "testkit/harness.h"

using namespace haldrune;

namespace {

// The harness finds display objects by their dotted path from the root. Each prefix ends in a dot,
// so the name of a control can be added directly.
const std::string MAIN = "haldruneBase.guiMain.menuContainer.mainMenu.gfx.";
const std::string LOAD = "haldruneBase.guiMain.menuContainer.loadMenu.gfx.";
const std::string CREDITS = "haldruneBase.guiMain.menuContainer.creditsMenu.gfx.";

bool logHas(const std::string& s) {
    return Config::debugTextString.find(s) != std::string::npos;
}

// Each search starts one character after the previous hit and not behind it, so overlapping hits
// would count as well.
size_t logCount(const std::string& s) {
    size_t n = 0;
    for (size_t at = Config::debugTextString.find(s); at != std::string::npos;
         at = Config::debugTextString.find(s, at + 1))
        ++n;
    return n;
}

// Returns the menu of the given type from the main GUI. After destroyMenus the same call gives a
// newly built one, which is what rebuilt() relies on.
template <class T>
std::shared_ptr<T> screen() {
    return Context::gui->guiMain->getMenu<T>();
}

// The order of the tests matters: the GUI is null until the game has started, and the list of
// menus may still be empty during the first steps.
bool mainMenuShowing() {
    return Context::gui && !GuiMain::menus.empty() && screen<MainMenu>()->showing();
}

// Starts the game and runs it until the main menu shows and the fade is gone.
void startToMainMenu(testkit::Harness& harness) {
    harness.startGame();
    // The limit of 600 steps turns a game that never reaches the menu into a failure instead of an
    // endless loop.
    for (int i = 0; i < 600 && !mainMenuShowing(); ++i)
        harness.step();
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes on.
    ASSERT_TRUE(mainMenuShowing()) << Config::debugTextString;
    harness.step(40);
}

// Starts a whole game for each test and stops at the main menu, with links going into a list
// instead of a browser.
class TitleScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // The launcher is replaced before the game starts, so no link can get out. The address is
        // the last argument of the command, and returning true reports that it was opened.
        platform::setUrlLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        startToMainMenu(harness);
    }
    // A click, then long enough for the button's lock and any fade.
    void click(const std::string& path) {
        ASSERT_TRUE(harness.click(path)) << path;
        harness.step(20);
    }
    // The out-of-game screens built anew, as after a game.
    std::shared_ptr<MainMenu> rebuilt() {
        // The menus choose their parts while they are being built, so a changed stat or setting
        // shows only after this. The new menu is not shown yet; a test that wants to click in it
        // calls show() first.
        Context::gui->guiMain->destroyMenus();
        return screen<MainMenu>();
    }
    testkit::Harness harness;
    std::vector<std::string> opened;
};

// The rate button needs three things at once: a game won, no earlier click on it, and a link to
// open. Each of the rows without debug mode that lack the button has exactly one of them missing.
// The test text depends on debug mode alone.
TEST_F(TitleScreens, TheMainMenuShowsOnlyWhatThisPlayerCanUse) {
    struct Case {
        bool won, clickedRate, hasLink, debug;
        bool rate, test;
    };
    const Case cases[] = {
        {false, false, true, false, false, false},                                           // no win yet
        {true, false, true, false, true, false},   {true, true, true, false, false, false},  // already rated
        {true, false, false, false, false, false},  // nowhere to rate
        {false, false, false, true, false, true},   // debug mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.won << c.clickedRate << c.hasLink << c.debug);
        // An empty best difficulty stands for a player who has not won yet.
        Player::setStat(Player::STAT_BEST_WON_DIFFICULTY, c.won ? "Challenging" : "");
        Player::setStat(Player::STAT_CLICKED_RATE, c.clickedRate ? 1 : 0);
        Config::REVIEW_LINK_ANDROID = c.hasLink ? "https://haldrune.example.org/review" : "";
        Config::DEBUG_MODE = c.debug;
        auto menu = rebuilt();
        // A part that doesn't apply is absent from the menu and not just hidden, so the checks
        // look for null.
        EXPECT_EQ(menu->part("rateButton") != nullptr, c.rate);
        EXPECT_EQ(menu->part("rateButtonBack") != nullptr, c.rate);
        EXPECT_EQ(menu->part("testText") != nullptr, c.test);
        // No game services on the desktop.
        EXPECT_EQ(menu->part("highscoresButton"), nullptr);
        EXPECT_EQ(menu->part("achievementsButton"), nullptr);
        for (const char* kept :
             {"startButton", "configButton", "creditsButton", "haldrune3Button", "version"})
            EXPECT_NE(menu->part(kept), nullptr) << kept;
        EXPECT_EQ(menu->part<platform::TextField>("version")->text(),
                  c.debug ? "3.11 (DEBUG: Android)" : "3.11");
    }
}

TEST_F(TitleScreens, TheRateButtonThanksOnceAndIsGoneAfterARebuild) {
    Player::setStat(Player::STAT_BEST_WON_DIFFICULTY, "Pretty Easy");
    Config::REVIEW_LINK_ANDROID = "https://haldrune.example.org/review";
    rebuilt()->show();
    harness.step(5);
    // The pointer is kept so that the same button can be read again after the click has changed
    // its text.
    auto rate = std::dynamic_pointer_cast<VanticButton>(screen<MainMenu>()->part("rateButton"));
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->text(), "RATE HALDRUNE");
    click(MAIN + "rateButton");
    EXPECT_EQ(Player::getStat(Player::STAT_CLICKED_RATE), "1");
    // The button stays in place with its new text. Only the next build of the menu reads the stat
    // and leaves it out.
    EXPECT_EQ(rate->text(), "THANK YOU");
    EXPECT_EQ(opened, std::vector<std::string>{"https://haldrune.example.org/review"});
    EXPECT_EQ(rebuilt()->part("rateButton"), nullptr);
}

TEST_F(TitleScreens, LinksOpenTheirSettingsPages) {
    Config::URL_NEXT_GAME = "https://haldrune.example.org/sequel";
    click(MAIN + "haldrune3Button");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), "https://haldrune.example.org/sequel");

    click(MAIN + "creditsButton");
    EXPECT_TRUE(screen<CreditsMenu>()->showing());
    EXPECT_TRUE(mainMenuShowing());  // it stays under the credits
    // The table gives the name of each button and a pointer to the setting with its address, so a
    // link added there is tested without a change here.
    for (const auto& link : CreditsMenu::links()) {
        SCOPED_TRACE(link.button);
        click(CREDITS + link.button);
        EXPECT_EQ(opened.back(), *link.url);
        // The slash is part of the comparison, so an address that merely begins with the same
        // letters doesn't pass.
        EXPECT_EQ(link.url->rfind(Config::PROJECT_SITE + "/", 0), 0u);
    }
    // One for the sequel and one for each link in the credits: no click opened nothing, and none
    // opened two pages.
    EXPECT_EQ(opened.size(), 1 + CreditsMenu::links().size());

    // The playtesters come up on top, and go again with a click or a new showing.
    auto credits = screen<CreditsMenu>();
    EXPECT_EQ(credits->part("playtestersSubmenu"), nullptr);
    click(CREDITS + "playtestersButton");
    auto panel = credits->part("playtestersSubmenu");
    ASSERT_TRUE(panel);
    // Children with a higher index are drawn over the others, so the last index means that nothing
    // covers the panel.
    EXPECT_EQ(credits->gfx()->getChildIndex(panel.get()), credits->gfx()->numChildren() - 1);
    click(CREDITS + "playtestersSubmenu");
    EXPECT_EQ(credits->part("playtestersSubmenu"), nullptr);
    click(CREDITS + "playtestersButton");
    // Showing the credits again must clear the panel without any click on it.
    credits->show();
    EXPECT_EQ(credits->part("playtestersSubmenu"), nullptr);

    click(CREDITS + "cancelButton");
    EXPECT_FALSE(credits->showing());
    EXPECT_TRUE(mainMenuShowing());
}

TEST_F(TitleScreens, InDebugModeTheTestTextQuits) {
    Config::DEBUG_MODE = true;
    bool quit = false;
    // The replacement only records the request, since really quitting would end the test program.
    ConfigDevice::quitApplication = [&] { quit = true; };
    rebuilt()->show();
    harness.step(5);
    click(MAIN + "testText");
    EXPECT_TRUE(quit);
    EXPECT_TRUE(logHas("Shutting down Haldrune."));
}

// Uses its own harness because the fixture would already have run past the splash to the main
// menu.
TEST(Splash, ItsCreditsAreLinksAndEveryWayOutLeadsToTheMainMenu) {
    testkit::Harness harness;
    std::vector<std::string> opened;
    platform::setUrlLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    harness.startGame();
    harness.step(40);  // the credits are all in
    const std::string splash = "haldruneBase.guiMain.menuContainer.splashMenu.gfx.";
    for (const char* link : {"artButton", "soundCredits.albumButton", "buttons.haldrune3Button"}) {
        ASSERT_TRUE(harness.click(splash + link)) << link;
        // A single step after each click is enough here, and the next link must still be there to
        // click, so opening one doesn't leave the splash.
        harness.step();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{Config::URL_ART, Config::URL_ALBUM, Config::URL_NEXT_GAME}));
    // The credits look like text: no hover look, no hand cursor.
    auto art = std::dynamic_pointer_cast<platform::SimpleButton>(harness.find(splash + "artButton"));
    ASSERT_TRUE(art);
    // Both states are the same object, so nothing changes under the pointer.
    EXPECT_EQ(art->overState(), art->upState());
    EXPECT_FALSE(art->useHandCursor());
    // No click is made from here on, so the splash has to end by itself within 300 steps.
    for (int i = 0; i < 300 && !mainMenuShowing(); ++i)
        harness.step();
    EXPECT_TRUE(mainMenuShowing());
}

// With no saved game there is nothing to list, so the load screen is skipped.
TEST_F(TitleScreens, StartGameOnAFreshDeviceOpensTheNewGameScreen) {
    click(MAIN + "startButton");
    EXPECT_TRUE(screen<StartMenu>()->showing());
    EXPECT_FALSE(screen<LoadMenu>()->showing());
    EXPECT_FALSE(mainMenuShowing());
}

TEST_F(TitleScreens, StartGameCanBeSwitchedOff) {
    // The switch has to be set before the rebuild, because the button takes it over when it is
    // built. The button stays visible in its place but is disabled.
    Config::DISABLE_START_GAME = true;
    auto start = std::dynamic_pointer_cast<VanticButton>(rebuilt()->part("startButton"));
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->enabled());
}

// Builds the smallest save the load screen can list: a synopsis and no fort behind it. The time is
// in milliseconds since 1970.
pugi::xml_document savedGame(int slot, const std::string& city, int64_t savedAt) {
    pugi::xml_document doc;
    auto synopsis = doc.append_child("fort").append_child("synopsis");
    auto add = [&](const char* name, const std::string& value) {
        // The node copies the text it is given, so the temporary strings made for the numbers may
        // go away right after.
        synopsis.append_child(name).text().set(value.c_str());
    };
    add("saveSlot", std::to_string(slot));
    add("food", "41");
    add("quenlos", "7");
    add("squares", "3");
    add("day", "12");
    add("morale", "55");
    add("cityName", city);
    add("date", std::to_string(savedAt));
    return doc;
}

// Something missing is returned as a text in brackets instead of a crash, so a failed comparison
// prints which part was not there.
std::string detail(const platform::DisplayObjectPtr& slotButton, const char* field) {
    auto all = Utils::buttonClasses(slotButton, "GfxFortButtonDetails");
    if (all.empty()) return "(no details)";
    auto f = std::dynamic_pointer_cast<platform::Container>(all.front())->child<platform::TextField>(field);
    return f ? f->text() : "(no field)";
}

TEST_F(TitleScreens, TheLoadScreenListsTheSlotsThatHoldGames) {
    // Slots 0 and 2 are filled and 1 and 3 left empty, so a list that simply filled its buttons
    // from the top would be caught. The saves have to exist before the click, which decides
    // between the load and the new game screen.
    ASSERT_TRUE(SaveManagerCookies::saveFort(savedGame(0, "Riverton", 1394000000000), 0));
    ASSERT_TRUE(SaveManagerCookies::saveFort(savedGame(2, "Montreal", 1394000000000), 2));
    click(MAIN + "startButton");
    auto load = screen<LoadMenu>();
    ASSERT_TRUE(load->showing());
    EXPECT_FALSE(mainMenuShowing());
    auto art = load->gfx();
    auto shown = [&](int slot) {
        auto b = art->getChildByName("slot" + std::to_string(slot));
        // A button that was removed and one that is merely invisible both count as not shown.
        return b && b->visible();
    };
    EXPECT_TRUE(shown(0) && shown(2));
    EXPECT_FALSE(shown(1) || shown(3));
    auto slot0 = art->getChildByName("slot0"), slot2 = art->getChildByName("slot2");
    EXPECT_EQ(detail(slot0, "cityName"), "Riverton");
    EXPECT_EQ(detail(slot2, "cityName"), "Montreal");
    // Slot 0 is the autosave and says so in front of its date. The other slots show the bare date.
    EXPECT_EQ(detail(slot0, "date").rfind("autosave - ", 0), 0u);
    EXPECT_EQ(detail(slot2, "date").find("autosave"), std::string::npos);
    for (auto [field, value] : {std::pair{"day", "12"}, {"food", "41"}, {"quenlos", "7"}, {"squares", "3"}})
        EXPECT_EQ(detail(slot2, field), value) << field;

    click(LOAD + "cancelButton");
    EXPECT_FALSE(load->showing());
    EXPECT_TRUE(mainMenuShowing());

    // A slot taken off at one showing comes back at the next when it holds a game.
    ASSERT_TRUE(SaveManagerCookies::saveFort(savedGame(1, "Kell", 1394000000000), 1));
    click(MAIN + "startButton");
    // The art is the same object as at the first showing, so the button taken off then has to be
    // put back into it.
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(detail(art->getChildByName("slot1"), "cityName"), "Kell");

    click(LOAD + "newGameButton");
    EXPECT_FALSE(load->showing());
    EXPECT_TRUE(screen<StartMenu>()->showing());
}

TEST_F(TitleScreens, TheSavePanelKeepsEmptySlotsWithoutTheirSummary) {
    ASSERT_TRUE(SaveManagerCookies::saveFort(savedGame(3, "Kell", 1394000000000), 3));
    auto art = screen<LoadMenu>()->gfx();
    // The last argument asks for the save panel's behaviour, where empty slots stay because they
    // can be saved into. The return value counts only the slots that hold games, here one.
    EXPECT_EQ(LoadMenu::setFortButtons(SaveManagerCookies::loadFortList(), art, true), 1);
    for (int slot = 0; slot < 4; ++slot) {
        auto button = art->getChildByName("slot" + std::to_string(slot));
        ASSERT_TRUE(button && button->visible()) << slot;
        for (auto& d : Utils::buttonClasses(button, "GfxFortButtonDetails"))
            EXPECT_EQ(d->visible(), slot == 3) << slot;
    }
}

TEST(SlotDate, TwelveHourClockWithoutTheYear) {
    const char* oldTz = std::getenv("TZ");
    // The value is copied because the setenv call below may invalidate the pointer that getenv
    // returned.
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    // The C library takes over a changed TZ only after this call, so it is needed here and again
    // after the old value is restored.
    tzset();
    auto at = [](int hour, int minute) {
        // All fields start at zero. The year counts from 1900 and the month from 0, so 2 is March.
        std::tm t{};
        t.tm_year = 2014 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 4;
        t.tm_hour = hour;
        t.tm_min = minute;
        // timegm reads the fields as UTC and returns seconds, while the slot text wants
        // milliseconds.
        return static_cast<int64_t>(timegm(&t)) * 1000;
    };
    struct Case {
        int hour, minute, slot;
        const char* text;
    };
    // The hour after midnight is written as 0, not 12, while noon stays 12 and turns to pm. From
    // 13 on 12 is taken off, so 14:05 reads 2:05pm. Minutes keep two digits.
    const Case cases[] = {
        {0, 5, 0, "autosave - March 4th 0:05am"},
        {12, 0, 1, "March 4th 12:00pm"},
        {14, 5, 2, "March 4th 2:05pm"},
        {23, 59, 3, "March 4th 11:59pm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadMenu::slotDateText(at(c.hour, c.minute), c.slot), c.text);
    // A variable that was not set before is removed again, because an empty TZ would not mean the
    // same as none.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// ---- resuming after a clean exit --------------------------------------------------------------------

// The stored profile, carried from one run of the program to the next.
std::vector<uint8_t> storedProfile() {
    return platform::LocalStore::read(SaveManagerCookies::PLAYER_COOKIE).bytes;
}

// Called after the harness is built and before the game starts, so that the game finds the profile
// when it reads its store.
void restoreProfile(const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(platform::LocalStore::write(SaveManagerCookies::PLAYER_COOKIE, bytes));
}

// The first run starts without a profile and the second with what the first left behind. Neither
// may complain about the previous end.
TEST(Resuming, EveryCleanExitIsSavedAndMarked) {
    std::vector<uint8_t> profile;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        testkit::Harness harness;
        if (run > 0) restoreProfile(profile);
        startToMainMenu(harness);
        EXPECT_FALSE(logHas("Game did not shut down properly last time, no autoload."));
        // The first main menu takes the mark back, so that this run's exit counts.
        EXPECT_EQ(Player::getStat(Player::STAT_PROPER_SHUTDOWN), "0");
        ConfigDevice::exitGame();
        // The exit must run once only. A second pass through it would log either this line again
        // or the message checked below.
        EXPECT_EQ(logCount("Shutting down Haldrune."), 1u);
        EXPECT_FALSE(logHas("Reached handleExit again, ignoring."));
        // The profile is read after the exit, so it contains the mark that the next run looks for.
        profile = storedProfile();
    }
}

TEST(Resuming, AStartAfterAnUncleanEndDoesNotResume) {
    std::vector<uint8_t> profile;
    {
        testkit::Harness harness;
        startToMainMenu(harness);
        // The main menu has already taken the mark back and exitGame is not called, so the copied
        // profile is that of a run that broke off.
        profile = storedProfile();  // and the program dies here
    }
    testkit::Harness harness;
    restoreProfile(profile);
    startToMainMenu(harness);
    EXPECT_TRUE(logHas("Game did not shut down properly last time, no autoload."));

    // Later showings in the same run never look at the mark again.
    Player::setStat(Player::STAT_PROPER_SHUTDOWN, 1);
    // No game is saved, so this click leads to the new game screen, whose back button returns to
    // the main menu.
    ASSERT_TRUE(harness.click(MAIN + "startButton"));
    harness.step(20);
    ASSERT_TRUE(harness.click("haldruneBase.guiMain.menuContainer.startMenu.gfx.backButton"));
    harness.step(20);
    EXPECT_TRUE(mainMenuShowing());
    EXPECT_EQ(Player::getStat(Player::STAT_PROPER_SHUTDOWN), "1");
}

// Every title screen builds from its art and its controls take clicks at
// another window size too.
class TitleScreensAtASize : public ::testing::TestWithParam<testkit::Harness::Options> {};

TEST_P(TitleScreensAtASize, EveryScreenOpensAndItsControlsTakeClicks) {
    testkit::Harness harness(GetParam());
    startToMainMenu(harness);
    // The saved game makes the start button open the load screen, which the later step with
    // newGameButton needs.
    ASSERT_TRUE(SaveManagerCookies::saveFort(savedGame(1, "Kell", 1394000000000), 1));
    // Clicks, waits for the screen to settle, and returns the path of the object that took the
    // click, or "nothing" if none did.
    auto clicked = [&](const std::string& path) {
        auto target = harness.click(path);
        harness.step(20);
        return target ? testkit::Harness::pathOf(*target) : std::string("nothing");
    };
    const std::string start = "haldruneBase.guiMain.menuContainer.startMenu.gfx.";
    struct Step {
        std::string path;
        bool takesItself;  // the click lands on the object itself
    };
    // The order is fixed: each click opens the screen or page that the next one needs. The
    // playtesters' panel, for one, has to be closed before the cancel button under it can be
    // reached.
    const Step steps[] = {
        {MAIN + "creditsButton", true},
        {CREDITS + "playtestersButton", true},
        {CREDITS + "playtestersSubmenu", false},
        {CREDITS + "cancelButton", true},
        {MAIN + "startButton", true},
        {LOAD + "newGameButton", true},
        {start + "parts.part1.faceEditor.hairButtonNext", true},
        {start + "parts.part1.gender", true},
        {start + "continueButton", true},
        {start + "parts.part2.difficulty", true},
        {start + "backButton", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.path);
        // Checked before the click, so a control that is missing is told apart from one that is
        // covered by something else.
        ASSERT_TRUE(harness.find(s.path));
        std::string target = clicked(s.path);
        if (s.takesItself) {
            // The first part of the target's path is cut off before it is looked for in the path
            // that was clicked, so a parent of the control passes as well. "nothing" has no dot:
            // find gives npos, adding 1 makes 0, the whole word is kept, and it matches no path.
            EXPECT_NE(s.path.find(target.substr(target.find('.') + 1)), std::string::npos) << target;
        }
    }
    // The back button was pressed on the second page, so it leads to the first page and not out of
    // the screen.
    EXPECT_EQ(screen<StartMenu>()->page(), 1);
}

// Each size runs as a test of its own with its own harness, so a failure names the size it belongs
// to. The last one is far wider in proportion than the other two.
INSTANTIATE_TEST_SUITE_P(Sizes, TitleScreensAtASize,
                         ::testing::Values(testkit::Harness::Options{1024, 600, 96},
                                           testkit::Harness::Options{1280, 800, 96},
                                           testkit::Harness::Options{2560, 1080, 96}));

}  // namespace
