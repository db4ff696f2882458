/*
 * Runs an END DAY from the autosave through to the scene or pages shown afterwards, and answers
 * which top bar parts are still hidden from a new player. advanceDay clears yesterday's flags,
 * counts the day up, offers the win missions, runs the night and tests for an ending.
 * Context::fort and winMissions are the shared state: an ending reached on the way can leave no
 * fort, so the fort is tested again between steps. What is left in winMissions after a win is
 * picked up by resumeAfterEndgame.
 */
#include "haldrune/events/DayManager.h"

#include <algorithm>
#include <exception>

#include "haldrune/Utils.h"
#include "haldrune/events/MoraleManager.h"
#include "haldrune/events/ZombieManager.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/FoodManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/LogManager.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionInstant.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {
// Registers at program start, so that a reset also drops the missions left over from the last run.
const platform::ResetRegistrar registered("DayManager", &DayManager::reset);
}  // namespace

namespace {

// A night phase that must not stop the day: its failure is logged.
template <class F>
void guarded(const char* message, F&& phase) {
    // Changes a phase made before it threw stay in place. An exception not derived from
    // std::exception still passes through.
    try {
        phase();
    } catch (const std::exception& e) {
        Utils::logError(message, e);
    }
}

}  // namespace

void DayManager::setRandomPointer() {
    int day = Context::fort ? Context::fort->day : 0;
    // With seed 500 on day 7 the generator restarts at 7500; without a fort the day counts as 0
    // and the plain seed is used.
    Utils::setCurrentRandomSeed(Utils::originalRandomSeed() + static_cast<uint32_t>(day) * 1000u);
    Utils::getRandomInt(0, 1);
}

void DayManager::advanceDay() {
    if (!Context::fort) {
        Utils::log("There is no fort, we must be starting a new game.");
        return;
    }
    // A tower action still waiting for its target is dropped with its
    // markers and notice before anything is saved or moves.
    MissionInstant::cancelPendingActions();
    // Planning closes first; a running mission's unconfirmed crew edits go.
    if (Context::gui && Context::gui->missionMenu) Context::gui->missionMenu->hide();
    // Saved before the day count moves, so the autosave holds the day being ended and loading it
    // lets that day be ended again.
    SaveManager::autosave();

    // A reference to the shared pointer itself, so it follows Context::fort if a later step
    // replaces or clears it.
    auto& fort = Context::fort;
    fort->rioting = false;
    fort->riotingCelebrating = false;
    EndMenu::showingEnd = false;
    ResultsMenu::clearResults();

    ++fort->day;
    Utils::log("\nAdvancing to day ", fort->day);
    LogManager::logDay();

    FortUtils::calculateIsWinter(true);
    FoodManager::startFood();

    auto& missions = fort->missions;
    // Finished missions go before the copy below is taken, so neither the win step nor the night
    // meets them again.
    missions.erase(
        std::remove_if(missions.begin(), missions.end(), [](const MissionPtr& m) { return m->finished; }),
        missions.end());

    winMissions = missions;
    advanceWinMissions();

    // A win mission may have ended the game and dropped the fort, which advanceNight reads without
    // a test.
    if (!Context::fort) {
        Utils::log("There is no fort, we must be starting a new game.");
        return;
    }
    advanceNight();
    FoodManager::finishFood();
    if (!checkEnd()) return;
    Utils::log("");
    showDay();
}

void DayManager::advanceWinMissions() {
    if (!winMissions) return;
    auto& pending = *winMissions;
    while (!pending.empty()) {
        MissionPtr mission = pending.front();
        // Removed before it advances, so a mission is never offered twice. With A (win), B (plain)
        // and C (win), a finishing A leaves B and C; a later resume skips B and advances C.
        pending.erase(pending.begin());
        if (!mission->isWinMission() || !mission->ofCurrentFort()) continue;
        mission->advance();
        if (mission->finished) {
            Utils::log("one win mission finished.");
            return;
        }
    }
}

