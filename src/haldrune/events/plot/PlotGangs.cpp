/*
 * Runs the story of a biker gang that raids the fort's food and of the Riffs, who shoot the
 * zombies around its walls. doPlotStart, doPlotPoints and doPlotEnd look at the recorded flags and
 * return one Result, or null when nothing happens. Those flags, set with addPlot and read with
 * hasPlot, are the state the steps share, and they keep one-time events from repeating. Questions
 * hand ask two answers, and the lambdas among them capture their Scene by value, so they need
 * nothing from the method that built them. cageFights, distantMission and foodRiots are driven by
 * a report or mission passed in.
 */
#include "haldrune/events/plot/PlotGangs.h"

#include <algorithm>
#include <cmath>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/ZombieAttackManager.h"
#include "haldrune/events/ZombieMobManager.h"
#include "haldrune/events/plot/PlotCannibalism.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/events/plot/PlotEmbrace.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionPostLead.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

namespace {

// Counts as 0 without a fort. numFoodToRaid then gives 0 too, so both firstRaid and raid stop at
// their minimum before they record anything.
int food() {
    return Context::fort ? Context::fort->numFood() : 0;
}

// Null stands for "nothing picked", so callers must test the square before they rely on it.
MapSquarePtr randomSquare(const std::vector<MapSquarePtr>& squares) {
    return Utils::pickRandom(squares).value_or(nullptr);
}

// Null both without a fort and when no square has the property. defectorRadios gives up on null,
// while warOffer goes on without a square.
MapSquarePtr randomDefenseSquare() {
    return Context::fort ? randomSquare(Context::fort->squaresWithProperty("defense")) : nullptr;
}

// The last post of the fort's list on a square of the type, with its first
// survivor; none when there is no such post or it has nobody.
std::pair<MissionPtr, QuenloPtr> lastLeadPostOn(const MapSquareTypePtr& type) {
    std::pair<MissionPtr, QuenloPtr> found;
    if (!Context::fort) return found;
    // There is no early exit: a later matching post overwrites an earlier one, which is what makes
    // the last one win. Posts with an empty crew are skipped, so a post that is returned comes
    // with a survivor from its crew.
    for (auto& m : Context::fort->missions)
        if (std::dynamic_pointer_cast<MissionPostLead>(m) && m->square && m->square->type() == type &&
            !m->crew().empty())
            found = {m, m->crew().front()};
    return found;
}

// A null survivor counts as not alive, so the result of getNpc can be passed in directly.
bool alive(const QuenloPtr& q) {
    return q && !q->dead();
}

// The Riffs' day around the walls; the number killed, in words.
std::string killAround(const ResultPtr& report) {
    // The killing happens in this call, with the report handed along; the returned words are only
    // for the text. lotsaSoldiers calls it for the killing and drops the words.
    return Utils::getNumberText(FortUtils::killSurroundingZombies(report));
}

// Events that restart the pause in doPlotPoints. LOTSA_SOLDIERS, HAS_SUBWAY and the flags of the
// three hooks are absent, so those events do not hold back the next one. Add a new flag here only
// if its event should delay the others.
const std::vector<std::string> GAP_FLAGS = {
    PlotGangs::FIRST_HELP,       PlotGangs::PASSING_WOMAN_YES, PlotGangs::PASSING_WOMAN_NO,
    PlotGangs::RESCUE_AVAILABLE, PlotGangs::RESCUE_COMPLETE,   PlotGangs::REVENGE_RAID,
    PlotGangs::SECOND_RAID,      PlotGangs::SECOND_HELP,       PlotGangs::CASINO_YES,
    PlotGangs::CASINO_NO,        PlotGangs::HAS_GUNS};

}  // namespace

// The result may be dead or null. passingWoman therefore asks alive(), while revengeRaid needs
// only the name and tests just for null.
QuenloPtr PlotGangs::defector() {
    return getNpc(Quenlo::NPC_GANGS_DEFECTOR);
}

int PlotGangs::numFoodToRaid() {
    double f = Utils::getRandomNumber(0.2, 0.4);
    if (Fort::isWinter) f /= 2;
    int n = static_cast<int>(std::floor(food() * f));
    // The minimum of 3 comes first and the cap at the stock second, so the cap wins. With 8 food
    // and a share of 0.25, 2 is raised to 3; with 2 food, 3 is cut back to 2. The result is thus
    // below 3 only when the fort holds less than 3 food.
    n = std::max(n, 3);
    return std::max(0, std::min(n, food()));
}

