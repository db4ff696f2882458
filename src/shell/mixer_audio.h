#pragma once

// The audio backend of the desktop shell, over SDL2_mixer. Every voice is a
// mixer channel playing the asset converted once to the device's format.
// Completion is reported by the mixer on its audio thread; it is posted to
// the main thread, where Sound::poll() delivers it.

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/services/sound.h"

struct Mix_Chunk;

namespace shell {

class MixerAudio final : public platform::AudioBackend {
    struct Token {};

public:
    // The mixer on the default audio device. Without a device (or when a
    // mixer is already open) it reports one line through reportError and
    // gives a silent backend whose voices advance on `clockMs`, so the game
    // plays on as if with sound.
    static std::shared_ptr<platform::AudioBackend> open(std::function<int64_t()> clockMs);

    MixerAudio(Token, int frequency, Uint16 format, int channels);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool start(VoiceId id, const std::shared_ptr<const platform::SoundAsset>& asset, const std::string& name,
               double startMs) override;
    void stop(VoiceId id) override;
    void pause(VoiceId id) override;
    void resume(VoiceId id) override;
    double positionMs(VoiceId id) override;
    void setVolume(VoiceId id, double volume) override;
    std::vector<VoiceId> takeFinished() override;

    // Completions posted from the audio thread land here, on the main thread.
    struct Inbox {
        std::vector<VoiceId> finished;
    };

private:
    struct Voice {
        int channel = -1;  // -1: started at its end, finished at once
        Mix_Chunk* chunk = nullptr;
        double lengthMs = 0;
        double markPosition = 0;  // position at markTicks
        Uint64 markTicks = 0;
        bool paused = false;
    };
    const std::vector<uint8_t>& converted(const std::shared_ptr<const platform::SoundAsset>& asset);
    double positionOf(const Voice& v) const;
    bool ownsChannel(VoiceId id, const Voice& v, bool freeIt);
    void release(Voice& v);

    int frequency_;
    Uint16 format_;
    int channels_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::map<VoiceId, Voice> voices_;
    // Keyed by the asset it was made from, which it keeps alive.
    std::map<const platform::SoundAsset*,
             std::pair<std::shared_ptr<const platform::SoundAsset>, std::vector<uint8_t>>>
        pcm_;
};

}  // namespace shell
