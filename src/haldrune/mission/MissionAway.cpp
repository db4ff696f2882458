/*
 * Turns the risk of leaving the fort into a number, and that number into an outcome.
 * dangerRawCalculated adds up distance, zombies and missing scouting and takes off the crew's
 * defence; finish rolls against the clamped value, deals one casualty at most and lets
 * missionFailed judge the result. Success scouts the square and may queue story reports. An injury
 * without a death goes to doInjuryResult, which writes its texts and may swap the report for a
 * story's. The steps share `result`, so the casualty has to be on it before the verdict and the
 * texts, and the base finish comes last.
 */
#include "haldrune/mission/MissionAway.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

MissionAway::MissionAway(MapSquarePtr square) : Mission(std::move(square)) {}

bool MissionAway::canExecute() {
    return Mission::canExecute();
}

// The score for the crew as it stands; strong defence can push it below zero. With a base of 5, a
// scouted square at distance 3 without zombies gives 5 + 2 * 10 = 25 before defence, or 5 + 2 * 2
// = 9 once the fort has the stealth tech.
int MissionAway::dangerRawCalculated() const {
    // Tested before isDangerous, so even a kind without danger shows 100 while its crew is too
    // small.
    if (numQuenlos() < minQuenlosRequired) return 100;
    if (!isDangerous()) return 0;
    auto& fort = Context::fort;
    bool stealth = fort && fort->hasTech(MissionTech::TECH_ZOMBIE_STEALTH);
    bool antivenom = fort && fort->hasTech(MissionTech::TECH_ZOMBIE_ANTIVENOM);
    int danger = baseDanger();
    if (square) {
        danger += (square->distanceFromFort() - 1) * (stealth ? 2 : 10);
        // The count is capped by difficulty before it is scaled, so zombies beyond the cap add
        // nothing. Five zombies under the cap give 1.5 * 5 = 7.5, cut to 7, and the danger grows
        // by three times the diminished power of 7.
        int zombies = std::clamp(square->numZombies(), 0, DifficultyManager::maxDangerousZombies());
        danger += 3 * static_cast<int>(Quenlo::getDiminishingPower(static_cast<int>(1.5 * zombies)));
        if (!square->isScouted()) danger += 15;
    }
    int defense = QuenloManager::getDefenseValue(quenlos, true);
    // The bonus is cut to whole points: a defence of 25 counts as 27, while one of 9 stays 9.
    if (antivenom) defense = static_cast<int>(1.1 * defense);
    danger -= defense;
    // These two roles add danger only when sent alone; a single companion removes the whole 25.
    if (numQuenlos() == 1) {
        auto& role = quenlos.front()->npcValue;
        if (role == Quenlo::NPC_SELFISH_BLACKMAILER || role == Quenlo::NPC_SELFISH_DISCOVERER) danger += 25;
    }
    return danger;
}

// Sets the hurt on the report against the present crew. One survivor, injured: 1 - 1 = 0, failed.
// Two survivors, one killed: 2 - 1 = 1, not failed. Without a report the answer is false.
bool MissionAway::missionFailed() const {
    if (!result) return false;
    int hurt = static_cast<int>(result->killedQuenlos.size() + result->injuredQuenlos.size());
    return numQuenlos() - hurt <= 0;
}

