#pragma once

#include <string>
#include <vector>

#include "platform/services/sound.h"

namespace haldrune {

// The game's own music and sound effects, rendered in code from oscillators,
// envelopes and filtered noise. The same name always renders the same
// samples; nothing is recorded or loaded.
class SoundSynth {
public:
    static constexpr int SAMPLE_RATE = 22050;

    // Renders every track and effect (once per run) and registers each as
    // an embedded sound asset under its name.
    static void registerAssets();
    // The asset of one name of MUSIC_FILES or SOUND_FILES; no samples for
    // any other name.
    static platform::SoundAsset render(const std::string& name);
    static std::vector<std::string> assetNames();
};

}  // namespace haldrune