// ---- phases ------------------------------------------------------------------------------------

ResultPtr PlotGangs::doPlotStart() {
    // firstRaid may return null on many days; its flag is set only when the raid happens, and the
    // five days until the Riffs arrive count from that flag.
    if (!hasPlot(FIRST_RAID)) return firstRaid();
    if (minDaysSincePlot(FIRST_RAID, 5)) return firstHelp();
    return nullptr;
}

// The order of the tests is the priority: the revenge for a finished rescue, then the pause, then
// the passing woman, then a draw among the rest.
ResultPtr PlotGangs::doPlotPoints() {
    // Stands before the pause, so the gang's revenge does not wait for the four days that other
    // events need.
    if (hasPlot(RESCUE_COMPLETE) && !hasPlot(REVENGE_RAID)) return revengeRaid();
    if (timeSinceLastPlot(GAP_FLAGS) < 4) return nullptr;
    // From three points on, this question goes ahead of the random events until one of its two
    // answers has been recorded.
    if (points() >= 3 && !hasPlot(PASSING_WOMAN_YES) && !hasPlot(PASSING_WOMAN_NO)) return passingWoman();
    // raid and help are listed twice to give them more weight than the one-time events. Each
    // candidate checks its own conditions and returns null when it can't happen now.
    return runRandomPlot({raid, raid, help, help, casino, defectorRadios, hasGuns, lotsaSoldiers, hasSubway});
}

ResultPtr PlotGangs::doPlotEnd() {
    return warOffer();
}

// ---- the start ---------------------------------------------------------------------------------

ResultPtr PlotGangs::firstRaid() {
    if (today() < 10) return nullptr;
    int n = numFoodToRaid();
    // Only a stock below 3 food gives less than 3 here. The flag is still unset at this point, so
    // the raid can be tried again on a later day.
    if (n < 3) return nullptr;
    addPlot(FIRST_RAID);
    auto r = std::make_shared<Result>(Result::TYPE_ATTACK, "Last Judgement Gang");
    r->addFood(-n);
    // Both texts of a pair tell the same event, the second in milder words. Keep them in this
    // order and change them together.
    addPair(*r,
            "A gang of bikers dressed up as priests roared in last night, preaching that we will all be "
            "punished for our sins. Then the holy bastards took our food and rode off.",
            "A gang of bikers dressed up as priests roared in last night, preaching that we will all be "
            "punished for our sins. Then the holy thieves took our food and rode off.");
    addTexts(*r, {"The Last Judgement Gang hit us last night. They shoot humans and zombies alike, and they "
                  "made off with some of our food. By some miracle nobody was hurt."});
    return r;
}

// FIRST_HELP is not tested here or in doPlotStart, so the start phase has to be over once it is
// set.
ResultPtr PlotGangs::firstHelp() {
    addPlot(FIRST_HELP);
    auto r = std::make_shared<Result>(Result::TYPE_EVENT, "The Riffs");
    auto killed = killAround(r);
    addTexts(*r, {"A band of strangers calling themselves the Granville Riffs rolled into town to help with "
                  "[CityName]'s zombie problem. They killed " +
                      killed + " zombies around our walls and would not take a thing for it.",
                  "A convoy of well-armed strangers swept around the fort today and killed " + killed +
                      " zombies. They asked for nothing and drove off waving."});
    return r;
}

// ---- the points phase --------------------------------------------------------------------------

