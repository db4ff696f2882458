/*
 * Wires the title screen's buttons to the other screens, and on its first showing may go straight
 * into the autosaved game. show() hides the other main screens, asks maybeResume(), and displays
 * the menu only when that returns false. build() swaps the art's buttons for working ones and
 * takes off those that have no use at the moment, such as the scores without a game center. The
 * button callbacks look up their screens through Context::gui at the time of the press and do
 * nothing if it is gone.
 */
#include "haldrune/gui/main/MainMenu.h"

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/LogManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/gui/ConfigMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/CreditsMenu.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/LoadMenu.h"
#include "platform/display/bitmap.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"

namespace haldrune {

using namespace platform;

namespace {

template <class T>
std::shared_ptr<T> mainScreen() {
    return Context::gui ? Context::gui->guiMain->getMenu<T>() : nullptr;
}

}  // namespace

void MainMenu::bitmapizeLooks(const std::shared_ptr<SimpleButton>& button) {
    if (!button) return;
    // The three looks are read before any is replaced, because the comparison in picture() needs
    // the original up look. If over is the same object as up, it takes the picture just made for
    // up instead of a second one: with over equal to up and a separate down, two pictures are made
    // for three states.
    DisplayObjectPtr up = button->upState(), over = button->overState(), down = button->downState();
    auto picture = [&](const DisplayObjectPtr& look) -> DisplayObjectPtr {
        return look == up ? button->upState() : Utils::bitmapize(look);
    };
    if (up) button->setUpState(Utils::bitmapize(up));
    if (over) button->setOverState(picture(over));
    if (down) button->setDownState(picture(down));
}

void MainMenu::build() {
    Menu::build();
    if (auto version = part<TextField>("version")) {
        std::string v = Config::VERSION;
        if (Config::DEBUG_MODE) v += " (DEBUG: " + Config::BUILD + ")";
        version->setText(v);
    }
    auto start = VanticButton::replaceButton(part("startButton"), call(&MainMenu::startClicked),
                                             std::string("START GAME"));
    if (start && Config::DISABLE_START_GAME) start->setEnabled(false);
    VanticButton::replaceButton(
        part("configButton"),
        [] {
            if (Context::gui && Context::gui->configMenu) Context::gui->configMenu->toggle();
        },
        std::string("CONFIG"));
    VanticButton::replaceButton(
        part("creditsButton"),
        [] {
            if (auto credits = mainScreen<CreditsMenu>()) credits->show();
        },
        std::string("CREDITS"));

    if (GameCenterManager::hasGameCenter()) {
        VanticButton::replaceButton(
            part("highscoresButton"), [] { GameCenterManager::showLeaderboard(); },
            std::string("HIGH SCORES"));
        VanticButton::replaceButton(
            part("achievementsButton"), [] { GameCenterManager::showAchievements(); },
            std::string("ACHIEVEMENTS"));
    } else {
        removePart("highscoresButton");
        removePart("achievementsButton");
    }

    if (auto next = part<SimpleButton>("haldrune3Button")) {
        bitmapizeLooks(next);
        VanticButton::replaceButton(
            next,
            [] { Utils::openUrl(Config::URL_NEXT_GAME, std::string("nextGame"), std::string("mainMenu")); },
            std::nullopt, true, true);
    }

    // Decided anew each time the screens are built.
    if (Player::hasWonGame() && !Player::statEquals(Player::STAT_CLICKED_RATE, 1) &&
        !ConfigDevice::reviewLink().empty()) {
        // Reached only by a player who has won, has not yet pressed this button and has a review
        // link to go to. The button is kept in a member because rateClicked() changes its text;
        // the press is stored as a stat, so the button itself stays until the screens are next
        // built.
        rateButton_ = VanticButton::replaceButton(part("rateButton"), call(&MainMenu::rateClicked),
                                                  std::string("RATE HALDRUNE"));
    } else {
        removePart("rateButton");
        removePart("rateButtonBack");
    }

    // In debug mode a click on this text exits the game; otherwise the text is taken off the
    // screen.
    if (auto test = part<TextField>("testText")) {
        if (Config::DEBUG_MODE)
            test->addEventListener(EventType::Click, [](Event&) { ConfigDevice::exitGame(); });
        else
            removePart("testText");
    }
}

void MainMenu::removePart(const char* name) {
    if (auto p = part(name)) p->removeFromParent();
}

void MainMenu::startClicked() {
    LogManager::Play();
    if (auto load = mainScreen<LoadMenu>()) load->show();
}

void MainMenu::rateClicked() {
    Player::setStat(Player::STAT_CLICKED_RATE, 1);
    if (rateButton_) rateButton_->setText(std::string("THANK YOU"));
    Utils::openUrl(ConfigDevice::reviewLink(), std::string("rate"), std::string("mainMenu"));
}

bool MainMenu::maybeResume() {
    if (!firstShow_) return false;
    // Cleared before anything that can fail, so one MainMenu object tries to resume at most once,
    // and later showings go to the menu.
    firstShow_ = false;
    try {
        // A 0 found here is the mark written below, which nothing has replaced since.
        if (Player::statEquals(Player::STAT_PROPER_SHUTDOWN, 0)) {
            Utils::log("Game did not shut down properly last time, no autoload.");
            return false;
        }
        // Marked before the load, so that a crash while loading cannot loop.
        Player::setStat(Player::STAT_PROPER_SHUTDOWN, 0);
        // The mark must be saved, not just set, to outlast a crash inside loadFort().
        SaveManager::autosavePlayer();
        if (!SaveManager::hasAutosave()) return false;
        // Slot 0 is the autosave, the same slot that the load screen labels so.
        SaveManager::loadFort(0);
        // Until a slot's document builds a game, nothing took the menu's place.
        return Context::fort != nullptr;
    } catch (const std::exception& e) {
        Utils::logError("Failed to autoload: ", e);
        // If a fort already exists, the failure came after the game had begun to take over. The
        // game is then reset and true is returned, so show() does not go on to display the menu
        // itself. Without a fort nothing has been replaced, and false lets the menu appear as
        // usual.
        if (Context::fort) {
            Context::resetGame();
            return true;
        }
        return false;
    }
}

void MainMenu::show() {
    if (Context::gui) Context::gui->guiMain->hideAll();
    if (maybeResume()) return;
    Menu::show();
}

}  // namespace haldrune
