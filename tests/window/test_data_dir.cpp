// Where the desktop program looks for its data, without a display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/data_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(DataDir, BesideTheProgramsBinFolderWhereverTheTreeWasMoved) {
    char pattern[] = "/tmp/haldrune-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const auto candidates = shell::dataDirCandidates(root / "moved" / "bin" / "haldrune2");
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), root / "moved" / "share" / "haldrune2");

    // Nothing there yet: the error names every folder looked in.
    EXPECT_FALSE(shell::findDataDir(candidates));
    const std::string msg = shell::missingDataMessage(candidates);
    for (const auto& c : candidates)
        EXPECT_NE(msg.find(c.string()), std::string::npos) << msg;
    EXPECT_EQ(msg.find('\n'), std::string::npos);

    // A folder without art/ is not the game's data.
    fs::create_directories(root / "moved" / "share" / "haldrune2");
    EXPECT_FALSE(shell::findDataDir(candidates));
    fs::create_directories(root / "moved" / "share" / "haldrune2" / "art");
    EXPECT_EQ(shell::findDataDir(candidates), root / "moved" / "share" / "haldrune2");

    EXPECT_TRUE(shell::dataDirCandidates({}).empty());
    EXPECT_NE(shell::missingDataMessage({}).find("unknown"), std::string::npos);
    fs::remove_all(root);
}

}  // namespace
