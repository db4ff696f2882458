// Recorded games: every NAME.replay in tests/data/replays is played afresh
// and compared, day by day, with the digests in NAME.digests. A new recorded
// game is a new pair of files; scripts/record-replays writes the digests.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/replay.h"

namespace {

namespace fs = std::filesystem;

// Returns full paths in sorted order. A directory is listed in no fixed order, so sorting gives
// the same test order, and the same first script, everywhere.
std::vector<std::string> replayScripts() {
    std::vector<std::string> scripts;
    for (auto& entry : fs::directory_iterator(std::string(HALDRUNE_TEST_DATA) + "/replays"))
        if (entry.path().extension() == ".replay") scripts.push_back(entry.path().string());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// The parameter is the path of one script, so each recorded game passes or fails as a test of its
// own.
class RecordedGame : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordedGame, ReplaysAsRecorded) {
    const std::string script = GetParam();
    // Read before playing, so a game without digests fails at once with a hint and not after a
    // full run.
    auto expected = testkit::readDigests(testkit::digestPathFor(script));
    ASSERT_FALSE(expected.empty()) << "no digests for " << script
                                   << "; record them with scripts/record-replays";
    auto run = testkit::playReplay(script);
    ASSERT_TRUE(run.ok) << run.error;
    std::string difference = testkit::compareDigests(expected, run.digests);
    EXPECT_EQ(difference, "")
        << script << ": " << difference
        << "\nIf the change is meant, re-record with scripts/record-replays and say why.";
}

INSTANTIATE_TEST_SUITE_P(Replays, RecordedGame, ::testing::ValuesIn(replayScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // hyphens are replaced. They must also be unique: a-b and a_b would
                             // clash.
                             std::string name = fs::path(info.param).stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(RecordedGames, TwoRunsOfOneScriptAgree) {
    auto scripts = replayScripts();
    ASSERT_FALSE(scripts.empty());
    auto first = testkit::playReplay(scripts.front());
    auto second = testkit::playReplay(scripts.front());
    ASSERT_TRUE(first.ok && second.ok) << first.error << second.error;
    // The first script in sorted order must yield 30 digests, so a new recording that sorts ahead
    // of it has to do so too.
    EXPECT_EQ(first.digests.size(), 30u);
    EXPECT_EQ(testkit::compareDigests(first.digests, second.digests), "");
}

// A digest for day 3 is the state after end-day 2, hence both numbers in the message. Where two
// fields differ, as with squares.zombies and random.draws, only the first is named. A missing
// field and a run that is too short each have their own wording.
TEST(RecordedGames, ADifferenceNamesTheFirstDayAndField) {
    const std::vector<std::string> recorded = {"day=2 food=10 squares.zombies=aa random.draws=5",
                                               "day=3 food=12 squares.zombies=bb random.draws=9"};
    struct Case {
        std::vector<std::string> run;
        std::string message;
    };
    const Case cases[] = {
        {recorded, ""},
        {{recorded[0], "day=3 food=12 squares.zombies=cc random.draws=10"},
         "day 3 (end-day 2): field squares.zombies differs: expected bb, got cc"},
        {{"day=2 food=11 squares.zombies=ab random.draws=5", recorded[1]},
         "day 2 (end-day 1): field food differs: expected 10, got 11"},
        {{"day=2 food=10 random.draws=5", recorded[1]},
         "day 2 (end-day 1): field squares.zombies is missing"},
        {{recorded[0]}, "the recording has 2 days, the run 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testkit::compareDigests(recorded, c.run), c.message);
}

}  // namespace
