/*
 * Decides whether the fort is attacked tonight, applies the losses to survivors and squares, and
 * passes the outcome to the results menu and the attack scene. zombiesAttack() works out strength,
 * defense and danger before anyone is hurt, then changes the roster and the map, and only then
 * counts the zombies again for the defenders' kills. One report travels through these steps and
 * collects the dead, the injured and the lost squares; addResult() reads those lists to choose the
 * wording, so it has to run after them. The class holds no state: fort, map and roster come from
 * Context.
 */
#include "haldrune/events/ZombieAttackManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ZombieMobManager.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/TextManager.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

namespace {

// One of three sentences: the first a third of the time, else the second
// half of the time, else the third.
std::string oneOfThree(const std::string& first, const std::string& second, const std::string& third) {
    if (Utils::getRandChance(1, 3)) return first;
    // This draw halves the two thirds that are left, so each sentence comes up equally often: 2/3
    // x 1/2 = 1/3. The first sentence uses up one draw, the other two use up two.
    if (Utils::getRandChance(1, 2)) return second;
    return third;
}

}  // namespace

int ZombieAttackManager::surroundingThreat() {
    int threat = surroundingThreatIgnoreMob();
    // The distance is -1 without a horde, so no separate null check is needed. With 40 zombies on
    // the attacking squares and a horde of strength 60 next to the fort, the threat is 100; with
    // the horde two squares away it is 40.
    if (ZombieMobManager::mobDistance() == 1) threat += ZombieMobManager::mobStrength();
    return threat;
}

int ZombieAttackManager::surroundingThreatIgnoreMob() {
    if (!Context::map) return 0;
    int zombies = 0;
    for (auto& sq : Context::map->attackingSquares())
        zombies += sq->numZombies();
    return zombies;
}

void ZombieAttackManager::zombiesAttack() {
    if (!Context::fort || !Context::map || !Context::quenloManager) return;
    auto& fort = *Context::fort;
    auto& roster = *Context::quenloManager;

    // 1. Whether the zombies come tonight. The random draw is made every day
    // after the first attack, even when the attack is certain.
    bool mobAttack = ZombieMobManager::zombieMobSquare() && ZombieMobManager::mobDistance() == 1;
    bool scheduled = fort.day == DayManager::ATTACK_START_DAY;
    bool random = fort.day > DayManager::ATTACK_START_DAY &&
                  Utils::getRandChance(DifficultyManager::zombieAttackChance, 100);
    // Before the start day, only a horde next to the fort or the constant-attacks setting brings
    // an attack. The start day itself needs no roll. An attack that rests on the roll alone is the
    // one kind that step 2 may call off.
    bool certain = Config::CONSTANT_ATTACKS || mobAttack || scheduled;
    if (!certain && !random) return;

    // 2. A chance attack with nothing to attack with is called off.
    if (!certain) {
        if (Context::map->attackingSquares().empty()) {
            Utils::log("No zombies surrounding the city.");
            return;
        }
        // A horde at distance 1 would have made the attack certain, so on this path the threat is
        // ordinary zombies alone, and zero means that the attacking squares hold none.
        if (surroundingThreat() == 0) {
            Utils::logError("there are zombies around the city but no attack strength.");
            return;
        }
        // Earlier in the game a weak chance attack still goes ahead; from the late game on, a
        // danger below 1 cancels it.
        if (fort.day >= DayManager::LATEGAME_START_DAY && FortUtils::attackDanger() < 1) {
            Utils::log("So few zombies the attack would be futile.");
            return;
        }
    }

    // 3. The figures before any loss.
    const int strength = surroundingThreat();
    const int defense = fort.defenseValue();
    // The list is fixed before the losses, so it can still hold people who die in step 5. Step 11
    // has to skip them for that reason.
    std::vector<QuenloPtr> defenders = roster.idleQuenlos();
    for (auto& q : roster.activeGuardDutyQuenlos())
        defenders.push_back(q);
    const double danger = FortUtils::getCustomAttackDanger(strength, defense);
    const int numDefenders = static_cast<int>(defenders.size());

    // 4. Losses, split between survivors and squares.
    const int numFortified = static_cast<int>(fort.fortifiedSquares.size());
    const int losses = FortUtils::getNumLosses(numDefenders + numFortified, danger);
    const int quenlosToHurt = FortUtils::getNumQuenlosLost(losses, roster.numLivingQuenlos(), numFortified);
    // Squares take whatever the survivors do not: 3 losses with 2 survivors to hurt leave 1 square
    // to lose.
    const int squaresToLose = losses - quenlosToHurt;

    // 5. Anyone living may be hit, also those away on missions.
    std::vector<QuenloPtr> victims = QuenloManager::pickQuenlosToHurt(quenlosToHurt, roster.livingQuenlos);
    for (auto& victim : victims)
        if (!QuenloManager::maybeInjureQuenlo(victim, danger)) roster.killQuenlo(victim, DIED_IN_ATTACK);

    // 6. A near miss hurts at most, never kills.
    if (losses == 0 && Utils::getRandChance(danger * 2, 100)) {
        // The chance is twice the danger in percent, so a danger of 4 gives 8 in 100. The pick may
        // be null, and someone who escapes injury is not added to the victims, which keeps the
        // report free of them.
        auto unlucky = QuenloManager::pickQuenloToHurt(roster.livingQuenlos);
        if (unlucky && QuenloManager::maybeInjureQuenlo(unlucky, 100)) victims.push_back(unlucky);
    }

    // 7. The report.
    auto report = std::make_shared<Result>(Result::TYPE_ATTACK, "Zombie Attack!", nullptr, std::nullopt,
                                           nullptr, victims);
    for (auto& victim : victims) {
        // Death is tested first, so a victim who is both dead and injured is listed once, as
        // killed. The lists follow the survivor's state at this point, not the roll made above.
        if (victim->dead())
            report->addKilledQuenlo(victim);
        else if (victim->isInjured())
            report->addInjuredQuenlo(victim);
    }

    // 8. Squares.
    for (auto& square : FortUtils::pickSquaresToLose(squaresToLose))
        FortUtils::loseSquare(square, report);
    if (static_cast<int>(report->squares.size()) < squaresToLose)
        Utils::log("Lost fewer squares in the attack than asked", squaresToLose,
                   static_cast<int>(report->squares.size()));

    // 9. The horde is spent in its attack.
    if (mobAttack) ZombieMobManager::zombieMobSquare()->setHasZombieMob(false);

    // 10. The defenders kill a share of the zombies that now stand next to
    // the fort, the horde left out. With none there, there is nothing to kill
    // (and nothing to divide by).
    const int killPower = QuenloManager::getKillPower(defenders);
    // Losing squares can change which squares border the fort, so the strength from step 3 will
    // not do as the divisor here.
    const int zombies = surroundingThreatIgnoreMob();
    if (zombies > 0) {
        // A kill power of 6 against 80 zombies gives 7.5, passed on as 7 percent after the cast. A
        // kill power of 30 against 100 would give 30 but is held at 15.
        double percent = std::clamp(100.0 * killPower / zombies, 0.0, 15.0);
        int killed = FortUtils::killSurroundingZombies(nullptr, static_cast<int>(percent));
        report->addStatChange(Result::STAT_KILLED_ZOMBIES, killed);
    }

    // 11. Every defender who lived through it learns from it.
    for (auto& q : defenders) {
        if (q->dead()) continue;
        ++q->numMissions;
        q->adjustSkill(Quenlo::SKILL_SOLDIERING, 5);
    }

    // 12. and 13.
    addResult(report, numDefenders);
    // The scene is given the strength and defense from before the losses, and it is given them
    // even when addResult() queued no report.
    ZombieAttackMenu::setZombieAttack(strength, defense, defenders, danger, report->killedQuenlos,
                                      report->squares);
}

