#pragma once

#include <memory>

namespace haldrune {

class MapSquare;
using MapSquarePtr = std::shared_ptr<MapSquare>;

// The zombie horde: at most one, on the fort's zombieMobSquare. It has no
// count of its own; its strength follows from the day.
class ZombieMobManager {
public:
    // The fort's horde square, or none.
    static MapSquarePtr zombieMobSquare();
    // The horde square's distance from the fort, -1 without a horde.
    static int mobDistance();
    static int mobStrength();
    // The horde's daily step: it forms, or marches one square toward the
    // fort. Called by the zombie phase after the generator was restarted.
    static void advanceMob();

    // A new horde a few squares out, with its report; none when no square
    // qualifies or the cure is found.
    static void spawnZombieMob();
    // One square toward the fort; a mission in its way is called off.
    static void moveZombieMob();

    static void reset() {}
};

}  // namespace haldrune
