#pragma once

#include <string>
#include <vector>

namespace haldrune {

// The background music: five tracks played one after another without end,
// obeying the profile's music setting.
class MusicPlayer {
public:
    static inline const std::vector<std::string> MUSIC_FILES = {
        "SndSundown1", "SndSundown2", "SndNotesFromTheField1", "SndNotesFromTheField2", "SndFrequencyLog"};

    // Starts the music unless it is already playing (or paused).
    static void startMusic();
    static void stopMusic();
    static void setPaused(bool paused);
    // The current track's asset name, or "none".
    static std::string currentSong();
    static int currentIndex();
    static const std::vector<std::string>& playlist();

    // No track, index 0 (tests).
    static void reset();

private:
    static bool musicEnabled();
    static void nextSong();
};

}  // namespace haldrune
