/*
 * Offers three technologies about zombies in turn and reports the one completed. initChain settles
 * techType when the mission is made, and subclassFinish uses it to choose the text, then hands
 * over to MissionTech to record the progress.
 */
#include "haldrune/mission/MissionTechZombies.h"

#include "haldrune/events/Result.h"
#include "haldrune/game/Player.h"

namespace haldrune {

MissionTechZombies::MissionTechZombies(MapSquarePtr square) : MissionTech(std::move(square)) {
    // The place in this list sets the level, and with it the days and the daily gain: Stealth is
    // second, so it gets 12 days and a multiplier of 0.2.
    initChain({
        {TECH_ZOMBIE_VITALS, "Research Zombie Vitals", "Knowing where to aim makes killing zombies easier.",
         "researching zombie vitals"},
        {TECH_ZOMBIE_STEALTH, "Research Stealth", "Makes it safer to scavenge or kill zombies far away.",
         "researching stealth"},
        {TECH_ZOMBIE_ANTIVENOM, "Research Antivenom",
         "Big defense bonus when facing zombies in or outside the fort.", "researching antivenom"},
    });
}

void MissionTechZombies::subclassFinish() {
    if (result) {
        // Just one text is added, and only this first one has a harsher wording, chosen by the
        // player's setting at the time of finishing.
        if (techType == TECH_ZOMBIE_VITALS)
            result->addText(Player::harshLanguage()
                                ? "[We] cut up a few of the damn things to see what makes them tick. Aim for "
                                  "the brain stem and they drop like hell."
                                : "[We] cut up a few of them to see what makes them tick. Aim for the brain "
                                  "stem and they drop at once.");
        else if (techType == TECH_ZOMBIE_STEALTH)
            result->addText(
                "Zombies hunt by smell and sound. [We] worked out how to mask both, so long trips are safer "
                "now.");
        else if (techType == TECH_ZOMBIE_ANTIVENOM)
            result->addText(
                "[We] made an antivenom from zombie blood. A bite is no longer a death sentence, in the fort "
                "or outside it.");
    }
    // Left to the end so that the base sees the text just added; it runs even when there is no
    // result to write in.
    MissionTech::subclassFinish();
}

}  // namespace haldrune
