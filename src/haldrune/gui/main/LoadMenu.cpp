/*
 * Lists the saved games as one button per slot and loads the one that is pressed. show() takes the
 * summaries from SaveManager, has setFortButtons() fill and count the buttons, and goes on to the
 * new-game screen when the count is zero. A press passes its slot number to loadSlot(), which runs
 * the load as a scene of the fadeout menu and turns an exception into a game reset and a notice.
 * setFortButtons() and slotDateText() are static and work on their arguments alone, so they need
 * no LoadMenu object.
 */
#include "haldrune/gui/main/LoadMenu.h"

#include <charconv>
#include <ctime>

#include "haldrune/Date.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/MainMenu.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "haldrune/gui/main/StartMenu.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"

namespace haldrune {

using namespace platform;

namespace {

const std::string DETAILS_CLASS = "GfxFortButtonDetails";

std::string slotName(int slot) {
    return "slot" + std::to_string(slot);
}

// Takes the trimmed text as a number only if the whole of it is one: " 12 " gives 12, while "12a",
// an empty text and a value too large for 64 bits give 0.
int64_t wholeNumber(const std::string& text) {
    std::string t = Utils::trimSpaces(text);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() ? v : 0;
}

void openNewGame() {
    if (!Context::gui) return;
    if (auto start = Context::gui->guiMain->getMenu<StartMenu>()) start->start();
}

}  // namespace

void LoadMenu::build() {
    Menu::build();
    VanticButton::replaceButton(part("newGameButton"), call(&LoadMenu::newGameClicked),
                                std::string("NEW GAME"));
    for (int slot = 0; slot < SaveManagerCookies::NUM_SLOTS; ++slot) {
        // The button lives inside this menu's own graphics, so a shared pointer in its callback
        // could keep the menu alive through itself.
        std::weak_ptr<LoadMenu> weak = std::static_pointer_cast<LoadMenu>(shared_from_this());
        VanticButton::replaceButton(part(slotName(slot)), [weak, slot] {
            if (auto m = weak.lock()) m->loadSlot(slot);
        });
    }
}

void LoadMenu::newGameClicked() {
    hide();
    openNewGame();
}

void LoadMenu::loadSlot(int slot) {
    if (!Context::gui) return;
    Context::gui->fadeoutMenu->showScene([slot] {
        try {
            SaveManager::loadFort(slot);
        } catch (const std::exception& e) {
            Utils::logError("Failed to load fort: ", e);
            // The load may have failed half way, so whatever it built is cleared before the notice
            // appears. The gui is tested again because the reset lies between this use and the
            // first test.
            Context::resetGame();
            if (Context::gui) Context::gui->noticeMenu->showNotice("Your save game is corrupt... sorry!");
        }
    });
}

void LoadMenu::show() {
    if (Context::gui)
        if (auto main = Context::gui->guiMain->getMenu<MainMenu>()) main->hide();
    // The buttons are filled before the menu is shown, so with no game to offer the player goes
    // straight to the new-game screen.
    if (setFortButtons(SaveManager::listSlotsToLoad(), gfx_, false) == 0) {
        hide();
        openNewGame();
        return;
    }
    Menu::show();
}

void LoadMenu::cancelClicked() {
    hide();
    if (Context::gui)
        if (auto main = Context::gui->guiMain->getMenu<MainMenu>()) main->show();
}

std::string LoadMenu::slotDateText(int64_t unixMillis, int slot) {
    std::time_t t = static_cast<std::time_t>(unixMillis / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm counts years from 1900 and months from 0, so a tm_year of 124 with a tm_mon of 0
    // becomes January 2024. The time is in the device's own time zone.
    Date d = Date::of(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec);
    return (slot == 0 ? "autosave - " : "") + Utils::getDateString(d, 0, true, false);
}

int LoadMenu::setFortButtons(const std::vector<XmlDocPtr>& summaries,
                             const std::shared_ptr<Container>& container, bool keepEmptySlots) {
    if (!container) return 0;
    int count = 0;
    for (int slot = 0; slot < SaveManagerCookies::NUM_SLOTS; ++slot) {
        auto button = container->getChildByName(slotName(slot));
        if (!button) continue;
        pugi::xml_node summary;
        for (auto& doc : summaries) {
            pugi::xml_node s = doc ? doc->document_element() : pugi::xml_node();
            // The second test is needed because wholeNumber() gives 0 for an empty text, which
            // would pass a summary without a slot number off as the autosave in slot 0. If two
            // summaries name the same slot, the first one wins.
            if (s && wholeNumber(s.child("saveSlot").text().get()) == slot &&
                !Utils::trimSpaces(s.child("saveSlot").text().get()).empty()) {
                summary = s;
                break;
            }
        }
        // An empty slot's button is hidden rather than taken off, so that its
        // name still finds it when a later showing has a game for it.
        if (!summary && !keepEmptySlots) {
            button->setVisible(false);
            continue;
        }
        button->setVisible(true);
        if (summary) {
            ++count;
            if (!keepEmptySlots) container->addChild(button);
        }
        for (auto& details : Utils::buttonClasses(button, DETAILS_CLASS)) {
            // With keepEmptySlots an empty slot keeps its button, but the details on it are
            // hidden.
            details->setVisible(static_cast<bool>(summary));
            auto box = as<Container>(details);
            if (!summary || !box) continue;
            auto fill = [&](const char* field, const std::string& text) {
                if (auto f = box->child<TextField>(field)) f->setText(text);
            };
            auto figure = [&](const char* field) { return summary.child(field).text().get(); };
            fill("cityName", figure("cityName"));
            fill("date", slotDateText(wholeNumber(figure("date")), slot));
            fill("day", figure("day"));
            fill("food", figure("food"));
            fill("quenlos", figure("quenlos"));
            fill("squares", figure("squares"));
            Utils::replaceChildrenWithBitmaps(box->child<Container>("symbols"));
        }
    }
    return count;
}

}  // namespace haldrune
