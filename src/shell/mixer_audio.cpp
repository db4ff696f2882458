#include "shell/mixer_audio.h"

#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/display/dispatch.h"
#include "platform/services/null_audio.h"

namespace shell {

namespace {

constexpr int kMixChannels = 32;

// Which voice each mixer channel plays, shared with the audio thread. Never
// call into the mixer while holding the lock: the mixer calls us back with
// its own lock held.
struct ChannelTable {
    std::mutex mutex;
    bool open = false;
    std::array<platform::AudioBackend::VoiceId, kMixChannels> voiceOn{};  // 0: free
    std::weak_ptr<MixerAudio::Inbox> inbox;
};

ChannelTable& table() {
    static ChannelTable t;
    return t;
}

// Audio thread for a sound that ended, or the caller's thread inside
// Mix_HaltChannel (by then stop() has freed the channel, so it is ignored).
void SDLCALL channelFinished(int channel) {
    platform::AudioBackend::VoiceId voice = 0;
    std::weak_ptr<MixerAudio::Inbox> inbox;
    {
        auto& t = table();
        std::lock_guard lock(t.mutex);
        if (channel < 0 || channel >= kMixChannels || t.voiceOn[channel] == 0) return;
        voice = t.voiceOn[channel];
        t.voiceOn[channel] = 0;
        inbox = t.inbox;
    }
    platform::postToMainThread([inbox, voice] {
        if (auto in = inbox.lock()) in->finished.push_back(voice);
    });
}

// The sound libraries below SDL (ALSA above all) write their own complaints
// to standard error while they look for a device. While one of these is
// alive they go nowhere; what matters is said once, by us.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::shared_ptr<platform::AudioBackend> MixerAudio::open(std::function<int64_t()> clockMs, int frequency,
                                                         int channels) {
    auto silent = [&](const std::string& why) -> std::shared_ptr<platform::AudioBackend> {
        std::fprintf(stderr, "haldrune: %s; playing silently\n", why.c_str());
        return std::make_shared<platform::NullAudioBackend>(std::move(clockMs));
    };
    if (table().open) return silent("the mixer is already open");
    std::string why;
    {
        QuietStderr quiet;
        // The device is opened in the game's own format and SDL converts on
        // the fly, so a sound is played from the samples it was made as, not
        // from a second, converted copy of the whole of it.
        const int chunk = frequency <= 24000 ? 1024 : 2048;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = std::string("no sound device (") + SDL_GetError() + ")";
        } else if (Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, channels, chunk, nullptr, 0) != 0) {
            why = std::string("no sound device (") + Mix_GetError() + ")";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!why.empty()) return silent(why);
    int mixFrequency = 0, mixChannels = 0;
    Uint16 mixFormat = 0;
    Mix_QuerySpec(&mixFrequency, &mixFormat, &mixChannels);
    Mix_AllocateChannels(kMixChannels);
    auto mixer = std::make_shared<MixerAudio>(Token{}, mixFrequency, mixFormat, mixChannels);
    {
        std::lock_guard lock(table().mutex);
        table().open = true;
        table().voiceOn.fill(0);
        table().inbox = mixer->inbox_;
    }
    Mix_ChannelFinished(channelFinished);
    return mixer;
}

MixerAudio::MixerAudio(Token, int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {}

MixerAudio::~MixerAudio() {
    Mix_ChannelFinished(nullptr);
    {
        std::lock_guard lock(table().mutex);
        table().voiceOn.fill(0);
        table().inbox.reset();
    }
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_)
        release(v);
    {
        QuietStderr quiet;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard lock(table().mutex);
    table().open = false;
}

MixerAudio::Pcm MixerAudio::pcmOf(const std::shared_ptr<const platform::SoundAsset>& asset) {
    if (format_ == AUDIO_S16SYS && asset->sampleRate == frequency_ && asset->channels == channels_)
        return {reinterpret_cast<const uint8_t*>(asset->samples.data()),
                asset->samples.size() * sizeof(int16_t)};
    // Another format: converted once and kept with the asset it was made from.
    auto it = pcm_.find(asset.get());
    if (it == pcm_.end()) {
        std::vector<uint8_t> out;
        if (SDL_AudioStream* s =
                SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(asset->channels), asset->sampleRate,
                                   format_, static_cast<Uint8>(channels_), frequency_)) {
            const auto bytes = static_cast<int>(asset->samples.size() * sizeof(int16_t));
            if (SDL_AudioStreamPut(s, asset->samples.data(), bytes) == 0 && SDL_AudioStreamFlush(s) == 0) {
                out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(s)));
                int got = SDL_AudioStreamGet(s, out.data(), static_cast<int>(out.size()));
                out.resize(got > 0 ? static_cast<size_t>(got) : 0);
            }
            SDL_FreeAudioStream(s);
        }
        it = pcm_.emplace(asset.get(), std::make_pair(asset, std::move(out))).first;
    }
    return {it->second.second.data(), it->second.second.size()};
}

