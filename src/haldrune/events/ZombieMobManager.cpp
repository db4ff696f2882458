/*
 * Forms a horde away from the fort, moves it one step toward the fort at each later end of day,
 * and queues reports of what it does. The horde has no object of its own: it is the square held in
 * the fort's zombieMobSquare, and its strength is worked out afresh from the day whenever asked.
 * advanceMob() either forms or moves a horde in one call, never both. ZombieManager runs the night
 * attack before this step, so a horde that arrives next to the fort attacks at the following end
 * of day, and ZombieAttackManager then removes it.
 */
#include "haldrune/events/ZombieMobManager.h"

#include <string>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ZombieManager.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "haldrune/mission/Mission.h"

namespace haldrune {

namespace {

void addSightedTexts(Result& report) {
    auto& fort = *Context::fort;
    // The horde must already stand on its square, since the distance doubles as the number of
    // days: at one step a day, a horde 4 squares away is about 4 days off.
    const std::string days = Utils::getNumberText(ZombieMobManager::mobDistance());
    // Nobody counts a horde to the last zombie.
    const std::string strength = std::to_string(ZombieMobManager::mobStrength() / 10 * 10);
    const bool harsh = Player::harshLanguage();
    // This case is a part of the endgame, so it has to be tested before the general endgame case.
    if (fort.inEndgame() && Fort::isEndOfWinter) {
        report.addText(
            "Spring is nearly here, and the zombies are thawing out. A horde is already on the move.");
        report.addText(
            "The snow is melting and the dead are waking up hungry. A whole horde is heading our way.");
        report.addText("The warmer days have made the zombies bolder. They've banded together into a horde.");
        report.addText(
            "The ice is breaking up, and so is the zombies' winter sleep. A horde has gathered out there.");
    } else if (fort.inEndgame()) {
        // There may be no endgame mission, or one without a square. The texts then fall back on
        // "fort" and "working", which still read as whole sentences.
        auto mission = fort.endgameMission();
        const std::string place = mission && mission->square ? mission->square->squareName() : "fort";
        const std::string action = mission ? mission->actionText : "working";
        report.addText(harsh ? "All the racket at the " + place + " has pulled in a damn horde of zombies."
                             : "All the noise at the " + place + " has pulled in a whole horde of zombies.");
        report.addText("A horde is coming for the " + place + ". They must know we're " + action + ".");
        report.addText("A horde is on the move. If we keep " + action + ", it'll be on us in about " + days +
                       " days.");
        report.addText("The zombies seem to sense that we're " + action +
                       ". A huge horde has gathered out there.");
    } else {
        report.addText(
            harsh ? "Something scary on the horizon: a small army of zombies making a beeline for us. "
                    "Holy shit."
                  : "Something scary on the horizon: a small army of zombies making a beeline for us. "
                    "Heaven help us.");
        report.addText(
            "A huge horde of zombies is headed our way. We'll have a fight on our hands in about " + days +
            " days.");
        // The strength was rounded down to a multiple of ten, 87 to 80 for instance, so "at least"
        // holds.
        report.addText("There are at least " + strength +
                       " zombies in that horde, shuffling along with purpose.");
        report.addText("At least " + strength +
                       " zombies are moving toward the fort in an almost organised fashion.");
    }
}

// The report of a mission the horde walked into.
ResultPtr cancelledReport(const MapSquarePtr& square, const MissionPtr& mission) {
    auto report = std::make_shared<Result>(Result::TYPE_MISSION, "Mission Cancelled", square, std::nullopt,
                                           nullptr, mission->quenlosClone());
    const std::string& action = mission->actionText;
    // A pending research request takes precedence over the distance, so its text is used even for
    // a horde next to the fort. This branch also records the plot step, so building the report
    // changes the game and must happen once per cancelled mission.
    if (PlotCure::hordeRequested()) {
        Context::fort->addPlot(PlotCure::HORDE_COLLECTED);
        report->setTitle("Horde Research");
        report->addText("As the horde moved through the [square], [we] collected data for " +
                        PlotCure::SCIENTIST_NAME +
                        "'s research. Strangely, some of the zombies seemed to be leading the others.");
    } else if (ZombieMobManager::mobDistance() == 1) {
        report->addText("The horde will attack tonight. It came right through the [square] and interrupted " +
                        action + ".");
        report->addText("The horde stormed the [square] while [we] [were] " + action +
                        ". [We] came home and can help defend the fort tonight.");
        report->addText("The [square] is swarming with the horde, so " + action + " is cancelled.");
    } else {
        report->addText("The horde moved into the [square], so [we] came home from " + action + ".");
        report->addText(Utils::capitalize(action, false) + " is postponed: the horde is in the [square].");
        report->addText("The horde scared [us] off the [square]. [We]'ll have to start " + action + " over.");
        report->addText("[We] can't go on " + action + " with the [square] swarming with zombies.");
    }
    return report;
}

}  // namespace

MapSquarePtr ZombieMobManager::zombieMobSquare() {
    return Context::fort ? Context::fort->zombieMobSquare : nullptr;
}

int ZombieMobManager::mobDistance() {
    // Callers compare the distance with 1, and -1 makes that test fail when there is no horde.
    if (!Context::fort || !Context::fort->zombieMobSquare) return -1;
    return Context::fort->zombieMobSquare->distanceFromFort();
}

int ZombieMobManager::mobStrength() {
    if (!Context::fort) return 0;
    // On day 41 this gives 82, and 123 in the endgame; a multiplier of 1.25 then makes 153.75, cut
    // to 153. Twice a whole day times 1.5 is always whole, so only the last cast can drop a
    // fraction.
    int strength = 2 * Context::fort->day;
    if (Context::fort->inEndgame()) strength = static_cast<int>(strength * 1.5);
    return static_cast<int>(strength * DifficultyManager::mobStrengthMultiplier);
}

void ZombieMobManager::advanceMob() {
    if (Config::DISABLE_ZOMBIE_ATTACKS || !Context::fort) return;
    auto& fort = *Context::fort;
    bool exists = fort.zombieMobSquare != nullptr;
    bool forms = false;
    // Outside the endgame, with a frequency of 10, a horde can form on the start day and 10, 20 or
    // 30 days later. A due day that passes while a horde exists is not made up for. In the endgame
    // a new one is tried as soon as there is none.
    if (!exists) {
        if (Config::CONSTANT_ATTACKS || fort.inEndgame())
            forms = true;
        else if (fort.day >= DayManager::MOB_START_DAY)
            forms = (fort.day - DayManager::MOB_START_DAY) % DifficultyManager::mobSpawnFrequency == 0;
    }
    // A new horde waits a night before it marches.
    if (forms)
        spawnZombieMob();
    else if (exists)
        moveZombieMob();
    // This covers a horde spent in the night attack as well as a spawn that found no square.
    if (!fort.zombieMobSquare) MapSquareGraphics::clearMobIndicator();
}

void ZombieMobManager::spawnZombieMob() {
    auto& fort = *Context::fort;
    if (fort.hasPlot(PlotCure::WIN_CURE_RESEARCHED) || !Context::map) return;
    int nearest = 3, farthest = 6;
    if (fort.inEndgame()) nearest = 2, farthest = 3;
    // Tested last, so the setting overrides the endgame range too.
    if (Config::CONSTANT_ATTACKS) nearest = farthest = 6;
    auto square = Utils::pickRandom(Context::map->spawnSquares(nearest, farthest, true)).value_or(nullptr);
    // With no square to stand on, no horde forms and nothing is reported; the next try comes when
    // advanceMob() finds one due again.
    if (!square) return;
    // This must come before the texts are written, because they read the horde's distance.
    square->setHasZombieMob(true);
    auto report = std::make_shared<Result>(Result::TYPE_EVENT, "Zombie Horde Sighted", square);
    addSightedTexts(*report);
    ResultsMenu::addResult(report);
}

void ZombieMobManager::moveZombieMob() {
    auto from = zombieMobSquare();
    if (!from) return;
    auto target = from->closestFortSquare();
    if (!target) {
        Utils::logError("Closestfortsquare is null in zombie manager.movezombiemob");
        return;
    }
    auto next = ZombieManager::getToSquare(from, target, true);
    // A horde already one square from the fort also gets null here, and it stays where it is.
    if (!next) {
        Utils::logError("Zombie mob couldn't move from ", from->toString());
        return;
    }
    // The old square gives up the horde before the next one takes it, so the two never hold it
    // together, and the mobDistance() call below measures from the new square.
    from->setHasZombieMob(false);
    next->setHasZombieMob(true);

    // A step yields one report at most. Meeting a mission replaces the approach warning, and a
    // step that meets none and ends farther out than one square is silent.
    if (auto mission = next->mission()) {
        // The report reads the mission's people and action text, so it is built before the mission
        // is cancelled.
        ResultsMenu::addResult(cancelledReport(next, mission));
        mission->cancel();
    } else if (mobDistance() == 1) {
        auto report = std::make_shared<Result>(Result::TYPE_EVENT, "Horde Approaches", next);
        report->addText("The horde will attack tonight. We'd better keep our soldiers at home.");
        report->addText("The horde is right outside our walls.");
        report->addText("The horde is approaching the walls. Get ready.");
        report->addText("The [square] is swarming with zombies. The horde will attack after dark.");
        ResultsMenu::addResult(report);
    }
}

}  // namespace haldrune
