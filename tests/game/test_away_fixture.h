#pragma once

// Away missions on a small hand-made city: start one with a crew, end days
// until it finishes, and read the report it queued.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "haldrune/events/Result.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/mission/Mission.h"
#include "test_fort_fixture.h"

namespace awayfixture {

using namespace haldrune;

class AwayTest : public fortfixture::FortTest {
protected:
    void TearDown() override {
        Config::EVERYBODY_DIES = false;
        Config::NOBODY_DIES = false;
        FortTest::TearDown();
    }

    // Ends days until the mission has finished.
    static void runToEnd(const MissionPtr& mission) {
        for (int guard = 0; guard < 10 && !mission->finished; ++guard) {
            ++Context::fort->day;
            mission->advance();
        }
        ASSERT_TRUE(mission->finished);
    }

    // The queued report with that title, or none.
    static ResultPtr queued(const std::string& title) {
        for (auto& r : ResultsMenu::results())
            if (r->title() == title) return r;
        return nullptr;
    }
    static size_t poolSize(const ResultPtr& report) { return report ? report->possibleText.size() : 0; }
    static bool poolHas(const ResultPtr& report, const std::string& part) {
        if (report)
            for (auto& text : report->possibleText)
                if (text.find(part) != std::string::npos) return true;
        return false;
    }

    // A seed whose first draws fall in the given ranges, one range per draw;
    // the generator is left at it.
    static uint32_t seedWithDraws(const std::vector<std::pair<double, double>>& ranges) {
        for (uint32_t seed = 1;; ++seed) {
            platform::Random::setCurrentSeed(seed);
            bool fits = true;
            for (auto& [lo, hi] : ranges) {
                double r = platform::Random::next();
                if (r < lo || r >= hi) {
                    fits = false;
                    break;
                }
            }
            if (fits) {
                platform::Random::setCurrentSeed(seed);
                return seed;
            }
        }
    }
};

}  // namespace awayfixture
