#pragma once

// A new game on the screen, made as the new-game screen makes it, for the
// tests of the in-game screens: the map, the top bar and the screens over it.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "haldrune/Config.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/TutorialMenu.h"
#include "test_tutorial_window.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

namespace gamescreen {

using namespace haldrune;

inline const std::string RESULTS = "haldruneBase.menuContainer.resultsMenu.gfx.";
inline const std::string TOP_BAR = "haldruneBase.topControlsContainer.topControls.";

class GameScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::resetGameState();
        harness = std::make_unique<testkit::Harness>();
        driver = std::make_unique<testkit::Driver>(*harness);
        ASSERT_TRUE(run("newgame seed=11").find("error") == std::string::npos);
        harness->step(40);
        closeTutorial();
    }
    // The tutorial window covers the screens while it shows: OKAY until it
    // is gone, as a player would.
    static void closeTutorial() { testtutorial::closeTutorialWindow(); }
    void TearDown() override {
        driver.reset();
        harness.reset();
        testkit::resetGameState();
    }

    std::string run(const std::string& line) {
        std::ostringstream out;
        EXPECT_TRUE(driver->runLine(line, out)) << line << ": " << out.str();
        return out.str();
    }
    // A click on a named object of the screen, then the frame that follows.
    void tap(const std::string& path) {
        closeTutorial();
        auto target = harness->click(path);
        ASSERT_NE(target, nullptr) << path;
        harness->step();
    }
    // Past the buttons' lock after a click.
    void waitLock() { harness->advance(600); }

    Gui& gui() { return *Context::gui; }
    ResultsMenu& pages() { return *Context::gui->resultsMenu; }
    TopControls& bar() { return *Context::gui->topControls; }
    Fort& fort() { return *Context::fort; }
    const QuenloPtr& survivor(size_t i) { return Context::quenloManager->livingQuenlos.at(i); }

    // A report of a type with one text, about a survivor.
    static ResultPtr report(const std::string& type, const std::string& text,
                            const QuenloPtr& about = nullptr,
                            const std::optional<std::string>& title = std::nullopt) {
        return std::make_shared<Result>(type, title ? title : std::optional<std::string>(type), nullptr, text,
                                        about);
    }

    std::unique_ptr<testkit::Harness> harness;
    std::unique_ptr<testkit::Driver> driver;
};

}  // namespace gamescreen
