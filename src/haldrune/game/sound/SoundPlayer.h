#pragma once

#include <string>
#include <vector>

namespace haldrune {

// The two sound effects. Each never plays over itself; the other effect and
// the music play on.
class SoundPlayer {
public:
    static inline const std::string SOUND_CLICK = "SndClick";
    static inline const std::string SOUND_GROWL = "SndGrowl";
    static inline const std::vector<std::string> SOUND_FILES = {"SndClick", "SndGrowl"};

    static void playClick();
    static void playGrowl();

    // Forgets the effect players (tests).
    static void reset();

private:
    static void playSound(const std::string& name);
};

}  // namespace haldrune
