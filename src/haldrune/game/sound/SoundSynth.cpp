#include "haldrune/game/sound/SoundSynth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <thread>

#include "haldrune/game/sound/MusicPlayer.h"
#include "haldrune/game/sound/SoundPlayer.h"

namespace haldrune {

namespace {

constexpr double RATE = SoundSynth::SAMPLE_RATE;
constexpr double TWO_PI = 6.283185307179586;

// Noise of our own, so that rendering never touches the game's seeded draws.
class Noise {
public:
    explicit Noise(uint32_t seed) : x_(seed ? seed : 1) {}
    // A real in [-1, 1).
    double next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        return static_cast<double>(x_) / 2147483648.0 - 1.0;
    }
    int below(int n) { return static_cast<int>((next() + 1) / 2 * n) % n; }

private:
    uint32_t x_;
};

double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

enum class Wave { Sine, Triangle, Saw, Square, Pluck };

double sawAt(double phase) {
    return 2 * (phase - std::floor(phase)) - 1;
}

// Samples are kept in floats (a long track and the layers mixed into it add
// up to megabytes at start-up); each sample is worked out in doubles.
struct Track {
    std::vector<float> s;
    explicit Track(double seconds) : s(static_cast<size_t>(seconds * RATE), 0.0) {}
    double seconds() const { return static_cast<double>(s.size()) / RATE; }

    // One note with a linear attack and release inside its duration. Written
    // as one plain loop: the tracks are long, and debug builds render them too.
    void tone(double start, double duration, double hz, Wave wave, double amp, double attack = 0.01,
              double release = 0.05) {
        const size_t first = static_cast<size_t>(std::max(0.0, start) * RATE);
        if (first >= s.size()) return;
        const size_t count = std::min(static_cast<size_t>(duration * RATE), s.size() - first);
        const size_t attackN = std::max<size_t>(1, static_cast<size_t>(attack * RATE));
        const size_t releaseN = std::max<size_t>(1, static_cast<size_t>(release * RATE));
        const size_t releaseFrom = count > releaseN ? count - releaseN : 0;
        const double da = amp / static_cast<double>(attackN), dr = amp / static_cast<double>(releaseN);
        float* out = s.data() + first;

        // Sine: a rotating pair instead of a sine per sample.
        const double w = TWO_PI * hz / RATE, k = 2 * std::cos(w);
        double a = 0, b = -std::sin(w);
        // The other shapes: a phase from 0 to 1.
        const double step = hz / RATE;
        double p = 0;
        // Pluck: a burst of noise circling a delay line one period long,
        // softened a little on every pass, as a plucked string is.
        std::vector<double> line(wave == Wave::Pluck ? std::max<size_t>(2, static_cast<size_t>(RATE / hz))
                                                     : 0);
        Noise noise(static_cast<uint32_t>(hz * 1000));
        for (double& x : line)
            x = noise.next();
        double* ring = line.data();
        const size_t period = line.size();
        size_t at = 0;

        for (size_t i = 0; i < count; ++i) {
            double x = 0;
            switch (wave) {
                case Wave::Sine: {
                    x = a;
                    const double next = k * a - b;
                    b = a;
                    a = next;
                    break;
                }
                case Wave::Saw:
                    x = 2 * p - 1;
                    break;
                case Wave::Triangle:
                    x = p < 0.5 ? 1 - 4 * p : 4 * p - 3;
                    break;
                case Wave::Square:
                    x = p < 0.5 ? 0.6 : -0.6;
                    break;
                case Wave::Pluck: {
                    const size_t next = at + 1 == period ? 0 : at + 1;
                    x = ring[at];
                    ring[at] = 0.498 * (ring[at] + ring[next]);
                    at = next;
                    break;
                }
            }
            p += step;
            if (p >= 1) p -= 1;
            double env = i < attackN ? da * static_cast<double>(i) : amp;
            if (i >= releaseFrom) {
                const double r = dr * static_cast<double>(count - i);
                if (r < env) env = r;
            }
            out[i] = static_cast<float>(out[i] + env * x);
        }
    }

    void lowpass(double cutoffHz) {
        const double a = 1 - std::exp(-TWO_PI * cutoffHz / RATE);
        double y = 0;
        float* v = s.data();
        for (size_t i = 0, n = s.size(); i < n; ++i)
            v[i] = static_cast<float>(y += a * (v[i] - y));
    }