ResultPtr PlotGangs::raid() {
    // Looks at the last SECOND_RAID whatever its outcome, so a raid that was beaten off also buys
    // the fort this pause.
    if (plotTooRecent(SECOND_RAID, 10)) return nullptr;
    int n = numFoodToRaid();
    // The share is random, so the same stock can pass or fail: with 20 food a share of 0.2 gives 4
    // and no raid, a share of 0.3 gives 6 and the raid goes on. Failing here leaves the flag
    // unset, so the pause does not start.
    if (n < 5) return nullptr;
    addPlot(SECOND_RAID);
    auto r = std::make_shared<Result>(Result::TYPE_ATTACK, "Last Judgement Gang", nullptr, std::nullopt,
                                      nullptr, livingQuenlos());
    auto& fort = Context::fort;
    int defense = fort ? fort->defenseValue() : 0;
    int threat = ZombieAttackManager::surroundingThreat();
    // a rates the zombies around the fort alone against its defence, b the same zombies plus the
    // mob's strength. a decides whether somebody is hurt, b whether the gang at least gets the
    // food.
    double a = FortUtils::getCustomAttackDanger(threat, defense);
    double b = FortUtils::getCustomAttackDanger(threat + ZombieMobManager::mobStrength(), defense);

    // If the cannibalism story supplies a result, it replaces the raid's own: r is dropped, and
    // nobody is hurt and no food is taken by the code below. SECOND_RAID stays recorded, so the
    // next raid still waits.
    if (auto eaten = PlotManager::plotCannibalism->eatDeadGangMember()) return eaten;

    // The rolls are separate, and b is rolled only after a has failed. With a at 20 and b at 50 in
    // 100, somebody is hurt in 20 of 100 raids, only food is lost in 40 (half of the other 80),
    // and the remaining 40 are beaten off.
    if (Utils::getRandChance(a, 100)) {
        // A true result means the survivor was injured and lives, as the texts promise recovery;
        // otherwise the same survivor is killed. Food is lost in both cases.
        if (QuenloManager::maybeInjureQuenlo(r->mentionedQuenlo(), a, r)) {
            addPair(*r,
                    "The gang raided us again and beat the shit out of [CasualName] when [he] got in their "
                    "way. [He] will recover in a few days. We need better defences.",
                    "The gang raided us again and beat [CasualName] badly when [he] got in their way. [He] "
                    "will recover in a few days. We need better defences.");
            addTexts(*r, {"The raiders shot [CasualName] as they made off with our food. [He] will pull "
                          "through in a few days, but we need more guards on the walls.",
                          "[CasualName] tried to stop the gang's raid and got beaten for it. [He] will be "
                          "back on [his] feet in a few days. Better defences would have kept them out."});
        } else {
            r->killMentionedQuenlo("Killed by the Last Judgement Gang");
            addPair(*r,
                    "The gang's raid cost us [CasualName], who was beaten to death defending the supplies. "
                    "Those bastards called it justice.",
                    "The gang's raid cost us [CasualName], who was beaten to death defending the supplies. "
                    "The raiders called it justice.");
            addTexts(*r, {"[CasualName] was killed defending our food from the gang. One of the bikers "
                          "gave [him] last rites before riding off.",
                          "The Last Judgement Gang shot [CasualName] dead during the raid and called it "
                          "divine punishment."});
        }
        r->addFood(-n);
        return r;
    }
    if (Utils::getRandChance(b, 100)) {
        addPair(*r,
                "The damn gang got in again and took our food. Nobody was hurt, but better defences "
                "would have stopped them.",
                "The gang got in again and took our food. Nobody was hurt, but better defences would "
                "have stopped them.");
        addTexts(*r, {"The Last Judgement Gang raided our stores again. No one was hurt this time, but we "
                      "need stronger walls.",
                      "The bikers slipped past the guards and rode off with some of our food. Everyone is "
                      "unhurt. Better defences would have kept them out."});
        r->addFood(-n);
        return r;
    }
    // Reached only when both rolls have failed, so the gang has taken nothing. The rifle is given
    // once: it needs a danger of exactly 0, a defence of at least 200 and the flag still unset.
    // Later raids that fail go on to the ordinary texts below.
    if (a == 0 && defense >= 200 && !hasPlot(MASSIVE_DEFENSE)) {
        addPlot(MASSIVE_DEFENSE);
        addPair(*r,
                "The gang hit our walls and bounced right off. We killed two of the bastards, maimed a "
                "third and took his gun.",
                "The gang hit our walls and bounced right off. We killed two of the raiders, maimed a "
                "third and took his gun.");
        r->addEquipment(Equipment::make(EquipType::ASSAULT_RIFLE));
        return r;
    }
    addPair(*r, "The gang tried to raid us again, but we drove the fanatical bastards off.",
            "The gang tried to raid us again, but we drove the fanatics off.");
    addTexts(*r, {"We heard the gang's loud bikes coming a mile away and were ready for them. They rode off "
                  "empty-handed.",
                  "The Last Judgement Gang attacked again, preaching damnation. We beat them off.",
                  "The gang's raid broke on our walls. They will be back, they always are.",
                  "The roar of the gang's bikes gave us plenty of warning. We beat the raid off, but they "
                  "swore they would return."});
    return r;
}