bool MixerAudio::start(VoiceId id, const std::shared_ptr<const platform::SoundAsset>& asset,
                       const std::string&, double startMs) {
    Voice v;
    v.lengthMs = asset->lengthMs();
    v.markPosition = startMs;
    v.markTicks = SDL_GetTicks64();
    const Pcm pcm = pcmOf(asset);
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * channels_);
    const size_t offset = static_cast<size_t>(startMs / 1000.0 * frequency_) * frameBytes;
    v.asset = asset;
    if (offset >= pcm.size) {
        // Nothing left to hear: it has reached its end already.
        v.markPosition = v.lengthMs;
        voices_[id] = v;
        inbox_->finished.push_back(id);
        return true;
    }
    int channel = -1;
    {
        std::lock_guard lock(table().mutex);
        auto slot = std::find(table().voiceOn.begin(), table().voiceOn.end(), VoiceId{0});
        if (slot == table().voiceOn.end()) return false;
        channel = static_cast<int>(slot - table().voiceOn.begin());
        *slot = id;  // before playing, so even an instant end finds its voice
    }
    v.channel = channel;
    v.chunk =
        Mix_QuickLoad_RAW(const_cast<Uint8*>(pcm.data + offset), static_cast<Uint32>(pcm.size - offset));
    if (v.chunk) Mix_Volume(channel, MIX_MAX_VOLUME);
    if (!v.chunk || Mix_PlayChannel(channel, v.chunk, 0) < 0) {
        {
            std::lock_guard lock(table().mutex);
            table().voiceOn[channel] = 0;
        }
        if (v.chunk) Mix_FreeChunk(v.chunk);
        return false;
    }
    voices_[id] = v;
    return true;
}

void MixerAudio::release(Voice& v) {
    if (v.chunk) Mix_FreeChunk(v.chunk);  // the chunk struct only; the samples are ours
    v.chunk = nullptr;
    v.asset.reset();
}

// A voice that ended, but whose end was not taken yet, has lost its channel,
// which may already play another voice. Only the main thread gives channels
// out, so a channel that is ours now stays ours until it ends.
bool MixerAudio::ownsChannel(VoiceId id, const Voice& v, bool freeIt) {
    if (v.channel < 0) return false;
    std::lock_guard lock(table().mutex);
    if (table().voiceOn[v.channel] != id) return false;
    if (freeIt) table().voiceOn[v.channel] = 0;
    return true;
}

void MixerAudio::stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // Freed first, so the halt's own finish call is ignored.
    if (ownsChannel(id, v, true)) Mix_HaltChannel(v.channel);
    release(v);
    voices_.erase(it);
}

void MixerAudio::pause(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.paused) return;
    Voice& v = it->second;
    v.markPosition = positionOf(v);
    v.paused = true;
    if (ownsChannel(id, v, false)) Mix_Pause(v.channel);
}

void MixerAudio::resume(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !it->second.paused) return;
    Voice& v = it->second;
    v.markTicks = SDL_GetTicks64();
    v.paused = false;
    if (ownsChannel(id, v, false)) Mix_Resume(v.channel);
}

double MixerAudio::positionOf(const Voice& v) const {
    if (v.paused) return v.markPosition;
    return std::min(v.lengthMs, v.markPosition + static_cast<double>(SDL_GetTicks64() - v.markTicks));
}

double MixerAudio::positionMs(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0 : positionOf(it->second);
}

void MixerAudio::setVolume(VoiceId id, double volume) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !ownsChannel(id, it->second, false)) return;
    Mix_Volume(it->second.channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

std::vector<platform::AudioBackend::VoiceId> MixerAudio::takeFinished() {
    std::vector<VoiceId> ids;
    for (VoiceId id : inbox_->finished) {
        auto it = voices_.find(id);
        if (it == voices_.end()) continue;  // stopped after it ended
        release(it->second);
        voices_.erase(it);
        ids.push_back(id);
    }
    inbox_->finished.clear();
    return ids;
}

}  // namespace shell