void MissionAway::finish() {
    // A report that already exists is kept. The steps below read `result` without testing it, so
    // it has to be there from here on.
    if (!result)
        result = std::make_shared<Result>(Result::TYPE_MISSION, "", square, std::nullopt, nullptr, quenlos);
    // Before the casualty: a hurt survivor leaving a finished mission neither
    // cancels it nor reports it cancelled.
    finished = true;

    // Read once, before anyone is hurt, so the loss roll and the injury roll weigh the same
    // danger.
    int danger = this->danger();
    // Only whether there are losses counts, not how many: a roll of 3 still hurts one survivor.
    // When maybeInjureQuenlo reports no injury, the mentioned survivor is killed instead.
    if (FortUtils::getNumLosses(numQuenlos(), danger) > 0) {
        if (!QuenloManager::maybeInjureQuenlo(result->mentionedQuenlo(), danger, result))
            result->killMentionedQuenlo("Killed while " + actionText);
    }

    // Taken after the casualty, so that a lone survivor hurt just now makes the mission fail and
    // leaves the square unscouted.
    bool failed = missionFailed();
    if (failed) {
        result->setTitle("Mission failed");
    } else if (square && !square->isScouted() && square->type() != MapSquareType::outside) {
        // This branch is entered only while the square is unscouted, so the reports below come
        // with the visit that scouts it.
        square->setScouted(true);
        auto& fort = Context::fort;
        if (square->type() == MapSquareType::cityHall) {
            ResultsMenu::addResult(std::make_shared<Result>(
                Result::TYPE_EVENT, "City Hall", square,
                "The old City Hall of [CityName] is crawling with zombies. If we could reclaim it, it "
                "would make a fine seat for a real government again."));
        } else if (square->type() == MapSquareType::airport && fort &&
                   !fort->hasPlot(PlotAirport::SCOUTED_AIRPORT)) {
            // Recorded on the fort so that scouting another airport square later brings no second
            // announcement.
            fort->addPlot(PlotAirport::SCOUTED_AIRPORT);
            ResultsMenu::addResult(std::make_shared<Result>(
                Result::TYPE_EVENT, "Heliport", square,
                "Everybody is buzzing: there's a working helicopter at the heliport, and enough fuel to fly "
                "somewhere safe!"));
        }
    }

    // Unlike the block above, this also runs for squares scouted long ago. The hook may have no
    // question to ask, and then nothing is queued.
    if (!failed && square && square->distanceFromFort() >= 4) {
        if (auto question = PlotGangs::distantMission(shared_from_this())) ResultsMenu::addResult(question);
    }

    // Runs before the base finish because it may point `result` at a story's report, and the base
    // finish has to meet that one.
    doInjuryResult();
    Mission::finish();
}

