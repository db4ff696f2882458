/*
 * Connects named sample data to voices on an audio backend through channel handles. An asset may
 * still be in the making when registered; the first lookup that needs its samples waits for it.
 * play() starts a voice and lists its channel as live until it is stopped, everything is halted,
 * or poll() learns that the voice has finished. Completions run only from poll(), so it has to be
 * called regularly. A channel keeps the backend it was started on.
 */
#include "platform/services/sound.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/display/dispatch.h"
#include "platform/services/null_audio.h"
#include "platform/services/reset_registry.h"

namespace platform {

namespace {

// Holds either a finished asset or a valid future. Once findAsset() has resolved the future, only
// `ready` is used.
struct Entry {
    std::shared_ptr<const SoundAsset> ready;
    std::shared_future<std::shared_ptr<const SoundAsset>> coming;
};

struct State {
    std::map<std::string, Entry, std::less<>> assets;
    // Until setBackend() is called, sounds go to a silent backend whose clock stands still.
    std::shared_ptr<AudioBackend> backend = std::make_shared<NullAudioBackend>(nullptr);
    // Channels playing or paused. Held strongly, so a channel whose handle
    // was dropped still completes.
    std::map<AudioBackend::VoiceId, SoundChannelPtr> live;
};

// Outside State, so ids are never reused, not even across reset().
AudioBackend::VoiceId nextVoiceId = 1;

State& state() {
    static State st;
    return st;
}

// Samples must divide evenly among the channels: 7 samples in 2 channels are refused, while none
// at all pass.
bool usable(const std::shared_ptr<const SoundAsset>& asset) {
    return asset && asset->sampleRate >= 1 && asset->channels >= 1 &&
           asset->samples.size() % static_cast<size_t>(asset->channels) == 0;
}

// The asset of a name, waiting for one still being made.
std::shared_ptr<const SoundAsset> findAsset(std::string_view name) {
    auto it = state().assets.find(name);
    if (it == state().assets.end()) return nullptr;
    Entry& e = it->second;
    if (e.coming.valid()) {
        std::shared_ptr<const SoundAsset> made;
        try {
            made = e.coming.get();
        } catch (const std::exception&) {
            // Left without samples, as an asset that never loads.
        }
        // Dropped whatever the outcome, so a failed load is neither waited for nor tried again.
        e.coming = {};
        // A failed or malformed load becomes an empty asset, not null. The name stays registered
        // and can be played with length 0, but isLoaded() gives false.
        e.ready = usable(made) ? made : std::make_shared<const SoundAsset>();
    }
    return e.ready;
}

}  // namespace

void Sound::haltAll() {
    // The list is taken out before any channel is halted, so that code reached while channels are
    // released finds none live. The clear() is needed because a moved-from map need not be empty.
    auto live = std::move(state().live);
    state().live.clear();
    for (auto& [id, ch] : live)
        ch->halt();
}

// Channels share the time: 44100 samples in 2 channels at a rate of 44100 are 22050 frames, or 500
// ms.
double SoundAsset::lengthMs() const {
    if (sampleRate <= 0 || channels <= 0) return 0;
    const size_t frames = samples.size() / static_cast<size_t>(channels);  // whole frames only
    return static_cast<double>(frames) * 1000.0 / sampleRate;
}

void Sound::reset() {
    // Has to come first: replacing the state alone would drop the channels without stopping their
    // voices.
    haltAll();
    state() = State{};
}

namespace {
const ResetRegistrar registered("Sound", &Sound::reset, ResetOrder::Services);
}  // namespace

void Sound::registerAsset(std::string name, SoundAsset asset) {
    registerAsset(std::move(name), std::make_shared<const SoundAsset>(std::move(asset)));
}

void Sound::registerAsset(std::string name, std::shared_ptr<const SoundAsset> asset) {
    if (!asset || asset->sampleRate < 1 || asset->channels < 1 ||
        asset->samples.size() % static_cast<size_t>(asset->channels) != 0)
        throw std::invalid_argument("bad sound asset " + name);
    state().assets[std::move(name)] = Entry{std::move(asset), {}};
}

void Sound::registerAsset(std::string name, std::shared_future<std::shared_ptr<const SoundAsset>> coming) {
    // Only the future itself is checked here; what it delivers is judged at the first lookup,
    // which does not throw for a bad asset.
    if (!coming.valid()) throw std::invalid_argument("no sound asset coming for " + name);
    state().assets[std::move(name)] = Entry{nullptr, std::move(coming)};
}

bool Sound::hasAsset(std::string_view name) {
    // Does not wait for an asset still being made, unlike isLoaded(), lengthMs() and play().
    return state().assets.find(name) != state().assets.end();
}

bool Sound::isLoaded(std::string_view name) {
    auto asset = findAsset(name);
    return asset && !asset->samples.empty();
}

double Sound::lengthMs(std::string_view name) {
    auto asset = findAsset(name);
    return asset ? asset->lengthMs() : 0;
}

SoundChannelPtr Sound::play(std::string_view name, double startMs, std::function<void()> onComplete) {
    auto asset = findAsset(name);
    if (!asset) return nullptr;
    const double length = asset->lengthMs();
    // NaN is caught first because clamp would let it through. A start of 9000 in a sound of 5000
    // ms becomes 5000, its very end.
    startMs = std::isnan(startMs) ? 0 : std::clamp(startMs, 0.0, length);
    auto& st = state();
    const AudioBackend::VoiceId id = nextVoiceId++;
    // When the backend refuses, the caller gets null and onComplete is never called. The id is
    // spent all the same.
    if (!st.backend->start(id, asset, std::string(name), startMs)) return nullptr;
    auto channel = std::make_shared<SoundChannel>(SoundChannel::Token{}, id, std::string(name), length,
                                                  st.backend, std::move(onComplete));
    st.live.emplace(id, channel);
    return channel;
}

void Sound::setBackend(std::shared_ptr<AudioBackend> backend) {
    // Stops the channels on the backend that plays them before it is replaced; their completions
    // do not run.
    haltAll();
    state().backend = backend ? std::move(backend) : std::make_shared<NullAudioBackend>(nullptr);
}

AudioBackend& Sound::backend() {
    return *state().backend;
}

void Sound::poll() {
    // A completion may start or stop other channels, so look each one up.
    for (AudioBackend::VoiceId id : state().backend->takeFinished()) {
        auto it = state().live.find(id);
        if (it == state().live.end()) continue;
        // Keeps the channel alive through the erase, as the map may hold the last reference.
        SoundChannelPtr channel = std::move(it->second);
        state().live.erase(it);
        channel->state_ = SoundChannel::State::Ended;
        // Moved out so that its captures are freed after the call; a function that captures its
        // own channel would otherwise keep it alive forever. By now the channel is Ended and off
        // the list, so the function may start the same sound again.
        auto done = std::move(channel->onComplete_);
        channel->onComplete_ = nullptr;
        if (done) guarded("sound completion", done);
    }
}

size_t Sound::activeChannels() {
    return state().live.size();
}

SoundChannel::SoundChannel(Token, AudioBackend::VoiceId id, std::string name, double lengthMs,
                           std::shared_ptr<AudioBackend> backend, std::function<void()> onComplete)
    : id_(id),
      name_(std::move(name)),
      lengthMs_(lengthMs),
      backend_(std::move(backend)),
      onComplete_(std::move(onComplete)) {}

// Leaves the live list alone: stop() erases the entry itself, and haltAll() has already emptied
// the list.
void SoundChannel::halt() {
    if (!isPlaying()) return;
    // Read before the backend forgets the voice and before the state changes, since a stopped
    // channel reports this stored value.
    stoppedAt_ = positionMs();
    backend_->stop(id_);
    state_ = State::Stopped;
    onComplete_ = nullptr;
}

void SoundChannel::stop() {
    if (!isPlaying()) return;
    halt();
    state().live.erase(id_);
}

void SoundChannel::pause() {
    if (state_ != State::Playing) return;
    backend_->pause(id_);
    state_ = State::Paused;
}

void SoundChannel::resume() {
    if (state_ != State::Paused) return;
    backend_->resume(id_);
    state_ = State::Playing;
}

double SoundChannel::positionMs() const {
    switch (state_) {
        case State::Stopped:
            return stoppedAt_;
        case State::Ended:
            return lengthMs_;
        default:
            // Clamped so that a backend reporting slightly past the end never gives a position
            // beyond the length.
            return std::clamp(backend_->positionMs(id_), 0.0, lengthMs_);
    }
}

void SoundChannel::setVolume(double volume) {
    // NaN becomes silence, and 1.5 becomes 1.
    volume_ = std::isnan(volume) ? 0 : std::clamp(volume, 0.0, 1.0);
    if (isPlaying()) backend_->setVolume(id_, volume_);
}

}  // namespace platform