ResultPtr PlotGangs::help() {
    if (plotTooRecent(SECOND_HELP, 10)) return nullptr;
    // Between 10 and 20 days after the last visit the Riffs come only if the danger is 10 or more.
    // Twelve days after a visit, a danger of 6 keeps them away and a danger of 15 brings them;
    // after the longer pause the danger no longer matters.
    if (FortUtils::attackDanger() < 10 && plotTooRecent(SECOND_HELP, 20)) return nullptr;
    addPlot(SECOND_HELP);
    auto r = std::make_shared<Result>(Result::TYPE_EVENT, "The Riffs");
    // Must run before the texts are built, since one of them quotes the number killed.
    auto killed = killAround(r);
    addPair(*r, "The Riffs came by again and shot the shit out of the zombies around our walls.",
            "The Riffs came by again and shot up the zombies around our walls.");
    addPair(*r,
            "Damn, the Riffs can shoot. They cleared out the zombies by our gates without breaking a sweat.",
            "Wow, the Riffs can shoot. They cleared out the zombies by our gates without breaking a sweat.");
    addPair(*r,
            "The Riffs rolled through with more ammo than sense and blew the hell out of the undead outside.",
            "The Riffs rolled through with more ammo than sense and blasted the undead outside.");
    // One pool: each candidate is added on its own.
    r->addText("The Riffs visited and killed " + killed + " zombies. " + killed +
               " fewer of them to worry about tonight.");
    for (const char* text :
         {"Those Riffs have better weapons than the army ever had. The zombies around the fort never stood a "
          "chance.",
          "The Riffs spent the afternoon picking off zombies around our walls with rifles we can only dream "
          "of.",
          "Where the Riffs get all their ammunition is a mystery, but they spent plenty of it on the zombies "
          "outside today.",
          "The Riffs swung by, killed a pile of zombies near our walls and were gone before we could thank "
          "them."})
        r->addText(text);
    return r;
}

// Asking records nothing; the flag comes with the answer, and doPlotPoints checks both flags
// before it calls this.
ResultPtr PlotGangs::passingWoman() {
    auto d = defector();
    // Fixed when the question is put and captured by the yes answer, so the price matches the
    // question asked. Even if the defector dies in between, hearing the story stays free for a
    // player who was not told of any food.
    bool withDefector = alive(d);
    const Scene scene{"Last Judgement Gang Escapee", nullptr, nullptr, {}};
    auto yes = [scene, withDefector] {
        addPlot(PASSING_WOMAN_YES);
        auto r = outcome(scene);
        if (!withDefector) r->addFood(-3);
        r->addText(
            "She lived in the gang's fort just outside town, ruled by the sadistic Father Kane, where "
            "women are kept as slaves. She got away one night and is heading west, alone.");
        return r;
    };
    auto asked =
        ask(scene, yes, answerWith(scene, PASSING_WOMAN_NO, 0, "She left in a hurry without another word."));
    if (withDefector)
        asked->addText(
            "Our scouts invited in a woman passing by. She recognised " + DEFECTOR_NAME +
            " from the gang's fort, and the two talked quietly for a long time. Should we hear her "
            "story?");
    else
        asked->addText(
            "A woman passing by claims she escaped from the Last Judgement Gang. Should we offer "
            "her some food and hear her story?");
    return asked;
}

