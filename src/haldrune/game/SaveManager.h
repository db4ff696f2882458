#pragma once

namespace haldrune {

// The saved games and the profile in the device's local stores.
class SaveManager {
public:
    static void loadPlayer();
    static void autosavePlayer();
    static void autosave();
    static bool hasAutosave();
    static void loadFort(int slot);
    static void reset();
};

}  // namespace haldrune
