// Random play through whole games: no crash, no sanitizer report, no stuck
// screen. The CI runs this under AddressSanitizer and UBSan.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "testkit/driver.h"
#include "testkit/monkey.h"

namespace {

TEST(Monkey, RandomPlayNeverCrashesOrSticks) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        testkit::Harness harness;
        testkit::Driver driver{harness};
        testkit::Monkey monkey(harness, driver, seed);
        auto r = monkey.run(1500);
        // An empty stuck text means no screen held the run up. The exact action count and the
        // floors on games and days keep a run that ended early, or never got into play, from
        // passing.
        EXPECT_EQ(r.stuck, "");
        EXPECT_EQ(r.actions, 1500);
        EXPECT_GE(r.games, 1);
        EXPECT_GT(r.days, 0);
        std::cout << "monkey seed " << seed << ": " << r.actions << " actions, " << r.games << " games, "
                  << r.days << " days, " << r.endings << " endings\n";
    }
}

TEST(Monkey, TheDriverCommandReportsTheRun) {
    testkit::Harness harness;
    testkit::Driver driver{harness};
    std::ostringstream out;
    ASSERT_TRUE(driver.runLine("monkey seed=9 actions=200", out)) << out.str();
    // rfind from position 0 can match at the front alone, so this is a prefix test: "1200 actions,
    // " would fail it.
    EXPECT_EQ(out.str().rfind("200 actions, ", 0), 0u) << out.str();
    std::ostringstream bad;
    // A key the command does not know must be refused, not ignored.
    EXPECT_FALSE(driver.runLine("monkey speed=9", bad));
}

}  // namespace