ResultPtr PlotGangs::casino() {
    // The flags are set by the answers. Either one closes the matter for good, so a refused casino
    // is not proposed again.
    if (hasPlot(CASINO_YES) || hasPlot(CASINO_NO)) return nullptr;
    // The casino needs a bar with a lead post that has somebody in its crew. That survivor becomes
    // the [CasualName] of the question and the answers.
    auto [post, bartender] = lastLeadPostOn(MapSquareType::bar);
    if (!post) return nullptr;
    const Scene scene{"Casino [CityName]", bartender, post->square, livingQuenlos()};
    auto yes = [scene] {
        addPlot(CASINO_YES);
        auto r = outcome(scene);
        r->addMorale(5);
        // Looked up when the answer is given, so the text follows whether the assistant is alive
        // at that moment, not when the question was put.
        auto assistant = getNpc(Quenlo::NPC_CURE_ASSISTANT);
        if (alive(assistant))
            addPair(*r,
                    "The Riffs will come to play tonight. " + PlotCure::SCIENTIST_NAME +
                        " is pissed that his assistant will spend even more time at the bar.",
                    "The Riffs will come to play tonight. " + PlotCure::SCIENTIST_NAME +
                        " is upset that his assistant will spend even more time at the bar.");
        else
            r->addText(
                "[CasualName] will run card and dice games every night, and some of the Riffs say they "
                "will come by to play.");
        return r;
    };
    auto asked =
        ask(scene, yes,
            answerWith(scene, CASINO_NO, 0, "People should stay focused on surviving, not gambling."));
    asked->addText("[CasualName] wants to run a small casino out of the bar. Should we let [him]?");
    return asked;
}

ResultPtr PlotGangs::defectorRadios() {
    // A stolen radio blocks the call even though the fort still has the technology, so both have
    // to be tested.
    if (hasPlot(RESCUE_AVAILABLE) || !Context::fort || !Context::fort->hasTech(MissionTech::TECH_RADIO) ||
        hasPlot(PlotSelfish::STEAL_RADIO_YES))
        return nullptr;
    auto square = randomDefenseSquare();
    if (!square) return nullptr;
    // Set before the question and not by an answer, so the rescue is open whichever way the player
    // decides; the two answers differ in their text. It comes after the test for a square, so a
    // fort without a defensive one can still get the call later.
    addPlot(RESCUE_AVAILABLE);
    const Scene scene{"Gang Defector", nullptr, square, {}};
    auto asked =
        ask(scene,
            answerWith(scene, "", 0,
                       "We told her to look for a weak point in their fort. A rescue mission can now "
                       "be started from any defensive building."),
            answerWith(scene, "", 0,
                       "We can't spare the people right now, but a rescue can be started later from "
                       "any defensive building."));
    asked->addText(
        "A woman of the Last Judgement Gang reached us on the radio. She wants to escape and join "
        "us. Should we send someone to help her get out?");
    return asked;
}

ResultPtr PlotGangs::hasGuns() {
    if (hasPlot(HAS_GUNS) || !Context::fort) return nullptr;
    int guns = 0;
    // Counts single items, not kinds, so three guns of one type are enough. Entries without an
    // item or type are skipped.
    for (auto& item : Context::fort->equipment)
        if (item && item->type && item->type->isGun()) ++guns;
    if (guns < 3) return nullptr;
    addPlot(HAS_GUNS);
    auto r = event("Fabulous Firearms");
    r->addText(
        "With so much firepower in the fort, the gang would have to be crazy to raid us. Then again, "
        "they are crazy.");
    return r;
}

ResultPtr PlotGangs::lotsaSoldiers() {
    if (hasPlot(LOTSA_SOLDIERS) || !Context::quenloManager) return nullptr;
    // Adds up levels over the survivors, so ten soldiers of level 3 reach 30 just as six of level
    // 5 do.
    if (Context::quenloManager->totalLevels(Quenlo::SKILL_SOLDIERING) < 30) return nullptr;
    addPlot(LOTSA_SOLDIERS);
    auto r = event("So Many Soldiers");
    killAround(r);
    r->addText(
        "We have so many soldiers now that even the Riffs are impressed. We went on a zombie-killing "
        "derby around the walls to celebrate.");
    return r;
}

ResultPtr PlotGangs::hasSubway() {
    if (hasPlot(HAS_SUBWAY) || !Context::fort) return nullptr;
    auto square = randomSquare(Context::fort->squaresOfType(MapSquareType::subway));
    if (!square) return nullptr;
    addPlot(HAS_SUBWAY);
    auto r = event("Route to Last Judgement HQ", nullptr, square);
    r->addText(
        "One of the subway stops lies close to where the gang's fort is thought to be. The tunnels "
        "would be a safer way there than the streets above.");
    return r;
}

