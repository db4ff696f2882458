/*
 * Lets driver commands save, load, list and export games. A slot number goes through slotArg
 * before any save code sees it, and a command that fails writes an error line and returns false.
 * Both ways of loading take the same path: ensureGame brings the program to its menu or a resumed
 * game, SaveManager::loadFort does the load, and reportLoad steps the harness and judges the
 * outcome from the shared Context. The document slot-xml writes out is of the kind load-xml parses
 * back in.
 */
#include "testkit/saves_commands.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>

#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "haldrune/game/SavedGame.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/map/Map.h"
#include "platform/services/xml_util.h"
#include "testkit/driver.h"

namespace testkit {

namespace {

using namespace haldrune;

// Accepts the first argument only when from_chars reads all of it: "3x" stops at the x and is
// refused, as are "+3", an empty word and a number too big for int. The upper bound is exclusive,
// so NUM_SLOTS itself fails. On false the slot may already hold a rejected value such as -1, so
// callers must return without using it. Further arguments are left for the caller to check.
bool slotArg(const Driver::Args& a, int lowest, int& slot, std::ostream& out) {
    if (!a.empty()) {
        auto [end, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), slot);
        if (ec == std::errc() && end == a[0].data() + a[0].size() && slot >= lowest &&
            slot < SaveManagerCookies::NUM_SLOTS)
            return true;
    }
    out << "error: the slot is a number from " << lowest << " to " << SaveManagerCookies::NUM_SLOTS - 1
        << "\n";
    return false;
}

// The program up to its main menu (or the game it resumed), as a player
// would meet it before loading.
void ensureGame(Harness& harness) {
    // A program that is already up is not started a second time.
    if (!Context::gui) harness.startGame();
    // The test comes before each step, so no frame passes when the menu or a game is already
    // there. The cap of 1200 frames keeps a start that reaches neither from hanging the driver;
    // the caller then goes on regardless.
    for (int i = 0; i < 1200 && !GuiMain::showing && !Context::fort; ++i)
        harness.step();
}

// The game after a load, as the load screen leaves it; the frames let the
// main menu that a failed load brings back show itself.
bool reportLoad(Harness& harness, bool loaded, std::ostream& out) {
    harness.step(3);
    // A true result from loadFort is not enough: the fort and the map must exist and the map must
    // have finished loading. The order matters, since the later tests and the summary below
    // dereference these pointers.
    if (!loaded || !Context::fort || !Context::map || !Context::map->doneLoading) {
        out << "error: the saved game could not be loaded\n";
        return false;
    }
    auto& f = *Context::fort;
    out << "loaded " << f.cityName << ": day " << f.day << ", " << f.mapsize << ", " << f.difficulty << ", "
        << Context::quenloManager->numLivingQuenlos() << " survivors, " << f.missions.size() << " missions\n";
    return true;
}

// Builds the line from the text of the summary's child elements. pugixml gives an empty string for
// a missing child, so an incomplete summary leaves a gap in the line instead of failing.
std::string synopsisLine(const pugi::xml_node& s) {
    auto t = [&](const char* name) { return std::string(s.child(name).text().get()); };
    return "slot " + t("saveSlot") + ": " + t("cityName") + ", day " + t("day") + ", food " + t("food") +
           ", " + t("quenlos") + " survivors, " + t("squares") + " squares, morale " + t("morale") +
           ", saved " + t("date");
}

}  // namespace

void registerSavesCommands(Driver& driver) {
    driver.registerCommand("save", "save SLOT",
                           [](const Driver::Args& a, const std::string&, std::ostream& out) {
                               int slot = 0;
                               if (!slotArg(a, 0, slot, out)) return false;
                               // Unlike the loading commands, this one does not call ensureGame;
                               // it works on the state as it stands.
                               if (!SaveManager::saveFort(slot)) {
                                   out << "error: the game was not saved in slot " << slot << "\n";
                                   return false;
                               }
                               out << "saved slot " << slot << "\n";
                               return true;
                           });
    driver.registerCommand("load", "load SLOT",
                           [&driver](const Driver::Args& a, const std::string&, std::ostream& out) {
                               int slot = 0;
                               if (!slotArg(a, 0, slot, out)) return false;
                               ensureGame(driver.harness());
                               bool loaded = SaveManager::loadFort(slot);
                               return reportLoad(driver.harness(), loaded, out);
                           });
    driver.registerCommand("slots", "slots", [](const Driver::Args&, const std::string&, std::ostream& out) {
        auto list = SaveManager::loadFortList();
        // Having no saves is a valid answer, so the command still succeeds.
        if (list.empty()) out << "no saved games\n";
        for (auto& doc : list)
            out << synopsisLine(doc->document_element()) << "\n";
        return true;
    });
    driver.registerCommand("slot-xml", "slot-xml SLOT FILE",
                           [](const Driver::Args& a, const std::string&, std::ostream& out) {
                               int slot = 0;
                               if (!slotArg(a, 0, slot, out)) return false;
                               // slotArg has looked at the first argument only, so the file name
                               // needs its own check before a[1] is read.
                               if (a.size() < 2) {
                                   out << "error: slot-xml takes a slot and a file\n";
                                   return false;
                               }
                               auto doc = SaveManagerCookies::loadFort(slot, false);
                               if (!doc) {
                                   out << "error: slot " << slot << " holds no readable game\n";
                                   return false;
                               }
                               std::ofstream file(a[1], std::ios::binary);
                               file << platform::serializeXml(*doc);
                               // A failed open leaves the stream in a failed state and turns the
                               // write into nothing, so this one test after the write also catches
                               // a path that cannot be opened.
                               if (!file) {
                                   out << "error: cannot write " << a[1] << "\n";
                                   return false;
                               }
                               out << "wrote slot " << slot << " to " << a[1] << "\n";
                               return true;
                           });
    driver.registerCommand("load-xml", "load-xml FILE",
                           [&driver](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (a.empty()) {
                                   out << "error: load-xml takes a file\n";
                                   return false;
                               }
                               std::ifstream file(a[0], std::ios::binary);
                               std::stringstream text;
                               text << file.rdbuf();
                               // The test is on the file, not on the text stream: inserting an
                               // empty buffer sets the fail bit of the text stream, so an empty
                               // file gets past here and is left to the parser to judge.
                               if (!file) {
                                   out << "error: cannot read " << a[0] << "\n";
                                   return false;
                               }
                               std::string error;
                               // Parsing comes before anything touches the game, so a file that is
                               // missing or malformed leaves the game in progress as it was.
                               auto doc = SavedGame::parse(text.str(), &error);
                               if (!doc) {
                                   out << "error: " << a[0] << " is not a saved game: " << error << "\n";
                                   return false;
                               }
                               // Starting the program may itself resume a game, so this must come
                               // before the test for a fort to clear away.
                               ensureGame(driver.harness());
                               // As LOAD FROM XML: the game in progress goes first.
                               if (Context::fort) Context::resetGame();
                               // The document is handed over directly, with -1 in place of a slot;
                               // slotArg refuses that number here, so it cannot be confused with a
                               // slot a user typed.
                               bool loaded = SaveManager::loadFort(-1, doc);
                               return reportLoad(driver.harness(), loaded, out);
                           });
}

}  // namespace testkit
