#pragma once

#include <memory>

namespace haldrune {

class MapSquare;
using MapSquarePtr = std::shared_ptr<MapSquare>;

// The zombie phase of an end of day: the night attack, then the zombies of
// the city move one step toward the fort, new ones appear, and the horde
// forms or marches. No state of its own.
class ZombieManager {
public:
    // Each step after its own restart of the generator.
    static void advanceZombies();
    // The daily quota of zombies that move and of zombies that appear.
    static int numActiveZombies();
    // The square the zombies on `from` step onto on their way to `target`, or
    // none. The horde ignores safety and the cap; ordinary zombies pass over
    // full squares toward the next one.
    static MapSquarePtr getToSquare(const MapSquarePtr& from, const MapSquarePtr& target, bool mob = false);

    // The two steps of the phase between the attack and the horde.
    static void moveRegularZombies();
    static void spawnRegularZombies();

    static void reset() {}
};

}  // namespace haldrune
