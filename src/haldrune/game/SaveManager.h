#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "haldrune/game/SaveManagerCookies.h"

namespace haldrune {

// The documents of the local stores: the profile, read once at start-up and
// written after every change, and the saved games of the four slots.
class SaveManager {
public:
    // Element texts longer than this make a stored profile unreadable.
    static constexpr size_t MAX_PROFILE_TEXT = 4096;
    static inline const std::string SAVE_FAILED_NOTICE = "Couldn't save the game.";
    static inline const std::string LOAD_FAILED_NOTICE = "Your save game is corrupt... sorry!";
    // The first failed save of a run, when it was an autosave.
    static inline const std::string CANNOT_SAVE_NOTICE =
        "The game cannot be saved. Check that the disk has room and that the data folder can be written.";

    // Fills Player from the stored profile, or keeps the first-run defaults
    // when there is none or it cannot be read, then ends its loading.
    static void loadPlayer();
    static void savePlayer();
    // Saves the profile once it has been loaded; before that, nothing.
    static void autosavePlayer();
    // The profile, then the game into slot 0, unless saving is off, no game
    // is in progress, an ending shows or the out-of-game screens exist.
    static void autosave();
    // Whether slot 0 holds a readable game. The resume that asks loads it
    // next: the game read is checked and repaired meanwhile, on a thread of
    // its own, for loadFort(0) to build.
    static bool hasAutosave();
    // The summaries of the readable slots (SaveManagerCookies::loadFortList).
    static std::vector<XmlDocPtr> loadFortList();
    // The same for the load screen: the games listed are kept, checked and
    // repaired on threads of their own while the player reads the list, for
    // loadFort to build the one clicked while its slot still holds it.
    static std::vector<XmlDocPtr> listSlotsToLoad();
    // Writes the game in progress into a slot (0 the autosave, 1 to 3 the
    // manual saves). A manual save that fails tells the player so.
    static bool saveFort(int slot);
    // A game that could not be saved into the slot: always logged with the
    // reason; the player is told the first time in a run, and at every
    // failed manual save (slots 1 to 3). Main thread only.
    static void reportSaveFailure(int slot, const std::string& reason);
    // Before a slot is first written in a run: a game there that the loader
    // would refuse is kept aside, so that writing the slot loses nothing.
    static void keepRefusedSlot(int slot);
    // Builds the game from the document, or from the slot's when none is
    // given (slot -1: a document from no store). A document that holds no
    // game leaves no game: the player is told and sent to the main menu.
    static bool loadFort(int slot, const XmlDocPtr& doc = nullptr);

    // The profile document of the current Player.
    static pugi::xml_document playerDocument();

    static void reset();
};

}  // namespace haldrune
