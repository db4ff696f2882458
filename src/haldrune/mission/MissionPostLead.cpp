/*
 * Turns a leader's nightly work into happiness. Each night trains Leading, then rolls for one
 * point of morale, with better odds the higher the crew's total Leading is.
 */
#include "haldrune/mission/MissionPostLead.h"

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"

namespace haldrune {

MissionPostLead::MissionPostLead(MapSquarePtr square) : MissionPost(std::move(square)) {
    // The parameter has already been moved into the base, so the member must be read through
    // this->square.
    bool church = this->square && this->square->type() == MapSquareType::church;
    buttonTitle = church ? "Preach" : "Bartend";
    actionText = church ? "preaching" : "bartending";
    buttonTooltip = "Assign someone to work here, increasing happiness over time.";
    bestQuenloSkills = {Quenlo::SKILL_LEADING};
    icon = ICON_RECRUIT;
    maxQuenlos = 1;
}

// A total of 29 gives 3 and 30 gives 2. An empty crew totals 0 and gets the slowest rate, 4.
int MissionPostLead::daysPerMorale() const {
    int leading = 0;
    for (auto& q : quenlos)
        leading += q->getSkillValue(Quenlo::SKILL_LEADING);
    if (leading >= 60) return 1;
    if (leading >= 30) return 2;
    if (leading >= 10) return 3;
    return 4;
}

bool MissionPostLead::canShow() const {
    return MissionPost::canShow() && !DayManager::hideMorale();
}

void MissionPostLead::advance() {
    if (!worksTonight()) return;
    trainQuenlos(Quenlo::SKILL_LEADING, 1);
    // The figure is an average, not a schedule: at 4, each night has one chance in four, whatever
    // happened the night before.
    if (Utils::getRandChance(1, daysPerMorale())) {
        auto& fort = *Context::fort;
        fort.setMorale(fort.morale() + 1);
    }
}

}  // namespace haldrune
