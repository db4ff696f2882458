/*
 * Carries out a building job, turning a square into the target type and reporting what the fort
 * gained or lost by it. A derived kind fills in its texts, target and builder level in its
 * constructor through describe, type and needBuilders. canShow and daysRequiredCalculated use
 * these and the crew for planning. subclassFinish compares the fort before and after the change of
 * type, trains the crew, and hands the old type to addTexts, which words the report.
 */
#include "haldrune/mission/MissionBuild.h"

#include <algorithm>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

// The constructor leaves the target unset and asks for builders; a derived constructor runs
// afterwards and may override both. The five tips have equal shares: 1/5, then 1/4 of the
// remaining 4/5, which is 1/5 again, and so on down.
MissionBuild::MissionBuild(MapSquarePtr square) : Mission(std::move(square)) {
    buttonTitle = "Build Something";
    missionResultTitle = "Building Complete";
    actionText = "building";
    maxDaysRequired = BUILD_DAYS;
    bestQuenloSkills = {Quenlo::SKILL_BUILDING};
    onlyAllowBestSkill = true;
    icon = ICON_BUILD;
    // The first chance that comes up picks the tip.
    if (Utils::getRandChance(1, 5))
        tipText = "Some buildings can only be made by higher-level builders.";
    else if (Utils::getRandChance(1, 4))
        tipText = "You can build farms on parks, parking lots, and over suburbs.";
    else if (Utils::getRandChance(1, 3))
        tipText = "Some buildings do nothing useful and should be replaced.";
    else if (Utils::getRandChance(1, 2))
        tipText = "Building missions increase Building skill.";
    else
        tipText = "Send extra Builders to speed up building time.";
}

void MissionBuild::describe(const std::string& title, const std::string& resultTitle,
                            const std::string& action, const std::string& tooltip) {
    buttonTitle = title;
    missionResultTitle = resultTitle;
    actionText = action;
    buttonTooltip = tooltip;
}

// Sets the level and the skill restriction together, so that they can't disagree. Level 0 has to
// lift the restriction too, because the constructor switched it on.
void MissionBuild::needBuilders(int level) {
    builderLevel = level;
    onlyAllowBestSkill = level > 0;
}

// The easy setting is applied on reading, so builderLevel keeps the level its kind asked for.
int MissionBuild::minLevel() const {
    return Config::CRAZY_EASY ? 0 : builderLevel;
}

// A kind that set no target is never offered. The test for type also guards the comparison after
// it, and the same goes for square.
bool MissionBuild::canShow() const {
    return square && square->isFortified() && type && square->type() != type && !square->isPermasafe();
}

// An empty crew gives -1, which can't be mistaken for a real length, since a crew always gets at
// least 1. A bonus of 2 gives 6 - 2 = 4 days; a bonus of 7 would give -1 and is raised to 1.
int MissionBuild::daysRequiredCalculated() const {
    if (quenlos.empty()) return -1;
    return std::max(1, BUILD_DAYS - QuenloManager::getBuildDaysMinus(quenlos));
}

void MissionBuild::subclassFinish() {
    auto& fort = Context::fort;
    // Checked before anything is touched, so a build that lacks one of these leaves the fort,
    // square and report unchanged.
    if (!result || !square || !type || !fort) {
        Utils::logError("Can't finish a build without its report, square, target or fort", toString());
        return;
    }
    auto moraleType = [](const MapSquareTypePtr& t) {
        return t == MapSquareType::church || t == MapSquareType::bar;
    };
    // Before the change of type, while the happiness floor is still the old one.
    if (moraleType(type)) result->addMorale(Fort::BUILDING_MORALE_BONUS);

    // The old type, houses and defense must be read before setType, as they can't be recovered
    // from the square afterwards. Only differences are reported: going from 12 houses to 16 adds a
    // change of 4, going from 12 to 8 adds -4, and no difference adds no entry.
    MapSquareTypePtr oldType = square->type();
    int oldHouses = fort->numHouses();
    int oldDefense = fort->defenseBuildingBonus();
    square->setType(type);
    if (int houses = fort->numHouses() - oldHouses) result->addStatChange(Result::STAT_HOUSES, houses);
    if (int defense = fort->defenseBuildingBonus() - oldDefense)
        result->addStatChange(Result::STAT_DEFENSE, defense);
    // Training follows the days that really passed, at 2 a day: a job of 4 days gives 8.
    trainQuenlos(Quenlo::SKILL_BUILDING, daysElapsed * 2);
    // Replacing a church or bar costs the bonus it once brought. When a bar becomes a church both
    // steps apply, first plus and then minus the same amount.
    if (moraleType(oldType)) result->addMorale(-Fort::BUILDING_MORALE_BONUS);

    addTexts(result, oldType);
}