ResultPtr PlotGangs::revengeRaid() {
    // Repeats the test in doPlotPoints, so a call from elsewhere can't run the revenge early or
    // twice.
    if (hasPlot(REVENGE_RAID) || !hasPlot(RESCUE_COMPLETE)) return nullptr;
    auto d = defector();
    if (!d) return nullptr;
    addPlot(REVENGE_RAID);
    // Picked before the Result is made, because the Result needs the square for the [square] in
    // its text.
    auto square = FortUtils::pickSquareToLose();
    auto r = std::make_shared<Result>(Result::TYPE_ATTACK, "Revenge Raid", square);
    // No square may be left to lose; the raid then only tells.
    if (square) FortUtils::loseSquare(square, r);
    r->addText("The gang struck back for helping " + d->quenloName() +
               " escape. They took nothing this time: they "
               "tore down the wall at [square] and let the zombies in.");
    return r;
}

// ---- the end -----------------------------------------------------------------------------------

ResultPtr PlotGangs::warOffer() {
    if (hasPlot(WAR_AVAILABLE)) return nullptr;
    auto square = randomDefenseSquare();
    // Set before the question, so the war is available after either answer. The answers decide
    // only what is said about the Riffs' support.
    addPlot(WAR_AVAILABLE);
    // Stays empty if none of the flags is set, and each clause brings its own comma, so the
    // sentence below reads well either way. Only the first match is used: with both a finished
    // rescue and a subway, the text names the defector.
    std::string clause;
    if (hasPlot(RESCUE_COMPLETE))
        clause = ", and thanks to " + DEFECTOR_NAME + " we know where their base is";
    else if (hasPlot(HAS_SUBWAY))
        clause = ", and the subway station gives us a route to their base";
    else if (hasPlot(DISTANT_MISSION_YES))
        clause = ", and we know exactly where their fort is";
    const Scene answered{"Attack Last Judgement", nullptr, square, {}};
    auto no = [answered] {
        auto r = outcome(answered);
        addPair(
            *r,
            "We don't need the damn Riffs. We will fight alone; the war can start from any defensive "
            "building.",
            "We don't need the Riffs. We will fight alone; the war can start from any defensive building.");
        return r;
    };
    // The question itself has no square; only the answers, built from the other scene, carry the
    // defensive one.
    auto asked = ask({"Attack Last Judgement", nullptr, nullptr, {}},
                     answerWith(answered, "", 0,
                                "The Riffs agreed to back us up. The war can start from any defensive "
                                "building."),
                     no);
    asked->addText("We are finally ready to take on that misogynistic, thieving, fanatical gang" + clause +
                   ". Should we ask the Riffs for help?");
    return asked;
}

// ---- hooks -------------------------------------------------------------------------------------

ResultPtr PlotGangs::cageFights(const ResultPtr& report) {
    // The report is tested first because everything after it reads from it. Null tells the caller
    // that there is no question to put in place of its report.
    if (!report || !PlotManager::plotGangs->pointsInProgress()) return nullptr;
    if (hasPlot(CAGE_FIGHTS_YES) || hasPlot(CAGE_FIGHTS_NO)) return nullptr;
    auto square = report->square();
    if (!square || square->type() != MapSquareType::police) return nullptr;
    // A Scene holds the title, the survivor spoken of, the square and the survivors involved, in
    // that order. Result takes the square before the survivor, so take care when moving values
    // from one to the other.
    const Scene scene{"Zombie Cage Fights", report->mentionedQuenlo(), square, report->quenlosClone()};
    auto yes = answerWith(scene, CAGE_FIGHTS_YES, 0,
                          "Bets were placed on Rotting Rita, Mr. Chompers and Big Slim. The whole city came "
                          "to cheer, and even the Riffs came to watch.");
    auto no = [scene] {
        addPlot(CAGE_FIGHTS_NO);
        // Checked when the answer is given. While the church story is in its points phase, the
        // outcome is told by the church's writer at the church instead of by the survivor at the
        // police station. PlotEmbrace lists a CAGE_FIGHTS_NO flag among its points.
        if (PlotManager::plotEmbrace->pointsInProgress()) {
            auto writer = PlotEmbrace::writer();
            auto r = std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, scene.title,
                                              PlotEmbrace::church(), std::nullopt, writer);
            r->addText("[Name] of the church is pleased that we respected the dead.");
            return r;
        }
        auto r = outcome(scene);
        r->addText("[CasualName] thought it would be fun, but others are glad the dead are respected.");
        return r;
    };
    auto asked = ask(scene, yes, no);
    // The question is a new Result, so the changes already noted in the report have to be carried
    // over to it. foodRiots does the same.
    asked->statChanges = report->statChanges;
    asked->addText(
        "The sight of three zombies locked in a cell at the police station gave [CasualName] the idea "
        "of zombie cage fights. Some think it cruel. Should we do it?");
    return asked;
}

