/*
 * Settles the fort's daily food debt and turns what stays unpaid into one result for the player.
 * startFood sets numStarving, finishFood adds the harvest, and both pay through eat, so the static
 * counter has to keep its value from the one call to the other. A remaining debt brings a chance
 * of death or else a morale loss, after which a plot event may take the place of the plain report.
 */
#include "haldrune/fort/FoodManager.h"

#include <memory>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotGangs.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/ResultsMenu.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {

// numStarving is static and outlives any one Fort, so its reset is registered here.
const platform::ResetRegistrar registered("FoodManager", &FoodManager::reset);

void addDeathTexts(Result& report) {
    report.addText("I'm trembling with hunger as I write this. [CasualName] wasted away overnight.");
    report.addText("[Name] was as thin as a stick. Last night [his] heart simply gave out.");
    report.addText("A fever took [CasualName] before sunrise. Hunger had left [him] too weak to fight it.");
    report.addText(
        "[CasualName] died of scurvy. [His] teeth had been loose for weeks, and we had nothing to "
        "give [him].");
    report.addText(
        "Dying of an all-rabbit diet would have been a lucky break. [CasualName] died of plain "
        "hunger.");
    if (report.getStatChange(Result::STAT_FOOD) == 0) {
        report.addText(
            "[CasualName] left the fort last night to look for food somewhere else. We won't see "
            "[him] again.");
        report.addText(
            "After weeks of split rations, [Name] left while [he] still had the strength to walk.");
        report.addText(
            "[CasualName] trapped a rat to eat, but it bit [him]. By morning [he] had turned, and we "
            "had to shoot [him].");
    }
}

void addHungerTexts(Result& report) {
    if (Fort::isWinter) {
        report.addText("The farms are dead for the winter, and hunger is hurting our morale and our health.");
        report.addText("The larder is empty, and the snow hides even the weeds we used to eat.");
        report.addText(
            "Nothing grows in this cold, but there's still game in the parks. We should go hunting.");
        report.addText("The shops are picked bare, but the parks still hold game. Time to go hunting.");
    } else {
        report.addText("If I have to eat one more bowl of ketchup soup, I'll scream. We need more farms.");
        report.addText("People are starving. We need to build farms or scavenge for food.");
    }
    report.addText("I'm hungry enough to eat a horse. Maybe we should hunt deer in the parks.");
    report.addText("Two people came to blows over a flattened candy bar. We need food, fast.");
    report.addText("We're down to eating dog food and rodents.");
    report.addText("We need a stable source of food.");
    report.addText("There isn't enough food to go around, and empty bellies are depressing everyone.");
    report.addText("People are fighting over scraps, and nobody has the energy left to face the zombies.");
}

}  // namespace

// Pays the debt from the stock as far as it goes. With 10 owed and 12 in stock, 2 stay in stock
// and nothing is owed; with 10 owed and 7 in stock, 3 stay owed.
void FoodManager::eat() {
    auto& fort = *Context::fort;
    if (numStarving <= 0 || fort.numFood() <= 0) return;
    if (fort.numFood() >= numStarving) {
        fort.setNumFood(fort.numFood() - numStarving);
        numStarving = 0;
    } else {
        // The debt is cut before the stock is cleared, since the subtraction still reads the
        // stock.
        numStarving -= fort.numFood();
        fort.setNumFood(0);
    }
}

// Assigns the need instead of adding it, so a debt left from the day before is not carried over.
void FoodManager::startFood() {
    if (!Context::fort) return;
    numStarving = Config::CRAZY_EASY ? 0 : Context::fort->foodMinusPerTurn();
    eat();
}

ResultPtr FoodManager::finishFood() {
    auto& fort = Context::fort;
    if (!fort || !Context::quenloManager) return nullptr;
    // Storing the harvest before eating lets it pay the debt, and counts it as produced in full,
    // up to the stock limit.
    fort->setNumFood(fort->numFood() + fort->foodPlusPerTurn());
    eat();
    if (numStarving <= 0) return nullptr;

    auto report = std::make_shared<Result>(Result::TYPE_STARVATION, "Starvation", nullptr, std::nullopt,
                                           nullptr, Context::quenloManager->allQuenlos);
    int living = Context::quenloManager->numLivingQuenlos();
    // With nobody living the division below would have no valid divisor. The unpaid debt then
    // passes without a report.
    if (!report->mentionedQuenlo() || living == 0) return nullptr;
    // It passes 100 when more is owed than the evening's living can bear.
    double chance = static_cast<double>(numStarving) / living * 100 * 0.9;
    Utils::log("chance Of dying of starvation: ", static_cast<int>(Utils::roundHalfUp(chance)));
    // Read before addPlot below, or tonight's death would already count as an earlier one and the
    // question about the dead would not be asked. With 3 owed and 10 living, the chance just
    // worked out is 3 / 10 * 100 * 0.9 = 27.
    bool starvedBefore = fort->hasPlot(PlotCannibalism::SOMEONE_STARVED);
    if (Utils::getRandChance(chance, 100)) {
        fort->addPlot(PlotCannibalism::SOMEONE_STARVED);
        report->killMentionedQuenlo("Starved to death");
    } else {
        report->addMorale(-5);
    }
    // Only the first starvation death, and only a single one, can raise this question. When there
    // is none, the ordinary report goes on.
    if (report->killedQuenlos.size() == 1 && !starvedBefore) {
        if (auto question = PlotManager::plotCannibalism->eatStarvedDead(report)) {
            ResultsMenu::addResult(question);
            return question;
        }
    }
    if (report->killedQuenlos.empty()) {
        if (auto riots = PlotGangs::foodRiots(report)) {
            ResultsMenu::addResult(riots);
            return riots;
        }
    }
    // The texts come last because both plot events above return early with their own result. An
    // empty killedQuenlos means the morale loss was taken.
    if (!report->killedQuenlos.empty())
        addDeathTexts(*report);
    else
        addHungerTexts(*report);
    ResultsMenu::addResult(report);
    return report;
}

}  // namespace haldrune