// Relies on subclassFinish having checked type, which is used here without a test; only oldType
// has a fallback name.
void MissionBuild::addTexts(const ResultPtr& report, const MapSquareTypePtr& oldType) const {
    Result& r = *report;
    const bool harsh = Player::harshLanguage();
    auto text = [&](const std::string& t) { r.addText(t); };
    auto pair = [&](const std::string& coarse, const std::string& mild) { text(harsh ? coarse : mild); };
    const std::string oldName = oldType ? oldType->typeName : "old building";
    const std::string newName = type->typeName;

    // The two defense targets return early, because the general lines at the end tell of an old
    // building replaced by a new one, while here the mall or Allmart still stands.
    if (type == MapSquareType::mallDefenses) {
        pair("[We] sealed the mall up tight. Not a damn thing is getting in there now.",
             "[We] sealed the mall up tight. Not a single thing is getting in there now.");
        text("[We] did a little shopping while [we] secured the mall. Nobody's going to charge [us] for it.");
        text(
            "[We] dragged trailers across the mall entrance. It adds to [our] defenses and protects the "
            "squares around it too.");
        text(
            "The mall is a fortress now. The view from the roof is great, and [we] have all the brand-name "
            "shops to [ourselves].");
        return;
    }
    if (type == MapSquareType::allmartDefenses) {
        pair("It was a hell of a job finding enough material to board up that Allmart, but [we] did it.",
             "It was a hard job finding enough material to board up that Allmart, but [we] did it.");
        pair("[We] sealed the Allmart up tight. Those damn zombies can scratch at the doors all they want.",
             "[We] sealed the Allmart up tight. The zombies can scratch at the doors all they want.");
        text("[We] pushed cars across the Allmart entrance. That adds to [our] defenses.");
        return;
    }

    // These lines are extras for certain targets. The general ones below are added as well, so a
    // target without a branch here still gets a report.
    if (type == MapSquareType::farm) {
        text("[We] turned the old " + oldName +
             " into a farm. It won't grow as much as a real farm used to, but it's food.");
        text("Where the " + oldName + " stood, [we] planted a new farm. It will help feed everyone.");
    } else if (type == MapSquareType::burbs) {
        text("[We] built a little cottage with a white picket fence. It almost feels like the old days.");
    } else if (type == MapSquareType::apartment) {
        text("The new apartment block has room for more survivors to join [us].");
    } else if (type == MapSquareType::school) {
        text("The old " + oldName + " is a school now. [We] can finally teach people something useful.");
        text("[We] finished the school. Somebody already wants to learn something there.");
    } else if (type == MapSquareType::bar) {
        text("[We] built a still in the basement of the new bar. The drinks are on the house.");
    } else if (type == MapSquareType::hospital) {
        pair("[CityName] has a hospital open again. Nobody has to die of every damn scratch now.",
             "[CityName] has a hospital open again. Nobody has to die of every little scratch now.");
    } else if (type == MapSquareType::church && oldType == MapSquareType::mcnoodles) {
        text("[We] turned the McNoodles into a church. People worship among the old burger posters now.");
    }

    // The crew's size picks the line, so a lone builder isn't said to have worked together with
    // anyone.
    if (numQuenlos() > 1)
        text("[We] worked together and replaced the " + oldName + " with a new " + newName + ".");
    else
        text("[We] replaced the " + oldName + " with a new " + newName + " all by myself.");
    pair("[We] finished the " + newName + ", but damn, [our] arms are sore from all that hammering.",
         "[We] finished the " + newName + ", but [our] arms are sore from all that hammering.");
    text("The new " + newName + " isn't perfect, but [we] finished it.");
    text("[We] were up at dawn finishing the " + newName + ", remembering the sunrises over [CityName].");
    text("[CityName] has a new " + newName + " thanks to [our] hard work.");
}

}  // namespace haldrune
