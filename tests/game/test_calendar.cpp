/*
 * Puts a start day and a current day on the fixture's fort, recalculates the seasons, and checks
 * the date, the winter flags and the season report that follow. The flags are statics on Fort and
 * MapSquareGraphics, so they keep the values of the latest recalculation until the next one. That
 * is why a test has to set the days before it reads anything, and why the log tests depend on the
 * order in which they visit the days.
 */
#include <gtest/gtest.h>

#include "haldrune/events/Result.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/game/Player.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "test_fort_fixture.h"

using namespace haldrune;
using fortfixture::FortTest;

namespace {

class CalendarTest : public FortTest {
protected:
    void at(int startDay, int day) {
        fort().startDay = startDay;
        fort().day = day;
        FortUtils::calculateIsWinter(true);
    }
};

// The expected dates are 4 March 2014 plus start day plus day: 0 and 1 give 5 March 2014, while
// 275 and 1 give 5 December, already four days into winter.
constexpr int SPRING_START = 0;
constexpr int WINTER_START = 275;

TEST_F(CalendarTest, GameDaysFallOnTheirDates) {
    struct Case {
        int start, day;
        Date date;
        bool winter, endOfWinter, firstOfSpring;
        const char* report;
    } cases[] = {
        {SPRING_START, 1, Date::of(2014, 3, 5), false, false, false, nullptr},
        {SPRING_START, 271, Date::of(2014, 11, 30), false, false, false, nullptr},
        {SPRING_START, 272, Date::of(2014, 12, 1), true, false, false, "First Day\nof Winter"},
        {SPRING_START, 353, Date::of(2015, 2, 20), true, false, false, nullptr},
        {SPRING_START, 354, Date::of(2015, 2, 21), true, true, false, nullptr},
        {SPRING_START, 361, Date::of(2015, 2, 28), true, true, false, nullptr},
        {SPRING_START, 362, Date::of(2015, 3, 1), false, false, true, "First Day\nof Spring"},
        {SPRING_START, 727, Date::of(2016, 2, 29), true, true, false, nullptr},
        {SPRING_START, 728, Date::of(2016, 3, 1), false, false, true, "First Day\nof Spring"},
        {WINTER_START, 1, Date::of(2014, 12, 5), true, false, false, nullptr},
        {WINTER_START, 78, Date::of(2015, 2, 20), true, false, false, nullptr},
        {WINTER_START, 79, Date::of(2015, 2, 21), true, true, false, nullptr},
        {WINTER_START, 86, Date::of(2015, 2, 28), true, true, false, nullptr},
        {WINTER_START, 87, Date::of(2015, 3, 1), false, false, true, "First Day\nof Spring"},
        {WINTER_START, 362, Date::of(2015, 12, 1), true, false, false, "First Day\nof Winter"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE((c.start ? "winter start, day " : "spring start, day ") + std::to_string(c.day));
        // The season reports have one text each: announcing draws nothing.
        EXPECT_EQ(drawsOf([&] { at(c.start, c.day); }), 0u);
        EXPECT_EQ(fort().getDate(), c.date);
        EXPECT_EQ(Fort::isWinter, c.winter);
        EXPECT_EQ(Fort::isEndOfWinter, c.endOfWinter);
        EXPECT_EQ(Fort::isFirstDayOfSpring, c.firstOfSpring);
        // In these rows the endgame coincides with the end of winter, which runs from 21 February
        // to the last day of the month, so the leap day 2016-02-29 still belongs to it.
        EXPECT_EQ(fort().inEndgame(), c.endOfWinter);
        auto report = FortUtils::seasonReport();
        if (!c.report) {
            EXPECT_EQ(report, nullptr);
            continue;
        }
        // Asserted rather than expected, because the lines below dereference the report.
        ASSERT_TRUE(report);
        EXPECT_EQ(report->type, Result::TYPE_EVENT);
        EXPECT_EQ(report->title(), c.report);
        EXPECT_EQ(report->square(), nullptr);
        EXPECT_EQ(report->possibleText.size(), 1u);
        EXPECT_TRUE(report->text());
    }
}

TEST_F(CalendarTest, AChangeOfSeasonIsLoggedOnce) {
    clearLog();
    at(SPRING_START, 272);
    // A second winter day recalculates without a change of season, so it must not add another log
    // line.
    at(SPRING_START, 273);
    EXPECT_EQ(logCount("SEASONS Gfx Changing from spring to winter!"), 1);
    EXPECT_TRUE(MapSquareGraphics::isWinter);
    at(SPRING_START, 362);
    EXPECT_EQ(logCount("SEASONS Gfx Changing from winter to spring!"), 1);
    EXPECT_FALSE(MapSquareGraphics::isWinter);
}

TEST_F(CalendarTest, SwitchingWinterOffEndsItAtOnce) {
    square(2, 2, MapSquareType::farm, true);
    at(SPRING_START, 358);
    EXPECT_TRUE(Fort::isWinter);
    EXPECT_EQ(fort().foodPlusPerTurn(), 0);

    Player::setStat(Player::STAT_WINTER_DISABLED, "1");
    clearLog();
    // Called directly so that the day stays 358, which is 25 February: the changed stat alone has
    // to end the winter and bring the farm's food back from 0 to 3.
    FortUtils::calculateIsWinter();
    EXPECT_TRUE(logHas("SEASONS Gfx Changing from winter to spring!"));
    EXPECT_FALSE(Fort::isWinter);
    EXPECT_FALSE(Fort::isEndOfWinter);
    EXPECT_EQ(fort().foodPlusPerTurn(), 3);
    at(SPRING_START, 362);
    EXPECT_FALSE(Fort::isFirstDayOfSpring);
    EXPECT_EQ(FortUtils::seasonReport(), nullptr);

    Player::setStat(Player::STAT_WINTER_DISABLED, "0");
    at(SPRING_START, 272);
    EXPECT_TRUE(Fort::isWinter);
}

TEST_F(CalendarTest, NothingChangesWithoutAFort) {
    at(SPRING_START, 300);
    Context::fort.reset();
    // Day 300 is in December and would give false here. The hand-set true therefore shows whether
    // a recalculation without a fort still writes the flags.
    Fort::isEndOfWinter = true;
    FortUtils::calculateIsWinter(true);
    EXPECT_TRUE(MapSquareGraphics::isWinter);
    EXPECT_TRUE(Fort::isEndOfWinter);
    EXPECT_EQ(FortUtils::seasonReport(), nullptr);
}

}  // namespace
