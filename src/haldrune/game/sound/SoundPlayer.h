#pragma once

namespace haldrune {

// Sound effects. The click of a button is the only one the screen frame uses;
// the rest of the effects come with the sound work.
class SoundPlayer {
public:
    static void playClick();
    static void reset();
};

}  // namespace haldrune
