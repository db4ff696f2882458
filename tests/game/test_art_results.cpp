// The art of the results pages, the photo card, the survivor portrait, the
// item pictures and the top bar: every child, label and field the code asks for.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "haldrune/events/Result.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/gui/quenlos/QuenloBody.h"
#include "platform/art/art_library.h"
#include "platform/display/clip.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "testkit/harness.h"

using namespace platform;
using haldrune::EquipType;
using haldrune::Quenlo;
using haldrune::QuenloBody;
using haldrune::Result;

namespace {

const std::filesystem::path kArtDir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";

// Loads the whole art directory into an empty library and then insists on the four classes that
// the tests build. A library filled earlier with only some files fails in SetUp with the class
// name, and the test body is skipped.
class ResultsArt : public ::testing::Test {
protected:
    void SetUp() override {
        auto& lib = ArtLibrary::instance();
        try {
            if (lib.classNames().empty()) lib.loadDirectory(kArtDir);
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        for (const char* cls : {"GfxGui", "GfxBodySurvivor", "GfxEquipment", "GfxPolaroid"})
            ASSERT_TRUE(lib.has(cls)) << cls;
    }
    // The layer lists of QuenloBody are static and outlive a test, so the reset runs after each
    // one, including those that build no QuenloBody.
    void TearDown() override { QuenloBody::reset(); }
    static ContainerPtr make(const char* cls) { return as<Container>(ArtLibrary::instance().create(cls)); }
};

// A set serves membership tests. It also folds children of the same name into one entry, so its
// size counts distinct names and not children.
std::set<std::string> names(const Container& c) {
    std::set<std::string> out;
    for (auto& ch : c.children())
        out.insert(ch->name());
    return out;
}

// The order is fixed: 0 is up, 1 is over, 2 is down. Anything that is no button gives an empty
// vector, so callers check the size; an entry can still be null when a look is absent or no
// container.
std::vector<ContainerPtr> looks(const DisplayObjectPtr& o) {
    auto b = as<SimpleButton>(o);
    if (!b) return {};
    return {as<Container>(b->upState()), as<Container>(b->overState()), as<Container>(b->downState())};
}

// The instances of an art class directly inside a look.
std::vector<ContainerPtr> ofClass(const ContainerPtr& look, const std::string& cls) {
    std::vector<ContainerPtr> out;
    for (auto& ch : look->children())
        if (ch->artClass() == cls) out.push_back(as<Container>(ch));
    return out;
}

TEST_F(ResultsArt, TheResultsPageHasItsPartsAndPapers) {
    auto menu = make("GfxGui")->child<Container>("resultsMenu");
    ASSERT_NE(menu, nullptr);
    for (const char* b : {"buttonContainer.prevPage", "buttonContainer.nextPage",
                          "buttonContainer.doneButton", "results.option1Button", "results.option2Button"}) {
        SCOPED_TRACE(b);
        // For an absent button this loop has nothing to visit and would pass in silence. The size
        // check after it is what reports that case.
        for (auto& look : looks(menu->byPath(b))) {
            ASSERT_NE(look, nullptr);
            EXPECT_NE(look->child<TextField>("caption"), nullptr);
        }
        EXPECT_EQ(looks(menu->byPath(b)).size(), 3u);
    }
    auto title = menu->child<TextField>("results.title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->multiline());
    EXPECT_EQ(title->defaultTextFormat().align, TextFormat::Align::Center);
    auto details = menu->child<TextField>("results.resultDetails");
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isHtml() && details->multiline() && details->wordWrap());
    EXPECT_NE(menu->child<TextField>("date"), nullptr);

    auto paper = menu->child<Clip>("paperContainer");
    ASSERT_NE(paper, nullptr);
    // Frames are numbered from 1, so a result above 0 means that the label exists on the paper
    // clip.
    for (const char* label : {"blank", "yellow", "notebook", "folded", "blue", "pink", "bugCrusher"})
        EXPECT_GT(paper->frameOf(label), 0) << label;

    // The card is checked by its art class, so a lookalike drawn in place would not pass.
    for (const char* card : {"results.polaroid1", "results.polaroid2"})
        EXPECT_EQ(menu->byPath(card)->artClass(), "GfxPolaroid") << card;

    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        auto icon = looks(menu->byPath("results.icons.icon" + std::to_string(i)));
        ASSERT_EQ(icon.size(), 3u);
        for (size_t l = 0; l < icon.size(); ++l) {
            ASSERT_NE(icon[l], nullptr);
            auto symbols = ofClass(icon[l], "GfxResultsIconSymbols");
            ASSERT_EQ(symbols.size(), 1u);
            // The symbols follow the game's own table: a key added to Result::STATS needs a child
            // of that name in GfxResultsIconSymbols, or this fails.
            for (auto& key : Result::STATS)
                EXPECT_NE(symbols[0]->getChildByName(key), nullptr) << key;
            auto count = ofClass(icon[l], "GfxResultsIconCount");
            ASSERT_EQ(count.size(), 1u);
            EXPECT_NE(count[0]->child<TextField>("countText"), nullptr);
            // The tip shows when the pointer is over the icon.
            auto tips = ofClass(icon[l], "GfxTooltipCentered");
            // Index 1 is the over look, so the expected numbers of tips for up, over and down are
            // 0, 1 and 0. A tip in the up look would be on show all the time.
            ASSERT_EQ(tips.size(), l == 1 ? 1u : 0u);
            if (!tips.empty()) {
                EXPECT_TRUE(tips[0]->child<TextField>("tooltipText")->multiline());
            }
        }
    }
}

TEST_F(ResultsArt, ThePhotoCardHasItsHoldersMarksAndFront) {
    auto card = make("GfxPolaroid");
    ASSERT_NE(card, nullptr);
    for (const char* part :
         {"stuffContainer.bodyContainer", "stuffContainer.equipmentContainer", "blood1", "blood2", "front"})
        EXPECT_NE(card->byPath(part), nullptr) << part;
    EXPECT_NE(card->child<TextField>("quenloName"), nullptr);
    // Measured in the card's own space, so the size at which a page places the card plays no part.
    Rect front = card->byPath("front")->getBounds(card.get());
    EXPECT_GT(front.width, 140);
    EXPECT_GT(front.height, 160);
}

TEST_F(ResultsArt, EveryItemHasACardPictureAndAPartOnTheBody) {
    auto pictures = make("GfxEquipment");
    auto body = make("GfxBodySurvivor");
    ASSERT_TRUE(pictures && body);
    // Both sets are compared with the game's item table: a type whose identifier is pistol needs a
    // child equippistol in the card pictures and another in the body art.
    auto onCard = names(*pictures), onBody = names(*body);
    for (auto& type : EquipType::TYPES) {
        EXPECT_TRUE(onCard.count("equip" + type->identifier)) << type->identifier;
        EXPECT_TRUE(onBody.count("equip" + type->identifier)) << type->identifier;
    }
    // Every type was looked for above, so with distinct identifiers equal sizes mean there is no
    // surplus picture: one extra name would make the set larger by one. The body gets no such
    // check because it also holds faces, hair and hands.
    EXPECT_EQ(onCard.size(), EquipType::TYPES.size());
}

TEST_F(ResultsArt, ThePortraitHasEveryLabelOfTheSurvivorRecord) {
    auto body = make("GfxBodySurvivor");
    ASSERT_NE(body, nullptr);
    auto parts = names(*body);
    std::vector<std::string> wanted{Quenlo::EYEPATCH_MALE, Quenlo::EYEPATCH_FEMALE};
    // The tables are listed by address, so the loop reads the game's own data without copying it.
    // A label added to any of them is then required of the art without a change here.
    for (auto* table : {&Quenlo::FACES_MALE, &Quenlo::FACES_FEMALE, &Quenlo::HAIR_MALE, &Quenlo::HAIR_FEMALE,
                        &Quenlo::ACCESSORIES_MALE, &Quenlo::ACCESSORIES_FEMALE,
                        &Quenlo::ACCESSORIES_MALE_UNIQUE, &Quenlo::ACCESSORIES_FEMALE_UNIQUE})
        for (auto& label : *table)
            if (label != "none") wanted.push_back(label);
    // Each job needs a male and a female body, such as bodyleader and femalebodyleader, which
    // makes twelve names. The hands below add six in the same way.
    for (const char* job : {"leader", "soldier", "scavenger", "builder", "scientist", "survivor"}) {
        wanted.push_back(std::string("body") + job);
        wanted.push_back(std::string("femalebody") + job);
    }
    for (const char* hand : {"handgrip", "handgripunder", "handnogrip"}) {
        wanted.push_back(hand);
        wanted.push_back(std::string("female") + hand);
    }
    for (auto& w : wanted)
        EXPECT_TRUE(parts.count(w)) << w;
}

TEST_F(ResultsArt, ThePortraitsOrderPutsEachAccessoryInItsLayer) {
    // The object itself is not used again. The checks read static lists, so it has to be built
    // before the first of them.
    QuenloBody first;  // sorts the layers
    // Takes the layer by reference, so one lambda serves all three lists. Each name is looked for
    // only in the layer where it belongs; its absence from the other two is not checked.
    auto in = [](const std::vector<std::string>& layer, const std::string& name) {
        return std::find(layer.begin(), layer.end(), name) != layer.end();
    };
    for (const char* hat : {"accessoryhatbaseball", "accessoryhatmilitary", "femaleaccessoryhatshemagh",
                            "equiphatcowboy", "equiphattophat"})
        EXPECT_TRUE(in(QuenloBody::OVER_HAIR, hat)) << hat;
    for (const char* worn :
         {"accessoryglassesround", "accessoryeyepatch", "equiphuntingrifle", "equipbackpack"})
        EXPECT_TRUE(in(QuenloBody::UNDER_BODY, worn)) << worn;
    for (const char* held : {"accessorycross", "equippistol", "equipdoghappy"})
        EXPECT_TRUE(in(QuenloBody::UNDER_HAIR, held)) << held;
}

TEST_F(ResultsArt, TheTopBarHasItsFiguresToolsAndOverlays) {
    auto bar = make("GfxGui")->child<Container>("topControls");
    ASSERT_NE(bar, nullptr);
    for (const char* b :
         {"buttonQuenlos", "buttonFood", "buttonDanger", "buttonSquares", "buttonMorale", "nextDayButton"}) {
        SCOPED_TRACE(b);
        auto l = looks(bar->getChildByName(b));
        // Stops the test if the button is absent, since looks() would then return an empty vector
        // and the caption loop would check nothing.
        ASSERT_EQ(l.size(), 3u);
        for (auto& look : l)
            EXPECT_NE(look->child<TextField>("caption"), nullptr);
    }
    for (const char* b : {"buttonGear", "buttonStats", "buttonOverlay"})
        EXPECT_NE(as<SimpleButton>(bar->getChildByName(b)), nullptr) << b;
    EXPECT_NE(bar->getChildByName("bloodBar"), nullptr);
    EXPECT_NE(bar->child<TextField>("debugTextFramerate"), nullptr);
    auto log = bar->child<TextField>("debugTextLog");
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->multiline());
    // The bar spans the stage, also when the design is shown wider.
    Rect r = bar->getChildAt(0)->getBounds(bar.get());
    EXPECT_LE(r.x, 0);
    EXPECT_GE(r.right(), 1024);
}

}  // namespace