// Tries the outcomes in order and stops at the first that fits: a lost eye, a dead dog, a lost
// item, the plain injury. A report with a death gets nothing here, and only the first injured
// survivor is written about.
void MissionAway::doInjuryResult() {
    if (!result || result->injuredQuenlos.empty() || !result->killedQuenlos.empty()) return;
    QuenloPtr q = result->injuredQuenlos.front();
    EquipmentPtr item = q->equipment();
    // Refers to the report held at this moment. Once `result` is pointed elsewhere this reference
    // must not be used, which is why the dog branch returns straight after the swap.
    Result& r = *result;
    const bool harsh = Player::harshLanguage();
    auto text = [&](const std::string& t) { r.addText(t, q); };
    auto pair = [&](const std::string& coarse, const std::string& mild) { text(harsh ? coarse : mild); };

    // An eye.
    if (Utils::isEmpty(q->nickName) && Utils::getRandChance(1, 5)) {
        // The nickname is tested before the draw, so a survivor who has one never loses an eye
        // here.
        q->loseEye();
        if (item && item->type->isGun())
            text("[Name] insisted on bringing that misfiring " + item->equipmentName() +
                 ". It blew up in [his] face and took an eye with it. At least [he] still has [hiss].");
        text(
            "[Name] was mixing a trip-mine when it went off in [his] face. [He]'ll live, but [he] lost an "
            "eye.");
        text("A firework we meant as a distraction misfired and scarred [Name]. [He] lost an eye.");
        return;
    }

    // The dog dies for its master.
    if (item && item->type->isDog()) {
        r.loseEquipment(item);
        const std::string dog = item->equipmentName();
        // This dog returns before the story hooks are asked, so its departure starts neither of
        // the two plots below.
        if (item->properName == PlotOther::LITTLEST_HOBO_NAME) {
            text("[Name] would have died out there if not for " + dog +
                 ". After the rescue the dog simply trotted off. I guess " + dog +
                 " had other people to save.");
            return;
        }
        // The cure plot is asked first, the cannibalism plot only when that gives nothing. A
        // story's report replaces the ordinary one whole, so the dog texts below are then left
        // out.
        ResultPtr replacement = PlotManager::plotCure->dogDied(result, item);
        if (!replacement) replacement = PlotManager::plotCannibalism->eatKilledDog(result, item);
        if (replacement) {
            result = replacement;
            return;
        }
        text(dog + " threw itself between [Name] and the zombies. [Name] got away hurt; " + dog +
             " didn't get away.");
        text("The zombies had [Name] cornered until " + dog +
             " charged them. We buried what was left of the dog.");
        text(dog + " died dragging [Name] out of a collapsing doorway. [Name] won't stop crying.");
        text("[Name] came back limping and alone. " + dog +
             " held the zombies off long enough for [him] to run.");
        text("Our bravest fighter was a dog. It died so that [Name] could make it home.");
        return;
    }

    // An item lost in the escape.
    if (item && !item->type->isImmortal() && Utils::getRandChance(1, 2)) {
        // Dogs have returned above, so what is lost here is a thing. Immortal items and failed
        // draws fall through to the plain injury, where the survivor keeps the item.
        r.loseEquipment(item);
        const std::string name = item->equipmentName();
        if (item->type->isGun()) {
            pair("That damn " + name +
                     " blew apart in [Name]'s hands. [He] nearly lost a hand. Antique guns, "
                     "what did we expect?",
                 "That " + name +
                     " blew apart in [Name]'s hands. [He] nearly lost a hand. Antique guns, what "
                     "did we expect?");
            text("[Name]'s " + name + " jammed, so [he] threw it at the zombies and ran.");
            text("[Name] ran out of ammunition and lost the " + name + " getting away.");
        }
        text("[Name] threw [his] " + name + " at the zombies to get away, and sprained an ankle doing it.");
        text("The " + name + " made a good projectile. [Name] is hurt, but alive, and the " + name +
             " is gone.");
        return;
    }

    // The plain injury.
    if (missionFailed()) {
        // A danger of exactly 35 brings no blame. The text can say alone because the single
        // casualty dealt by finish makes up a whole crew only when that crew is one survivor.
        if (danger() > 35) {
            text("Who sent [Name] out alone to kill zombies? That was far over [his] head.");
            if (q->getSkillLevel(Quenlo::SKILL_SOLDIERING) == 0)
                text("Why didn't we send a soldier instead of [Name]? [He] has no training at all.");
        }
        pair("[Name] panicked and the whole damn operation fell apart. [He]'s hurt, but [he] made it back.",
             "[Name] panicked and the whole operation fell apart. [He]'s hurt, but [he] made it back.");
        pair("Things went to hell twenty minutes from the fort. [Name] came back with broken ribs.",
             "Things went wrong twenty minutes from the fort. [Name] came back with broken ribs.");
        text("[Name] dragged [himself] back from the mission at the [square], badly hurt.");
        text("Something went wrong with that mission at the [square]. [Name] is injured.");
        text("It was not an easy job, " + actionText + " at the [square]. [Name] is hurt.");
        text("The mission is a bust, but [Name] is alive. [He] needs to rest.");
    } else {
        // The tech that lifts the defence in dangerRawCalculated also brings its own texts;
        // without a fort they are skipped.
        if (Context::fort && Context::fort->hasTech(MissionTech::TECH_ZOMBIE_ANTIVENOM)) {
            text("[Name] was bitten, but the antivenom seems to be working.");
            text("A zombie gashed [Name]'s arm. Thanks to the antivenom, [he] isn't turning.");
            text("[Name] got bitten out there. The antivenom is doing its job, but [he] needs rest.");
        }
        pair("Those bastards came down fast at the [square]. [Name] needs a hell of a lot of stitches.",
             "They came down fast at the [square]. [Name] needs a lot of stitches.");
        pair("[Name] should not have gone into that damn shed alone. [He] got mauled.",
             "[Name] should not have gone into that shed alone. [He] got mauled.");
        pair("[Name]'s damn target practice drew them right to us. [He] got hurt.",
             "[Name]'s target practice drew them right to us. [He] got hurt.");
        pair("Five minutes after we got there, the bloody [square] was crawling with them. [Name] got hurt.",
             "Five minutes after we got there, the [square] was crawling with them. [Name] got hurt.");
        text("Plain bad luck. [Name] is injured, but not infected.");
    }
    // Comes on top of either branch above. The recovery mission may be absent or have no square,
    // so both are tested before the square's type is read.
    auto& recovery = r.injuryMission;
    if (recovery && recovery->square && recovery->square->type() == MapSquareType::hospital) {
        pair("Thank god for the hospital. [Name] will pull through.",
             "Thank goodness for the hospital. [Name] will pull through.");
        text("[Name] is stuck in the hospital for a while.");
        text("Wounds heal faster in the hospital. [Name] will be back on [his] feet soon.");
    }
    pair("A zombie caught [Name] behind a building and tore up [his] arm. Damn close call.",
         "A zombie caught [Name] behind a building and tore up [his] arm. A close call.");
    text("[Name] says [he] saw a tunnel of light. [He]'s still with us, barely.");
    text("[Name] reached [his] breaking point out there and is taking a few days off.");
    if (numQuenlos() == 1)
        text("We should never have sent [Name] to the [square] alone. At least [he]'s not infected.");
}

}  // namespace haldrune
