// The art of the ending screen, the score screen, the options dialog and the
// statistics: every name, label and field the code uses.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/art/art_library.h"
#include "platform/display/clip.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"

using namespace platform;

namespace {

const std::filesystem::path kArtDir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";

class EndScreensArt : public ::testing::Test {
protected:
    void SetUp() override {
        auto& lib = ArtLibrary::instance();
        try {
            if (lib.classNames().empty()) lib.loadDirectory(kArtDir);
            // Needed when the library already holds classes but not this file's, as loading the
            // directory is then skipped.
            if (!lib.has("GfxEndMenu")) lib.loadFile(kArtDir / "endscreens.svg");
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    static ContainerPtr make(const char* cls) { return as<Container>(ArtLibrary::instance().create(cls)); }
};

// Looks up each dotted path and checks the kind of object found there. A missing part and one of
// the wrong kind fail alike, with the path in the message. The lookups are expectations, so one
// run lists every broken name; only a null container ends the helper early.
void expectParts(const ContainerPtr& c, std::initializer_list<const char*> texts,
                 std::initializer_list<const char*> buttons, std::initializer_list<const char*> groups) {
    ASSERT_TRUE(c);
    for (auto* t : texts)
        EXPECT_TRUE(as<TextField>(c->byPath(t))) << "text " << t;
    for (auto* b : buttons)
        EXPECT_TRUE(as<SimpleButton>(c->byPath(b))) << "button " << b;
    for (auto* g : groups)
        EXPECT_TRUE(as<Container>(c->byPath(g))) << "group " << g;
}

// Labels exist only on a clip, so a class drawn without a timeline fails before any label is
// tried. Frames count from 1, and a lower answer is taken as a label that is not there.
void expectLabels(const ContainerPtr& c, std::initializer_list<const char*> labels) {
    auto clip = as<Clip>(c);
    ASSERT_TRUE(clip);
    for (auto* l : labels)
        EXPECT_GE(clip->frameOf(l), 1) << "label " << l;
}

TEST_F(EndScreensArt, TheEnding) {
    // Kept in a variable because the same instance is checked twice, first for its parts and then
    // for its labels.
    auto end = make("GfxEndMenu");
    expectParts(end, {"winText.inner.textField"}, {"buttons.doneButton"}, {"bgScene", "winText.inner"});
    expectLabels(end, {"done", "lightVersion"});
}

TEST_F(EndScreensArt, TheScoreScreen) {
    // The paths start at "inner", so moving a field or button out of that group breaks them even
    // if its own name is kept.
    expectParts(
        make("GfxScoreMenu"),
        {"inner.title", "inner.stats1", "inner.scores1", "inner.stats2", "inner.scores2"},
        {"inner.sendScoreButton", "inner.quitButton", "inner.keepPlayingButton", "inner.viewQuenlosButton"},
        {"inner", "inner.polaroid"});
}

TEST_F(EndScreensArt, TheOptionsDialog) {
    auto c = make("GfxConfigMenu");
    // The same short name can occur in several groups: cancelButton is both in the dialog itself
    // and in crashMenu, so each is checked under its full path.
    expectParts(c, {"crashMenu.email", "crashMenu.details"},
                {"music",
                 "sound",
                 "harshLanguage",
                 "tutorial",
                 "attack",
                 "winter",
                 "smallerBuildings",
                 "quitButton",
                 "exitGameButton",
                 "gameCenterButton",
                 "saveButton",
                 "crashButton",
                 "debugButton",
                 "cancelButton",
                 "saveMenu.slot1",
                 "saveMenu.slot2",
                 "saveMenu.slot3",
                 "crashMenu.cancelButton",
                 "crashMenu.sendButton",
                 "crashMenu.loadButton",
                 "gameCenterMenu.loginButton",
                 "gameCenterMenu.highscoresButton",
                 "gameCenterMenu.achievementsButton",
                 "gameCenterMenu.sendButton",
                 "gameCenterMenu.resetButton",
                 "gameCenterMenu.closeButton"},
                {"saveMenu", "crashMenu", "debugMenu", "gameCenterMenu"});
    // The numbering starts at 1 and has no gaps: button1 up to button14.
    for (int i = 1; i <= 14; ++i)
        EXPECT_TRUE(as<SimpleButton>(c->byPath("debugMenu.button" + std::to_string(i)))) << i;
    // expectParts proves only that these are text fields; here they must also be of the kind that
    // takes typing.
    for (const char* input : {"crashMenu.email", "crashMenu.details"})
        EXPECT_EQ(as<TextField>(c->byPath(input))->type(), TextField::Type::Input) << input;
}

TEST_F(EndScreensArt, TheStatistics) {
    auto c = make("GfxStatsMenu");
    // The seven panel names are buttons, not groups, which is why the last list is empty.
    expectParts(c, {"cityName", "stats"},
                {"panelSurvivors", "panelFood", "panelMorale", "panelDanger", "panelEquipment",
                 "panelMissions", "panelResults", "actionButton", "cancelButton"},
                {});
    auto city = as<TextField>(c->byPath("cityName"));
    EXPECT_EQ(city->type(), TextField::Type::Input);
    // The length limit of the city name is part of the art, so a field redrawn without it fails
    // here.
    EXPECT_EQ(city->maxChars(), 15);
}

}  // namespace
