// The statistics panels as the screen sets them: the art's parts, the
// figures typeset in a column, the panel's own icon, and a long panel that
// shrinks to fit its box.

#include <gtest/gtest.h>

#include <filesystem>

#include "haldrune/gui/StatsMenu.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/MissionAwayScout.h"
#include "platform/art/art_library.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "test_game_screen_fixture.h"

namespace {

using namespace haldrune;
using platform::as;
using platform::Container;

// Path of the statistics menu's art in the display tree. The screen tests append a part's name to
// it to find what is really shown, while the two tests before them work on loose art and on the
// text function alone, without a running game.
const std::string STATS = "haldruneBase.menuContainer.statsMenu.gfx.";
// Each word is both the argument of showPanel and the name of an icon inside panelIcons, so the
// two sets of names have to stay the same.
const char* const KEYS[] = {"quenlos", "food", "morale", "danger", "equipment", "missions"};

TEST(StatsArt, HasEveryPartTheScreenUses) {
    auto& lib = platform::ArtLibrary::instance();
    // The library is shared by the whole process and may have been filled by an earlier test, so
    // the art is read from disk only if nothing is there yet.
    if (lib.classNames().empty()) lib.loadDirectory(std::filesystem::path(HALDRUNE_ASSET_DIR) / "art");
    auto c = as<Container>(platform::ArtLibrary::instance().create("GfxStatsMenu"));
    ASSERT_TRUE(c);
    for (const char* t : {"cityName", "stats"})
        EXPECT_TRUE(as<platform::TextField>(c->byPath(t))) << t;
    for (const char* b : {"panelSurvivors", "panelFood", "panelMorale", "panelDanger", "panelEquipment",
                          "panelMissions", "panelResults", "actionButton", "cancelButton"})
        EXPECT_TRUE(as<platform::SimpleButton>(c->byPath(b))) << b;
    auto icons = as<Container>(c->byPath("panelIcons"));
    ASSERT_TRUE(icons);
    for (const char* key : KEYS)
        EXPECT_TRUE(icons->getChildByName(key)) << key;
    // The close button is the one of the square panel and mission planning.
    auto close = [](const char* cls) {
        auto art = as<Container>(platform::ArtLibrary::instance().create(cls));
        auto b = art ? as<platform::SimpleButton>(art->byPath("cancelButton")) : nullptr;
        // Measured in the button's own coordinates, so only the size of the close button counts
        // and not where a panel puts it. A missing part gives an empty rectangle.
        return b && b->upState() ? b->upState()->getBounds(b.get()) : platform::Rect{};
    };
    auto ours = close("GfxStatsMenu"), theirs = close("GfxSquareMenu");
    // Without this check two empty rectangles would compare as equal, and the test would pass with
    // no button in either panel.
    EXPECT_GT(ours.width, 0);
    EXPECT_DOUBLE_EQ(ours.width, theirs.width);
    EXPECT_DOUBLE_EQ(ours.height, theirs.height);
}

// A tab becomes four spaces, and the figure after it is padded on the left to the widest one in
// the text. Next to 14, the 8 gets one space; next to +0.58, five characters wide, 60% gets two.
// The padding stands inside the fixed-width font, where a space is as wide as a digit, so the
// labels begin at the same place.
TEST(StatsTypesetting, FiguresStandInAColumnAndHeadingsStandOut) {
    const std::string mono = "<font face=\"DejaVu Sans Mono\">";
    const std::string heading = std::string("<b><font color=\"") + StatsMenu::HEADING_COLOR + "\">";
    struct Case {
        const char* name;
        std::string lines, expected;
    } cases[] = {
        {"figures right-aligned to the widest", "\t8 base houses\n\t14 total houses",
         "    " + mono + " <b>8</b></font> base houses\n    " + mono + "<b>14</b></font> total houses"},
        {"signed and percent figures", "\t+0.58 per day\n\t60% total",
         "    " + mono + "<b>+0.58</b></font> per day\n    " + mono + "  <b>60%</b></font> total"},
        {"a line without a figure lines up with the labels", "\t12 eaten\n\tSpace for 3 more",
         "    " + mono + "<b>12</b></font> eaten\n    " + mono + "  </font>Space for 3 more"},
        {"a list has no figure", "\t3 Soldiers, 1 Builder.", "    " + mono + "</font>3 Soldiers, 1 Builder."},
        {"a heading", "Houses:\n\n", heading + "Houses:</font></b>\n\n"},
        {"a label and its value", "Map Size: small", heading + "Map Size:</font></b> small"},
        {"a summary line", "Losing 5 food per day", "<b>Losing 5 food per day</b>"},
        {"a word that starts with digits is no figure", "\t4x4 grid", "    " + mono + "</font>4x4 grid"},
    };
    for (auto& c : cases)
        EXPECT_EQ(StatsMenu::typeset(c.lines), c.expected) << c.name;
}

// Runs the panels on the real screen. The menu is driven through stats(), while the results are
// read from the display tree.
class StatsScreen : public gamescreen::GameScreenTest {
protected:
    StatsMenu& stats() { return *gui().statsMenu; }
    std::shared_ptr<platform::TextField> field() {
        // The cast gives null if the path leads nowhere or to something other than a text field,
        // so callers check the result before using it.
        return std::dynamic_pointer_cast<platform::TextField>(harness->find(STATS + "stats"));
    }
};

TEST_F(StatsScreen, EachPanelShowsItsOwnIcon) {
    for (const char* key : KEYS) {
        stats().showPanel(key);
        auto icons = std::dynamic_pointer_cast<Container>(harness->find(STATS + "panelIcons"));
        ASSERT_TRUE(icons);
        // Looks at the other icons too. As the panels are shown one after another on the same
        // menu, this proves that the previous icon is switched off again.
        for (auto& child : icons->children())
            EXPECT_EQ(child->visible(), child->name() == key) << key << " shows " << child->name();
    }
}

TEST_F(StatsScreen, AWarningStandsFirstInRed) {
    // Set before the panel is shown, because the text is put together at that point. A morale of
    // 20 is low enough for the warning.
    fort().setMorale(20);
    stats().showPanel(StatsMenu::PANEL_MORALE);
    auto f = field();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text().rfind("Warning: Unhappy!\n\nHappiness:\n", 0), 0u) << f->text();
    // The plain text cannot show colour or weight, so the markup is checked separately. Only the
    // beginning is compared, which leaves the rest of the panel free to change.
    EXPECT_EQ(f->htmlText().rfind("<font color=\"#950B0F\"><b>Warning: Unhappy!</b>", 0), 0u)
        << f->htmlText();
}

