// The art of the night attack scene: every name, label and field the scene
// and its vignettes use, and the shape of each vignette.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/art/art_library.h"
#include "platform/display/clip.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"

using namespace platform;

namespace {

const std::filesystem::path kArtDir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";

// The scene's container must hold exactly these, so a vignette added to or removed from the art
// has to be changed here too.
const char* const kVignettes[] = {
    "batSmash",  "punchMan",          "explodingHead", "explodingZombie", "sniper",
    "tripwire",  "emptyGun",          "eyePoke",       "moustacheGuy",    "clownZombie",
    "eatenGirl", "girlMeditate",      "cityBurn",      "sunsetZombies",   "zombiesSpotted",
    "fireGirl",  "zombiesSpottedWide"};

class AttackArt : public ::testing::Test {
protected:
    // The library is one shared instance, so only the first test that finds it empty loads the
    // directory. The second check covers a library that was filled without this scene. A failure
    // here is fatal, so the test body does not run.
    void SetUp() override {
        auto& lib = ArtLibrary::instance();
        try {
            if (lib.classNames().empty()) lib.loadDirectory(kArtDir);
            if (!lib.has("GfxAttackMenu")) lib.loadFile(kArtDir / "attack.svg");
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    // Null when the class is not a container, so callers check the result before using it.
    static ContainerPtr make(const char* cls) { return as<Container>(ArtLibrary::instance().create(cls)); }
};

TEST_F(AttackArt, TheSceneItsTimelineAndItsParts) {
    auto c = make("GfxAttackMenu");
    ASSERT_TRUE(c);
    for (const char* t : {"textDefense.numDefense", "textZombies.numZombies"})
        EXPECT_TRUE(as<TextField>(c->byPath(t))) << t;
    EXPECT_TRUE(as<SimpleButton>(c->byPath("doneButtonContainer.doneButton")));
    EXPECT_TRUE(as<TextField>(c->byPath("doneButtonContainer.doneButton.caption")));
    for (const char* g : {"container", "textDefense", "textZombies", "doneButtonContainer"})
        EXPECT_TRUE(as<Container>(c->byPath(g))) << g;
    auto clip = as<Clip>(c);
    ASSERT_TRUE(clip);
    // "clear" is the scene at rest, the light version starts before the
    // results, and "end" is the last frame, where the timeline stops.
    EXPECT_EQ(clip->frameOf("clear"), 1);
    // Frames count from 1. The light version has to start after the resting frame and before the
    // results, or jumping to it would show the wrong part of the timeline.
    EXPECT_LT(clip->frameOf("lightVersion"), clip->frameOf("results"));
    EXPECT_GT(clip->frameOf("lightVersion"), 1);
    EXPECT_EQ(clip->frameOf("end"), clip->totalFrames());
    auto background = as<Clip>(c->byPath("background"));
    ASSERT_TRUE(background);
    EXPECT_GE(background->totalFrames(), 2);
    // The named parts the code edits stay the same objects over the timeline.
    auto defense = c->byPath("textDefense.numDefense");
    // The same path is looked up after each jump and compared by pointer. If a keyframe replaced
    // the field, code holding the old one would write its number into an object no longer on
    // screen.
    for (const char* label : {"lightVersion", "results", "end"}) {
        clip->gotoAndStop(label);
        EXPECT_EQ(c->byPath("textDefense.numDefense"), defense) << label;
        EXPECT_TRUE(c->byPath("container")) << label;
    }
    EXPECT_TRUE(make("GfxResultsBorder"));
}

TEST_F(AttackArt, EachVignetteIsPanelsAndCaptionsAndEveryCaptionSitsOnItsPanel) {
    auto c = make("GfxAttackMenu");
    ASSERT_TRUE(c);
    auto container = as<Container>(c->byPath("container"));
    ASSERT_TRUE(container);
    // Together with the lookup by name below, an equal count proves that the container has no
    // child outside the list.
    EXPECT_EQ(container->numChildren(), static_cast<int>(std::size(kVignettes)));
    for (const char* v : kVignettes) {
        SCOPED_TRACE(v);
        auto vignette = as<Container>(container->getChildByName(v));
        ASSERT_TRUE(vignette);
        int panels = 0, captions = 0;
        // Children are walked in their stored order, and a caption belongs to the panel met last
        // before it. Reordering the art can therefore tie a caption to another panel.
        Rect lastPanel;
        for (int i = 0; i < vignette->numChildren(); ++i) {
            auto piece = vignette->getChildAt(i);
            // Text is tested first; whatever is not text has to be a container with something in
            // it.
            if (auto field = as<TextField>(piece)) {
                ++captions;
                ASSERT_GT(panels, 0) << "a caption before any panel";
                EXPECT_TRUE(field->wordWrap()) << field->name();
                // Caption and panel are both measured in the vignette's coordinates, so they
                // compare directly even where a piece is moved or scaled.
                auto box = field->getBounds(vignette.get());
                EXPECT_GE(box.x, lastPanel.x) << field->name();
                EXPECT_GE(box.y, lastPanel.y) << field->name();
                EXPECT_LE(box.right(), lastPanel.right()) << field->name();
                EXPECT_LE(box.bottom(), lastPanel.bottom()) << field->name();
            } else {
                auto panel = as<Container>(piece);
                // Has to stop the test, because the panel's first child is read next.
                ASSERT_TRUE(panel && panel->numChildren() > 0)
                    << "piece " << i << " is neither panel nor caption";
                ++panels;
                // Only the first child sets the panel's area, so a figure drawn past it does not
                // widen the room for captions. If that child spans x from 0 to 300, a caption from
                // 10 to 290 passes and one from 10 to 310 fails.
                lastPanel = panel->getChildAt(0)->getBounds(vignette.get());
                EXPECT_GT(lastPanel.width, 100);
                EXPECT_GT(lastPanel.height, 100);
            }
        }
        EXPECT_GE(panels, 1);
        EXPECT_GE(captions, 1);
    }
}

}  // namespace
