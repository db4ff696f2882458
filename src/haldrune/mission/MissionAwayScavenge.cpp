/*
 * Runs a food search on one square, from the planning texts to the written report. numFoodToFind
 * and chanceOfEquipment work from the crew and the square's present stock. subclassFinish settles
 * the trip in a fixed order: death and failure, food, injuries, stories, an item, then morale. It
 * leaves numFoodFound, foundEquipment and moraleChange behind, and addResults chooses its texts
 * from these and from what is left on the square. A story that steps in replaces the result, and
 * addResults is then skipped.
 */
#include "haldrune/mission/MissionAwayScavenge.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

namespace {

// The nine morale finds: four chances in nine of something worth 5.
const std::vector<int> MORALE_FINDS = {0, 0, 0, 0, 0, 5, 5, 5, 5};

}  // namespace

// The wording is settled once, here, so a square scouted or emptied later doesn't change the texts
// of a mission already made. When the scouting tip isn't drawn, the other four have equal shares:
// 1/4, then 1/3 of the remaining 3/4, which is 1/4 again, and the last two split the remaining
// half.
MissionAwayScavenge::MissionAwayScavenge(MapSquarePtr sq) : MissionAway(std::move(sq)) {
    bool scraps = forScraps();
    buttonTitle = scraps ? "Scavenge for Scraps" : "Scavenge for Supplies";
    missionResultTitle = scraps ? "Scavenged for Scraps" : "Scavenged for Supplies";
    actionText = scraps ? "scavenging for scraps" : "scavenging for supplies";
    buttonTooltip = scraps ? "Search for anything remotely edible or useful."
                           : "Collect food and other goods, but watch out for zombies.";
    bestQuenloSkills = {Quenlo::SKILL_SCAVENGING};
    icon = ICON_SCAVENGE;
    maxDaysRequired = 1;

    // Each test draws only when the ones before it failed.
    if (square && !square->isScouted() && Utils::getRandChance(1, 2))
        tipText = "Scout here first to make it safer, and so we know how much food there is.";
    else if (Utils::getRandChance(1, 4))
        tipText = "You're more likely to find weapons in certain buildings.";
    else if (Utils::getRandChance(1, 3))
        tipText = "Send extra Scavengers for more food and a higher chance of finding equipment.";
    else if (Utils::getRandChance(1, 2))
        tipText = "You can still find equipment in some buildings even if there's no food.";
    else
        tipText = "Send extra Soldiers along for less danger, and to carry more food.";
}

// An unscouted square without food gives false, so the button doesn't give away that it is empty.
// No square gives false too, which lets the constructor ask without one.
bool MissionAwayScavenge::forScraps() const {
    return square && square->isScouted() && square->numFood == 0;
}

bool MissionAwayScavenge::canShow() const {
    if (!MissionAway::canShow()) return false;
    auto& type = square->type();
    return type != MapSquareType::field && type != MapSquareType::park;
}

// Lack of food alone doesn't stop a trip: a scraps run may go while items are left. An unscouted
// bare square passes as well, since forScraps is false for it.
bool MissionAwayScavenge::canExecute() {
    if (!MissionAway::canExecute()) return false;
    if (forScraps() && square->numEquipment == 0) {
        executeDeniedReason = "There's nothing left here to scavenge, we'd be wasting our time.";
        return false;
    }
    return true;
}

// Each member carries 3 plus half their diminishing scavenging power. Two members with power 0
// carry 6: from a stock of 8 they take all 8, as the 2 left over are under 3, but from 9 they take
// only 6. The preservation bonus comes after the clamp, so the result can exceed the stock: 8
// becomes 9.6 and is floored to 9.
int MissionAwayScavenge::numFoodToFind() const {
    int s = square ? square->numFood : 0;
    // An empty square still gives up a few scraps; preservation does not help them.
    if (s == 0) return 2;
    double f = 0;
    for (auto& q : quenlos)
        f += 3 + q->getDiminishingSkillPower(Quenlo::SKILL_SCAVENGING) / 2;
    // A remainder too small for another trip is taken along.
    if (f < s && s - f < 3) f = s;
    f = std::clamp(f, 0.0, static_cast<double>(s));
    if (Context::fort && Context::fort->hasTech(MissionTech::TECH_FOOD_PRESERVATION)) f *= 1.2;
    return static_cast<int>(std::floor(f));
}

// Each member adds 2.5 plus their diminishing scavenging power, and each item on the square adds
// 5. Two members with power 0 and one item give 5 + 5 = 10 percent. A crew still has a chance
// where the square counts no items.
int MissionAwayScavenge::chanceOfEquipment() const {
    double c = 0;
    for (auto& q : quenlos)
        c += 2.5 + q->getDiminishingSkillPower(Quenlo::SKILL_SCAVENGING);
    if (square) c += 5.0 * square->numEquipment;
    return std::clamp(static_cast<int>(std::floor(c)), 0, 95);
}