// The text size is set anew for each panel. A long text goes below the designed size but not below
// MIN_TEXT_SIZE, and the next short one returns to it.
TEST_F(StatsScreen, ALongPanelShrinksToFitAndAShortOneKeepsItsSize) {
    stats().showPanel(StatsMenu::PANEL_FOOD);
    auto f = field();
    ASSERT_TRUE(f);
    // Taken while the short food panel is up, as the yardstick for both the shrinking and the
    // return.
    const double designed = f->defaultTextFormat().size;
    // Thirty missions listed on the missions panel.
    auto sq = fort().fortifiedSquares.front();
    // The missions are put straight into the fort's list and share one square; only the number of
    // lines they produce matters here.
    for (int i = 0; i < 30; ++i)
        fort().missions.push_back(std::make_shared<MissionAwayScout>(sq));
    stats().showPanel(StatsMenu::PANEL_MISSIONS);
    EXPECT_LT(f->defaultTextFormat().size, designed);
    EXPECT_GE(f->defaultTextFormat().size, StatsMenu::MIN_TEXT_SIZE);
    // At the smallest size the text may still be taller than its box, since shrinking stops there.
    // The fit is promised only above it.
    if (f->defaultTextFormat().size > StatsMenu::MIN_TEXT_SIZE) {
        EXPECT_LE(f->textHeight(), f->boxHeight());
    }
    stats().showPanel(StatsMenu::PANEL_FOOD);
    EXPECT_EQ(f->defaultTextFormat().size, designed) << "back to the art's size";
    fort().missions.clear();
}

}  // namespace