    void mix(const Track& other, double gain = 1) {
        for (size_t i = 0; i < s.size() && i < other.s.size(); ++i)
            s[i] = static_cast<float>(s[i] + gain * other.s[i]);
    }

    // Fades both ends, so that one track flows into the next without a click.
    void fadeEdges(double seconds) {
        const size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * RATE));
        for (size_t i = 0; i < n; ++i) {
            const double g = static_cast<double>(i) / static_cast<double>(n);
            s[i] = static_cast<float>(s[i] * g);
            s[s.size() - 1 - i] = static_cast<float>(s[s.size() - 1 - i] * g);
        }
    }

    // Scaled so that the loudest sample reaches `peak` of full scale.
    platform::SoundAsset toAsset(double peak) const {
        const float* v = s.data();
        const size_t n = s.size();
        double max = 0;
        for (size_t i = 0; i < n; ++i)
            max = std::max(max, std::abs(static_cast<double>(v[i])));
        const double scale = max > 0 ? peak * 32767 / max : 0;
        platform::SoundAsset asset;
        asset.sampleRate = SoundSynth::SAMPLE_RATE;
        asset.channels = 1;
        asset.samples.resize(n);
        int16_t* out = asset.samples.data();
        for (size_t i = 0; i < n; ++i) {
            const double x = v[i] * scale;
            out[i] = static_cast<int16_t>(x < 0 ? x - 0.5 : x + 0.5);
        }
        return asset;
    }
};

using Chord = std::vector<int>;  // MIDI notes, the lowest first

// A slow pad of detuned saws over a sine bass, one chord after another.
void padChords(Track& out, const std::vector<Chord>& chords, double chordSeconds, double cutoff) {
    Track pad(out.seconds());
    for (size_t c = 0; c < chords.size(); ++c) {
        const double at = static_cast<double>(c) * chordSeconds;
        for (int note : chords[c]) {
            const double hz = midiHz(note);
            pad.tone(at, chordSeconds + 0.6, hz, Wave::Saw, 0.10, 0.9, 1.2);
            pad.tone(at, chordSeconds + 0.6, hz * 1.004, Wave::Saw, 0.08, 0.9, 1.2);
        }
        out.tone(at, chordSeconds, midiHz(chords[c][0] - 12), Wave::Sine, 0.35, 0.05, 0.6);
    }
    pad.lowpass(cutoff);
    out.mix(pad);
}

// Notes drawn from a scale with a small random walk, one every `step` seconds.
void melody(Track& out, const std::vector<int>& scale, double start, double end, double step, Wave wave,
            double amp, uint32_t seed, double restChance) {
    Noise noise(seed);
    int degree = static_cast<int>(scale.size()) / 2;
    for (double t = start; t + step <= end; t += step) {
        if ((noise.next() + 1) / 2 < restChance) continue;
        degree = std::clamp(degree + noise.below(5) - 2, 0, static_cast<int>(scale.size()) - 1);
        out.tone(t, step * 1.8, midiHz(scale[static_cast<size_t>(degree)]), wave, amp, 0.01, step);
    }
}

platform::SoundAsset sundown1() {
    const std::vector<Chord> chords{{57, 60, 64}, {53, 57, 60}, {48, 55, 64}, {55, 59, 62}};
    const double chordSeconds = 3.4;
    Track t(chordSeconds * 8);
    std::vector<Chord> twice = chords;
    twice.insert(twice.end(), chords.begin(), chords.end());
    padChords(t, twice, chordSeconds, 1100);
    melody(t, {69, 72, 74, 76, 79, 81}, chordSeconds * 2, t.seconds() - 1, 0.85, Wave::Triangle, 0.12, 11,
           0.3);
    t.fadeEdges(0.6);
    return t.toAsset(0.7);
}

