#pragma once

#include <memory>
#include <string>

namespace haldrune {

class Result;
using ResultPtr = std::shared_ptr<Result>;

// The night attack on the fort and the threat standing next to it.
class ZombieAttackManager {
public:
    static inline const std::string DIED_IN_ATTACK = "Died during a zombie attack";

    // The attack strength: the zombies next to the fort, and the horde's
    // strength once the horde stands next to it.
    static int surroundingThreat();
    // The zombies on every attacking square, read live.
    static int surroundingThreatIgnoreMob();
    // Tonight's attack, when one happens. Called by the zombie phase after
    // the generator was restarted.
    static void zombiesAttack();

    static void reset() {}

private:
    // Writes the report's text and queues it (or the story's stand-in).
    static void addResult(const ResultPtr& report, int numDefenders);
};

}  // namespace haldrune
