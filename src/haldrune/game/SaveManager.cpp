#include "haldrune/game/SaveManager.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SavedGame.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/NoticeMenu.h"

namespace haldrune {

namespace {

const char* const SETTINGS[] = {"music", "sound", "harshLanguage", "tutorial", "showAttack"};

const std::set<std::string>& knownElements() {
    static const std::set<std::string> names = [] {
        std::set<std::string> n{"version", "username"};
        for (const char* s : SETTINGS)
            n.insert(s);
        for (const auto& stat : Player::STATS)
            n.insert("stat_" + stat);
        for (const auto& id : GameCenterManager::ACHIEVEMENTS)
            n.insert("achievement_" + id);
        return n;
    }();
    return names;
}

// Why a stored profile cannot be taken as ours, or "" when it can.
std::string whatIsWrong(const pugi::xml_node& root) {
    if (std::string(root.name()) != "data") return "the root element <" + std::string(root.name()) + ">";
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        if (!knownElements().count(child.name()))
            return "an unknown element <" + std::string(child.name()) + ">";
        if (std::char_traits<char>::length(child.text().get()) > SaveManager::MAX_PROFILE_TEXT)
            return "an oversized element <" + std::string(child.name()) + ">";
    }
    return "";
}

void addElement(pugi::xml_node root, const std::string& name, const std::string& text) {
    root.append_child(name.c_str()).text().set(text.c_str());
}

const char* flag(bool on) {
    return on ? "1" : "0";
}

int wholeNumber(const char* text) {
    std::string t = Utils::trimSpaces(text);
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() ? v : 0;
}

}  // namespace

pugi::xml_document SaveManager::playerDocument() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("data");
    addElement(root, "version", Config::VERSION);
    addElement(root, "music", flag(Player::music()));
    addElement(root, "sound", flag(Player::sound()));
    addElement(root, "harshLanguage", flag(Player::harshLanguage()));
    addElement(root, "tutorial", flag(Player::tutorial()));
    addElement(root, "showAttack", flag(Player::showAttack()));
    auto name = Player::username();
    addElement(root, "username", name && !name->empty() ? *name : "null");
    for (const auto& stat : Player::STATS) {
        auto value = Player::getStat(stat);
        if (!Utils::isEmpty(value)) addElement(root, "stat_" + stat, *value);
    }
    for (const auto& id : GameCenterManager::ACHIEVEMENTS) {
        int state = Player::getAchievement(id);
        if (state != Player::ACHIEVEMENT_NOT_EARNED)
            addElement(root, "achievement_" + id, std::to_string(state));
    }
    return doc;
}

void SaveManager::loadPlayer() {
    XmlDocPtr doc = SaveManagerCookies::loadPlayer();
    pugi::xml_node root = doc ? doc->document_element() : pugi::xml_node();
    if (root && !root.first_child()) root = pugi::xml_node();
    if (root) {
        if (std::string why = whatIsWrong(root); !why.empty()) {
            Utils::logError("Player data holds " + why + "; it was not loaded.");
            SaveManagerCookies::keepUnreadable(SaveManagerCookies::PLAYER_COOKIE);
            root = pugi::xml_node();
        }
    }
    if (!root) {
        Utils::log("No player data loaded, using defaults");
        Player::loadComplete();
        return;
    }
    auto text = [&](const std::string& name) -> std::string { return root.child(name.c_str()).text().get(); };
    Player::setFirstPlay(text("music").empty());
    Player::setMusic(text("music") == "1");
    Player::setSound(text("sound") == "1");
    Player::setHarshLanguage(text("harshLanguage") == "1");
    Player::setTutorial(text("tutorial") == "1");
    Player::setShowAttack(text("showAttack") != "0");
    Player::setUsername(Utils::reNull(text("username")));
    for (const auto& stat : Player::STATS)
        if (pugi::xml_node e = root.child(("stat_" + stat).c_str())) Player::setStat(stat, e.text().get());
    for (const auto& id : GameCenterManager::ACHIEVEMENTS)
        if (int state = wholeNumber(root.child(("achievement_" + id).c_str()).text().get()))
            Player::setAchievement(id, state);
    Player::loadComplete();
}

void SaveManager::savePlayer() {
    SaveManagerCookies::savePlayer(playerDocument());
}

void SaveManager::autosavePlayer() {
    if (!Player::doneLoading()) return;
    try {
        savePlayer();
    } catch (const std::exception& e) {
        Utils::logError("Couldn't save player: ", e);
    }
}

void SaveManager::autosave() {
    if (Config::DISABLE_SAVING) {
        Utils::log("SAVING DISABLED");
        return;
    }
    try {
        // Before the stored profile was read, a save would write the defaults over it.
        if (Player::doneLoading()) savePlayer();
    } catch (const std::exception& e) {
        Utils::logError("Failed to autosave player: ", e);
    }
    if (!Context::fort) return;
    if (EndMenu::showingEnd) {
        Utils::log("Not autosaving while showing the end menu.");
        return;
    }
    if (GuiMain::showing) {
        Utils::log("Not autosaving while showing the main menu.");
        return;
    }
    try {
        saveFort(0);
    } catch (const std::exception& e) {
        Utils::logError("Couldn't save fort: ", e);
    }
}

bool SaveManager::saveFort(int slot) {
    bool saved = false;
    try {
        XmlDocPtr doc = SavedGame::write(slot);
        saved = doc && SaveManagerCookies::saveFort(*doc, slot);
    } catch (const std::exception& e) {
        Utils::logError("Couldn't save fort: ", e);
    }
    // Autosaves stay silent; a player who asked for a save is told.
    if (!saved && slot > 0 && Context::gui && Context::gui->noticeMenu)
        Context::gui->noticeMenu->showNotice(SAVE_FAILED_NOTICE);
    return saved;
}

bool SaveManager::hasAutosave() {
    return SaveManagerCookies::hasFort(0);
}

std::vector<XmlDocPtr> SaveManager::loadFortList() {
    return SaveManagerCookies::loadFortList();
}

bool SaveManager::loadFort(int slot, const XmlDocPtr& given) {
    // An unreadable slot has told the player and goes back to the menu.
    XmlDocPtr doc = given ? given : SaveManagerCookies::loadFort(slot);
    if (!doc) {
        Utils::logError("No fort xml to load for save slot " + std::to_string(slot));
        return false;
    }
    bool loaded = false;
    try {
        loaded = SavedGame::load(*doc, slot);
    } catch (const std::exception& e) {
        Utils::logError("Failed to load fort: ", e);
    }
    if (loaded) return true;
    // Never a half-built game: drop it, tell the player, show the menu.
    Context::resetGame();
    if (Context::gui && Context::gui->noticeMenu) Context::gui->noticeMenu->showNotice(LOAD_FAILED_NOTICE);
    return false;
}

void SaveManager::reset() {
    SaveManagerCookies::reset();
}

}  // namespace haldrune
