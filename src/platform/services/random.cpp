#include "platform/services/random.h"

#include <array>
#include <optional>
#include <random>

#include "platform/services/reset_registry.h"

namespace platform {

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// splitmix64 never yields four zero words, which would stall xoshiro.
std::array<uint64_t, 4> seeded(uint32_t seed) {
    uint64_t x = seed;
    std::array<uint64_t, 4> s{};
    for (auto& word : s)
        word = splitmix64(x);
    return s;
}

struct State {
    uint32_t originalSeed = 0;
    uint64_t draws = 0;
    std::array<uint64_t, 4> s = seeded(0);
};

State& state() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static State st;
    return st;
}

uint64_t rotl(uint64_t x, int k) {
    // k must be 1 to 63, since a shift by 64 is undefined; the callers use 7 and 45.
    return (x << k) | (x >> (64 - k));
}

uint64_t xoshiro256ss(std::array<uint64_t, 4>& s) {
    const uint64_t result = rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    // The order of these steps is part of the algorithm: each works on words the steps before it
    // have changed.
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

// The top 53 bits as a fraction: exactly representable, never 1.
double toUnit(uint64_t bits) {
    // With only the top bit set, the shift leaves 2^52, and the result is 0.5.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

}  // namespace

namespace {
std::optional<std::array<uint64_t, 4>>& fixedUnseeded() {
    static std::optional<std::array<uint64_t, 4>> s;
    return s;
}
}  // namespace

void Random::reset() {
    state() = State{};
    fixedUnseeded().reset();
}

namespace {
// Running last also wipes the draws made by earlier resets.
const ResetRegistrar registered("Random", &Random::reset, ResetOrder::Last);
}  // namespace

void Random::setOriginalSeed(uint32_t seed) {
    state().originalSeed = seed;
}

uint32_t Random::originalSeed() {
    return state().originalSeed;
}

void Random::setCurrentSeed(uint32_t seed) {
    state().s = seeded(seed);
}

double Random::next() {
    ++state().draws;
    return toUnit(xoshiro256ss(state().s));
}

uint64_t Random::drawCount() {
    return state().draws;
}

double Random::unseeded() {
    if (auto& fixed = fixedUnseeded()) return toUnit(xoshiro256ss(*fixed));
    static std::random_device device;
    uint64_t bits = (static_cast<uint64_t>(device()) << 32) | device();
    return toUnit(bits);
}

void Random::fixUnseeded(uint32_t seed) {
    fixedUnseeded() = seeded(seed);
}

}  // namespace platform
