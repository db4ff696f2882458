#include "haldrune/mission/MissionTech.h"

#include "haldrune/fort/Quenlo.h"

namespace haldrune {

MissionTech::MissionTech(MapSquarePtr square) : Mission(std::move(square)) {
    buttonTitle = "Research";
    missionResultTitle = "Research Complete";
    actionText = "researching";
    buttonTooltip = "Develop new technology to help the entire fort.";
    bestQuenloSkills = {Quenlo::SKILL_SCIENCE};
    icon = ICON_SCIENCE;
    maxDaysRequired = 99;
}

}  // namespace haldrune
