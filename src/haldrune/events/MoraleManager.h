#pragma once

namespace haldrune {

// The low-morale events of an end of day: complaints, fights, desertion,
// strikes, riots, theft and deaths.
class MoraleManager {
public:
    // Called by the day after the zombie phase, the generator restarted.
    static void doMorale();

    static void reset() {}
};

}  // namespace haldrune
