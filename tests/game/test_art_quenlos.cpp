// The art of the survivor screens: every child, field and button that the
// survivors screen, its rows, the survivor card, the equipment screen and
// the scroll bar rely on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/art/art_library.h"
#include "platform/display/clip.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"

using namespace platform;

namespace {

const std::filesystem::path kArtFile = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art" / "quenlos.svg";
// These are exact child names inside a badge, hence the lower case. The skills below are suffixes
// instead: Leading gives symbolLeading and skillLeading on the card. The two lists are not
// interchangeable.
const std::vector<std::string> kJobs = {"leader", "soldier", "scavenger", "builder", "scientist"};
const std::vector<std::string> kSkills = {"Leading", "Soldiering", "Scavenging", "Building", "Science"};

// Loads the art once per process. Each test then builds its own instances, so one that removes a
// child or renames a clip does not disturb the next.
class QuenlosArt : public ::testing::Test {
protected:
    void SetUp() override {
        auto& lib = ArtLibrary::instance();
        try {
            if (lib.classNames().empty()) lib.loadDirectory(kArtFile.parent_path());
            if (!lib.has("GfxQuenlosScreen")) lib.loadFile(kArtFile);
        } catch (const std::exception& e) {
            // A load error becomes a fatal failure carrying the exception's text. After a fatal
            // failure in SetUp gtest skips the test body, so no test runs against half-loaded art.
            FAIL() << e.what();
        }
    }
    static ContainerPtr make(const char* cls) {
        // The cast gives null when the class is no container, so the tests assert the result
        // before using it.
        return std::dynamic_pointer_cast<Container>(ArtLibrary::instance().create(cls));
    }
};

// A scrolling list: a masked box holding the content, and a scroll bar
// whose track leaves room for the slider between its two gutters.
void expectList(const Container& screen, const std::string& name, double window) {
    // Three lists share this helper, and the trace tells them apart in a failure message. Two of
    // them are called quenlosList, so there the line of the call decides.
    SCOPED_TRACE(name);
    auto list = screen.child<Container>(name);
    ASSERT_NE(list, nullptr);
    auto box = list->child<Container>("scrollingBox");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->mask(), nullptr);
    // The bounds are taken in the box's own coordinates, so moving or scaling the whole list on
    // its screen does not change the result. Only the mask's height in the box has to match the
    // window, 480 for each list here.
    EXPECT_DOUBLE_EQ(box->mask()->getBounds(box.get()).height, window);
    EXPECT_NE(box->child<Container>("content"), nullptr);
    auto bar = list->child<Container>("scrollbar");
    ASSERT_NE(bar, nullptr);
    auto track = bar->child<Container>("track");
    ASSERT_NE(track, nullptr);
    EXPECT_GT(track->height(), 90);
    EXPECT_NE(bar->child<Container>("slider"), nullptr);
}

void expectButton(const DisplayObjectPtr& o, bool captioned) {
    auto b = as<SimpleButton>(o);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->upState(), nullptr);
    EXPECT_NE(b->hitTestState(), nullptr);
    // For a picture button the check ends here: up and hit looks are required, while over and down
    // are not looked at.
    if (!captioned) return;
    for (auto& look : {b->upState(), b->overState(), b->downState()}) {
        auto c = as<Container>(look);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->child<TextField>("caption"), nullptr);
    }
}

// Badges with one child per job and a level field.
void expectBadges(const Container& row, const std::string& prefix, int count) {
    // Badges are numbered from 1 and the count is inclusive, so prefix job with count 3 checks
    // job1, job2 and job3.
    for (int i = 1; i <= count; ++i) {
        SCOPED_TRACE(prefix + std::to_string(i));
        auto badge = row.child<Container>(prefix + std::to_string(i));
        ASSERT_NE(badge, nullptr);
        for (auto& job : kJobs)
            EXPECT_NE(badge->getChildByName(job), nullptr) << job;
        EXPECT_NE(badge->child<TextField>("level"), nullptr);
    }
}

TEST_F(QuenlosArt, TheScreensHoldTheirListsAndButtons) {
    auto quenlos = make("GfxQuenlosScreen");
    ASSERT_NE(quenlos, nullptr);
    expectList(*quenlos, "quenlosList", 480);
    expectButton(quenlos->getChildByName("cancelButton"), false);

    // Mission planning's list, whose children fill planning's quenlosList.
    auto planning = std::make_shared<Container>();
    // This art is the list itself, while expectList looks a list up by name inside a screen. The
    // test therefore names it and puts it into a bare container that plays the screen.
    auto missionList = make("GfxMissionQuenlosList");
    ASSERT_NE(missionList, nullptr);
    missionList->setName("quenlosList");
    planning->addChild(missionList);
    expectList(*planning, "quenlosList", 480);

    auto equipment = make("GfxEquipmentScreen");
    ASSERT_NE(equipment, nullptr);
    expectList(*equipment, "equipmentList", 480);
    expectButton(equipment->getChildByName("cancelButton"), false);
}

