/*
 * Runs the scouting of one square and turns what is there into a report. canExecute refuses a
 * square that is already scouted, and subclassFinish then reads the square's type, survivors and
 * food, in that order. The first of these with something to tell settles the title and texts, so a
 * square with both survivors and plenty of food reports only the survivors. A subway is the
 * special case: its report also marks the other subway squares on the map as scouted.
 */
#include "haldrune/mission/MissionAwayScout.h"

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/AwayReport.h"

namespace haldrune {

// The three tips are equally likely: the first is drawn 1 time in 3, and the second takes half of
// the remaining 2/3. The skill list holds "none", as scouting favours no skill.
MissionAwayScout::MissionAwayScout(MapSquarePtr square) : MissionAway(std::move(square)) {
    buttonTitle = "Scout the Area";
    missionResultTitle = "Scouted";
    actionText = "scouting";
    buttonTooltip = "Scope out the area and report on zombies, food, and any survivors.";
    bestQuenloSkills = {"none"};
    icon = ICON_SCOUT;
    maxDaysRequired = 1;
    if (Utils::getRandChance(1, 3))
        tipText = "Scouting reveals the number of zombies, food, and survivors.";
    else if (Utils::getRandChance(1, 2))
        tipText = "Scouting makes future missions here safer.";
    else
        tipText = "Scouting is always 100% safe, and requires no special skills.";
}

// The base checks come first, so a reason for refusal is set here only when they have passed.
bool MissionAwayScout::canExecute() {
    if (!MissionAway::canExecute()) return false;
    if (square->isScouted()) {
        executeDeniedReason = "This " + square->squareName() + " has already been scouted.";
        return false;
    }
    return true;
}

// The results are written into the shared report through r. A square that is no subway or plot
// square, has no survivors and holds less food than FOOD_LOTS leaves this method with no title or
// text added.
void MissionAwayScout::subclassFinish() {
    auto& r = *result;
    const auto& type = square->type();
    if (type == MapSquareType::subway) {
        // The report ends on the last other entrance, which the results page
        // then points at.
        if (Context::map) {
            // The loop walks a copy of the list, so a change to allSquares while squares are being
            // marked can't upset it. The mission's own square is skipped, which keeps setSquare
            // from pointing the report back at it.
            for (auto& other : Utils::cloneVector(Context::map->allSquares)) {
                if (other == square || other->type() != MapSquareType::subway) continue;
                other->setScouted(true);
                r.setSquare(other);
            }
        }
        r.setTitle("Subway Scouted");
        r.addText(
            "[We] explored the tunnels too. Not a single zombie down there, and [we] came up at another "
            "station clear across the city.");
        return;
    }
    // Plot squares get no general texts, even when they hold survivors or food.
    if (type->isPlotSquare()) return;

    // Survivors come before food, and the return at the end of this block keeps the two reports
    // apart. The food texts depend on it: one of them says there are no survivors in the square.
    if (square->numQuenlos > 0) {
        r.setTitle("Survivors spotted");
        // These lines speak of a group, so they need at least two survivors. The lines after this
        // block speak of one person or "at least one", so they are added for a group too.
        if (square->numQuenlos > 1) {
            awayreport::addPair(
                r,
                "Some stray survivors are holed up in the [square]. The stubborn bastards want to "
                "stay put, but a good leader could talk them into joining us.",
                "Some stray survivors are holed up in the [square]. They want to stay put, but a "
                "good leader could talk them into joining us.");
            awayreport::addTexts(
                r,
                {
                    "There are at least a couple of survivors hiding in the [square]. [We] think they could "
                    "be "
                    "convinced to join us.",
                    "A group of people is camped out in the [square]. They won't last long out there without "
                    "help.",
                    "There are people living in the [square], but they were hostile. [We] left them alone.",
                });
        }
        awayreport::addTexts(
            r, {"[We] found a shell-shocked man wandering the [square]. He could prove useful if "
                "[we] recruit him."});
        // The coarse wording goes first and the mild one second; swapping them would show each to
        // the wrong players.
        awayreport::addPair(
            r,
            "The [square] is a hell of a place to live, but at least one man is trying. [We] should "
            "invite him over.",
            "The [square] is a bad place to live, but at least one man is trying. [We] should "
            "invite him over.");
        awayreport::addTexts(r,
                             {
                                 "[We] met someone in the [square] for a moment, but the dead showed up and "
                                 "scared the stranger "
                                 "off.",
                                 "There's a recently used camp in the [square]. At least one person is still "
                                 "living around there.",
                             });
        return;
    }

    // A stock of exactly FOOD_LOTS is enough. Below it nothing is reported, so little food and no
    // food look the same in these texts.
    if (square->numFood >= MapSquare::FOOD_LOTS) {
        r.setTitle("Food spotted");
        // The farm and shop lines are extras: the general food lines further down are added for
        // these squares too. The first farm line gives the square's exact stock as its number of
        // meals.
        if (type == MapSquareType::farm || type == MapSquareType::farmTall) {
            awayreport::addTexts(r, {
                                        "There are still turnips in the field at the [square], enough for " +
                                            std::to_string(square->numFood) + " meals.",
                                        "[We] found corn and beets stored in a shed at the [square].",
                                        "The [square] has potatoes just waiting to be dug up.",
                                    });
        }
        if (type == MapSquareType::convenience || type == MapSquareType::allmart) {
            awayreport::addPair(
                r,
                "The [square] is stacked with those snack cakes that never go bad. They taste like "
                "crap, but [we]'d eat them anyway.",
                "The [square] is stacked with those snack cakes that never go bad. They taste "
                "awful, but [we]'d eat them anyway.");
        }
        awayreport::addPair(r, "There's a hell of a lot of food in the [square].",
                            "There's a great deal of food in the [square].");
        awayreport::addTexts(r, {
                                    "There's plenty of food in the [square] for the taking.",
                                    "Good old reliable [square]s. They always have food.",
                                    "No survivors in the [square], but plenty of food.",
                                    "The [square] is mostly intact. It would be a good haul to scavenge.",
                                });
    }
}

}  // namespace haldrune