// Some exits go through addResults; the others keep a story's own result and add no texts to it.
// Whatever was done before an exit stands: when a story ends the run after the food step, the
// square's stock is already lowered and the crew already trained.
void MissionAwayScavenge::subclassFinish() {
    auto& fort = Context::fort;
    // Exactly one death can lead to this story. It is asked before the failure test, so it can
    // take over a failed trip as well. shared_from_this needs the mission to be owned by a
    // shared_ptr.
    if (result->killedQuenlos.size() == 1) {
        if (auto eaten = PlotManager::plotCannibalism->eatTheDead(result, shared_from_this())) {
            result = eaten;
            return;
        }
    }
    if (missionFailed()) {
        addResults();
        return;
    }

    // Worked out before the stock is lowered, because numFoodToFind reads it. The amount can be
    // more than the stock, such as 2 scraps from 0, so the subtraction is limited to what is there
    // and can't push numFood below 0.
    numFoodFound = numFoodToFind();
    square->numFood -= std::min(numFoodFound, square->numFood);
    result->addFood(numFoodFound);
    trainQuenlos(Quenlo::SKILL_SCAVENGING, 5);

    // With anyone dead or hurt the food still counts, but the stories, the item and the morale
    // find are passed over.
    if (!result->killedQuenlos.empty() || !result->injuredQuenlos.empty()) {
        addResults();
        return;
    }

    // The stories get their turn before anything is found.
    using Hook = std::function<ResultPtr(const ResultPtr&)>;
    // Asked in this order: the first to hand back a result ends the trip, and the later ones
    // aren't asked.
    const Hook hooks[] = {
        [](const ResultPtr& r) { return PlotManager::plotAirport->foundPart(r); },
        [](const ResultPtr& r) { return PlotGangs::cageFights(r); },
        [](const ResultPtr& r) { return PlotManager::plotSelfish->scavengedLiquor(r); },
    };
    for (auto& hook : hooks) {
        if (auto story = hook(result)) {
            result = story;
            return;
        }
    }

    // Before day 10, a fort with fewer than two items gets 100 in 100, past the cap of 95 in
    // chanceOfEquipment.
    bool early = fort->day < 10 && fort->equipment.size() < 2;
    int chance = early ? 100 : chanceOfEquipment();
    if (Utils::getRandChance(chance, 100)) {
        auto squareType = square->type();
        auto type = Utils::weightedRandom<EquipTypePtr>(
            EquipType::TYPES, [&](const EquipTypePtr& t) { return t->getRarity(squareType); });
        // A story about the gun ends the method before the item is made, so the square's item
        // count stays as it was.
        if (type && (*type)->isGun()) {
            if (auto story = PlotManager::plotSelfish->scavengedGun(result)) {
                result = story;
                return;
            }
        }
        if (type) {
            // The count is tested first because an item can turn up on a square that counts none,
            // through the early chance or the crew's own points.
            foundEquipment = Equipment::make(*type);
            if (square->numEquipment > 0) --square->numEquipment;
            result->addEquipment(foundEquipment);
        }
    }

    // A scraps run that got this far used up what it searched through.
    if (numFoodFound == 2 && square->numFood == 0 && square->numEquipment > 0) --square->numEquipment;

    // moraleChange takes what addMorale returns, not the number drawn, and addResults uses the
    // morale texts only when it is above 0.
    if (!foundEquipment) moraleChange = result->addMorale(Utils::pickRandom(MORALE_FINDS).value_or(0));

    addResults();
}

