#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace haldrune {

class Mission;
using MissionPtr = std::shared_ptr<Mission>;

// The end of a day (END DAY), the day gates that unlock rules and parts of
// the top bar, and the restart of the seeded generator at each night phase.
class DayManager {
public:
    static constexpr int ATTACK_START_DAY = 4;
    static constexpr int SHOW_SQUARES_DAY = 5;
    static constexpr int SHOW_MORALE_DAY = 10;
    static constexpr int MOB_START_DAY = 25;
    static constexpr int MORALE_START_DAY = 30;
    static constexpr int MAX_LOSSES_DAY = 45;
    static constexpr int LATEGAME_START_DAY = 65;

    // The missions still to be offered to the win-mission step: a copy of the
    // fort's list taken each day and consumed from the front. None until the
    // first day of the run is ended. Held shared, so a mission of a game that
    // was dropped since stays valid; such a mission is skipped.
    static inline std::optional<std::vector<MissionPtr>> winMissions;

    // Resolves one game day in its fixed order.
    static void advanceDay();
    // KEEP PLAYING after a won ending: the rest of the day's win missions,
    // then the attack scene or the results pages.
    static void resumeAfterEndgame();

    static bool hideDanger();
    static bool hideSquares();
    static bool hideMorale();

    // Restarts the generator at the day's point: the game seed + day x 1000,
    // one whole number drawn and dropped.
    static void setRandomPointer();

    static void reset() { winMissions.reset(); }

private:
    // Advances the win missions of winMissions from the front, stopping
    // after the first that finishes.
    static void advanceWinMissions();
    // The night phases and the other missions (steps after the win missions).
    static void advanceNight();
    // The all-squares win, the loss and the spring ending; false when the
    // day stops there.
    static bool checkEnd();
    // The attack scene when the night attack left something to show, else
    // the results pages; then the top bar.
    static void showDay();
};

}  // namespace haldrune
