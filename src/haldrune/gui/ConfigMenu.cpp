/*
 * Turns the art of the settings menu into working buttons and ties them to the player's settings,
 * saving, bug reports and debug switches. Building wraps the art once and records the pieces that
 * come and go in parts_, with their place among the children. From then on putIn adds or removes
 * them by name, and show brings toggles and panels back to a known state each time the menu opens.
 * The click handlers work on that state, and those that outlive a call hold weak pointers, so that
 * no button keeps itself or the menu alive.
 */
#include "haldrune/gui/ConfigMenu.h"

#include <pugixml.hpp>

#include <algorithm>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/events/plot/PlotCannibalism.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/events/plot/PlotGangs.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/LogManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/sound/MusicPlayer.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/gui/main/LoadMenu.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "haldrune/map/Map.h"
#include "platform/display/text_field.h"
#include "platform/services/reset_registry.h"
#include "platform/services/text_util.h"
#include "platform/services/xml_util.h"

namespace haldrune {

using namespace platform;

namespace {
const ResetRegistrar registered("ConfigMenu", &ConfigMenu::reset);

// The panels and buttons that come and go, by their names in the art.
const char* const MOVABLE[] = {"saveButton",       "quitButton",  "exitGameButton",
                               "gameCenterButton", "debugButton", "saveMenu",
                               "crashMenu",        "debugMenu",   "gameCenterMenu"};

void notice(const std::string& text) {
    if (Context::gui && Context::gui->noticeMenu) Context::gui->noticeMenu->showNotice(text);
}

// Gives an empty string when the panel is missing, is no container or has no such field, so
// callers need no checks of their own.
std::string fieldText(const DisplayObjectPtr& panel, const char* name) {
    auto c = std::dynamic_pointer_cast<Container>(panel);
    auto f = c ? c->child<TextField>(name) : nullptr;
    return f ? f->text() : "";
}

// An empty string counts as blank. The characters are taken as unsigned because isspace is
// undefined for negative values.
bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void refreshTopControls() {
    if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
}

}  // namespace

// Finds a piece even while it is out of the display tree, since parts_ keeps hold of it. Null for
// a name that was not recorded.
DisplayObjectPtr ConfigMenu::piece(const std::string& name) const {
    for (auto& [n, slot] : parts_)
        if (n == name) return slot.object;
    return nullptr;
}

VanticButtonPtr ConfigMenu::button(const std::string& name) const {
    return std::dynamic_pointer_cast<VanticButton>(piece(name));
}

// Adds or removes a recorded piece and does nothing when it is already where it should be, so
// callers may repeat a call freely.
void ConfigMenu::putIn(const std::string& name, bool in) {
    for (auto& [n, slot] : parts_) {
        if (n != name || !slot.object || !gfx_) continue;
        bool isIn = gfx_->getChildIndex(slot.object.get()) >= 0;
        // The index dates from build, when the other pieces were still in. With index 9 recorded
        // and only 7 children left, the piece goes in at 7, on top of them.
        if (in && !isIn)
            gfx_->addChildAt(slot.object, std::min(slot.index, gfx_->numChildren()));
        else if (!in && isIn)
            slot.object->removeFromParent();
    }
}

// Wraps one piece of art as an on/off button that hands its new state to store. Missing art adds
// no toggle.
void ConfigMenu::wrapToggle(const char* name, const char* caption, const std::function<void(bool)>& store) {
    auto b = VanticButton::replaceButton(VanticSprite::part(name), nullptr, caption, false);
    if (!b) return;
    // A strong pointer in the button's own click function would form a cycle and the button would
    // never be freed.
    std::weak_ptr<VanticButton> weak = b;
    b->clickFunction = [weak, store] {
        if (auto t = weak.lock()) store(t->toggle());
    };
    // The function that reads the setting is filled in at the end of the toggles' setup in build.
    toggles_.emplace_back(b, nullptr);
}

void ConfigMenu::build() {
    Menu::build();
    if (!gfx_) return;
    wrapToggle("music", "MUSIC", [](bool on) { Player::setMusic(on); });
    wrapToggle("sound", "SOUNDS", [](bool on) { Player::setSound(on); });
    wrapToggle("harshLanguage", "HARSH LANGUAGE", [](bool on) { Player::setHarshLanguage(on); });
    wrapToggle("tutorial", "TUTORIAL", [](bool on) { Player::setTutorial(on); });
    wrapToggle("attack", "SHOW ATTACKS", [](bool on) {
        Player::setShowAttack(on);
        // Turning attacks off also takes down an attack scene that is there, but not before the
        // player's data has loaded.
        if (!on && Player::doneLoading() && Context::gui && Context::gui->zombieAttackMenu)
            Context::gui->zombieAttackMenu->destroy();
    });
    wrapToggle("winter", "DISABLE WINTER", [](bool on) {
        // The toggle is worded as a negative, so on stores 1, meaning that winter is disabled. The
        // season is then worked out again at once if a game is running.
        Player::setStat(Player::STAT_WINTER_DISABLED, on ? 1 : 0);
        if (Context::fort) FortUtils::calculateIsWinter(false);
    });
    wrapToggle("smallerBuildings", "SMALLER BUILDINGS", [](bool on) {
        // Stored twice: the stat is what this toggle reads back, while the device gets the map
        // scale. The notice tells the player that a running map keeps its size.
        Player::setStat(Player::STAT_SMALLER_BUILDINGS, on ? 1 : 0);
        ConfigDevice::setMapScale(on);
        notice("Exit to main menu for change to take effect.");
    });
    // Matched to the toggles by position, so this list must keep the order of the wrapToggle calls
    // above. A new toggle needs its reader at the same place in both.
    const std::function<bool()> reads[] = {
        [] { return Player::music(); },
        [] { return Player::sound(); },
        [] { return Player::harshLanguage(); },
        [] { return Player::tutorial(); },
        [] { return Player::showAttack(); },
        [] { return Player::statEquals(Player::STAT_WINTER_DISABLED, 1); },
        [] { return Player::statEquals(Player::STAT_SMALLER_BUILDINGS, 1); },
    };
    for (size_t i = 0; i < toggles_.size() && i < std::size(reads); ++i)
        toggles_[i].second = reads[i];

    quitButton_ = VanticButton::replaceButton(VanticSprite::part("quitButton"),
                                              call(&ConfigMenu::mainMenuClicked), "MAIN MENU");
    exitGameButton_ = VanticButton::replaceButton(VanticSprite::part("exitGameButton"),
                                                  call(&ConfigMenu::exitGameClicked), TEXT_QUIT_GAME);
    saveButton_ =
        VanticButton::replaceButton(VanticSprite::part("saveButton"), call(&ConfigMenu::saveClicked), "SAVE");
    crashButton_ = VanticButton::replaceButton(VanticSprite::part("crashButton"),
                                               call(&ConfigMenu::crashClicked), "REPORT A BUG");
    // The handlers below hold the menu weakly, so a tap after the menu is gone does nothing.
    std::weak_ptr<ConfigMenu> weak = std::static_pointer_cast<ConfigMenu>(shared_from_this());
    for (int k = 1; k <= 3; ++k)
        VanticButton::replaceButton(VanticSprite::part("saveMenu.slot" + std::to_string(k)), [weak, k] {
            if (auto m = weak.lock()) m->slotClicked(k);
        });
    VanticButton::replaceButton(VanticSprite::part("crashMenu.cancelButton"), [weak] {
        if (auto m = weak.lock()) m->putIn("crashMenu", false);
    });
    VanticButton::replaceButton(VanticSprite::part("crashMenu.sendButton"),
                                call(&ConfigMenu::sendReportClicked), "SEND REPORT");
    VanticButton::replaceButton(VanticSprite::part("crashMenu.loadButton"), call(&ConfigMenu::loadXmlClicked),
                                "LOAD FROM XML");

    // Recorded after the buttons above were wrapped and before anything is taken out, so that the
    // slots hold the wrapped buttons and the indexes describe the full art. The debug button is
    // wrapped later and corrects its own slot.
    for (const char* name : MOVABLE) {
        auto o = VanticSprite::part(name);
        parts_.push_back({name, {o, o ? gfx_->getChildIndex(o.get()) : 0}});
    }
    if (Config::BUILD == Config::BUILD_IOS) putIn("exitGameButton", false);
    // This build has no game services: their button and panel go.
    if (!GameCenterManager::hasGameCenter()) {
        putIn("gameCenterButton", false);
        putIn("gameCenterMenu", false);
    }
    putIn("saveMenu", false);
    putIn("crashMenu", false);
    initDebugMenu();
}

// Settings can change while the menu is closed, so the toggles are read afresh on every opening.
// Panels left open the last time are closed, and saving and leaving are offered only while there
// is a fort.
void ConfigMenu::show() {
    for (auto& [b, read] : toggles_)
        if (read) b->setSelected(read());
    const bool inGame = Context::fort != nullptr;
    putIn("saveButton", inGame);
    putIn("quitButton", inGame);
    putIn("saveMenu", false);
    putIn("debugMenu", false);
    putIn("crashMenu", false);
    // Its selected state stands for the open debug panel, which was just closed. Left selected,
    // the next tap would close a closed panel.
    if (debugButton_) debugButton_->setSelected(false);
    // Disarms a first tap on the exit button from an earlier visit, so that leaving takes two taps
    // again.
    if (exitGameButton_) exitGameButton_->setText(TEXT_QUIT_GAME);
    if (auto panel = std::dynamic_pointer_cast<Container>(piece("crashMenu")))
        if (auto load = panel->byPath("loadButton")) load->setVisible(Config::DEBUG_MODE);
    Menu::show();
}

// The game is reset by the fade's callback, or directly when there is no fade to show.
void ConfigMenu::mainMenuClicked() {
    if (!Context::gui || !Context::gui->fadeoutMenu) {
        Context::resetGame();
        return;
    }
    Context::gui->fadeoutMenu->showScene([] { Context::resetGame(); });
}

// The caption itself is the state: the first tap changes it to the question, and a tap while the
// question stands exits.
void ConfigMenu::exitGameClicked() {
    if (!exitGameButton_) return;
    if (exitGameButton_->text() == TEXT_ARE_YOU_SURE) {
        ConfigDevice::exitGame();
        return;
    }
    exitGameButton_->setText(TEXT_ARE_YOU_SURE);
}

void ConfigMenu::saveClicked() {
    putIn("saveMenu", true);
    auto panel = piece("saveMenu");
    if (!panel) return;
    // The panel returns at its recorded index, possibly under other children, so it is raised each
    // time it opens.
    if (auto p = panel->parent()) p->raiseToTop(panel.get());
    // Three slots, each with its game's summary when it holds one.
    auto list = SaveManager::loadFortList();
    LoadMenu::setFortButtons(list, std::dynamic_pointer_cast<Container>(panel), true);
    for (int k = 1; k <= 3; ++k) {
        auto b = VanticSprite::part<VanticButton>("saveMenu.slot" + std::to_string(k));
        if (!b) continue;
        // Slot 2 holding day 12 of a city called Ashford reads "SLOT 2: Ashford, day 12". Without
        // a day it ends after the city, and without a city it stays "SLOT 2".
        std::string caption = "SLOT " + std::to_string(k);
        for (auto& doc : list) {
            auto summary = doc ? doc->document_element() : pugi::xml_node();
            // A summary without a slot number reads as -1 and so matches none of the three.
            if (!summary || summary.child("saveSlot").text().as_int(-1) != k) continue;
            std::string city = summary.child("cityName").text().as_string();
            std::string day = summary.child("day").text().as_string();
            if (!city.empty()) caption += ": " + city + (day.empty() ? "" : ", day " + day);
        }
        b->setText(caption);
    }
}

void ConfigMenu::slotClicked(int slot) {
    if (slot < 1 || slot > 3) return;
    // When the saveSlot hook is set it takes the place of the normal save. The menu closes either
    // way.
    if (saveSlot)
        saveSlot(slot);
    else
        SaveManager::saveFort(slot);
    putIn("saveMenu", false);
    hide();
}

// Opens or closes the report panel by whether it is in the display tree now, so no separate flag
// can drift from what is shown.
void ConfigMenu::crashClicked() {
    auto panel = piece("crashMenu");
    bool open = panel && gfx_ && gfx_->getChildIndex(panel.get()) >= 0;
    putIn("crashMenu", !open);
}

void ConfigMenu::sendReportClicked() {
    notice(THANKS_NOTICE);
    putIn("crashMenu", false);
    if (Config::ERROR_REPORT_URL().empty()) {
        Utils::log("Bug report not sent: no error-report address is set.");
        return;
    }
    const std::string details = fieldText(piece("crashMenu"), "details");
    if (blank(details)) return;
    // Only reports with an address set and some text reach this count. With a limit of 3 the third
    // still goes out and the fourth is refused.
    if (++numReportsSend > MAX_REPORTS) {
        Utils::log("Bug report not sent: at most ", MAX_REPORTS, " a run.");
        return;
    }
    sendErrorReport(fieldText(piece("crashMenu"), "email"), details);
}

void ConfigMenu::sendErrorReport(const std::optional<std::string>& email,
                                 const std::optional<std::string>& details) {
    LogManager::sendErrorReport(email, details);
}

// Replaces the running game by the one pasted into the details field. The text is checked first
// and the running game is reset only after that, so a bad paste leaves it untouched.
void ConfigMenu::loadXmlClicked() {
    const std::string xml = fieldText(piece("crashMenu"), "details");
    pugi::xml_document doc;
    // A pasted document is outside input: the stores' own strict parser.
    bool ok = platform::parseXml(xml, doc);
    // Harmless after a failed parse too: pugixml gives null nodes, whose text is an empty string.
    auto version = doc.document_element().child("version");
    if (!ok || Utils::isEmpty(std::optional<std::string>(version.text().as_string()))) {
        Utils::logError("Invalid xml");
        return;
    }
    Context::resetGame();
    // The load waits until the reset has had time to finish. Only the string is carried over,
    // because the document parsed above ends with this call, and so it is parsed again.
    Utils::onNextFrame(
        [xml] {
            try {
                // The loadDocument hook, when set, takes the place of the normal loader.
                if (loadDocument) {
                    if (!loadDocument(xml)) Utils::logError("The pasted game did not load");
                    return;
                }
                // The loader tells the player itself when the document holds no game.
                auto doc = std::make_shared<pugi::xml_document>();
                if (!platform::parseXml(xml, *doc) || !SaveManager::loadFort(-1, doc))
                    Utils::logError("The pasted game did not load");
            } catch (const std::exception& e) {
                Utils::logError("Couldn't load the pasted game: ", e);
                // An exception can leave a half-loaded game behind, so it is cleared before the
                // player is told.
                Context::resetGame();
                notice(CORRUPT_NOTICE);
            }
        },
        2);
}

// Picks an ending by the day, so that each can be reached by winning on different days. Day 9
// gives 9 % 7 = 2, the helicopter ending.
std::string ConfigMenu::debugWinKey(int day) {
    static const std::string* const keys[] = {
        &PlotCannibalism::WIN_CANNIBALISM,  &PlotCannibalism::WIN_SPRING,
        &PlotAirport::WIN_FIXED_HELICOPTER, &PlotConstitution::WIN_CONSTITUTION,
        &PlotGangs::WIN_DEFEATED_GANG,      &PlotSelfish::WIN_SELFISH,
        &PlotConstitution::WIN_ALLSQUARES};
    // The remainder of a negative day is negative in C++, hence the added 7: day -1 gives -1, then
    // 6, the last key.
    return *keys[((day % 7) + 7) % 7];
}

// Shows the debug button only in debug mode, with its panel closed. It may run again, and
// debugWrapped_ keeps the button and the panel from being wrapped twice.
void ConfigMenu::initDebugMenu() {
    putIn("debugMenu", false);
    if (!Config::DEBUG_MODE) {
        putIn("debugButton", false);
        return;
    }
    putIn("debugButton", true);
    if (debugWrapped_) return;
    debugWrapped_ = true;
    debugButton_ =
        VanticButton::replaceButton(piece("debugButton"), call(&ConfigMenu::debugButtonClicked), "DEBUG");
    // The slot must point to the wrapped button, or putIn would go on moving the art it replaced.
    for (auto& [n, slot] : parts_)
        if (n == "debugButton") slot.object = debugButton_;
    setupDebugPanel();
}

void ConfigMenu::debugButtonClicked() {
    if (!debugButton_) return;
    bool open = debugButton_->toggle();
    putIn("debugMenu", open);
}

void ConfigMenu::setupDebugPanel() {
    // One row per button of the panel. Without selected the button's state is left as it is, and
    // tap receives the button so that it can toggle or rename it.
    struct Entry {
        const char* caption;  // none: the art's own
        std::function<bool()> selected;
        std::function<void(VanticButton&)> tap;
    };
    // Makes a handler that stores the button's new state in a flag. It keeps a reference, so it
    // fits only flags that outlive the buttons, as the static Config ones do.
    auto flip = [](bool& flag) { return [&flag](VanticButton& b) { flag = b.toggle(); }; };
    std::weak_ptr<ConfigMenu> weak = std::static_pointer_cast<ConfigMenu>(shared_from_this());
    const Entry entries[14] = {
        {"Show Log", [] { return Config::SHOW_LOG; },
         [](VanticButton& b) {
             Config::SHOW_LOG = b.toggle();
             if (Context::gui && Context::gui->topControls) Context::gui->topControls->initDebugText();
         }},
        {"Show Framerate", [] { return Config::SHOW_FRAMERATE; },
         [](VanticButton& b) {
             Config::SHOW_FRAMERATE = b.toggle();
             if (Context::gui && Context::gui->topControls) Context::gui->topControls->initDebugText();
         }},
        {"Fog of War", [] { return !Config::DISABLE_FOGOFWAR; },
         [](VanticButton& b) {
             // The caption speaks of fog being on while the flag disables it, so both the reading
             // and the writing are inverted.
             Config::DISABLE_FOGOFWAR = !b.toggle();
             if (Context::map) Context::map->forceUpdateGraphics();
         }},
        {"Garbage Collect", nullptr, [](VanticButton&) { Utils::garbageCollect(); }},
        {"Get Food", nullptr,
         [](VanticButton&) {
             if (!Context::fort) return;
             Context::fort->setNumFood(Context::fort->numFood() + 10);
             refreshTopControls();
         }},
        {"Constant Attacks", [] { return Config::CONSTANT_ATTACKS; }, flip(Config::CONSTANT_ATTACKS)},
        {"Crazy Easy", [] { return Config::CRAZY_EASY; }, flip(Config::CRAZY_EASY)},
        {"Win Game", nullptr,
         [weak](VanticButton&) {
             // The menu is closed first, so that it does not stay open over the ending.
             if (auto m = weak.lock()) m->hide();
             if (Context::fort) EndMenu::winGame(debugWinKey(Context::fort->day));
         }},
        {"Pause Music", [] { return false; },
         [](VanticButton& b) {
             bool paused = b.toggle();
             MusicPlayer::setPaused(paused);
             b.setText(paused ? "Unpause Music" : "Pause Music");
         }},
        {nullptr, nullptr, [](VanticButton&) { throw std::runtime_error("Test error"); }},
        {"Lose Food", nullptr,
         [](VanticButton&) {
             if (!Context::fort) return;
             // Stops at zero: 7 food becomes 0, not -3.
             Context::fort->setNumFood(std::max(0, Context::fort->numFood() - 10));
             refreshTopControls();
         }},
        {"Light Anim", [] { return Config::LIGHT_ANIMATIONS; }, flip(Config::LIGHT_ANIMATIONS)},
        {"Everybody Dies", [] { return Config::EVERYBODY_DIES; }, flip(Config::EVERYBODY_DIES)},
        {"Hide TopcControls", [] { return false; },
         [](VanticButton& b) {
             if (!Context::gui || !Context::gui->topControls || !Context::gui->topControls->gfx()) return;
             auto bar = Context::gui->topControls->gfx();
             // Whether the bar has a parent decides what the tap does, and the button is then set
             // to match, selected while the bar is hidden.
             if (bar->parent()) {
                 bar->removeFromParent();
                 b.setSelected(true);
             } else {
                 Context::gui->topControlsContainer->addChild(bar);
                 b.setSelected(false);
             }
         }},
    };
    for (int i = 0; i < 14; ++i) {
        auto panel = std::dynamic_pointer_cast<Container>(piece("debugMenu"));
        // The art counts from 1, so entry 0 goes to button1 and entry 13 to button14. An entry
        // without its button is skipped, and the others keep their places.
        auto b =
            panel ? VanticButton::replaceButton(panel->byPath("button" + std::to_string(i + 1))) : nullptr;
        if (!b) continue;
        const Entry& e = entries[i];
        if (e.caption) b->setText(std::string(e.caption));
        if (e.selected) b->setSelected(e.selected());
        std::weak_ptr<VanticButton> wb = b;
        auto tap = e.tap;
        b->clickFunction = [wb, tap] {
            if (auto t = wb.lock()) tap(*t);
        };
        debugButtons_.push_back(b);
    }
}

}  // namespace haldrune
