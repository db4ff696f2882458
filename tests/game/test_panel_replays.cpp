// The recorded games played again through the square panel and mission
// planning by clicks: every mission line becomes a tap on its square, a
// press of its button, the crew picked row by row and START. The digests
// must be those the mission commands recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "testkit/replay.h"

namespace {

namespace fs = std::filesystem;

std::string byClicks(const std::string& script) {
    std::ifstream in(script);
    std::ostringstream out;
    static const std::regex missionLine(R"(^(try )?mission )");
    for (std::string line; std::getline(in, line);)
        out << std::regex_replace(line, missionLine, "$1play-mission ") << "\n";
    return out.str();
}

class ReplayByClicks : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayByClicks, GivesTheRecordedDigests) {
    const std::string script = std::string(HALDRUNE_TEST_DATA) + "/replays/" + GetParam() + ".replay";
    auto expected = testkit::readDigests(testkit::digestPathFor(script));
    ASSERT_FALSE(expected.empty());
    std::string clicks = byClicks(script);
    ASSERT_NE(clicks.find("try play-mission "), std::string::npos);
    fs::path played = fs::temp_directory_path() / ("haldrune-clicks-" + GetParam() + ".replay");
    std::ofstream(played) << clicks;
    auto run = testkit::playReplay(played.string());
    fs::remove(played);
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(testkit::compareDigests(expected, run.digests), "");
}

// Two games of every size the recordings have; the longest recorded game
// runs in the recordings' own test.
INSTANTIATE_TEST_SUITE_P(Panel, ReplayByClicks,
                         ::testing::Values("small-pretty-easy", "small-seriously-hard", "big-pretty-easy"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