ResultPtr PlotGangs::distantMission(const MissionPtr& mission) {
    if (!mission || !PlotManager::plotGangs->pointsInProgress()) return nullptr;
    if (hasPlot(DISTANT_MISSION_START)) return nullptr;
    // Set before the question, unlike in the other two hooks, so the gang is spotted on one
    // mission only. The answers add their own flag, and warOffer later reads the one for yes.
    addPlot(DISTANT_MISSION_START);
    const Scene scene{"Gang Spotted", nullptr, mission->square, mission->quenlosClone()};
    auto yes = [scene] {
        addPlot(DISTANT_MISSION_YES);
        auto r = outcome(scene);
        addPair(*r,
                "[We] tracked the bastards all the way to their fort just outside town. Once we have the "
                "resources, we should fight back.",
                "[We] tracked them all the way to their fort just outside town. Once we have the resources, "
                "we should fight back.");
        return r;
    };
    auto no = [scene] {
        addPlot(DISTANT_MISSION_NO);
        auto r = outcome(scene);
        addPair(*r, "It wasn't worth the damn risk. Better defences will stop their thefts.",
                "It wasn't worth the risk. Better defences will stop their thefts.");
        return r;
    };
    auto asked = ask(scene, yes, no);
    // The action text is read now, while the mission is at hand; the answers work from the scene
    // alone and don't need the mission.
    addTexts(*asked, {"On the way back from " + mission->actionText +
                      " at [square], [we] saw a couple of gang members. Should [we] follow them home?"});
    return asked;
}

ResultPtr PlotGangs::foodRiots(const ResultPtr& report) {
    if (!report || !PlotManager::plotGangs->pointsInProgress()) return nullptr;
    if (hasPlot(FOOD_RIOTS_APPEASE) || hasPlot(FOOD_RIOTS_CONTROL)) return nullptr;
    // Two soldiers are required so that there is somebody to guard the food, and at least 3 food
    // so that there is something to fight over.
    if (!Context::quenloManager || Context::quenloManager->soldiers().size() < 2 || food() < 3)
        return nullptr;
    const Scene scene{"Food Riots", report->mentionedQuenlo(), report->square(), report->quenlosClone()};
    auto yes = [scene] {
        addPlot(FOOD_RIOTS_CONTROL);
        // Chosen anew when the answer is given, as the soldiers may have changed since the
        // question. The Result is built by hand because this soldier, and not the scene's
        // survivor, has to be the [CasualName] of the text.
        auto soldier = Utils::pickRandom(Context::quenloManager->soldiers()).value_or(nullptr);
        auto r = std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, scene.title, scene.square,
                                          std::nullopt, soldier, scene.involved);
        r->addMorale(-5);
        r->addText(
            "[CasualName] was put in charge of sharing out what little food is left. Nobody is happy and "
            "some accuse [him] of stealing, but there is order.");
        return r;
    };
    auto no = [scene] {
        addPlot(FOOD_RIOTS_APPEASE);
        auto r = outcome(scene);
        // Takes the whole stock as it is when the answer is given, not as it was at the question,
        // so nothing is left and the text about the last supplies holds.
        r->addFood(-food());
        r->addText(
            "In the chaos someone set fire to the storeroom. The last of our supplies went up in smoke.");
        return r;
    };
    auto asked = ask(scene, yes, no);
    asked->statChanges = report->statChanges;
    asked->addText(
        "People are panicking over the dwindling food and it is getting ugly. Should our soldiers "
        "guard the food?");
    return asked;
}

}  // namespace haldrune
