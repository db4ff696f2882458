#include "haldrune/events/plot/PlotOther.h"

#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"

namespace haldrune {

int PlotOther::getSkillBonus(const std::string& skill) {
    if (!Context::fort || skill == Quenlo::SKILL_NONE) return 0;
    const std::string* flag = nullptr;
    if (skill == Quenlo::SKILL_LEADING)
        flag = &LEVEL_TEN_LEADER;
    else if (skill == Quenlo::SKILL_SCAVENGING)
        flag = &LEVEL_TEN_SCAVENGER;
    else if (skill == Quenlo::SKILL_SOLDIERING)
        flag = &LEVEL_TEN_SOLDIER;
    else if (skill == Quenlo::SKILL_BUILDING)
        flag = &LEVEL_TEN_BUILDER;
    else if (skill == Quenlo::SKILL_SCIENCE)
        flag = &LEVEL_TEN_SCIENTIST;
    if (!flag) {
        Utils::log("Unknown skill", skill);
        return 0;
    }
    return Context::fort->hasPlot(*flag) ? 5 : 0;
}

}  // namespace haldrune
