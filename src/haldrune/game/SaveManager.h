#pragma once

#include <pugixml.hpp>

#include <vector>

#include "haldrune/game/SaveManagerCookies.h"

namespace haldrune {

// The documents of the local stores: the profile, read once at start-up and
// written after every change, and the saved games of the four slots.
class SaveManager {
public:
    // Element texts longer than this make a stored profile unreadable.
    static constexpr size_t MAX_PROFILE_TEXT = 4096;

    // Fills Player from the stored profile, or keeps the first-run defaults
    // when there is none or it cannot be read, then ends its loading.
    static void loadPlayer();
    static void savePlayer();
    // Saves the profile once it has been loaded; before that, nothing.
    static void autosavePlayer();
    static void autosave();
    static bool hasAutosave();
    static std::vector<XmlDocPtr> loadFortList();
    static void loadFort(int slot);

    // The profile document of the current Player.
    static pugi::xml_document playerDocument();

    static void reset();
};

}  // namespace haldrune