platform::SoundAsset sundown2() {
    const std::vector<Chord> chords{{50, 57, 62, 65}, {46, 53, 58, 62}, {53, 57, 60, 65}, {48, 55, 60, 64}};
    const double chordSeconds = 3.0;
    Track t(chordSeconds * 8);
    for (int rep = 0; rep < 2; ++rep) {
        for (size_t c = 0; c < chords.size(); ++c) {
            const double at = (static_cast<double>(rep * 4) + static_cast<double>(c)) * chordSeconds;
            const Chord& chord = chords[c];
            t.tone(at, chordSeconds + 0.4, midiHz(chord[0] - 12), Wave::Sine, 0.35, 0.1, 0.8);
            for (int note : chord)
                t.tone(at, chordSeconds + 0.4, midiHz(note), Wave::Sine, 0.07, 1.0, 1.0);
            // A slow arpeggio up and back down the chord.
            const int order[] = {1, 2, 3, 2};
            for (int k = 0; k < 4; ++k)
                t.tone(at + k * 0.75, 1.2, midiHz(chord[static_cast<size_t>(order[k])] + 12), Wave::Triangle,
                       0.11, 0.02, 0.9);
        }
    }
    t.fadeEdges(0.6);
    return t.toAsset(0.7);
}

platform::SoundAsset notesFromTheField1() {
    const std::vector<Chord> chords{{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}};
    const double eighth = 60.0 / 96 / 2;
    const double bar = eighth * 8;
    Track t(bar * 8);
    for (int b = 0; b < 8; ++b) {
        const Chord& chord = chords[static_cast<size_t>(b / 2 % 4)];
        const double at = b * bar;
        t.tone(at, bar, midiHz(chord[0] - 12), Wave::Sine, 0.3, 0.02, 0.4);
        const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int k = 0; k < 8; ++k) {
            int note = chord[static_cast<size_t>(pattern[k])] + (k >= 4 ? 12 : 0);
            t.tone(at + k * eighth, eighth * 3, midiHz(note), Wave::Pluck, 0.2, 0.003, eighth);
        }
    }
    t.fadeEdges(0.4);
    return t.toAsset(0.7);
}

platform::SoundAsset notesFromTheField2() {
    const double beat = 60.0 / 100;
    Track t(beat * 40);
    // A drone of the root and its fifth under a wandering plucked tune.
    t.tone(0, t.seconds(), midiHz(45), Wave::Sine, 0.25, 2.0, 2.0);
    t.tone(0, t.seconds(), midiHz(52), Wave::Sine, 0.12, 3.0, 2.0);
    melody(t, {57, 59, 60, 62, 64, 66, 67, 69}, beat * 2, t.seconds() - beat, beat / 2, Wave::Pluck, 0.22, 23,
           0.35);
    t.fadeEdges(1.0);
    return t.toAsset(0.7);
}

platform::SoundAsset frequencyLog() {
    // Two low drones that breathe at different rates, the ground of the track.
    Track t(24);
    Noise noise(37);
    t.tone(0, t.seconds(), 55, Wave::Sine, 0.3, 3, 3);
    t.tone(0, t.seconds(), 82.41, Wave::Triangle, 0.12, 5, 3);
    {
        Track breath(t.seconds());
        breath.tone(0, t.seconds(), 0.11, Wave::Sine, 0.3, 0, 0);
        for (size_t i = 0; i < t.s.size(); ++i)
            t.s[i] = static_cast<float>(t.s[i] * (0.7 + breath.s[i]));
    }
    // Sparse radio bleeps on a pentatonic scale.
    const int bleeps[] = {76, 79, 81, 84, 88};
    for (double at = 1.0; at < t.seconds() - 1; at += 0.4 + (noise.next() + 1) * 0.6)
        t.tone(at, 0.09, midiHz(bleeps[noise.below(5)]), Wave::Square, 0.05, 0.005, 0.04);
    // Swells of filtered static.
    Track hiss(t.seconds());
    for (double at = 2.0; at < t.seconds() - 3; at += 5.5) {
        const size_t first = static_cast<size_t>(at * RATE);
        const size_t count = static_cast<size_t>(2.5 * RATE);
        for (size_t i = 0; i < count && first + i < hiss.s.size(); ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(count);
            hiss.s[first + i] =
                static_cast<float>(hiss.s[first + i] + 0.15 * std::sin(3.14159265 * x) * noise.next());
        }
    }
    hiss.lowpass(1800);
    t.mix(hiss);
    t.fadeEdges(1.0);
    return t.toAsset(0.65);
}

