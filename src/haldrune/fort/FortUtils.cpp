/*
 * Works out what an attack costs the fort and applies it, and keeps the season in step with the
 * calendar. Threat and defence give a danger in percent, the danger and the day give a number of
 * losses, and that number is split between survivors and squares. Squares are then chosen by
 * danger and spread, and loseSquare applies one loss together with its effects on stats, morale
 * and any running mission. Nothing is stored here: the methods read and change the fort and map in
 * Context, the flags on Fort and the winter flag of the map graphics.
 */
#include "haldrune/fort/FortUtils.h"

#include <algorithm>
#include <cmath>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ZombieAttackManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionRecovery.h"

namespace haldrune {

namespace {
// Later days count as this one in getNumLosses. By then the daily cap, a sixth of the day rounded
// up, is 8, the same as MAX_LOSSES.
constexpr int MAX_LOSSES_DAY = 45;
}

double FortUtils::attackDanger() {
    int defense = Context::fort ? Context::fort->defenseValue() : 0;
    return getCustomAttackDanger(ZombieAttackManager::surroundingThreat(), defense);
}

// No danger while the defence matches the threat, then a straight rise to 90 at eight times the
// defence. With defence 10, threat 24 gives 90 * 14 / 70 = 18, and threat 80 gives 90. The
// zero-defence test comes first, so an undefended fort is at 90 even without a threat, and the
// division below never meets a zero.
double FortUtils::getCustomAttackDanger(int threat, int defense) {
    if (defense == 0) return 90;
    if (threat == 0) return 0;
    if (defense >= threat) return 0;
    // 90/7 points for each further multiple of the defence.
    return std::clamp(90.0 * (threat - defense) / (7.0 * defense), 0.0, 90.0);
}

// Danger is used twice: first as the percent chance of losing anything, then as the size of the
// loss. At danger 90 on day 30 the formula gives about 5.8 and the day's cap is 5, so 5 losses go
// on to the difficulty multiplier. At danger 18 on day 20 it gives about 0.5, which is raised to
// 1.
int FortUtils::getNumLosses(int maximum, double danger, int day) {
    if (Config::EVERYBODY_DIES) return 1;
    if (Config::NOBODY_DIES) return 0;
    // Keeps maximum at 1 or more, which the clamp of the cap below needs: its upper bound must not
    // fall under its lower one.
    maximum = std::clamp(maximum, 1, MAX_LOSSES);
    if (day == 0) day = Context::fort ? Context::fort->day : 1;
    day = std::clamp(day, 1, MAX_LOSSES_DAY);
    if (!Utils::getRandChance(danger, 100)) return 0;
    double raw = std::pow(danger, 1 + day / 100.0) / 60;
    int cap = std::clamp(static_cast<int>(std::ceil(day / 6.0)), 1, maximum);
    raw = std::clamp(raw, 1.0, static_cast<double>(cap));
    // The multiplier is applied after the cap, so maximum bounds the figure before difficulty, not
    // the returned one.
    return static_cast<int>(std::ceil(raw * DifficultyManager::lossMultiplier));
}

int FortUtils::getNumQuenlosLost(int losses, int livingQuenlos, int fortifiedSquares) {
    if (Config::EVERYBODY_DIES) return std::min(losses, livingQuenlos);
    if (Config::NOBODY_DIES) return 0;
    // With neither survivors nor squares the denominator below would be 0.
    if (livingQuenlos == 0 && fortifiedSquares == 0) return 0;
    // Survivors weigh 6/50 each and squares 4/50: the share is 3N / (3N + 2S)
    // of the losses, to the nearest whole, halves up. In whole numbers, since
    // the reals turn some exact halves into a hair less.
    int64_t l = losses, n = livingQuenlos, s = fortifiedSquares;
    int64_t denominator = 3 * n + 2 * s;
    // Adding half the divisor before dividing rounds halves up. One loss with 2 survivors and 3
    // squares is a share of 6/12: (12 + 12) / 24 = 1, so it falls on a survivor.
    return static_cast<int>((6 * n * l + denominator) / (2 * denominator));
}

// The result can be shorter than count, so callers must go by its size. It is empty when count is
// not positive or there is no fort.
std::vector<MapSquarePtr> FortUtils::pickSquaresToLose(int count) {
    if (count <= 0 || !Context::fort) return {};
    std::vector<MapSquarePtr> candidates = Context::fort->fortifiedSquares;
    Map::sortSquaresByDanger(candidates);
    // When the fort has no more squares than asked for, all of them are returned, without the
    // isSafe test the spread uses. Past this point the list has at least two entries, so front()
    // is valid.
    if (static_cast<int>(candidates.size()) <= count) {
        Utils::logError("ran out of squares to lose.");
        return candidates;
    }
    std::vector<MapSquarePtr> taken = {candidates.front()};
    if (count == 1) return taken;

    // The breach spreads through the reclaimed neighbours, most endangered
    // first, and goes on from the last one looked at while that one was taken.
    MapSquarePtr current = candidates.front();
    // Every round that carries on has taken at least one square, so the loop ends. If the
    // neighbours of the first square are A and B and both are taken, the search moves on to B's
    // neighbours; if B was skipped, it stops there, even though A was taken.
    while (static_cast<int>(taken.size()) < count) {
        MapSquarePtr lastLooked;
        bool lastTaken = false;
        for (auto& next : current->adjacentSquaresFortified()) {
            lastLooked = next;
            lastTaken = false;
            if (next->isSafe() || Utils::vectorContains(taken, next)) continue;
            taken.push_back(next);
            lastTaken = true;
            if (static_cast<int>(taken.size()) == count) break;
        }
        if (!lastLooked || !lastTaken) break;
        current = lastLooked;
    }
    if (static_cast<int>(taken.size()) < count)
        Utils::log("Couldn't find enough squares to lose.", count, static_cast<int>(taken.size()));
    return taken;
}

MapSquarePtr FortUtils::pickSquareToLose() {
    auto squares = pickSquaresToLose(1);
    return squares.empty() ? nullptr : squares.front();
}

// Needs a fort in Context once the square passes the first two tests. A null square is ignored,
// and final defences are refused with a log line.
void FortUtils::loseSquare(const MapSquarePtr& square, const ResultPtr& report) {
    if (!square) return;
    if (square->isFinalDefenses()) {
        Utils::log("Can't lose final defenses until all else is lost.");
        return;
    }
    auto& fort = Context::fort;
    // These totals must be read before setFortified, since the report shows the difference between
    // them and the totals afterwards.
    int housesBefore = fort->numHouses(), defenseBefore = fort->defenseBuildingBonus(),
        chunksBefore = fort->numSquareChunks();
    square->setFortified(false);
    if (report) {
        report->addStatChange(Result::STAT_HOUSES, fort->numHouses() - housesBefore);
        report->addStatChange(Result::STAT_DEFENSE, fort->defenseBuildingBonus() - defenseBefore);
        report->addStatChange(Result::STAT_SQUARES, fort->numSquareChunks() - chunksBefore);
        report->squares.push_back(square);
    }
    if (square->type() == MapSquareType::church || square->type() == MapSquareType::bar) {
        int before = fort->morale();
        fort->setMorale(before - Fort::BUILDING_MORALE_BONUS);
        // The report takes the measured change, not the constant, so it agrees with whatever value
        // setMorale left.
        if (report) report->addStatChange(Result::STAT_MORALE, fort->morale() - before);
    }
    auto mission = square->mission();
    // Finished missions and recoveries are not cancelled by the loss of their square.
    if (mission && !mission->finished && !std::dynamic_pointer_cast<MissionRecovery>(mission)) {
        auto cancelled = std::make_shared<Result>(Result::TYPE_MISSION, "Mission Cancelled", square);
        const std::string& action = mission->actionText;
        if (Player::harshLanguage()) {
            cancelled->addText("We didn't get to finish " + action +
                               " before the damn zombies took the [square].");
            cancelled->addText(
                "Crap! We were busy " + action +
                " when the zombies ploughed right through the [square]. We'll have to reclaim it "
                "first.");
            cancelled->addText("Hell, we were almost done " + action +
                               ", but zombies are all over the [square] now. We're calling it off until we "
                               "reclaim it.");
        } else {
            cancelled->addText("We didn't get to finish " + action + " before the undead took the [square].");
            cancelled->addText(
                "We were busy " + action +
                " when the zombies ploughed right through the [square]. We'll have to reclaim it "
                "first.");
            cancelled->addText("Darn, we were almost done " + action +
                               ", but zombies are all over the [square] now. We're calling it off until we "
                               "reclaim it.");
        }
        cancelled->addText("The mission \"" + mission->buttonTitle +
                           "\" is cancelled until further notice, since we lost the [square].");
        cancelled->addText("The survivors at the [square] had to put off " + action +
                           ". The area is hostile territory now.");
        // The report is built and queued before cancel, while the mission still has the texts it
        // quotes.
        ResultsMenu::addResult(cancelled);
        mission->cancel();
    }
    square->setNumZombies(Utils::getRandomInt(2, 5));
}

// Each zombie gets its own roll, so 20 zombies at 10 percent lose 2 on average, not always. The
// count is written back only after the rolls, which keeps the loop's bound fixed. The report gets
// its entry even when the total is 0.
int FortUtils::killSurroundingZombies(const ResultPtr& report, int percent) {
    int total = 0;
    if (Context::map) {
        for (auto& sq : Context::map->attackingSquares()) {
            int killed = 0;
            for (int i = 0; i < sq->numZombies(); ++i)
                if (Utils::getRandChance(percent, 100)) ++killed;
            sq->setNumZombies(sq->numZombies() - killed);
            total += killed;
        }
    }
    if (report) report->addStatChange(Result::STAT_KILLED_ZOMBIES, total);
    return total;
}

void FortUtils::calculateIsWinter(bool announce) {
    auto& fort = Context::fort;
    if (!fort) return;
    bool winter = false;
    if (Player::statEquals(Player::STAT_WINTER_DISABLED, 1)) {
        Fort::isFirstDayOfSpring = false;
        Fort::isEndOfWinter = false;
    } else {
        Date date = fort->getDate();
        winter = date.month == 12 || date.month == 1 || date.month == 2;
        Fort::isFirstDayOfSpring = date.month == 3 && date.day == 1;
        Fort::isEndOfWinter = date.month == 2 && date.day > 20;
        // Nothing remembers that a day was announced, so a second announcing call on the same date
        // queues the report again.
        if (announce) {
            if (auto report = seasonReport()) ResultsMenu::addResult(report);
        }
    }
    // Graphics are rebuilt only when the season flips. The flag changes first and the cache is
    // dropped before the map redraws, so that the redraw doesn't pick up images of the old season.
    if (winter != MapSquareGraphics::isWinter) {
        Utils::log(winter ? "SEASONS Gfx Changing from spring to winter!"
                          : "SEASONS Gfx Changing from winter to spring!");
        MapSquareGraphics::isWinter = winter;
        MapSquareGraphics::disposeCache();
        if (Context::map) Context::map->forceUpdateGraphics();
    }
}

// Returns null without a fort, on ordinary days, and on every day when winter is disabled.
ResultPtr FortUtils::seasonReport() {
    auto& fort = Context::fort;
    if (!fort || Player::statEquals(Player::STAT_WINTER_DISABLED, 1)) return nullptr;
    Date date = fort->getDate();
    if (date.month == 3 && date.day == 1)
        return std::make_shared<Result>(
            Result::TYPE_EVENT, "First Day\nof Spring", nullptr,
            "The ground has thawed and we can farm again. The cold won't trouble us for another year.");
    if (date.month == 12 && date.day == 1)
        return std::make_shared<Result>(Result::TYPE_EVENT, "First Day\nof Winter", nullptr,
                                        "The first snow fell overnight. The farms won't grow anything until "
                                        "spring. What are we going to eat?");
    return nullptr;
}

}  // namespace haldrune
