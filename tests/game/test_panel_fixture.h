#pragma once

// A small new game on the screen, with the tutorial window closed, for the
// tests of the square panel, mission planning and the tutorial.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/SquareMenu.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "platform/display/text_field.h"
#include "test_tutorial_window.h"
#include "testkit/driver.h"

class PanelScreens : public ::testing::Test {
protected:
    testkit::Harness harness;
    testkit::Driver driver{harness};

    void SetUp() override {
        ASSERT_TRUE(run("newgame seed=7 size=small"));
        closeTutorial();
    }
    bool run(const std::string& line) {
        std::ostringstream out;
        bool ok = driver.runLine(line, out);
        lastAnswer = out.str();
        return ok;
    }
    std::string lastAnswer;

    static haldrune::SquareMenu& panel() { return *haldrune::Context::gui->squareMenu; }
    static haldrune::MissionMenu& planning() { return *haldrune::Context::gui->missionMenu; }
    static haldrune::TutorialMenu& tutorial() { return *haldrune::Context::gui->tutorialMenu; }
    static haldrune::Fort& fort() { return *haldrune::Context::fort; }
    static haldrune::MapSquarePtr at(int x, int y) { return haldrune::Context::map->getMapsquare(x, y); }
    // The first square of the city, in the map's order, that the player can
    // tap and that matches; the tests do not hang on where the city put it.
    template <class Match>
    static haldrune::MapSquarePtr firstSquare(Match match) {
        for (auto& sq : haldrune::Context::map->allSquares)
            if (sq->type() != haldrune::MapSquareType::outside && !sq->hiddenUnderFog() && match(*sq))
                return sq;
        ADD_FAILURE() << "no such square in the city";
        return nullptr;
    }
    // A neighbour of the fort, scouted and not reclaimed, with food to scavenge.
    static haldrune::MapSquarePtr ring() {
        return firstSquare([](haldrune::MapSquare& sq) {
            return sq.distanceFromFort() == 1 && sq.isScouted() && !sq.isFortified() && sq.numFood > 0;
        });
    }
    static haldrune::MapSquarePtr unscoutedInSight() {
        return firstSquare([](haldrune::MapSquare& sq) { return !sq.isScouted(); });
    }
    static haldrune::QuenloPtr survivor(int id) {
        for (auto& q : haldrune::Context::quenloManager->allQuenlos)
            if (q->quenloId == id) return q;
        return nullptr;
    }
    static void closeTutorial() { testtutorial::closeTutorialWindow(); }
    // The name of the one shown child of a holder of the art.
    template <class M>
    static std::string shown(const M& menu, const std::string& holder) {
        auto c = menu.template part<platform::Container>(holder);
        if (!c) return "";
        for (auto& child : c->children())
            if (child->visible()) return child->name();
        return "";
    }
    template <class M>
    static std::string text(const M& menu, const std::string& path) {
        auto f = menu.template part<platform::TextField>(path);
        return f ? f->text() : "<none>";
    }
    static bool logged(const std::string& s) {
        return haldrune::Config::debugTextString.find(s) != std::string::npos;
    }
};
