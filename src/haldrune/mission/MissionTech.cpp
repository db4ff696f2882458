/*
 * Runs research whose progress is stored in the fort under the technology's name, so a later
 * mission for the same technology goes on from the figure it finds there. A subclass picks its
 * step with initChain, canExecute keeps two missions off one technology, and advance adds
 * getProgressPerDay to the stored figure and finishes at 100. daysToGo plays the same sum forward,
 * so a change to the daily gain or the training in advance must be matched there.
 */
#include "haldrune/mission/MissionTech.h"

#include <algorithm>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/map/MapSquare.h"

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

// Looks from the end of the chain back to the nearest known step and takes the one after it; an
// unknown step before a known one is passed over. With only the first of three known, level stops
// at 1: techLevel is 2 and maxDaysRequired 12. The fort is asked only now, so the choice stays as
// it is for the life of the mission.
void MissionTech::initChain(const std::vector<ChainStep>& steps) {
    if (steps.empty()) return;
    chainLastTech_ = steps.back().tech;
    auto& fort = Context::fort;
    auto known = [&](const std::string& tech) { return fort && fort->hasTech(tech); };
    if (known(chainLastTech_)) {
        techLevel = 0;
        techType = TECH_NONE;
        maxDaysRequired = 0;
        return;
    }
    // The step after the last one known.
    size_t level = steps.size() - 1;
    while (level > 0 && !known(steps[level - 1].tech))
        --level;
    const ChainStep& step = steps[level];
    techLevel = static_cast<int>(level) + 1;
    techType = step.tech;
    buttonTitle = step.buttonTitle;
    buttonTooltip = step.buttonTooltip;
    actionText = step.actionText;
    maxDaysRequired = DAYS_PER_LEVEL * techLevel;
}

// Asks the fort afresh instead of reading techType, so a mission made before the last technology
// was learned is hidden as well.
bool MissionTech::canShow() const {
    if (!Mission::canShow()) return false;
    return chainLastTech_.empty() || !(Context::fort && Context::fort->hasTech(chainLastTech_));
}

bool MissionTech::canExecute() {
    if (!Mission::canExecute()) return false;
    if (techType == TECH_NONE) {
        executeDeniedReason = "All of this type of tech has been researched.";
        return false;
    }
    if (Context::fort) {
        // Progress is shared by name, so two crews on one technology would add to the same figure.
        // Different technologies may run side by side, and the test against this keeps a mission
        // already in the list from blocking itself.
        for (auto& m : Context::fort->missions) {
            auto other = std::dynamic_pointer_cast<MissionTech>(m);
            if (other && other.get() != this && !other->finished && other->techType == techType) {
                executeDeniedReason = "Already researching this technology elsewhere.";
                return false;
            }
        }
    }
    return true;
}

int MissionTech::multiplierTenths() const {
    switch (techLevel) {
        case 1:
            return 7;
        case 2:
            return 2;
        default:
            return 1;
    }
}

// Each member counts for 5 to 105, so even one without Science helps. A power of 15 gives 15 * 35
// * 7 / 100 = 36 at level 1, 10 at level 2 and 5 at level 3. At level 3 a power below 3 is cut to
// 0, and the day brings nothing.
int MissionTech::getProgressPerDay(int ahead) const {
    int sum = 0;
    for (auto& q : quenlos)
        sum += 5 + std::clamp(q->getSkillValue(Quenlo::SKILL_SCIENCE) + ahead, 0, 100);
    // 0.3 x the sum cut to a whole number, its diminishing power, then x 3.5
    // and x the level's multiplier rounded down: in whole numbers, so that
    // no product lands a hair under a whole value.
    const int scaled = sum * 3 / 10;
    int power = static_cast<int>(Quenlo::getDiminishingPower(scaled));
    return power * 35 * multiplierTenths() / 100;
}

int MissionTech::techProgress() const {
    if (!Context::fort) return 0;
    auto it = Context::fort->techProgress.find(techType);
    // Looked up with find, so that asking about a technology not yet begun adds no entry for it.
    return it == Context::fort->techProgress.end() ? 0 : it->second;
}

int MissionTech::daysToGo() const {
    constexpr int MAX_DAYS = 99;
    if (numQuenlos() < minQuenlosRequired) return MAX_DAYS;
    int progress = techProgress();
    int days = 0;
    // The day's number is passed as the extra Science, since advance trains the crew by one point
    // after each day's gain. The cap also ends the loop when a crew gains nothing.
    while (progress < 100 && days < MAX_DAYS) {
        progress += getProgressPerDay(days);
        ++days;
    }
    if (days + daysElapsed < minDaysRequired) days = minDaysRequired - daysElapsed;
    return days;
}

void MissionTech::advance() {
    if (!started()) {
        Utils::log(classname() + " not started, not advancing.");
        removeFromFort();
        return;
    }
    auto& fort = Context::fort;
    if (fort && startDay == fort->day) {
        Utils::log(classname() + " started today, not advancing.");
        return;
    }
    if (finished) {
        Utils::log(classname() + " already finished, not advancing. ");
        return;
    }
    // The technology may have been completed by other means since this mission began. Testing for
    // exactly 100 is enough for what advance stores, as it clamps the figure first.
    if (techProgress() == 100) {
        Utils::log("Already researched tech, cancelling mission");
        cancel();
        return;
    }
    ++daysElapsed;
    // The crew's values before this day's training.
    int progress = techProgress() + getProgressPerDay(0);
    trainQuenlos(Quenlo::SKILL_SCIENCE, 1);
    progress = std::clamp(progress, 0, 100);
    if (fort) fort->techProgress[techType] = progress;
    if (square) square->updateGraphics();
    // With CRAZY_EASY the first counted day finishes the research whatever the progress;
    // subclassFinish then raises the stored figure to 100.
    if (progress >= 100 || Config::CRAZY_EASY) finish();
}

// Subclasses add their own text before calling this, because the stock title and text are used
// only when the result has none. The fort's figure is set first, ahead of the question whether all
// technologies are known.
void MissionTech::subclassFinish() {
    auto& fort = Context::fort;
    if (fort) fort->techProgress[techType] = 100;
    if (result) {
        if (!result->text()) {
            result->setTitle(buttonTitle);
            result->addText("[We] did some science over at the lab. " + buttonTooltip);
        }
        result->type = Result::TYPE_TECH;
    }
    if (Player::getAchievement(GameCenterManager::ALL_TECHS) == Player::ACHIEVEMENT_NOT_EARNED && fort &&
        fort->hasAllTech())
        GameCenterManager::achieve(GameCenterManager::ALL_TECHS);
}

}  // namespace haldrune
