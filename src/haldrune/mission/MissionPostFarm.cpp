/*
 * Keeps one farmer in the fields until winter. Each working night trains the farmer first and then
 * looks at the season; in winter it reports and cancels the post. The food itself is not added
 * here: bonusFood only gives the amount.
 */
#include "haldrune/mission/MissionPostFarm.h"

#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

MissionPostFarm::MissionPostFarm(MapSquarePtr square) : MissionPost(std::move(square)) {
    buttonTitle = "Tend Crops";
    actionText = "tending crops";
    // The tooltip is built once, so a post created before pesticides are researched keeps showing
    // +1 even after bonusFood starts to return 2.
    buttonTooltip = "Assign one farmer fulltime to increase food by +" + std::to_string(bonusFood()) + ".";
    bestQuenloSkills = {Quenlo::SKILL_SCAVENGING};
    icon = ICON_SCAVENGE;
    maxQuenlos = 1;
}

int MissionPostFarm::bonusFood() const {
    return Context::fort && Context::fort->hasTech(MissionTech::TECH_FOOD_PESTICIDES) ? 2 : 1;
}

bool MissionPostFarm::canExecute() {
    if (!MissionPost::canExecute()) return false;
    if (Fort::isWinter) {
        executeDeniedReason = "Can't farm in the winter.";
        return false;
    }
    return true;
}

void MissionPostFarm::advance() {
    if (!worksTonight()) return;
    // Training comes before the winter check, so the night that ends the post still earns its
    // point.
    trainQuenlos(Quenlo::SKILL_SCAVENGING, 1);
    if (!Fort::isWinter) return;

    // The report needs a farmer to name, so an empty post is cancelled without one.
    if (quenlos.empty()) {
        cancel();
        return;
    }
    auto farmer = quenlos.front();
    auto report = std::make_shared<Result>(Result::TYPE_MISSION, "Farming Cancelled", square, std::nullopt,
                                           farmer, quenlos);
    report->addText(
        "[Name] had to stop farming once the soil froze. There's nothing for it but to wait "
        "for spring.");
    report->addText(
        "Nothing has grown since the frosts came, so [Name] has given up tending crops. [He]'ll "
        "have to find something else to do until spring.");
    ResultsMenu::addResult(report);
    // Cancelling comes last, after the report has been given the farmer and the crew.
    cancel();
}

}  // namespace haldrune
