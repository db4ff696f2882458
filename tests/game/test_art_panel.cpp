// The art of the square panel, mission planning and the tutorial window:
// every child, look and text field their code asks for.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/art/art_library.h"
#include "platform/display/container.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"

using namespace platform;

namespace {

const std::filesystem::path kArtDir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";

// ArtLibrary is one instance for the whole test process, so this fixture has to work whether an
// earlier test has filled it or not. The helpers return void because gtest's ASSERT macros need
// that, and a failed ASSERT leaves just the helper: the calling test runs on.
class PanelArt : public ::testing::Test {
protected:
    void SetUp() override {
        auto& lib = ArtLibrary::instance();
        // An empty library gets the whole directory. One already holding other art gets just
        // panel.svg, and only when GfxSquareMenu is absent; the mission and tutorial classes are
        // not checked for here.
        if (lib.classNames().empty()) lib.loadDirectory(kArtDir);
        if (!lib.has("GfxSquareMenu")) lib.loadFile(kArtDir / "panel.svg");
    }
    static ContainerPtr make(const std::string& cls) {
        return as<Container>(ArtLibrary::instance().create(cls));
    }
    static void expectChildren(const ContainerPtr& c, std::initializer_list<const char*> names) {
        ASSERT_TRUE(c);
        // EXPECT rather than ASSERT, so one run reports every absent name.
        for (auto* n : names)
            EXPECT_TRUE(c->getChildByName(n)) << c->name() << " lacks " << n;
    }
    // The path may be dotted to reach into nested containers, as in fortifiedDetails.details. The
    // lookup is typed, so a child of another kind fails too.
    static void expectText(const ContainerPtr& c, const std::string& path) {
        EXPECT_TRUE(c->child<TextField>(path)) << path << " is no text field";
    }
    // A button with up, over and down looks, each holding the caption.
    static void expectButton(const ContainerPtr& c, const std::string& path, bool caption = true) {
        auto b = c->child<SimpleButton>(path);
        ASSERT_TRUE(b) << path << " is no button";
        // Each look is asserted before its caption is looked up, so an absent look ends the helper
        // instead of being dereferenced.
        for (auto& look : {b->upState(), b->overState(), b->downState()}) {
            ASSERT_TRUE(look) << path;
            if (caption) {
                EXPECT_TRUE(as<Container>(look)->child<TextField>("caption")) << path;
            }
        }
    }
};

// Shared by the details pane and the six mission buttons. The list has static storage, and so has
// its backing array, so passing it by value to expectChildren leaves no dangling pointer.
const std::initializer_list<const char*> kIcons = {"build", "kill",    "science", "scavenge",
                                                   "scout", "recruit", "recover"};

TEST_F(PanelArt, SquarePanel) {
    auto p = make("GfxSquareMenu");
    expectText(p, "squareName");
    expectText(p, "debug");
    expectChildren(p, {"fortified", "notScouted", "quenlosHolder", "foodHolder", "threatHolder",
                       "fortifiedDetails", "missionDetails", "buttonsContainer", "cancelButton"});
    expectChildren(p->child<Container>("quenlosHolder"),
                   {"quenlos0", "quenlos1", "quenlos2", "quenlos3", "quenlos4"});
    expectChildren(p->child<Container>("foodHolder"), {"none", "some", "lots"});
    expectChildren(p->child<Container>("threatHolder"),
                   {"mob", "fortified", "level1", "level2", "level3", "level4", "level5"});
    expectText(p, "fortifiedDetails.details");
    auto details = p->child<Container>("missionDetails");
    for (auto* t : {"missionName", "tooltip", "numQuenlos", "daysRemaining"})
        expectText(details, t);
    expectChildren(details, {"quenloSymbol", "clockSymbol"});
    expectChildren(details->child<Container>("icons"), kIcons);
    expectButton(details, "detailsButton");
    // Six mission buttons, each look with its inner clip and tooltip.
    for (int k = 1; k <= 6; ++k) {
        // The names count from 1, so the paths run from buttonsContainer.button1 to
        // buttonsContainer.button6.
        auto b = p->child<SimpleButton>("buttonsContainer.button" + std::to_string(k));
        ASSERT_TRUE(b) << k;
        for (auto& look : {b->upState(), b->overState(), b->downState()}) {
            ContainerPtr inner, tip;
            // The two parts are found by art class, so their instance names inside the look do not
            // matter. Both pointers start empty for each look, so a find in the up look cannot
            // hide a gap in the over look.
            for (auto& c : as<Container>(look)->children()) {
                if (c->artClass() == "GfxMenuButtonInner") inner = as<Container>(c);
                if (c->artClass() == "GfxMenuButtonTooltip") tip = as<Container>(c);
            }
            ASSERT_TRUE(inner && tip) << k;
            expectText(inner, "missionTitle");
            expectChildren(inner, {"strikethrough"});
            expectChildren(inner->child<Container>("icons"), kIcons);
            expectText(tip, "tooltip");
        }
    }
}

TEST_F(PanelArt, MissionPlanning) {
    auto m = make("GfxMissionMenu");
    expectText(m, "missionTitle");
    expectText(m, "tipDetails");
    for (int s = 1; s <= 4; ++s) {
        // Each of the four symbol groups must hold all nine symbols, and each has a value field of
        // the same number, such as infoSymbols2 with infoValue2.
        expectChildren(
            m->child<Container>("infoSymbols" + std::to_string(s)),
            {"food", "equipment", "flag", "zombie", "morale", "bullseye", "quenlo", "danger", "clock"});
        expectText(m, "infoValue" + std::to_string(s));
    }
    expectButton(m, "startButton");
    expectButton(m, "cancelMissionButton");
    // This button is a picture: its three looks must exist, but no caption is asked for.
    expectButton(m, "cancelButton", false);
    // An empty place that the survivor list's own class fills.
    auto list = m->child<Container>("quenlosList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->numChildren(), 0);
}

TEST_F(PanelArt, TutorialWindow) {
    auto t = make("GfxTutorialMenu");
    expectText(t, "tutorialTextWide");
    expectText(t, "tutorialTextNarrow");
    for (auto* b : {"closeButton", "backButton", "disableTutorialButton"})
        expectButton(t, b);
    // The card's place, hidden until a message has a picture.
    auto card = t->child<Container>("polaroid");
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->visible());
}

}  // namespace
