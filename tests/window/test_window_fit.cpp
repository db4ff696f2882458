// The desktop window's arithmetic and its settings file, without a display.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell/window_fit.h"
#include "shell/window_settings.h"

namespace {

using shell::Box;
using shell::Size;

// The shape check in the first test spells out 600 and 1024 again, so the two must change
// together.
constexpr Size kDesign{1024, 600};

// The boxes include a portrait screen, one with its top rows taken and one that starts at x 1920,
// so neither a landscape shape nor an origin of zero can be assumed.
TEST(WindowFit, OpensAsLargeAsFitsTheScreenAtTheDesignsShape) {
    struct Case {
        Box usable;
    } cases[] = {{{0, 0, 800, 480}},   {{0, 0, 1280, 800}}, {{0, 0, 1920, 1080}},
                 {{0, 27, 1366, 741}}, {{0, 0, 600, 1024}}, {{1920, 0, 2560, 1440}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.width << "x" << c.usable.height);
        // No wished size is given, so the design sets the shape. Cross products compare shapes
        // without division: one pixel of height is worth 1024, so the bound allows one pixel of
        // rounding. For 1216x713 the products are 729600 and 730112, 512 apart.
        const Size s = shell::openingSize(c.usable, std::nullopt, kDesign);
        // Of the design's shape to the pixel, with a margin on every side...
        EXPECT_LE(std::abs(s.width * 600 - s.height * 1024), 1024);
        EXPECT_LT(s.width, c.usable.width);
        // Height must leave at least 41 rows free, width only one column. Then one axis has to
        // reach its share: on 1280x800 a width of 1152 or a height of 640 will do. The portrait
        // screen can only pass by width, as its height stays near 350.
        EXPECT_LT(s.height + 40, c.usable.height);
        // ... and as large as that margin allows on one axis.
        EXPECT_TRUE(s.width >= c.usable.width * 9 / 10 || s.height >= c.usable.height * 8 / 10);
        // The result is in screen coordinates, so it must include the usable box's own offset.
        const Box at = shell::centredIn(c.usable, s);
        EXPECT_GE(at.x, c.usable.x);
        EXPECT_GE(at.y, c.usable.y);
        EXPECT_LE(at.x + at.width, c.usable.x + c.usable.width);
        EXPECT_LE(at.y + at.height, c.usable.y + c.usable.height);
    }
}

TEST(WindowFit, AWishedSizeIsKeptWhenItFitsAndShrunkInShapeWhenNot) {
    const Box screen{0, 0, 1280, 800};
    // A wish that fits is kept to the pixel, even though 600x700 is far from the design's shape.
    EXPECT_EQ(shell::openingSize(screen, Size{600, 700}, kDesign), (Size{600, 700}));
    // Too wide, so it shrinks in its own 8:1 shape, not the design's; 1200x150 would be exact. The
    // bound of 2400 is one pixel of height, and for the tall wish below 3000 is one pixel of
    // width.
    const Size wide = shell::openingSize(screen, Size{2400, 300}, kDesign);
    EXPECT_LT(wide.width, 1280);
    EXPECT_LE(std::abs(wide.width * 300 - wide.height * 2400), 2400);
    const Size tall = shell::openingSize(screen, Size{1000, 3000}, kDesign);
    EXPECT_LT(tall.height, 800);
    EXPECT_LE(std::abs(tall.width * 3000 - tall.height * 1000), 3000);
}

TEST(WindowFit, TheFrameIsCentredWithBarsAndThePointerMapsBack) {
    // The smaller of the two ratios sets the scale, and sizes round to the nearest pixel. For
    // 1920x1080 it is 1080 / 713, so the width is 1841.9, taken as 1842, and (1920 - 1842) / 2
    // leaves a bar of 39. For 600x700 it is 600 / 1216, giving a height of 352 and bars of 174.
    struct Case {
        Size frame, out;
        Box picture;
    } cases[] = {
        {{1216, 713}, {1216, 713}, {0, 0, 1216, 713}},     // unchanged
        {{1216, 713}, {1920, 1080}, {39, 0, 1842, 1080}},  // wider: bars left and right
        {{1216, 713}, {600, 700}, {0, 174, 600, 352}},     // taller: bars above and below
        {{1024, 600}, {512, 300}, {0, 0, 512, 300}},       // same shape, smaller
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.out.width << "x" << c.out.height);
        const Box p = shell::letterbox(c.frame, c.out);
        EXPECT_EQ(p, c.picture);
        // The picture's corners and centre are the frame's.
        auto back = [&](double x, double y) { return shell::outputToFrame(p, c.frame, x, y); };
        EXPECT_NEAR(back(p.x, p.y).x, 0, 1e-9);
        EXPECT_NEAR(back(p.x, p.y).y, 0, 1e-9);
        // The far corner maps to the full width and height, not to the last pixel. The tight
        // tolerance also rules out rounding to whole pixels.
        EXPECT_NEAR(back(p.x + p.width, p.y + p.height).x, c.frame.width, 1e-9);
        EXPECT_NEAR(back(p.x + p.width, p.y + p.height).y, c.frame.height, 1e-9);
        EXPECT_NEAR(back(p.x + p.width / 2.0, p.y + p.height / 2.0).x, c.frame.width / 2.0, 1e-9);
        // A point on a bar is outside the frame, so it reaches nothing there.
        if (p.y > 0) {
            // Points on a bar are not clamped to the edge: with a bar of 174, row 1 maps to (1 -
            // 174) * 713 / 352, about -350.
            EXPECT_LT(back(c.out.width / 2.0, 1).y, 0);
        }
        if (p.x > 0) {
            EXPECT_LT(back(1, c.out.height / 2.0).x, 0);
        }
    }
}

