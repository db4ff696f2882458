#include "haldrune/game/SaveManager.h"

#include <algorithm>
#include <charconv>
#include <future>
#include <optional>
#include <set>
#include <utility>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SavedGame.h"
#include "haldrune/game/SavedGameCheck.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "platform/services/local_store.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {

// A slot's game read for a load the player may ask for next (the load
// screen's list, the resume of the autosave), checked and repaired on a
// thread of its own meanwhile. The load takes it only while the slot still
// holds what was read.
struct Prefetch {
    int slot = -1;
    platform::StoreStamp stamp;
    std::future<SavedGame::Prepared> prepared;
};

struct SaveState {
    bool toldCannotSave = false;
    // Slots whose stored game was looked at, loaded or written in this run.
    std::set<int> checkedSlots;
    std::vector<Prefetch> prefetched;
};

SaveState& saveState() {
    static SaveState st;
    return st;
}

NoticeMenu* notices() {
    return Context::gui && Context::gui->noticeMenu ? Context::gui->noticeMenu.get() : nullptr;
}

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

void prefetch(std::vector<SaveManagerCookies::FortRead> games) {
    auto& kept = saveState().prefetched;
    kept.clear();
    for (auto& game : games) {
        try {
            kept.push_back(
                {game.slot, game.stamp, std::async(std::launch::async, [doc = std::move(game.doc)]() mutable {
                     return SavedGame::prepare(std::move(doc));
                 })});
        } catch (const std::exception& e) {
            // No thread to be had: the click reads the slot itself.
            Utils::logError("Couldn't read ahead save slot " + std::to_string(game.slot) + ": ", e);
        }
    }
}

// The slot's prefetched game, waited for, when the slot still holds it. The
// others are dropped: a load leaves the screen that listed them.
std::optional<SavedGame::Prepared> takePrefetched(int slot) {
    auto kept = std::exchange(saveState().prefetched, {});
    for (auto& p : kept)
        if (p.slot == slot && SaveManagerCookies::unchangedSince(slot, p.stamp)) return p.prepared.get();
    return std::nullopt;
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
    // A game is in play: the next load lists the slots afresh.
    saveState().prefetched.clear();
    std::string reason;
    try {
        std::optional<std::string> text = SavedGame::writeText(slot);
        if (!text) {
            reason = "there is no game that can be saved";
        } else {
            keepRefusedSlot(slot);
            if (SaveManagerCookies::saveFort(std::move(*text), slot, &reason, [slot](const std::string& why) {
                    reportSaveFailure(slot, why);
                }))
                return true;
        }
    } catch (const std::exception& e) {
        reason = e.what();
    }
    reportSaveFailure(slot, reason.empty() ? "unknown" : reason);
    return false;
}

void SaveManager::reportSaveFailure(int slot, const std::string& reason) {
    Utils::logError("Couldn't save fort in slot " + std::to_string(slot) + ": " + reason);
    auto& st = saveState();
    const bool first = !st.toldCannotSave;
    st.toldCannotSave = true;
    auto* notice = notices();
    if (!notice) return;
    // A player who asked for a save is always told; autosaves only once a run.
    if (slot > 0)
        notice->showNotice(SAVE_FAILED_NOTICE);
    else if (first)
        notice->showNotice(CANNOT_SAVE_NOTICE);
}

void SaveManager::keepRefusedSlot(int slot) {
    if (slot < 0 || !saveState().checkedSlots.insert(slot).second) return;
    XmlDocPtr doc = SaveManagerCookies::loadFort(slot, false);
    if (!doc) {
        // Written in the background, a save does not read the old slot first.
        if (platform::LocalStore::writesInBackground())
            SaveManagerCookies::keepUnreadable(SaveManagerCookies::fortCookieName(slot));
        return;  // otherwise an unreadable slot is kept aside by the write itself
    }
    const std::string why = SavedGameCheck::refusal(doc->document_element());
    if (why.empty()) return;
    Utils::logError("Save slot " + std::to_string(slot) + " holds a game that cannot be loaded (" + why +
                    ")");
    SaveManagerCookies::keepUnreadable(SaveManagerCookies::fortCookieName(slot));
}

bool SaveManager::hasAutosave() {
    auto read = SaveManagerCookies::readFort(0);
    if (!read.doc) return false;
    // The resume loads it next.
    std::vector<SaveManagerCookies::FortRead> games;
    games.push_back(std::move(read));
    prefetch(std::move(games));
    return true;
}

std::vector<XmlDocPtr> SaveManager::loadFortList() {
    return SaveManagerCookies::loadFortList();
}

std::vector<XmlDocPtr> SaveManager::listSlotsToLoad() {
    std::vector<SaveManagerCookies::FortRead> games;
    auto list = SaveManagerCookies::loadFortList(&games);
    prefetch(std::move(games));
    return list;
}

bool SaveManager::loadFort(int slot, const XmlDocPtr& given) {
    // The slot's game read ahead, while the slot still holds it.
    std::optional<SavedGame::Prepared> ready;
    if (!given) {
        try {
            ready = takePrefetched(slot);
        } catch (const std::exception& e) {
            Utils::logError("The game read ahead could not be used: ", e);
        }
    }
    XmlDocPtr doc = given;
    // An unreadable slot has told the player and goes back to the menu.
    if (!given && !ready) doc = SaveManagerCookies::loadFort(slot);
    // A stored game the loader refuses is moved out of the way at once: the
    // player is told this once, and no later save can write over it.
    auto keepAside = [&] {
        if (!given && slot >= 0) SaveManagerCookies::keepUnreadable(SaveManagerCookies::fortCookieName(slot));
    };
    if (!doc && !ready) {
        Utils::logError("No fort xml to load for save slot " + std::to_string(slot));
        keepAside();
        return false;
    }
    bool loaded = false;
    try {
        loaded = ready ? SavedGame::load(*ready, slot) : SavedGame::load(*doc, slot);
    } catch (const std::exception& e) {
        Utils::logError("Failed to load fort: ", e);
    }
    if (loaded) {
        if (!given) saveState().checkedSlots.insert(slot);
        return true;
    }
    keepAside();
    // Never a half-built game: drop it, tell the player, show the menu.
    Context::resetGame();
    if (auto* notice = notices()) notice->showNotice(LOAD_FAILED_NOTICE);
    return false;
}

void SaveManager::reset() {
    saveState().prefetched.clear();
    SaveManagerCookies::reset();
    saveState() = SaveState{};
}

namespace {
const platform::ResetRegistrar registered("SaveManager", &SaveManager::reset);
}  // namespace

}  // namespace haldrune
