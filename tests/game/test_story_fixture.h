#pragma once

// A small city for the story tests: a fixed seed, a calendar that starts in
// winter or spring, story flags stamped on chosen days, and days run through
// the real day cycle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/plot/Plot.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/gui/ResultsMenu.h"
#include "test_fort_fixture.h"
#include "testkit/story_commands.h"

namespace storyfixture {

using namespace haldrune;

class StoryTest : public fortfixture::FortTest {
protected:
    // Day 1 of a game started on this offset falls in December; day 87 is
    // the first of March.
    static constexpr int WINTER_START = 275;
    // A start offset whose day 1 is in spring; its first of March is day 362.
    static constexpr int SPRING_START = 0;
    static constexpr uint32_t SEED = 4242;

    std::vector<MapSquarePtr> core;
    MapSquarePtr field;

    void SetUp() override {
        FortTest::SetUp();
        startCity();
    }

    // Four reclaimed offices, a field outside, six survivors, 100 food.
    void startCity(int startDay = WINTER_START, const std::string& difficulty = "Kind of Tough") {
        newGame(difficulty);
        core.clear();
        for (auto [x, y] : {std::pair{5, 5}, {4, 5}, {5, 4}, {4, 4}})
            core.push_back(square(x, y, MapSquareType::office, true));
        field = square(6, 6, MapSquareType::field);
        finishMap();
        Context::map->numFortifyableSquares = 10;
        fort().startDay = startDay;
        fort().setNumFood(100);
        fort().setMorale(60);
        for (int i = 0; i < 6; ++i)
            survivor({{Quenlo::SKILL_SOLDIERING, 20}}, i % 2 == 0, "Survivor " + std::to_string(i + 1));
        Utils::setOriginalRandomSeed(SEED);
        setDay(1);
    }

    // Moves the calendar to a day without running the days between.
    void setDay(int day) {
        fort().day = day;
        FortUtils::calculateIsWinter(false);
        DayManager::setRandomPointer();
    }

    void stamp(const std::string& key, int day) {
        std::string why;
        ASSERT_TRUE(testkit::stampPlot(key, day, &why)) << key << ": " << why;
    }
    void stampAll(const std::vector<std::string>& keys, int day) {
        for (auto& key : keys)
            stamp(key, day);
    }
    bool has(const std::string& key) const { return Context::fort->hasPlot(key); }
    int stampOf(const std::string& key) const {
        auto it = Context::fort->plotEventDays.find(key);
        return it == Context::fort->plotEventDays.end() ? 0 : it->second;
    }

    // One whole end of day (END DAY).
    void endDay() { DayManager::advanceDay(); }

    static const std::vector<ResultPtr>& queued() { return ResultsMenu::results(); }
    // The first queued report with this title, or none.
    static ResultPtr queuedTitled(const std::string& title) {
        for (auto& r : ResultsMenu::results())
            if (r->title() == title) return r;
        return nullptr;
    }
    static ResultWithOptionsPtr asQuestion(const ResultPtr& r) {
        return std::dynamic_pointer_cast<ResultWithOptions>(r);
    }
    // Answers a question as its page's buttons do: "Yes" is option 1.
    static ResultPtr answer(const ResultPtr& question, bool yes) {
        auto q = asQuestion(question);
        EXPECT_TRUE(q) << "not a question";
        if (!q) return nullptr;
        EXPECT_EQ(q->option1Title, Plot::YES);
        EXPECT_EQ(q->option2Title, Plot::NO);
        return q->optionChosen(yes ? 1 : 2);
    }
    std::vector<QuenloPtr> living() const { return Context::quenloManager->livingQuenlos; }
};

}  // namespace storyfixture
