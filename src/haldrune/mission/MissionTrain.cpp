/*
 * Trains a small group in one skill for a set number of days. The constructor sets what all
 * trainings share, and init must then name the skill, since the titles, the points given and the
 * report all depend on it. On finishing, subclassFinish raises that skill for each trainee and, if
 * there is a result, fills it through addTexts.
 */
#include "haldrune/mission/MissionTrain.h"

#include <algorithm>
#include <cctype>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Player.h"

namespace haldrune {

// The hint is drawn by a chain of tests, each made only if those before it failed: 1/4, then 3/4 *
// 1/3 = 1/4, then 1/2 * 1/2 = 1/4, and the last takes what is left. A fifth hint would need a new
// chance in each test to keep them even.
MissionTrain::MissionTrain(MapSquarePtr square) : Mission(std::move(square)) {
    missionResultTitle = "Training Complete";
    maxDaysRequired = TRAIN_DAYS;
    maxQuenlos = MAX_TRAINEES;
    icon = ICON_RECRUIT;
    bestQuenloSkills = {Quenlo::SKILL_NONE};
    reportWhenLastQuenloIsHurt = false;
    // Each hint has one chance in four.
    if (Utils::getRandChance(1, 4))
        tipText = std::string("Survivors can learn more than one skill and never forget ") +
                  "once they've learned.";
    else if (Utils::getRandChance(1, 3))
        tipText = "Training gives +" + std::to_string(skillIncrease()) +
                  " skill points of the chosen type, to a maximum of 100.";
    else if (Utils::getRandChance(1, 2))
        tipText = std::string("Survivors can also learn skills by doing missions, ") +
                  "but training here is faster.";
    else
        tipText = "You can train up to " + Utils::getNumberText(MAX_TRAINEES) + " people at a time.";
}

void MissionTrain::init(const std::string& skillKey) {
    skill = skillKey;
    buttonTitle = Quenlo::getJobName(skill) + " training";
    actionText = buttonTitle;
    // Lowered in a copy, because skill itself must keep its exact spelling: adjustSkill and the
    // comparisons in addTexts use it as a key. The unsigned char in the lambda matters, as tolower
    // is undefined for a negative char.
    std::string lower = skill;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    buttonTooltip = "Increases the survivor's " + lower + " skill.";
}

// The length doesn't depend on the crew's skill or size once there are enough trainees; -1 stands
// for a crew that is still too small.
int MissionTrain::daysRequiredCalculated() const {
    return numQuenlos() < minQuenlosRequired ? -1 : maxDaysRequired;
}

// The points are given whether or not there is a result; only the report needs one.
void MissionTrain::subclassFinish() {
    for (auto& q : quenlos)
        q->adjustSkill(skill, skillIncrease());
    if (result) addTexts(*result);
}

// Adds each text of the group that matches skill, so Soldiering gives four and Scavenging two. A
// skill with no group here adds nothing.
void MissionTrain::addTexts(Result& r) const {
    const bool harsh = Player::harshLanguage();
    auto text = [&](const std::string& t) { r.addText(t); };
    // Adds one of the two wordings, never both, so a skill yields the same number of texts under
    // either language setting.
    auto pair = [&](const std::string& coarse, const std::string& mild) { text(harsh ? coarse : mild); };
    if (skill == Quenlo::SKILL_SOLDIERING) {
        text("[We] trained with every kind of weapon [we] could find. Above all, the trusty baseball bat.");
        text("[We] learned dozens of ways to kill a zombie. One of them involves a table saw.");
        text(
            "Ammunition is scarce, so most of [our] practice was pulling the trigger and saying \"bang\" "
            "out loud.");
        pair("Defense practice boils down to running like hell. [We] got damn good at it.",
             "Defense practice boils down to running away very fast. [We] got good at it.");
    } else if (skill == Quenlo::SKILL_SCAVENGING) {
        text("[We] practised getting in and out of buildings without drawing any zombies.");
        text("[We] studied old building plans to learn where the food and useful things are likely to be.");
    } else if (skill == Quenlo::SKILL_LEADING) {
        text("Leadership is all about charisma, so [we] spent the week on personal hygiene.");
        text(
            "[We] found [our] calling as a leader: nice suits, an easy day, and everyone looking up to "
            "[us].");
    } else if (skill == Quenlo::SKILL_BUILDING) {
        text("[We] spent the day learning woodworking joints. Dovetails are harder than they look.");
        text("There's more engineering in these walls than [we] thought. [We] know how they hold up now.");
        text("[We] read old engineering texts and practised on scrap wood.");
        text("[We] built a pine entertainment centre from scratch, and [we're] very proud of it.");
    } else if (skill == Quenlo::SKILL_SCIENCE) {
        pair("The scientific method is just common sense. Acting on damn hunches gets you killed out here.",
             "The scientific method is just common sense. Acting on hunches gets you killed out here.");
        text("[We] took a very condensed course in chemistry.");
        text("[We] spent a week with burners, goggles and lab coats. [We] feel smarter already.");
    }
}

}  // namespace haldrune