// Either case of x is accepted, but nothing before or after the two numbers. 1x1 is a valid size
// here; the lower limit for play belongs to the settings.
TEST(WindowFit, SizesAreWidthByHeight) {
    struct Case {
        const char* text;
        std::optional<Size> size;
    } cases[] = {{"1280x800", Size{1280, 800}}, {"640X360", Size{640, 360}}, {"1x1", Size{1, 1}},
                 {"0x600", std::nullopt},       {"x600", std::nullopt},      {"1280x", std::nullopt},
                 {"12by7", std::nullopt},       {"-5x5", std::nullopt},      {"99999x600", std::nullopt},
                 {"1280x800x2", std::nullopt},  {" 1280x800", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(shell::parseSize(c.text), c.size) << '"' << c.text << '"';
}

class WindowSettingsTest : public testing::Test {
protected:
    // The test's name keeps the folders of different tests apart. Leftovers are cleared but the
    // folder is not created, so a test that writes a file itself must first make it or call save.
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("haldrune-window-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(WindowSettingsTest, WhatIsSavedComesBackAndAMissingFileGivesTheDefaults) {
    const auto file = dir_ / "haldrune2" / "window.ini";
    auto none = shell::WindowSettings::load(file);
    EXPECT_FALSE(none.window);
    EXPECT_FALSE(none.fullscreen);
    shell::WindowSettings s;
    s.window = Size{600, 700};
    s.fullscreen = true;
    // Neither parent folder exists yet, so save has to create both.
    ASSERT_TRUE(s.save(file));
    auto back = shell::WindowSettings::load(file);
    EXPECT_EQ(back.window, (Size{600, 700}));
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(WindowSettingsTest, LinesItDoesNotKnowAndBadValuesAreSkipped) {
    std::filesystem::create_directories(dir_);
    const auto file = dir_ / "window.ini";
    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // reads it. Opening it again later replaces the old content.
    std::ofstream(file) << "# mine\nwindow=0x7\nfullscreen=yes\ncolour=blue\n\x01\x02garbage\n";
    auto s = shell::WindowSettings::load(file);
    EXPECT_FALSE(s.window);
    EXPECT_FALSE(s.fullscreen);
    std::ofstream(file) << "fullscreen=1\nwindow=800x450\n";
    s = shell::WindowSettings::load(file);
    EXPECT_EQ(s.window, (Size{800, 450}));
    EXPECT_TRUE(s.fullscreen);
}

TEST_F(WindowSettingsTest, ASizeTooSmallToPlayInIsNeitherReadNorSaved) {
    const auto file = dir_ / "window.ini";
    shell::WindowSettings s;
    s.window = Size{1, 1};
    // The save succeeds although its window size will not come back. It also creates dir_, which
    // the direct writes below need.
    ASSERT_TRUE(s.save(file));
    EXPECT_FALSE(shell::WindowSettings::load(file).window);
    std::ofstream(file) << "window=399x600\n";
    EXPECT_FALSE(shell::WindowSettings::load(file).window);
    // The limit is inclusive: 400 wide is read where 399 was not, and a height of 240 is enough.
    std::ofstream(file) << "window=400x240\n";
    EXPECT_EQ(shell::WindowSettings::load(file).window, (Size{400, 240}));
}

TEST_F(WindowSettingsTest, ReadingIsBoundedWhateverTheFileIs) {
    std::filesystem::create_directories(dir_);
    const auto file = dir_ / "window.ini";
    // Not a regular file: an endless device behind a link.
    std::filesystem::create_symlink("/dev/zero", file);
    // A load that read to the end of the file would never return here.
    auto s = shell::WindowSettings::load(file);
    EXPECT_FALSE(s.window);
    EXPECT_FALSE(s.fullscreen);
    // This removes the link, not the device. Without it the next write would follow the link and
    // create no regular file.
    std::filesystem::remove(file);
    // An overlong line is skipped; the lines after it still count.
    std::ofstream(file) << "window=800x450" << std::string(1000, ' ') << "\nfullscreen=1\n";
    // The skipped size is valid in itself; only the 1000 spaces after it make the line too long.
    s = shell::WindowSettings::load(file);
    EXPECT_FALSE(s.window);
    EXPECT_TRUE(s.fullscreen);
    // Only the start of a huge file is read: one endless line, or many lines.
    std::ofstream(file) << std::string(size_t{8} << 20, 'x') << "\nfullscreen=1\n";
    EXPECT_FALSE(shell::WindowSettings::load(file).fullscreen);
    {
        // The block closes the stream before load runs. These notes take just 700 bytes, fewer
        // than the overlong line above, so here it is the number of lines that ends the reading.
        std::ofstream out(file);
        for (int i = 0; i < 100; ++i)
            out << "# note\n";
        out << "fullscreen=1\n";
    }
    EXPECT_FALSE(shell::WindowSettings::load(file).fullscreen);
}

TEST_F(WindowSettingsTest, TheFileLivesUnderTheConfigHomeOrElseUnderHome) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. The old pointers
    // then only tell an unset variable from an empty one.
    const std::string keepConfig = oldConfig ? oldConfig : "", keepHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/ann", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(shell::WindowSettings::defaultPath(), "/tmp/cfg/haldrune2/window.ini");
    // A relative config home is to be ignored.
    setenv("XDG_CONFIG_HOME", "cfg", 1);
    EXPECT_EQ(shell::WindowSettings::defaultPath(), "/home/ann/.config/haldrune2/window.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(shell::WindowSettings::defaultPath(), "/home/ann/.config/haldrune2/window.ini");
    // The environment belongs to the whole process, so later tests would see these values. The
    // checks above use EXPECT, which does not return early, so the restoring lines are still
    // reached after a failure.
    oldConfig ? setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    oldHome ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
