#pragma once

// The audio backend of the desktop shell, over SDL2_mixer. Every voice is a
// mixer channel. The mixer runs in the game's sound format, so a voice plays
// straight from its asset's samples; an asset of another format is converted
// once and the copy kept.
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
    // The mixer on the default audio device, mixing at `frequency` Hz in
    // `channels` channels of signed 16-bit samples (SDL converts to what the
    // device takes). Without a device (or when a mixer is already open) it
    // says so in one line on standard error, keeps the sound libraries' own
    // messages off it, and gives a silent backend whose voices advance on
    // `clockMs`, so the game plays on as if with sound.
    static std::shared_ptr<platform::AudioBackend> open(std::function<int64_t()> clockMs, int frequency,
                                                        int channels);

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
        std::shared_ptr<const platform::SoundAsset> asset;  // keeps the samples the chunk plays
        double lengthMs = 0;
        double markPosition = 0;  // position at markTicks
        Uint64 markTicks = 0;
        bool paused = false;
    };
    struct Pcm {
        const uint8_t* data;
        size_t size;
    };
    // The asset's samples in the mixer's format.
    Pcm pcmOf(const std::shared_ptr<const platform::SoundAsset>& asset);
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
