// The art of the tutorial's pictures: one child per picture id that a
// message names, and nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "haldrune/gui/TutorialMessage.h"
#include "platform/art/art_library.h"
#include "platform/display/container.h"

using namespace platform;

namespace {

const std::filesystem::path kArtDir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";

TEST(TutorialArt, OnePicturePerPictureIdDrawnInThePhotoWindow) {
    auto& lib = ArtLibrary::instance();
    try {
        if (lib.classNames().empty()) lib.loadDirectory(kArtDir);
        if (!lib.has("GfxTutorialPictures")) lib.loadFile(kArtDir / "tutorial.svg");
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    auto pictures = as<Container>(lib.create("GfxTutorialPictures"));
    ASSERT_TRUE(pictures);
    std::set<std::string> wanted, drawn;
    for (auto* m : haldrune::TutorialMessage::TUTORIALS())
        if (m->pictureId) wanted.insert(*m->pictureId);
    EXPECT_EQ(wanted.size(), 16u);
    for (auto& child : pictures->children()) {
        EXPECT_TRUE(drawn.insert(child->name()).second) << "twice: " << child->name();
        // Set at (0, 0) on the card, a picture covers the card's photo
        // window (x -68..68, y -83..53) so no blank edge shows.
        child->setPosition(0, 0);
        auto b = child->getBounds(pictures.get());
        EXPECT_LE(b.x, -68) << child->name();
        EXPECT_LE(b.y, -83) << child->name();
        EXPECT_GE(b.x + b.width, 68) << child->name();
        EXPECT_GE(b.y + b.height, 53) << child->name();
    }
    EXPECT_EQ(drawn, wanted);
}

}  // namespace
