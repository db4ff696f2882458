/*
 * Sets the texts, icon and preferred skill for guarding; the nightly step is MissionPost's own, so
 * guards gain no training here.
 */
#include "haldrune/mission/MissionPostGuard.h"

#include "haldrune/fort/Quenlo.h"

namespace haldrune {

MissionPostGuard::MissionPostGuard(MapSquarePtr square) : MissionPost(std::move(square)) {
    buttonTitle = "Guard Duty";
    actionText = "guarding the fort";
    buttonTooltip = "Assign people to guard the fort from zombies and other attacks.";
    tipText = "Idle survivors also help guard the fort.";
    bestQuenloSkills = {Quenlo::SKILL_SOLDIERING};
    icon = ICON_KILL;
}

}  // namespace haldrune
