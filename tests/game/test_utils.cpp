/*
 * Pins down the shared helpers: random picks, the debug log, deferred calls, text, dates and
 * lists. Many of them report trouble by writing to the log in Config::debugTextString and
 * returning a fallback instead of throwing, so the tests look at both the result and the log. The
 * random tests also count draws or replay a seed, because one draw more or less would shift all
 * that follows it. The log, the settings and the generator are global and are reset around each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "platform/display/container.h"
#include "platform/display/text_field.h"
#include "platform/services/local_store.h"
#include "platform/services/random.h"
#include "platform/services/runtime.h"

using namespace haldrune;
using platform::Random;

namespace {

class UtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Config::reset();
        Utils::reset();
        Random::reset();
    }
    void TearDown() override {
        Utils::reset();
        Config::reset();
    }
    // Draws taken by fn.
    template <class F>
    uint64_t drawsOf(F fn) {
        // The counter only runs up, so the difference gives the draws of this call alone, however
        // many were taken before.
        uint64_t before = Random::drawCount();
        fn();
        return Random::drawCount() - before;
    }
    // Searches the whole log, so a line from earlier in the same test also matches unless the log
    // was cleared in between.
    bool logHas(const std::string& s) { return Config::debugTextString.find(s) != std::string::npos; }
};

TEST_F(UtilsTest, SeededHelpersTakeExactlyTheirDraws) {
    // draws is an exact count and a null logged means that the log is not checked. A certain
    // outcome such as 5 of 5 or 3..3 still costs a draw, while input that can't be used, such as a
    // zero denominator or the range 5..2, costs none and returns false or the lower bound.
    struct Case {
        const char* what;
        std::function<void()> call;
        uint64_t draws;
        const char* logged;
    } cases[] = {
        {"chance 0 of 100", [] { EXPECT_FALSE(Utils::getRandChance(0, 100)); }, 1, nullptr},
        {"chance 5 of 5", [] { EXPECT_TRUE(Utils::getRandChance(5, 5)); }, 1, nullptr},
        {"chance over zero", [] { EXPECT_FALSE(Utils::getRandChance(5, 0)); }, 0,
         "Denominator is zero in Utils.getRandChance"},
        {"chance of NaN", [] { EXPECT_FALSE(Utils::getRandChance(NAN, 3)); }, 0,
         "NaN in getRandChance, num: NaN"},
        {"int 3..3", [] { EXPECT_EQ(Utils::getRandomInt(3, 3), 3); }, 1, nullptr},
        {"int 5..2", [] { EXPECT_EQ(Utils::getRandomInt(5, 2), 5); }, 0,
         "GetRandom Max (2) less than Min (5)."},
        {"number 4..4", [] { EXPECT_EQ(Utils::getRandomNumber(4, 4), 4); }, 1, nullptr},
        {"number 9..1", [] { EXPECT_EQ(Utils::getRandomNumber(9, 1), 9); }, 0,
         "GetRandom Max (1) less than Min (9)."},
        {"pick of none", [] { EXPECT_FALSE(Utils::pickRandom(std::vector<int>{})); }, 0, nullptr},
        {"pick of one", [] { EXPECT_EQ(Utils::pickRandom(std::vector<int>{7}), 7); }, 0, nullptr},
        {"pick of two",
         [] {
             // Either element may come out, so the result is dropped and just the single draw is
             // counted.
             Utils::pickRandom(std::vector<int>{7, 8});
         },
         1, nullptr},
        {"pick of a number", [] { EXPECT_EQ(Utils::pickRandom(4.5), 4.5); }, 0, nullptr},
        {"shuffle of one",
         [] {
             std::vector<int> v{1};
             Utils::randomizeVector(v);
         },
         0, nullptr},
        {"weighted of none",
         [] { EXPECT_FALSE(Utils::weightedRandom<int>({}, [](const int&) { return 1.0; })); }, 0, nullptr},
        {"weighted all zero",
         [] {
             // With a total of zero there is nothing to choose between: no element comes back, and
             // this is settled before a draw is taken.
             EXPECT_FALSE(Utils::weightedRandom<int>({1, 2}, [](const int&) { return 0.0; }));
         },
         0, "Total weight is 0 in weighted random."},
    };
    for (auto& c : cases) {
        // Each row must produce its own message; without this an earlier row's line could satisfy
        // the check.
        Config::debugTextString.clear();
        EXPECT_EQ(drawsOf(c.call), c.draws) << c.what;
        if (c.logged) {
            EXPECT_TRUE(logHas(c.logged)) << c.what << ": " << Config::debugTextString;
        }
    }
}

TEST_F(UtilsTest, RangesOfTheDraws) {
    // A fixed seed makes the 2000 rounds the same on each run, so the test can't fail by chance.
    Random::setCurrentSeed(99);
    bool sawTen = false;
    for (int i = 0; i < 2000; ++i) {
        double n = Utils::getRandomNumber(0, 10);
        EXPECT_GE(n, 0);
        // The two helpers differ at the top: the number stays below its maximum, while the integer
        // may reach it. sawTen proves that 10 really comes up.
        EXPECT_LT(n, 10);
        int k = Utils::getRandomInt(0, 10);
        EXPECT_GE(k, 0);
        EXPECT_LE(k, 10);
        sawTen |= k == 10;
    }
    EXPECT_TRUE(sawTen);
    EXPECT_EQ(Utils::getRandomInt(2.9, 2.9), 2);  // bounds cut toward zero
}

TEST_F(UtilsTest, WeightedRandomPicksByRunningSum) {
    // Weights 0, 2, 0, 3: a target up to 2 picks the second, above it the fourth.
    std::vector<int> items{10, 20, 30, 40};
    auto weight = [](const int& v) { return v == 20 ? 2.0 : v == 40 ? 3.0 : 0.0; };
    int seconds = 0, fourths = 0;
    for (uint32_t seed = 0; seed < 300; ++seed) {
        Random::setCurrentSeed(seed);
        // Peeks at the draw that the pick will use; the same seed is then set again so that the
        // pick gets it. With the total of 5, a draw of 0.3 gives 1.5 and picks 20, and 0.5 gives
        // 2.5 and picks 40.
        double target = Random::next() * 5;
        Random::setCurrentSeed(seed);
        auto pick = Utils::weightedRandom<int>(items, weight);
        ASSERT_TRUE(pick);
        EXPECT_EQ(*pick, target <= 2 ? 20 : 40) << target;
        (*pick == 20 ? seconds : fourths)++;
    }
    // Both outcomes must have occurred, or one side of the limit would have gone untested.
    EXPECT_GT(seconds, 0);
    EXPECT_GT(fourths, 0);

    // A failing weight is logged and counts as nothing; a negative one never shrinks the others.
    Random::setCurrentSeed(5);
    // The weights count as 0, 0 and 1. If the -10 were added as it is, the total would be below
    // zero; this way only 3 can be picked, whatever the draw.
    auto pick = Utils::weightedRandom<int>({1, 2, 3}, [](const int& v) -> double {
        if (v == 1) throw std::runtime_error("no weight");
        return v == 2 ? -10.0 : 1.0;
    });
    EXPECT_EQ(pick, 3);
    EXPECT_TRUE(logHas("Couldn't get weight for 1 in weightedRandom"));
}

TEST_F(UtilsTest, RandomizeVectorIsAReproduciblePermutation) {
    // The sizes run 0, 7, 14 up to 49, so the empty list is covered too.
    for (size_t n = 0; n <= 50; n += 7) {
        std::vector<int> v(n);
        std::iota(v.begin(), v.end(), 0);
        Random::setCurrentSeed(static_cast<uint32_t>(n));
        auto a = v;
        Utils::randomizeVector(a);
        Random::setCurrentSeed(static_cast<uint32_t>(n));
        auto b = v;
        Utils::randomizeVector(b);
        EXPECT_EQ(a, b);
        // Sorting must give back 0 to n-1, which shows that no element was lost or doubled on the
        // way.
        auto sorted = a;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, v);
    }
    // Two elements: one comparison, one draw; r < 0.5 puts the first after the second.
    for (uint32_t seed = 0; seed < 20; ++seed) {
        Random::setCurrentSeed(seed);
        double r = Random::next();
        Random::setCurrentSeed(seed);
        std::vector<int> v{1, 2};
        EXPECT_EQ(drawsOf([&] { Utils::randomizeVector(v); }), 1u);
        EXPECT_EQ(v, (r < 0.5 ? std::vector<int>{2, 1} : std::vector<int>{1, 2}));
    }
}

TEST_F(UtilsTest, LogIsNewestFirstAndBounded) {
    Utils::log("A", 1, 2);
    Utils::log("B");
    // The further values follow the message directly, with commas between them, and each entry
    // ends with a line break.
    EXPECT_EQ(Config::debugTextString, "B\nA1,2\n");

    Config::debugTextString = std::string(9990, 'x');
    Utils::log(std::string(19, 'n'));  // 20 characters with its line break
    // 9990 + 20 = 10010 characters are too many, so the log is cut to 5000. The newest entry
    // stands at the front and survives; the oldest text is dropped from the end.
    ASSERT_EQ(Config::debugTextString.size(), 5000u);
    EXPECT_EQ(Config::debugTextString.substr(0, 20), std::string(19, 'n') + "\n");

    Config::debugTextString.clear();
    // A single entry longer than the limit is cut in the same way.
    Utils::log(std::string(12000, 'y'));
    EXPECT_EQ(Config::debugTextString.size(), 5000u);

    // Cutting never splits a character: 9999 two-byte characters, then one more entry.
    std::string wide;
    for (int i = 0; i < 6000; ++i)
        wide += "\xC3\xA9";
    // 6000 accented letters and an entry of 4001 characters make 10001. What stays is the entry
    // and 999 letters, 5000 characters but 5999 bytes, so the limit counts characters.
    Config::debugTextString = wide;
    Utils::log(std::string(4000, 'z'));
    EXPECT_EQ(platform::utf8Length(Config::debugTextString), 5000u);
    // This is the second byte of the letter, so the cut fell between two letters and not inside
    // one.
    EXPECT_EQ(Config::debugTextString.back(), '\xA9');
}

TEST_F(UtilsTest, TheLogGoesToItsStoreOnlyWithTheTestSwitches) {
    platform::LocalStore::setDataDirectory(::testing::TempDir() + "/utils-log-store");
    // The directory may hold a log from an earlier run, so the store is emptied before it is
    // checked.
    SaveManagerCookies::saveLog("");
    Utils::log("kept in memory");
    EXPECT_EQ(SaveManagerCookies::loadLog(), "");
    Config::LOG_TO_COOKIES = true;
    Utils::logError("it's stored");
    EXPECT_NE(SaveManagerCookies::loadLog().find("it's stored"), std::string::npos);
}

TEST_F(UtilsTest, DeferredCallsRunOnTheirFrameInRequestOrder) {
    platform::Runtime rt;
    Utils::onNextFrame([] {});  // no base yet: logged, never runs
    EXPECT_TRUE(logHas("Couldn't call onNextFrame; no base."));
    // Deferred calls need a base that is on the stage. It is set only now so that the call above
    // meets the case without one.
    Config::haldruneBase = std::make_shared<platform::Container>();
    rt.stage()->addChild(Config::haldruneBase);
    std::vector<std::string> ran;
    Utils::onNextFrame([&] { ran.push_back("f1"); });
    Utils::onNextFrame([&] { ran.push_back("f2"); });
    // A delay of 0 means the very next frame; the default waits one frame more. That is why "g"
    // runs first although it was asked for third.
    Utils::onNextFrame([&] { ran.push_back("g"); }, 0);
    // Notes its name before it throws, so the list shows that it ran, and its length later shows
    // that it wasn't tried again.
    Utils::onNextFrame([&] {
        ran.push_back("bad");
        throw std::runtime_error("deferred failure");
    });
    Utils::onNextFrame(nullptr);
    EXPECT_TRUE(logHas("Null func in onNextFrame"));
    rt.tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"g"}));
    rt.tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"g", "f1", "f2", "bad"}));
    rt.step(3);
    EXPECT_EQ(ran.size(), 4u);  // ran once, though it failed

    // A call made while a frame runs counts from the next frame.
    int at = -1;
    // at keeps its -1 if the inner call never runs, which would fail the check below.
    Utils::onNextFrame([&] { Utils::onNextFrame([&] { at = static_cast<int>(rt.frameCount()); }, 0); }, 0);
    int64_t start = rt.frameCount();
    rt.step(3);
    EXPECT_EQ(at, start + 1);

    int fires = 0;
    // Fires are due at 500, 1000 and 1500 ms. After 1400 ms there have been two, and at 1600 ms
    // the third and last.
    Utils::startTimer(
        500, [&] { ++fires; }, 3);
    rt.advanceClock(1400);
    EXPECT_EQ(fires, 2);
    rt.advanceClock(200);
    EXPECT_EQ(fires, 3);
}

TEST_F(UtilsTest, TextHelpers) {
    // The flag ignores case when searching and carries a capital over: "[He]" also matches "[he]"
    // and becomes "She".
    EXPECT_EQ(Utils::replaceAll("[he] said [He] left", "[he]", "she", true), "she said She left");
    EXPECT_EQ(Utils::replaceAll("aaa", "", "b"), "aaa");  // an empty search changes nothing
    // Replaced text is not searched again: the two pairs become "aa", which is not shortened
    // further to "a".
    EXPECT_EQ(Utils::replaceAll("aaaa", "aa", "a"), "aa");
    EXPECT_FALSE(Utils::replaceAll(std::optional<std::string>{}, "a", "b"));
    EXPECT_EQ(Utils::capitalize("CITY HALL"), "City Hall");
    EXPECT_EQ(Utils::capitalize("two  blanks"), "Two  Blanks");
    // With false only the first letter of the whole text is raised, and the rest is lowered,
    // "MALL" included.
    EXPECT_EQ(Utils::capitalize("the MALL and two farms", false), "The mall and two farms");
    EXPECT_EQ(Utils::capitalize(""), "");
    EXPECT_TRUE(Utils::isEmpty(std::string("  \t")));
    // The word "null" in any mix of case counts as no value; other text passes through unchanged.
    EXPECT_FALSE(Utils::reNull(std::string("NuLL")));
    EXPECT_EQ(Utils::reNull(std::string("x")), "x");
    EXPECT_EQ(Utils::removeLastCharacter("abc", 2), "a");
    EXPECT_EQ(Utils::removeLastCharacter("abc", 4), "");

    // Words reach from zero to fifty. Above that, and below zero, the digits are used.
    struct {
        int64_t n;
        const char* words;
    } numbers[] = {{0, "zero"},        {13, "thirteen"}, {21, "twenty-one"}, {40, "forty"},
                   {49, "forty-nine"}, {50, "fifty"},    {51, "51"},         {-1, "-1"}};
    for (auto& c : numbers)
        EXPECT_EQ(Utils::getNumberText(c.n), c.words);
    EXPECT_EQ(Utils::getNumberTextCapitalized(21), "Twenty-one");

    EXPECT_EQ(Utils::formatNumber(1234567), "1,234,567");
    EXPECT_EQ(Utils::formatNumber(-1234), "-1,234");
    EXPECT_EQ(Utils::formatNumber(123), "123");
    // Halves go up, not away from zero: 2.5 gives 3 but -2.5 gives -2. The third row is the
    // largest double below one half; adding 0.5 to it yields 1.0, so plain add-and-floor would
    // wrongly give 1.
    struct {
        double n;
        int places;
        const char* text;
    } rounds[] = {{2.5, 0, "3"}, {-2.5, 0, "-2"},  {0.49999999999999994, 0, "0"},
                  {3, 1, "3.0"}, {2.25, 1, "2.3"}, {0.125, 2, "0.13"}};
    for (auto& c : rounds)
        EXPECT_EQ(Utils::roundNumber(c.n, c.places), c.text) << c.n;

    EXPECT_EQ(Utils::minMax(-3, 0), 0);
    EXPECT_EQ(Utils::minMax(150, 0, 100), 100);
    // When the maximum is below the minimum the value comes back as it was, and the log says why.
    EXPECT_EQ(Utils::minMax(5, 10, 3), 5);
    EXPECT_TRUE(logHas("MinMaxInt Max (3) less than Min (10)."));
}

TEST_F(UtilsTest, DatesFollowTheCalendar) {
    Date dayZero = Date::of(2014, 3, 4);
    // Days may be added or taken away across month and year ends: 302 days from March 4th reach
    // December 31st and 303 the new year. The 11th guards the suffix, which must not become
    // "11st".
    struct {
        int add;
        const char* text;
    } cases[] = {{0, "March 4th 2014"},     {18, "March 22nd 2014"},   {302, "December 31st 2014"},
                 {303, "January 1st 2015"}, {7, "March 11th 2014"},    {-3, "March 1st 2014"},
                 {362, "March 1st 2015"},   {-5, "February 27th 2014"}};
    for (auto& c : cases)
        EXPECT_EQ(Utils::getDateString(dayZero, c.add), c.text);
    // 2016 is a leap year, so one day after February 28th is the 29th; the time of day is carried
    // along.
    EXPECT_EQ(Utils::getDateString(Date::of(2016, 2, 28, 14, 5), 1, true, false), "February 29th 2:05pm");
    // Midnight's hour is written as 0, while noon is written as 12.
    EXPECT_EQ(Utils::formatTime(Date::of(2014, 1, 1, 0, 30, 9)), "0:30:09am");
    EXPECT_EQ(Utils::formatTime(Date::of(2014, 1, 1, 12, 0), true, false), "12:00pm");
}

TEST_F(UtilsTest, ListHelpers) {
    std::vector<std::string> v{"a", "b", "a"};
    EXPECT_FALSE(Utils::removeFromVector(std::string("z"), v));
    EXPECT_EQ(v.size(), 3u);
    // The flag removes all matches, so both "a" entries go; the value itself is returned.
    EXPECT_EQ(Utils::removeFromVector(std::string("a"), v, true), "a");
    EXPECT_EQ(v, (std::vector<std::string>{"b"}));
    Utils::addToVector(v, std::string("b"));
    // The plain add before this left the list alone, as "b" was already in it. The flag puts the
    // new entry at the front.
    Utils::addToVector(v, std::string("c"), true);
    EXPECT_EQ(v, (std::vector<std::string>{"c", "b"}));
    // Repeats in the first list are kept, but blank and empty strings are dropped even though both
    // lists have them.
    EXPECT_EQ(Utils::intersection<std::string>({"x", " ", "b", "b", ""}, {"b", " ", ""}),
              (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(Utils::unionVectors<int>({1, 2}, {2, 3, 1, 4}), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
