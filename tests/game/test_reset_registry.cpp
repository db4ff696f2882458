/*
 * Tests that static state returns to its first values between games and between tests. The first
 * cases check the registry itself: which names belong to the Game and Test scopes, the order in
 * which they run, and that a name is taken once. The later ones check the effect, by dirtying
 * statics and calling Context::reset(), or by letting a Harness go out of scope. The last plays
 * one script twice with another game between and compares the output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/fort/FoodManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/gui/main/GuiMain.h"
#include "platform/services/device.h"
#include "platform/services/lifecycle.h"
#include "platform/services/random.h"
#include "platform/services/reset_registry.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

using namespace haldrune;
using platform::ResetRegistry;
using platform::ResetScope;

namespace {

// Gives the position of the name, or names.size() when it is absent, because std::find then
// returns end(). Callers compare with size() to tell present from absent.
size_t indexOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(ResetRegistry, EveryClassWithStatesIsRegisteredInTheGameOrTheTestScope) {
    // Also catches a registration the linker left out.
    const std::vector<std::string> game = {"Config",
                                           "ConfigDevice",
                                           "Context",
                                           "DifficultyManager",
                                           "EndMenu",
                                           "ErrorHook",
                                           "FoodManager",
                                           "Fort",
                                           "GameCenterManager",
                                           "GuiMain",
                                           "Lifecycle",
                                           "LocalStore",
                                           "LogManager",
                                           "Map",
                                           "MapSquareGraphics",
                                           "MusicPlayer",
                                           "Player",
                                           "Random",
                                           "ResultsMenu",
                                           "SaveManagerCookies",
                                           "Sound",
                                           "SoundPlayer",
                                           "TestDataFolder",
                                           "Utils",
                                           "ZombieAttackMenu"};
    const std::vector<std::string> testOnly = {"ArtLibrary", "Device", "HttpClient", "UrlOpener"};
    // The Test scope holds the game names as well as its own, so the names in the first list are
    // looked for in both.
    auto inGame = ResetRegistry::names(ResetScope::Game), inTest = ResetRegistry::names(ResetScope::Test);
    for (auto& name : game) {
        EXPECT_LT(indexOf(inGame, name), inGame.size()) << name;
        EXPECT_LT(indexOf(inTest, name), inTest.size()) << name;
    }
    for (auto& name : testOnly) {
        // An index equal to the size means absent: a reset of the Game scope alone must not list
        // these four.
        EXPECT_EQ(indexOf(inGame, name), inGame.size()) << name;
        EXPECT_LT(indexOf(inTest, name), inTest.size()) << name;
    }
}

TEST(ResetRegistry, RunsTheGameFirstAndTheTestKitsDataFolderAfterTheStores) {
    auto names = ResetRegistry::names(ResetScope::Test);
    // front() and back() below are undefined on an empty vector, so the test stops here if nothing
    // is registered.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Context");
    EXPECT_EQ(names.back(), "TestDataFolder");
    // Game resets stop their sounds and drop their listeners before the
    // services forget them.
    EXPECT_LT(indexOf(names, "MusicPlayer"), indexOf(names, "Sound"));
    EXPECT_LT(indexOf(names, "SoundPlayer"), indexOf(names, "Sound"));
    EXPECT_LT(indexOf(names, "ConfigDevice"), indexOf(names, "Lifecycle"));
    // The store is reset while the data folder's own reset is still to come; the folder goes last
    // of all.
    EXPECT_LT(indexOf(names, "LocalStore"), indexOf(names, "TestDataFolder"));
}

TEST(ResetRegistry, ANameIsRegisteredOnce) {
    auto before = ResetRegistry::names();
    // "Fort" is taken already, so add() throws. The list must be unchanged afterwards, which shows
    // that the refused entry was not stored.
    EXPECT_THROW(ResetRegistry::add("Fort", [] {}), std::logic_error);
    EXPECT_EQ(ResetRegistry::names(), before);
}

// Each case dirties one static and tells whether it is back to its first state.
struct DirtyStatic {
    // Used only to name the failing case in the message.
    const char* name;
    std::function<void()> dirty;
    // Asked after the reset. It may act to find out, as the Lifecycle case does by firing an
    // event.
    std::function<bool()> isFirst;
};

TEST(ResetRegistry, ContextResetPutsTheStaticsBack) {
    // Captured by reference in the listener, so it has to outlive the listener's registration.
    int lifecycleCalls = 0;
    const std::vector<DirtyStatic> cases = {
        {"EndMenu", [] { EndMenu::showingEnd = true; }, [] { return !EndMenu::showingEnd; }},
        {"ZombieAttackMenu", [] { ZombieAttackMenu::attacking = true; },
         [] { return !ZombieAttackMenu::attacking; }},
        {"FoodManager", [] { FoodManager::numStarving = 3; }, [] { return FoodManager::numStarving == 0; }},
        {"Fort", [] { Fort::isEndOfWinter = true; }, [] { return !Fort::isEndOfWinter; }},
        {"DifficultyManager", [] { DifficultyManager::difficulty = DifficultyManager::MODE_HARD; },
         [] { return DifficultyManager::difficulty == DifficultyManager::MODE_NORMAL; }},
        {"Config", [] { Config::DEBUG_MODE = true; }, [] { return !Config::DEBUG_MODE; }},
        {"GuiMain", [] { GuiMain::showing = true; }, [] { return !GuiMain::showing; }},
        {"Random", [] { platform::Random::setOriginalSeed(77); },
         [] { return platform::Random::originalSeed() == 0; }},
        {"Lifecycle",
         [&] {
             // A listener left behind cannot be seen directly. The check therefore fires the
             // event: the counter stays at 0 only if the reset removed this listener.
             platform::Lifecycle::addListener(platform::LifecycleEvent::Activate, [&] { ++lifecycleCalls; });
         },
         [&] {
             platform::Lifecycle::fireActivate();
             return lifecycleCalls == 0;
         }},
    };
    // All statics are dirtied before a single reset, and only then checked, so one call has to
    // restore them together.
    for (auto& c : cases)
        c.dirty();
    Context::reset();
    for (auto& c : cases)
        EXPECT_TRUE(c.isFirst()) << c.name;
}

TEST(ResetRegistry, AHarnessAlsoPutsTheTestSetUpBack) {
    {
        // The inner block ends the harness's life before the last two checks, since its destructor
        // is what brings the default screen back.
        testkit::Harness harness({.width = 800, .height = 480, .dpi = 160});
        EXPECT_EQ(platform::Device::screenWidth(), 800);
    }
    EXPECT_EQ(platform::Device::screenWidth(), platform::Device::kDefaultScreenWidth);
    EXPECT_EQ(platform::Device::dpi(), platform::Device::kDefaultDpi);
}

// Runs a script in a harness of its own and returns everything the driver printed. The driver
// works on the harness, so it is declared after it and destroyed first. A script that fails shows
// its output in the message.
std::string playedGame(const std::string& script) {
    testkit::Harness harness;
    testkit::Driver driver(harness);
    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_TRUE(driver.runScript(in, out)) << out.str();
    return out.str();
}

TEST(ResetRegistry, AGameAfterAnotherInOneProcessIsTheSameGame) {
    // The closing "state" command puts the game's state into the output, so comparing the two
    // texts compares the games and not just the commands.
    const std::string script = "newgame seed=3 size=small difficulty=impossible season=winter\nstate\n";
    std::string first = playedGame(script);
    playedGame("newgame seed=8 size=big\n");
    // Dirtied while no harness exists, so the next playedGame() has to clear leftovers from
    // outside any game.
    EndMenu::showingEnd = ZombieAttackMenu::attacking = true;
    EXPECT_EQ(playedGame(script), first);
}

}  // namespace