platform::SoundAsset click() {
    Track t(0.035);
    Noise noise(5);
    for (size_t i = 0; i < t.s.size(); ++i) {
        const double time = static_cast<double>(i) / RATE;
        t.s[i] = static_cast<float>(std::sin(TWO_PI * 1800 * time) * std::exp(-time * 220) +
                                    0.5 * noise.next() * std::exp(-time * 450));
    }
    return t.toAsset(0.6);
}

platform::SoundAsset growl() {
    Track t(1.4);
    Noise noise(17);
    double phase = 0;
    double wobble = 0;
    for (size_t i = 0; i < t.s.size(); ++i) {
        const double time = static_cast<double>(i) / RATE;
        // A throat: a low, unsteady pitch with a rasp of noise.
        wobble += (noise.next() * 0.5 - wobble) * 0.002;
        const double hz = 72 + 14 * std::sin(TWO_PI * 5.5 * time) + 30 * wobble - 12 * time;
        phase += hz / RATE;
        double v = sawAt(phase) + 0.35 * sawAt(phase * 1.5) + 0.4 * noise.next();
        double env = std::min(1.0, time / 0.15) * std::min(1.0, std::max(0.0, (1.4 - time) / 0.55));
        t.s[i] = static_cast<float>(v * env * (0.7 + 0.3 * std::sin(TWO_PI * 11 * time)));
    }
    t.lowpass(900);
    t.lowpass(1400);
    return t.toAsset(0.85);
}

const std::map<std::string, std::function<platform::SoundAsset()>>& renderers() {
    static const std::map<std::string, std::function<platform::SoundAsset()>> r{
        {"SndSundown1", sundown1},
        {"SndSundown2", sundown2},
        {"SndNotesFromTheField1", notesFromTheField1},
        {"SndNotesFromTheField2", notesFromTheField2},
        {"SndFrequencyLog", frequencyLog},
        {"SndClick", click},
        {"SndGrowl", growl},
    };
    return r;
}

}  // namespace

std::vector<std::string> SoundSynth::assetNames() {
    std::vector<std::string> names = MusicPlayer::MUSIC_FILES;
    names.insert(names.end(), SoundPlayer::SOUND_FILES.begin(), SoundPlayer::SOUND_FILES.end());
    return names;
}

platform::SoundAsset SoundSynth::render(const std::string& name) {
    auto it = renderers().find(name);
    if (it == renderers().end()) {
        platform::SoundAsset none;
        none.sampleRate = SAMPLE_RATE;
        return none;
    }
    return it->second();
}

namespace {

// The tracks and effects, made once per run on a worker thread so that
// start-up does not wait for them; what plays a sound before it is made
// waits for that one. The effects come first, then the music in its order.
class Synthesised {
public:
    using Coming = std::shared_future<std::shared_ptr<const platform::SoundAsset>>;

    Synthesised() {
        std::vector<std::packaged_task<std::shared_ptr<const platform::SoundAsset>()>> tasks;
        std::vector<std::string> order = SoundPlayer::SOUND_FILES;
        order.insert(order.end(), MusicPlayer::MUSIC_FILES.begin(), MusicPlayer::MUSIC_FILES.end());
        for (const auto& name : order) {
            if (coming_.count(name)) continue;
            tasks.emplace_back(
                [name] { return std::make_shared<const platform::SoundAsset>(SoundSynth::render(name)); });
            coming_[name] = tasks.back().get_future().share();
        }
        worker_ = std::thread([this, tasks = std::move(tasks)]() mutable {
            for (auto& task : tasks)
                if (!stopping_) task();
        });
    }
    Synthesised(const Synthesised&) = delete;
    Synthesised& operator=(const Synthesised&) = delete;
    // At exit: what is not made yet is not made.
    ~Synthesised() {
        stopping_ = true;
        if (worker_.joinable()) worker_.join();
    }

    const std::map<std::string, Coming>& coming() const { return coming_; }

private:
    std::map<std::string, Coming> coming_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace

void SoundSynth::registerAssets() {
    // Made once: later starts of the game in the same run reuse them, and
    // the sound service shares these samples rather than copying them.
    static Synthesised synthesised;
    for (const auto& [name, coming] : synthesised.coming())
        platform::Sound::registerAsset(name, coming);
}

}  // namespace haldrune
