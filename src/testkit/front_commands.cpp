/*
 * Fills in the new-game screen by pressing its choices and setting its text fields, then continues
 * through both pages. The first page takes gender, leader and item, the second city, map size and
 * difficulty. A choice field can only be pressed onward, so pressUntil reads its text between
 * presses.
 */
#include "testkit/front_commands.h"

#include <algorithm>
#include <cctype>

#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/StartMenu.h"
#include "platform/display/text_field.h"

namespace testkit {

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values.
std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Presses a choice field until it shows the text; false when it never does.
bool pressUntil(haldrune::StartMenu& screen, int page, const std::string& field, const std::string& wanted) {
    // The text is tested before each press, and the return below tests it after the eighth.
    for (int i = 0; i < 8; ++i) {
        if (screen.choiceText(page, field) == wanted) return true;
        screen.pressChoice(field);
    }
    return screen.choiceText(page, field) == wanted;
}

}  // namespace

bool newGameOnScreen(const NewGameChoices& c, std::ostream& out) {
    using namespace haldrune;
    auto screen = Context::gui ? Context::gui->guiMain->getMenu<StartMenu>() : nullptr;
    if (!screen) {
        out << "error: there is no new-game screen\n";
        return false;
    }
    // The screen opens on the season it remembers.
    Player::setStat(Player::STAT_LAST_SEASON, c.season);
    screen->startAtSeed(c.seed);
    // Pressed at most once, and only if the screen shows the other gender.
    if (screen->choiceText(1, "gender") != (c.male ? "man" : "woman")) screen->pressChoice("gender");
    if (auto name = screen->pageGfx(1)->child<platform::TextField>("leaderName")) {
        name->setText(c.leader);
        screen->leaderNameChanged();
    }
    bool chosen = pressUntil(*screen, 1, "equipment", lowerCase(c.item));
    screen->continueClicked();
    if (c.city)
        if (auto city = screen->pageGfx(2)->child<platform::TextField>("cityName")) city->setText(*c.city);
    // After one failed choice the && skips the remaining presses.
    chosen = chosen && pressUntil(*screen, 2, "mapsize", c.size) &&
             pressUntil(*screen, 2, "difficulty", lowerCase(c.difficulty));
    // If the first continue did not lead to page 2, the second one is not pressed.
    if (!chosen || screen->page() != 2) {
        out << "error: the new-game screen does not offer these choices\n";
        return false;
    }
    screen->continueClicked();
    return true;
}

}  // namespace testkit
