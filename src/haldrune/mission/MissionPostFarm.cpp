#include "haldrune/mission/MissionPostFarm.h"

#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

MissionPostFarm::MissionPostFarm(MapSquarePtr square) : MissionPost(std::move(square)) {
    buttonTitle = "Tend Crops";
    actionText = "tending crops";
    buttonTooltip = "Assign one farmer fulltime to increase food by +" + std::to_string(bonusFood()) + ".";
    bestQuenloSkills = {Quenlo::SKILL_SCAVENGING};
    icon = ICON_SCAVENGE;
    maxQuenlos = 1;
}

int MissionPostFarm::bonusFood() const {
    return Context::fort && Context::fort->hasTech(MissionTech::TECH_FOOD_PESTICIDES) ? 2 : 1;
}

}  // namespace haldrune
