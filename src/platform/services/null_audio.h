#pragma once

// The audio backend without a device: nothing is heard, but every voice keeps
// its position on a millisecond clock and finishes when that clock passes its
// end, so the game runs exactly as with sound. Headless, the clock is the
// runtime's virtual one; the shell also falls back to this when there is no
// audio device. It records what was started, for tests.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/sound.h"

namespace platform {

class NullAudioBackend final : public AudioBackend {
public:
    using Clock = std::function<int64_t()>;
    explicit NullAudioBackend(Clock clockMs);

    struct Started {
        std::string name;
        double startMs;  // position in the sound
        int64_t atMs;    // clock time of the start
    };
    const std::vector<Started>& started() const { return started_; }
    // Voices started and neither stopped nor finished.
    size_t liveVoices() const { return voices_.size(); }

    bool start(VoiceId id, const std::shared_ptr<const SoundAsset>& asset, const std::string& name,
               double startMs) override;
    void stop(VoiceId id) override;
    void pause(VoiceId id) override;
    void resume(VoiceId id) override;
    double positionMs(VoiceId id) override;
    void setVolume(VoiceId id, double volume) override;
    std::vector<VoiceId> takeFinished() override;

private:
    struct Voice {
        double lengthMs;
        double markPosition;  // position at markTime
        int64_t markTime;     // clock time of the last start or resume
        bool paused = false;
    };
    double positionOf(const Voice& v) const;

    Clock clock_;
    std::map<VoiceId, Voice> voices_;
    std::vector<Started> started_;
};

}  // namespace platform