void DayManager::advanceNight() {
    guarded("Error while advancing zombies ", [] { ZombieManager::advanceZombies(); });

    // Each restart gives the next phase the same starting point, however many numbers the phase
    // before it drew.
    setRandomPointer();
    guarded("Error while doing morale ", [] { MoraleManager::doMorale(); });

    setRandomPointer();
    guarded("ManagePlots err ", [] { PlotManager::managePlots(); });

    setRandomPointer();
    // A mission's finish can cancel or add others: walk a copy, in the
    // order the missions were planned.
    auto missions = Context::fort->missions;
    // Win missions had their turn earlier in advanceDay and must not advance twice in a day.
    for (auto& mission : missions)
        if (!mission->isWinMission()) mission->advance();
}

bool DayManager::checkEnd() {
    auto& fort = Context::fort;
    if (!fort) return false;
    // Holds only while the fort lacks the all-squares plot, so a game played on after that win
    // isn't won again each day.
    bool allSquares =
        Context::map &&
        static_cast<int>(fort->fortifiedSquares.size()) == Context::map->numFortifyableSquares &&
        !fort->hasPlot(PlotConstitution::WIN_ALLSQUARES);
    if (allSquares) {
        EndMenu::winGame(PlotConstitution::WIN_ALLSQUARES);
    } else if (fort->lostTheGame()) {
        Utils::log("The last people or squares were lost, game over.");
        if (fort->hasPlot(PlotEmbrace::DANCE_TO_DEATH) && !fort->hasPlot(PlotEmbrace::EMBRACE_END)) {
            EndMenu::winGame(PlotEmbrace::WIN_EMBRACE);
            // The only ending here that returns false with a fort present: advanceDay then skips
            // showDay. The other endings return true and the day is still shown.
            return false;
        }
        if (Context::quenloManager) {
            // Copied, as are the squares below, so the loop stays valid if the calls change the
            // fort's own lists.
            auto living = Context::quenloManager->livingQuenlos;
            for (auto& q : living)
                Context::quenloManager->killQuenlo(q, "Killed by zombies", true);
        }
        auto squares = fort->fortifiedSquares;
        for (auto& sq : squares)
            sq->setFortified(false);
        EndMenu::loseGame();
    } else if (Fort::isFirstDayOfSpring) {
        PlotCannibalism::maybeWinGame();
    }
    return true;
}

void DayManager::showDay() {
    if (ZombieAttackMenu::attacking)
        ZombieAttackMenu::showAttack();
    else
        ResultsMenu::showResults();
    if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
}

void DayManager::resumeAfterEndgame() {
    EndMenu::showingEnd = false;
    if (!winMissions) return;
    advanceWinMissions();
    showDay();
}

bool DayManager::hideDanger() {
    int day = Context::fort ? Context::fort->day : 0;
    return day < ATTACK_START_DAY && !TutorialMenu::hasSeenMessage(TutorialMenu::TUTORIAL_DANGER);
}

bool DayManager::hideSquares() {
    auto& fort = Context::fort;
    if (!fort) return true;
    if (fort->day >= SHOW_SQUARES_DAY) return false;
    // Divided as a double: with 50 needed squares the limit is 12.5, so the count shows from 13
    // squares on.
    if (static_cast<double>(fort->fortifiedSquares.size()) > DifficultyManager::neededSquares / 4.0)
        return false;
    return !TutorialMenu::hasSeenMessage(TutorialMenu::TUTORIAL_WINNING);
}

bool DayManager::hideMorale() {
    auto& fort = Context::fort;
    if (!fort) return true;
    if (TutorialMenu::hasSeenMessage(TutorialMenu::TUTORIAL_MORALE)) return false;
    if (fort->day >= SHOW_MORALE_DAY) return false;
    // Low morale shows itself early: 39 on day 5 is enough, while on day 4 it stays hidden unless
    // its tutorial message was seen.
    if (fort->morale() < 40 && fort->day > ATTACK_START_DAY) return false;
    return true;
}

}  // namespace haldrune
