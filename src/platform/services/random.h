#pragma once

// The one seeded generator of the program. Every random outcome of a game is
// drawn from it, so a game is fixed by its seed. The sequence is xoshiro256**
// seeded through splitmix64, computed with integer arithmetic only, so it is
// the same on every machine and usable for every seed, 0 included.
//
// Main thread only: the game draws from one thread, so there is no lock.

#include <cstdint>

namespace platform {

class Random {
public:
    // Original seed 0, current seed 0, draw count 0.
    static void reset();

    // The seed the game in progress was started from. Setting it does not
    // restart the sequence; setCurrentSeed does.
    static void setOriginalSeed(uint32_t seed);
    static uint32_t originalSeed();

    // Restarts the sequence from `seed`: the draws that follow are the same
    // every time for the same seed.
    static void setCurrentSeed(uint32_t seed);

    // The next draw, r with 0 <= r < 1 (53 random bits).
    static double next();

    // Draws made since reset(), across restarts of the sequence.
    static uint64_t drawCount();

    // A real in [0, 1) from the operating system's entropy, outside the
    // seeded sequence; it does not count as a draw.
    static double unseeded();
    // Tests only: unseeded() follows a sequence of its own from this seed,
    // so that two runs of one game look alike to the pixel.
    static void fixUnseeded(uint32_t seed);
};

}  // namespace platform