void ZombieAttackManager::addResult(const ResultPtr& report, int numDefenders) {
    const auto& killed = report->killedQuenlos;
    const auto& injured = report->injuredQuenlos;
    if (report->squares.empty() && killed.empty() && injured.empty()) {
        // The scene alone shows an attack that cost nothing.
        if (Player::showAttack()) return;
        // These lines join the eight general ones below instead of replacing them, so an unguarded
        // night has 11 candidates and may still show a general one.
        if (numDefenders == 0) {
            report->addText("Nobody was on guard last night, and somehow we still held the zombies off.");
            report->addText("We had no guards out, but the walls kept the zombies out all the same.");
            report->addText("Nobody kept watch last night. We got lucky: the zombies never got in.");
        }
        report->addText("The zombies attacked last night, but it was no problem.");
        report->addText("Zombies hit the fort overnight. Everybody is fine.");
        report->addText("The zombies attacked, but nobody was hurt.");
        report->addText("We're shaken after last night's attack, but we're alive.");
        report->addText("We repelled a zombie attack last night.");
        report->addText("The zombies threw themselves at the fort last night. The walls held.");
        report->addText("We fended the zombies off for another day.");
        report->addText("We thinned their numbers last night, but more will come.");
        ResultsMenu::addResult(report);
        return;
    }

    // At least one of the three lists has an entry here, so the joined text is never empty. Unlike
    // the harmless attack above, this one gets a single candidate text.
    std::vector<std::string> sentences;
    if (numDefenders == 0) sentences.push_back("Nobody was on guard duty when the zombies came.");
    if (!report->squares.empty()) sentences.push_back("The zombies overran the [squaresList].");
    if (!killed.empty()) {
        std::string s = oneOfThree("[killedQuenloNames] [were] killed, somewhat horribly.",
                                   "[killedQuenloNames] [were] killed defending the fort.",
                                   "There was nothing we could do for [killedQuenloNames]. [They're] dead.");
        // Names are filled in per sentence, because the dead and the injured are different groups
        // and the joined text could not serve both with one list of people.
        sentences.push_back(
            TextManager::filterText(s, killed.front(), killed.size() > 1, killed, report->squares));
    }
    if (!injured.empty()) {
        std::string s = oneOfThree(
            "[killedQuenloNames] [were] injured in the fight.",
            "[killedQuenloNames] got scratched up and will need a few days to lick [their] wounds.",
            "[killedQuenloNames] [were] hurt, but [they] should recover after some bed rest.");
        // The injured list goes in where the killed list went above, so the same name tag stands
        // for the injured here.
        sentences.push_back(
            TextManager::filterText(s, injured.front(), injured.size() > 1, injured, report->squares));
    }
    std::string text;
    for (auto& s : sentences)
        text += (text.empty() ? "" : " ") + s;
    report->addText(text);

    ResultPtr queued = report;
    // The story may step in only when exactly one survivor died and no square fell; injuries do
    // not matter. It gets the report with its text already written, and a null answer leaves that
    // report in the queue.
    if (killed.size() == 1 && report->squares.empty()) {
        if (auto replacement = PlotManager::plotCannibalism->eatTheDead(report, nullptr))
            queued = replacement;
    }
    ResultsMenu::addResult(queued);
}

}  // namespace haldrune
