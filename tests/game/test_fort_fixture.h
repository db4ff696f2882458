/*
 * Builds a game straight from its parts, without the new-game sequence, so that a test controls
 * each square, survivor and zombie. The state lives in globals (Context, Config and the random
 * generator), which is why it is reset both before and after a test. A test places its squares,
 * calls finishMap, and then adds survivors and starts missions. The static helpers count random
 * draws, search the debug log and choose seeds, so that a chance roll can be fixed in advance.
 */
#pragma once

// A small game in progress for the model tests: a fort on a "small" map,
// squares placed by hand, survivors made with chosen skills.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"
#include "platform/services/random.h"
#include "testkit/harness.h"

namespace fortfixture {

using namespace haldrune;

class FortTest : public ::testing::Test {
protected:
    void SetUp() override { newGame("Kind of Tough"); }
    void TearDown() override { testkit::resetGameState(); }

    // Can be called again within a test. Squares, survivors and references from fort() or roster()
    // taken earlier belong to the old game afterwards.
    void newGame(const std::string& difficulty) {
        testkit::resetGameState();
        DifficultyManager::init(difficulty, "small");
        Context::map = std::make_shared<Map>();
        Context::fort = std::make_shared<Fort>();
        Context::fort->mapsize = "small";
        Context::fort->difficulty = difficulty;
    }

    Fort& fort() { return *Context::fort; }
    QuenloManager& roster() { return *Context::quenloManager; }

    // The one fortified flag fills both of the last two arguments of make.
    MapSquarePtr square(int x, int y, const MapSquareTypePtr& type, bool fortified = false, int zombies = 0) {
        auto sq = MapSquare::make(x, y, type, true, zombies, 0, 0, 0, fortified, fortified);
        Context::map->addSquare(sq);
        return sq;
    }
    // Neighbour lookups work from now on. Every square's neighbours are read
    // (and shuffled) here, once, as a finished map does.
    void finishMap() {
        // Set before the loop, as the neighbour lookups in it depend on it.
        Context::map->doneLoading = true;
        for (auto& sq : Context::map->allSquares)
            sq->adjacentSquares();
    }

    QuenloPtr survivor(const std::vector<std::pair<std::string, int>>& skills = {}, bool male = true,
                       const std::string& name = "Test Survivor") {
        auto q = std::make_shared<Quenlo>(name, male, 0, 0, std::nullopt, false, "faceround", "hairbuzz",
                                          "none", "survivor", std::nullopt);
        // Skills are set before the survivor joins the roster; with no list given, none is
        // changed.
        for (auto& [skill, value] : skills)
            q->adjustSkill(skill, value);
        roster().addQuenlo(q);
        return q;
    }

    // The crew is added and the mission entered in the fort's list before start(), so start()
    // finds both in place.
    template <class Kind>
    std::shared_ptr<Kind> startMission(const MapSquarePtr& sq, const std::vector<QuenloPtr>& crew) {
        auto m = std::make_shared<Kind>(sq);
        for (auto& q : crew)
            m->addQuenlo(q);
        fort().missions.push_back(m);
        m->start();
        return m;
    }

    // Counts whatever fn draws, including draws made by checks inside it.
    static uint64_t drawsOf(const std::function<void()>& fn) {
        uint64_t before = platform::Random::drawCount();
        fn();
        return platform::Random::drawCount() - before;
    }
    // Searches all that has been logged so far, so call clearLog first when an older message could
    // match.
    static bool logHas(const std::string& s) { return Config::debugTextString.find(s) != std::string::npos; }
    static int logCount(const std::string& s) {
        int n = 0;
        // The search resumes one character after a hit, so overlapping matches count: "aa" is
        // found twice in "aaa".
        for (size_t at = Config::debugTextString.find(s); at != std::string::npos;
             at = Config::debugTextString.find(s, at + 1))
            ++n;
        return n;
    }
    static void clearLog() { Config::debugTextString.clear(); }

    // The first draws that follow a restart at the seed.
    static std::vector<double> drawsAt(uint32_t seed, int n) {
        platform::Random::setCurrentSeed(seed);
        std::vector<double> r;
        for (int i = 0; i < n; ++i)
            r.push_back(platform::Random::next());
        // Rewinds, so that the code under test gets the very numbers returned here.
        platform::Random::setCurrentSeed(seed);
        return r;
    }
    // A seed whose first draw lies in [lo, hi); the generator is left at it.
    static uint32_t seedWithFirstDraw(double lo, double hi) {
        // There is no upper limit, so the range must be one that some seed's first draw falls
        // into.
        for (uint32_t seed = 1;; ++seed) {
            platform::Random::setCurrentSeed(seed);
            double r = platform::Random::next();
            if (r >= lo && r < hi) {
                // The trial used up the first draw; seeding again hands it to the next caller.
                platform::Random::setCurrentSeed(seed);
                return seed;
            }
        }
    }
};

}  // namespace fortfixture
