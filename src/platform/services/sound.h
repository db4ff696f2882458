#pragma once

// The sound service: embedded sound assets looked up by name, and playback
// channels over an audio backend (the mixer in the shell, or the null
// backend headless). Everything here runs on the main thread; a backend that
// learns of completions elsewhere hands them over through poll().

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Signed 16-bit PCM, interleaved when there is more than one channel.
struct SoundAsset {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;

    double lengthMs() const;
};

// Where sound is played. Voice ids are chosen by Sound and never reused.
class AudioBackend {
public:
    using VoiceId = uint64_t;
    virtual ~AudioBackend() = default;

    // Starts `asset` at `startMs` (0 to its length). False when it cannot
    // play. A start at the very end finishes at once.
    virtual bool start(VoiceId id, const std::shared_ptr<const SoundAsset>& asset, const std::string& name,
                       double startMs) = 0;
    // A stopped voice never counts as finished.
    virtual void stop(VoiceId id) = 0;
    virtual void pause(VoiceId id) = 0;
    virtual void resume(VoiceId id) = 0;
    virtual double positionMs(VoiceId id) = 0;
    virtual void setVolume(VoiceId id, double volume) = 0;
    // The voices that played to their end since the last call, in the order
    // they ended; each is reported once and then forgotten.
    virtual std::vector<VoiceId> takeFinished() = 0;
};

class SoundChannel;
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

class Sound {
public:
    // No assets, no channels, and a null backend whose clock stands at 0
    // until the runtime installs one on its own clock.
    static void reset();

    // Adds or replaces an asset. Throws std::invalid_argument for a sample
    // rate or channel count below 1, or samples that do not fill whole frames.
    static void registerAsset(std::string name, SoundAsset asset);
    // The same for samples the caller keeps too: they are shared, not copied.
    static void registerAsset(std::string name, std::shared_ptr<const SoundAsset> asset);
    // An asset still being made elsewhere (on a worker). It counts as known
    // at once; what needs its samples (isLoaded, lengthMs, play) waits for
    // them. One that fails to be made has no samples.
    static void registerAsset(std::string name, std::shared_future<std::shared_ptr<const SoundAsset>> coming);
    static bool hasAsset(std::string_view name);
    // Embedded data is loaded once registered; an asset without samples never is.
    static bool isLoaded(std::string_view name);
    // 0 for an unknown asset.
    static double lengthMs(std::string_view name);

    // Plays the asset from `startMs` (clamped to 0 and its length). None when
    // no asset has that name or the backend cannot start it. onComplete runs
    // once, from poll(), guarded, when the sound plays to its end; never after
    // stop(). The channel keeps playing when its handle is dropped.
    static SoundChannelPtr play(std::string_view name, double startMs = 0,
                                std::function<void()> onComplete = {});

    // Stops every channel of the old backend (no completions) first.
    static void setBackend(std::shared_ptr<AudioBackend> backend);
    static AudioBackend& backend();

    // Once per frame on the main thread: delivers completions.
    static void poll();

    // Channels playing or paused.
    static size_t activeChannels();

private:
    static void haltAll();
};

class SoundChannel {
    struct Token {};

public:
    SoundChannel(Token, AudioBackend::VoiceId id, std::string name, double lengthMs,
                 std::shared_ptr<AudioBackend> backend, std::function<void()> onComplete);

    void stop();
    void pause();
    void resume();
    // From play() until stop() or the end; a paused channel is still playing.
    bool isPlaying() const { return state_ == State::Playing || state_ == State::Paused; }
    bool isPaused() const { return state_ == State::Paused; }
    // Where it is; after stop() where it stopped, after the end its length.
    double positionMs() const;
    double lengthMs() const { return lengthMs_; }
    // 0 (silent) to 1 (full), clamped.
    void setVolume(double volume);
    double volume() const { return volume_; }
    const std::string& name() const { return name_; }

private:
    friend class Sound;
    enum class State { Playing, Paused, Stopped, Ended };
    // Drops the channel from the backend without a completion.
    void halt();

    AudioBackend::VoiceId id_;
    std::string name_;
    double lengthMs_;
    std::shared_ptr<AudioBackend> backend_;
    std::function<void()> onComplete_;
    State state_ = State::Playing;
    double stoppedAt_ = 0;
    double volume_ = 1;
};

}  // namespace platform
