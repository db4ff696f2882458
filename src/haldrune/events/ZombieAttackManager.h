#pragma once

namespace haldrune {

// The night attack on the fort and the threat standing next to it.
class ZombieAttackManager {
public:
    // The attack strength: the zombies next to the fort, and the horde's
    // strength once the horde stands next to it.
    static int surroundingThreat();
    // The zombies on every attacking square, read live.
    static int surroundingThreatIgnoreMob();
    // Tonight's attack, when one happens. Called by the zombie phase after
    // the generator was restarted.
    static void zombiesAttack();

    static void reset() {}
};

}  // namespace haldrune