TEST_F(QuenlosArt, RowsHaveTheirFieldsMarksAndPitch) {
    auto row = make("GfxQuenloListItem");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->child<TextField>("quenloName"), nullptr);
    EXPECT_NE(row->byPath("status.dead"), nullptr);
    EXPECT_NE(row->byPath("status.mission.days"), nullptr);
    EXPECT_NE(row->getChildByName("highlight"), nullptr);
    expectBadges(*row, "job", 3);
    // The highlight would count towards the row's height, so it is taken out before measuring. Its
    // presence is checked first, as it is gone from this instance afterwards.
    row->getChildByName("highlight")->removeFromParent();
    EXPECT_LE(row->height(), 68);

    auto item = make("GfxEquipmentListItem");
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->child<TextField>("equipmentName"), nullptr);
    EXPECT_NE(item->getChildByName("equipped"), nullptr);
    EXPECT_NE(item->getChildByName("highlight"), nullptr);
    expectBadges(*item, "skill", 4);
    item->getChildByName("highlight")->removeFromParent();
    // Equipment rows are measured the same way, without their highlight, but must fit a smaller
    // height: 55 against 68 for survivor rows.
    EXPECT_LE(item->height(), 55);
}

TEST_F(QuenlosArt, TheCardHasItsNameFieldSkillsStatusAndPortraitWindow) {
    auto card = make("GfxQuenloEditorScreen");
    ASSERT_NE(card, nullptr);
    auto name = card->child<TextField>("quenloName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->type(), TextField::Type::Input);
    EXPECT_EQ(name->maxChars(), 25);
    // Letters, space, hyphen, apostrophe, full stop and double quote must be typeable; the next
    // loop refuses digits, hash, underscore and comma. The cast to char makes the message show the
    // character, which is sound as all of them are ASCII.
    for (char32_t c : std::u32string(U"azAZ -'.\""))
        EXPECT_TRUE(TextField::restrictAllows(name->restrict(), c)) << static_cast<char>(c);
    for (char32_t c : std::u32string(U"0#_,"))
        EXPECT_FALSE(TextField::restrictAllows(name->restrict(), c)) << static_cast<char>(c);

    for (const char* b : {"equipButton", "faceButton", "hairButton", "accessoryButton"})
        expectButton(card->getChildByName(b), true);
    expectButton(card->getChildByName("cancelButton"), false);
    for (auto& skill : kSkills) {
        SCOPED_TRACE(skill);
        // Each skill needs a pair: an uncaptioned button such as symbolScience and a text field
        // such as skillScience.
        expectButton(card->getChildByName("symbol" + skill), false);
        EXPECT_NE(card->child<TextField>("skill" + skill), nullptr);
    }
    EXPECT_NE(card->child<Container>("bodyContainer"), nullptr);
    auto mask = card->getChildByName("bodyMask");
    ASSERT_NE(mask, nullptr);
    EXPECT_GT(mask->width(), 100);

    auto status = as<SimpleButton>(card->getChildByName("status"));
    ASSERT_NE(status, nullptr);
    // Every look carries its own status clip and tip, so code that changes the status has to reach
    // all three. This loop checks each one separately.
    for (auto& look : {status->upState(), status->overState(), status->downState()}) {
        auto c = as<Container>(look);
        ASSERT_NE(c, nullptr);
        ContainerPtr clip, tip;
        for (auto& ch : c->children()) {
            if (ch->artClass() == "GfxQuenloStatus") clip = as<Container>(ch);
            if (ch->artClass() == "GfxTooltipLeft") tip = as<Container>(ch);
        }
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(tip, nullptr);
        EXPECT_NE(clip->getChildByName("dead"), nullptr);
        EXPECT_NE(clip->byPath("mission.symbol"), nullptr);
        // byPath above accepts an object of any kind, whereas the days must be a text field, so
        // they go through the typed lookup.
        EXPECT_NE(clip->child<TextField>("mission.days"), nullptr);
        bool hasText = false;
        // The tip's text is recognised by kind and not by name, so any text field directly inside
        // the tip will do.
        for (auto& ch : tip->children())
            hasText |= ch->kind() == DisplayKind::TextField;
        EXPECT_TRUE(hasText);
    }
}

}  // namespace
