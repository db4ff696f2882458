/*
 * Simulates playback by arithmetic alone: a voice holds a position and the clock time at which it
 * was true, and where it is now is worked out when asked. Starting, pausing and resuming only move
 * that mark. A voice that has run out stays in the map until takeFinished() collects it, so the
 * owner has to keep polling.
 */
#include "platform/services/null_audio.h"

#include <algorithm>
#include <utility>

namespace platform {

NullAudioBackend::NullAudioBackend(Clock clockMs) : clock_(std::move(clockMs)) {
    // An empty clock is replaced by one that stands at 0: voices then stay where they started.
    if (!clock_) clock_ = [] { return int64_t{0}; };
}

double NullAudioBackend::positionOf(const Voice& v) const {
    if (v.paused) return v.markPosition;
    return std::min(v.lengthMs, v.markPosition + static_cast<double>(clock_() - v.markTime));
}

bool NullAudioBackend::start(VoiceId id, const std::shared_ptr<const SoundAsset>& asset,
                             const std::string& name, double startMs) {
    int64_t now = clock_();
    voices_[id] = Voice{asset->lengthMs(), startMs, now};
    started_.push_back({name, startMs, now});
    return true;
}

void NullAudioBackend::stop(VoiceId id) {
    voices_.erase(id);
}

void NullAudioBackend::pause(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.paused) return;
    // Must come before the flag is set, as positionOf() gives a paused voice its old mark. Started
    // from 0 at clock 100 and paused at 400, a voice is marked at 300.
    it->second.markPosition = positionOf(it->second);
    it->second.paused = true;
}

void NullAudioBackend::resume(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.markTime = clock_();
    it->second.paused = false;
}

double NullAudioBackend::positionMs(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0 : positionOf(it->second);
}

void NullAudioBackend::setVolume(VoiceId, double) {}  // nothing is heard

std::vector<AudioBackend::VoiceId> NullAudioBackend::takeFinished() {
    const int64_t now = clock_();
    std::vector<std::pair<double, VoiceId>> ended;  // (clock time of the end, voice)
    for (const auto& [id, v] : voices_) {
        double endsAt = static_cast<double>(v.markTime) + (v.lengthMs - v.markPosition);
        if (!v.paused && endsAt <= static_cast<double>(now)) ended.emplace_back(endsAt, id);
    }
    // Sorted by end time, then id, so that a late poll still reports voices in the order they
    // ended.
    std::sort(ended.begin(), ended.end());
    std::vector<VoiceId> ids;
    for (const auto& [at, id] : ended) {
        voices_.erase(id);
        ids.push_back(id);
    }
    return ids;
}

}  // namespace platform
