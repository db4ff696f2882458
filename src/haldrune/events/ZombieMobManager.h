#pragma once

namespace haldrune {

// The zombie horde: at most one, on the fort's zombieMobSquare. It has no
// count of its own; its strength follows from the day.
class ZombieMobManager {
public:
    // The horde square's distance from the fort, -1 without a horde.
    static int mobDistance();
    static int mobStrength();
    // The horde's daily step: it forms, or marches one square toward the
    // fort. Called by the zombie phase after the generator was restarted.
    static void advanceMob();

    static void reset() {}
};

}  // namespace haldrune