// The first outcome that applies adds its texts and returns, so the order of the tests decides
// what is told: death, injury, item, morale, then food. The lines of one outcome are different
// tellings of the same event, so a new line must make sense without the others.
void MissionAwayScavenge::addResults() {
    auto& r = *result;
    const bool harsh = Player::harshLanguage();
    auto add = [&](const std::string& text) { r.addText(text); };
    auto pair = [&](const std::string& coarse, const std::string& mild) { r.addText(harsh ? coarse : mild); };
    const bool killed = !r.killedQuenlos.empty();
    const bool injured = !r.injuredQuenlos.empty();
    const auto& type = square->type();

    if (missionFailed()) {
        if (!killed) return;
        add("[Name] has not come back from the scavenging mission. It's too late to hope now.");
        add("[Name] never made it back. [He] was a good [guy], and we will miss [him].");
        add("[Name] is one of them now.");
        add("We waited all night for [Name] to come back from the [square]. We've given up hope.");
        return;
    }
    if (killed) {
        pair("[Name] ignored the warning to stay with the group, and the damn zombies got [him].",
             "[Name] ignored the warning to stay with the group, and the zombies got [him].");
        add("[Name] got overconfident. Whatever [we] found at the [square], it wasn't worth [his] life.");
        add("There were zombies everywhere. They tore [Name] in half before [we] could do anything.");
        add("A zombie came out of nowhere and tore out [Name]'s throat.");
        add("[Name] fell behind on the way back from the [square] and was jumped.");
        add("[Name] opened the back of a van. There were two zombies inside.");
        add("[Name] got pinned under an old car chassis. By the time help came, it was too late.");
        add("[Name] was slashed up by a zombie and died a few hours later.");
        add("[Name] was listening to music on [his] headphones and never heard the zombie coming.");
        return;
    }
    // An injury without a death is told by the injury texts alone.
    if (injured) return;

    if (foundEquipment) {
        const std::string item = foundEquipment->equipmentName();
        // Dogs return before the general lines, which speak of the item as a thing to hand out.
        if (foundEquipment->type->isDog()) {
            add("A young dog followed [us] around the [square] all day, so [we] brought it home. [We] named "
                "it " +
                item + ".");
            add("[We] found a friendly pup at the [square] and brought it back. Everyone is calling it " +
                item + ".");
            add("A scruffy old dog came limping out of the [square]. " + item +
                " has more energy than the rest of us put together, and it has cheered everyone up.");
            return;
        }
        if (numFoodFound > 10) {
            add("What a haul! [We] brought back loads of food, and a " + item + " too.");
            add("[We] got an old van running and filled it with food. There was a " + item +
                " in the back, too.");
            add("Most of the snacks [we] found were stale, but [we] came back with a " + item + ".");
        }
        add("[We] found a " + item + " in the old [square].");
        add("Look what [we] found! Who wants the " + item + "?");
        add("[Name] has a knack for finding things like this " + item + ".");
        add("[We] found a " + item + " in an abandoned car outside the [square].");
        return;
    }

    if (moraleChange > 0) {
        add("[We] found two boxes of malt whisky at the [square]. Don't tell anyone where [we] hid them.");
        add("There was a wine cellar in the basement of the [square]. Time to celebrate!");
        add("[We] rolled a whole barrel of wine back to the fort.");
        add("[We] found two boxes of old magazines from the 1980s. Everyone is passing them around.");
        add("Snack cakes never go bad. [We] brought back a whole box of them.");
        add("[We] found a crate of chocolate bars. Everyone in the fort got one.");
        add("[We] found bags of real coffee beans. Best thing to happen in [CityName] in months.");
        return;
    }

    // The 2 scraps from an empty square land here, so such a trip never reaches the texts about a
    // good haul.
    if (numFoodFound < 5) {
        if (type->isOutdoors()) {
            add("[We] shot a squirrel. It's not much, but it's meat.");
            add("All [we] could find were a few berries.");
            add("Did you know dandelions are edible? Well, they are now.");
        } else {
            add("All [we] found were some ancient tins of anchovies.");
            pair("Cat food. Nobody wants to eat this shit.", "Cat food. Nobody wants to eat this stuff.");
        }
        pair("[We] ransacked the whole damn [square] and found only a handful of trail mix.",
             "[We] ransacked the whole [square] and found only a handful of trail mix.");
        add("[We] set some rat traps and cooked what [we] caught into a broth.");
        add("[We] found a greenish ham and ate it on the spot. Now [we] [are] ill.");
        return;
    }

    // subclassFinish has already lowered the stock, so anything above 0 is what the crew left
    // behind. Past this return the square is bare, and the texts below rely on that.
    if (square->numFood > 0) {
        add("The [square] is a goldmine! There's more left for the next team.");
        add("There was more food at the [square] than [we] could carry.");
        add("The zombies caught wind of [us] at the [square]. [We'll] have to come back for the rest.");
        add("[We] brought back as much food as [we] could carry.");
        return;
    }

    if (type == MapSquareType::farm || type == MapSquareType::farmTall) {
        pair("The cabbage farm smelled like hell, but [we] took every last cabbage.",
             "The cabbage farm smelled foul, but [we] took every last cabbage.");
        add("[We're] rolling in turnips now.");
        add("The corn is only good for fuel, but [we] took all of it anyway.");
        add("[We] picked the orchard clean of fruit.");
    } else {
        add("[We] took all the supplies. [We] [were] hoping for canned meat.");
        add("Beef jerky! The first real meat [we've] had in months.");
    }
    if (!type->isOutdoors()) add("A nest of raccoons had moved into the [square]. Not any more.");
    add("A decent haul. There's nothing left at the [square] but rats.");
    add("[We] cleaned out the [square].");
    add("There's nothing edible left at the [square].");
    add("[We] picked the [square] clean.");
    add("[We] found an abandoned car full of silverware. Not edible, but fancy.");
    add("[Name] ate a bag of peanuts despite [his] allergy. [He] says it was worth it.");
}

}  // namespace haldrune
