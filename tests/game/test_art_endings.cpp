// The art of the ten ending pictures: each class holds the one scene the
// ending screen takes, and the scene fills the screen at any window shape.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/art/art_library.h"
#include "platform/display/container.h"

using namespace platform;

namespace {

const std::filesystem::path kArtDir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";

TEST(EndingsArt, TenScenesThatReachPastTheDesign) {
    auto& lib = ArtLibrary::instance();
    try {
        if (lib.classNames().empty()) lib.loadDirectory(kArtDir);
        if (!lib.has("GfxEndingLose")) lib.loadFile(kArtDir / "endings.svg");
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    for (const char* cls : {"GfxEndingLose", "GfxEndingConstitution", "GfxEndingCure", "GfxEndingGangs",
                            "GfxEndingEmbrace", "GfxEndingAirport", "GfxEndingSelfish", "GfxEndingAllsquares",
                            "GfxEndingCannibalism", "GfxEndingSpring"}) {
        SCOPED_TRACE(cls);
        auto pic = as<Container>(lib.create(cls));
        ASSERT_TRUE(pic);
        // The screen shows only the first child, so everything is in it.
        ASSERT_EQ(pic->numChildren(), 1);
        auto scene = as<Container>(pic->getChildAt(0));
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->name(), "scene");
        // Wide (16:9) and tall (16:10) windows show past the 1024 x 600 design.
        auto b = scene->getBounds(scene.get());
        EXPECT_LE(b.x, -64);
        EXPECT_LE(b.y, -32);
        EXPECT_GE(b.x + b.width, 1024 + 64);
        EXPECT_GE(b.y + b.height, 600 + 32);
    }
}

}  // namespace
