#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace testkit {

class Driver;
class Harness;

// Random play: taps, drags and keys at random places on whatever screen
// shows, with END DAY now and then, through whole games. A new game starts
// whenever none runs. Its own generator, seeded, so a run can be repeated;
// the game's generator is left to the game.
class Monkey {
public:
    struct Report {
        int actions = 0;
        int games = 0;      // games started
        int days = 0;       // days ended
        int endings = 0;    // endings reached
        std::string stuck;  // why the run stopped early, empty when it did not
    };

    Monkey(Harness& harness, Driver& driver, uint32_t seed);
    // Plays that many actions; stops early when a screen stays stuck.
    Report run(int actions);

    // A fade or a waiting screen that stays up this many frames is stuck.
    static constexpr int STUCK_FRAMES = 600;

private:
    void act(Report& report);
    bool command(const std::string& line);
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    Harness& harness_;
    Driver& driver_;
    std::mt19937 rng_;
    int fadeFrames_ = 0;
};

}  // namespace testkit
