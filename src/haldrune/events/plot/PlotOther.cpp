/*
 * Produces at most one report per turn from two sources: a one-time reward when a survivor's best
 * skill reaches level 10, and a draw from lists of good and bad events. doPlot tries the level-ten
 * check first and draws an event only when that gives nothing. Each good event tests its own
 * conditions and returns null when it doesn't apply; otherwise it builds a Result with the texts
 * and any changes to the fort. Plot flags are the memory between turns: they space the events out,
 * keep a level-ten reward from repeating and switch on getSkillBonus.
 */
#include "haldrune/events/plot/PlotOther.h"

#include <map>

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

namespace {

// The selfish leader's theft of the radio silences the broadcast.
const std::string RADIO_STOLEN = "selfishStealRadioYes";
// doRandomEvents compares these two words with the entries of DifficultyManager::eventOptions, so
// the spelling must match on both sides. An entry that equals neither gives a turn without an
// event.
const std::string GOOD = "good";
const std::string BAD = "bad";

// This pause belongs to the dog's own flag and comes on top of DAYS_BETWEEN_EVENTS, which holds
// for all random events together.
constexpr int HOBO_PAUSE_DAYS = 20;
constexpr int HOBO_FOOD = 3;

// The pointer is borrowed: Context::fort keeps the ownership, so callers use it within one event
// and neither store nor delete it.
Fort* fortOrNull() {
    return Context::fort.get();
}

// Without a fort this reads 0, so party's minimum of 70 also rules out a missing fort.
int food() {
    return Context::fort ? Context::fort->numFood() : 0;
}

int morale() {
    return Context::fort ? Context::fort->morale() : 0;
}

bool hasTech(const std::string& tech) {
    return Context::fort && Context::fort->hasTech(tech);
}

// The order matters: hasTech is false when there is no fort, and the && then keeps the second half
// from following a null pointer.
bool radioWorks() {
    return hasTech(MissionTech::TECH_RADIO) && !Context::fort->hasPlot(RADIO_STOLEN);
}

// The last text is for science. levelTen calls this only for skills that have a level-ten flag, so
// after the four tests above it no other skill is left.
std::string levelTenText(const std::string& skill) {
    if (skill == Quenlo::SKILL_LEADING)
        return "[CasualName] has become a truly great leader. When [he] speaks, everybody listens, and today "
               "[he] taught all of us how to keep our heads when everything goes wrong.";
    if (skill == Quenlo::SKILL_SOLDIERING)
        return "[CasualName] can put a bullet through a zombie's eye at two hundred paces. Today [he] showed "
               "everybody how to shoot straighter and stay calm under attack.";
    if (skill == Quenlo::SKILL_SCAVENGING)
        return "[CasualName] can find food in an empty cupboard and a working flashlight in a burnt-out car. "
               "Today [he] showed all of us [his] tricks for finding what others miss.";
    if (skill == Quenlo::SKILL_BUILDING)
        return "[CasualName] can build anything out of anything. Today [he] taught everybody how to hammer "
               "straighter, brace walls better and waste less.";
    return "[CasualName] understands science better than anyone left alive. Today [he] held a class, and "
           "everybody came out of it a little smarter.";
}

}  // namespace

// ---- the skill bonus ------------------------------------------------------------------------------

const std::string* PlotOther::getLevelTenPlotForSkill(const std::string& skill) {
    // Having no skill is a normal case and returns null quietly; a skill that matches none of the
    // names below is logged before it returns null. The other results point at the class's static
    // strings, so they stay valid and must not be deleted.
    if (skill == Quenlo::SKILL_NONE) return nullptr;
    if (skill == Quenlo::SKILL_LEADING) return &LEVEL_TEN_LEADER;
    if (skill == Quenlo::SKILL_SCAVENGING) return &LEVEL_TEN_SCAVENGER;
    if (skill == Quenlo::SKILL_SOLDIERING) return &LEVEL_TEN_SOLDIER;
    if (skill == Quenlo::SKILL_BUILDING) return &LEVEL_TEN_BUILDER;
    if (skill == Quenlo::SKILL_SCIENCE) return &LEVEL_TEN_SCIENTIST;
    Utils::log("Unknown skill", skill);
    return nullptr;
}

int PlotOther::getSkillBonus(const std::string& skill) {
    if (!Context::fort) return 0;
    // Null stands for a skill without a flag, and it has to be tested before the pointer is
    // followed.
    const std::string* flag = getLevelTenPlotForSkill(skill);
    return flag && Context::fort->hasPlot(*flag) ? 5 : 0;
}

// ---- the turn ---------------------------------------------------------------------------------------

ResultPtr PlotOther::doPlot() {
    // The two steps have separate handlers so the log tells which one failed. An exception in
    // levelTen also ends the turn without a report: the random events are not tried after it.
    try {
        if (auto report = levelTen()) return report;
    } catch (const std::exception& e) {
        Utils::logError("levelTen err ", e);
        return nullptr;
    }
    try {
        return doRandomEvents();
    } catch (const std::exception& e) {
        Utils::logError("randomEvents err ", e);
        return nullptr;
    }
}

// Finds the first living survivor whose highest level is 10 and whose skill is not yet marked,
// sets that skill's flag and reports it. It stops after one, so if a leader and a builder both
// qualify on the same turn, the second is picked up by a later call.
ResultPtr PlotOther::levelTen() const {
    if (!Context::quenloManager) return nullptr;
    for (auto& q : Context::quenloManager->livingQuenlos) {
        if (q->highestLevel() != 10) continue;
        const std::string skill = q->highestSkill();
        const std::string* key = getLevelTenPlotForSkill(skill);
        // The flag belongs to the skill and not to the person, so a second level-ten soldier
        // brings no new reward.
        if (!key || hasPlot(*key)) continue;
        // The flag goes in before the recalculation because getSkillBonus gives its 5 only once
        // the flag is there. With the order reversed, skills worked out from that bonus would miss
        // it.
        addPlot(*key);
        for (auto& other : Context::quenloManager->allQuenlos)
            other->recalculateSkills();
        auto r = std::make_shared<Result>(Result::TYPE_TECH, "Level 10 " + Quenlo::getJobName(skill), nullptr,
                                          std::nullopt, q);
        r->addText(levelTenText(skill));
        return r;
    }
    return nullptr;
}

// An event listed twice has two places in the draw: survivorArrives and bonusFood each hold 2 of
// the 11 entries. The lambdas keep a bare this pointer, so the list must not outlive the object;
// doRandomEvents uses it up at once.
std::vector<PlotOther::Event> PlotOther::goodEvents() const {
    return {
        [this] { return survivorArrives(); },
        [this] { return survivorArrives(); },
        [this] { return party(); },
        [this] { return killZombies(); },
        [this] { return bonusFood(); },
        [this] { return bonusFood(); },
        [this] { return warnUnusedSquares(); },
        [this] { return warnUnusedEquipment(); },
        [this] { return handouts(); },
        [this] { return freeBuilding(); },
        [this] { return littlestHobo(); },
    };
}

// Illness fills three of the eight places. Adding or removing an entry therefore shifts the odds
// of all the others. sabotage is static, so its lambda needs no this.
std::vector<PlotOther::Event> PlotOther::badEvents() const {
    return {
        [this] { return randomAttack(); }, [this] { return illness(); },
        [this] { return illness(); },      [this] { return illness(); },
        [this] { return demandBar(); },    [this] { return demandElectricity(); },
        [this] { return farmBlight(); },   [] { return sabotage(); },
    };
}

ResultPtr PlotOther::doRandomEvents() const {
    // Both flags are checked before the kind is drawn, so a recent good event holds back bad ones
    // too, and the other way round.
    if (plotTooRecent(RANDOM_EVENT_GOOD, DAYS_BETWEEN_EVENTS)) return nullptr;
    if (plotTooRecent(RANDOM_EVENT_BAD, DAYS_BETWEEN_EVENTS)) return nullptr;
    // An empty option list yields an empty string, which the next line treats like any other
    // unknown kind.
    const std::string kind = Utils::pickRandom(DifficultyManager::eventOptions).value_or("");
    if (kind != GOOD && kind != BAD) return nullptr;
    auto report = runRandomPlot(kind == GOOD ? goodEvents() : badEvents());
    // The pause starts only when an event really took place. If runRandomPlot comes back with
    // null, no flag is set and the next turn may draw again.
    if (report) addPlot(kind == GOOD ? RANDOM_EVENT_GOOD : RANDOM_EVENT_BAD);
    return report;
}

// ---- the good events --------------------------------------------------------------------------------

ResultPtr PlotOther::survivorArrives() const {
    auto* fort = fortOrNull();
    // A full fort rules out the whole event, the visitor who turns away included.
    if (!fort || !Context::quenloManager || Context::quenloManager->quenloSlotsAvail() <= 0) return nullptr;
    const bool radio = radioWorks();
    // Without a working radio half of the visits are dropped here. With morale below 40, half of
    // the remaining ones end in a rejection, so a fort with no radio and low morale gains a
    // survivor in about one try out of four.
    if (Utils::getRandChance(1, 2) && !radio) return nullptr;
    if (Utils::getRandChance(1, 2) && morale() < 40) {
        auto r = event("Survivor Rejects [CityName]");
        addPair(*r,
                "A wanderer came to the gate today and looked around for a while. Everybody looked so "
                "damn miserable that [he] just turned around and left.",
                "A wanderer came to the gate today and looked around for a while. Everybody looked so "
                "miserable that [he] just turned around and left.");
        addTexts(
            *r, {"A survivor stopped by, took one look at our long faces and decided [he] was better off "
                 "alone out there.",
                 "Someone passing through spent an afternoon with us, then left. [He] said [he] had seen "
                 "happier faces on the zombies.",
                 "A stranger looked in through the gate today. Nobody smiled, nobody waved, and the stranger "
                 "kept walking."});
        return r;
    }
    // This already adds the newcomer to the fort, so the tests that can still call the event off
    // have to stand above it.
    auto newcomer = QuenloManager::createAndAddQuenlo();
    auto r = event("Survivor Arrives", newcomer);
    r->addFoundQuenlo(newcomer);
    if (radio) {
        addTexts(
            *r, {"[CasualName] heard our radio broadcast and followed it all the way here. A [job] is always "
                 "welcome.",
                 "Our radio signal brought in [CasualName], a [job] who had been hiding alone for weeks.",
                 "\"I heard you on the radio,\" said [CasualName] at the gate. We are glad to have another "
                 "[job]."});
    } else if (newcomer->highestSkill() == Quenlo::SKILL_SOLDIERING) {
        addTexts(
            *r,
            {"A tired soldier, [CasualName], walked up to the gate alone and asked if [he] could stay. "
             "Of course [he] can.",
             "[CasualName] has been fighting on [his] own since the outbreak. [He] is worn out, and asked "
             "to join us."});
    } else {
        // Only a newcomer who came without the radio and is not a soldier brings food.
        r->addFood(Utils::getRandomInt(5, 10));
        addTexts(*r, {"[CasualName] arrived at the gate with a bag full of supplies and shared them with us.",
                      "A survivor named [CasualName] joined us today and brought some food along to share."});
    }
    return r;
}

ResultPtr PlotOther::party() const {
    // The food minimum keeps the feast affordable: at 70 food, a share between 0.2 and 0.4 costs
    // 14 to 28.
    if (Fort::isWinter || morale() >= 95 || morale() < 25 || food() < 70) return nullptr;
    const double share = Utils::getRandomNumber(0.2, 0.4);
    auto r = event("Party", Utils::pickRandom(livingQuenlos()).value_or(nullptr));
    // The cast cuts off the fraction before the sign is applied, so the cost rounds down: a share
    // of 0.25 of 70 is 17.5 and takes 17.
    r->addFood(-static_cast<int>(share * food()));
    r->addMorale(5);
    addPair(*r, "Everybody is in such a damn good mood that we threw a little party last night.",
            "Everybody is in such a good mood that we threw a little party last night.");
    addTexts(*r, {"It was [CasualName]'s birthday, so we had a feast. Happy birthday, [CasualName]!",
                  "We celebrated our recent successes with a party. It used up some of our supplies, but "
                  "it was worth it."});
    return r;
}

ResultPtr PlotOther::killZombies() const {
    const bool vitals = hasTech(MissionTech::TECH_ZOMBIE_VITALS);
    // The research stands in for high spirits: with it the event works at any morale, without it
    // morale must be at least 75.
    if (!vitals && morale() < 75) return nullptr;
    auto r = event(vitals ? "Antizombie Science" : "Zombie Shoot-Out");
    FortUtils::killSurroundingZombies(r);
    if (vitals)
        addTexts(*r,
                 {"Thanks to our research we set traps around the fort, and they caught a good number of "
                  "zombies.",
                  "We left poisoned bait around the walls, made from what we learned about zombie vitals. It "
                  "worked."});
    else
        addTexts(*r, {"In high spirits, people climbed onto the roofs and shot zombies for fun.",
                      "We had a little celebration by shooting zombies over the walls."});
    return r;
}

ResultPtr PlotOther::bonusFood() const {
    auto* fort = fortOrNull();
    if (!fort || Fort::isWinter) return nullptr;
    const int farms = fort->numFarms();
    if (farms < 2) return nullptr;
    const bool fertilizer = hasTech(MissionTech::TECH_FOOD_FERTILIZER);
    // Two rolls set the odds. Without fertilizer the event passes two times in three at morale 70
    // or more and one time in three below that. With fertilizer it is certain at morale 70 or more
    // and passes two times in three below.
    if (Utils::getRandChance(1, 3)) {
        if (!fertilizer) return nullptr;
    } else if (Utils::getRandChance(1, 2) && morale() < 70) {
        return nullptr;
    }
    // Both kinds of farm go into one list, so the report can point at either. If the list is
    // empty, the square is null.
    auto squares = fort->squaresOfType(MapSquareType::farm);
    for (auto& big : fort->squaresOfType(MapSquareType::farmTall))
        squares.push_back(big);
    auto square = Utils::pickRandom(squares).value_or(nullptr);
    std::string title = fertilizer ? "Fertilizer Bonus" : morale() >= 70 ? "Bonus Food" : "Farm Bonus";
    auto r = event(title, nullptr, square);
    // The yield grows with the number of farms, not with the square that was picked: 4 farms bring
    // four times foodPerFarm.
    r->addFood(farms * DifficultyManager::foodPerFarm());
    if (fertilizer) {
        r->addText("The fertilizer is working wonders. Our farms brought in extra food.");
    } else if (morale() >= 70) {
        addTexts(*r, {"Happy people work hard: the farmers brought in extra food today.",
                      "Everybody pitched in at the farms, and we got an extra harvest.",
                      "Good spirits made for good work. The farms gave us a bonus."});
    } else {
        addPair(*r, "Holy crap, what a harvest! The farms gave us extra food.",
                "What a harvest! The farms gave us extra food.");
        addTexts(*r,
                 {"A good harvest came in at the farms.",
                  "The crops did well this time, and we have extra food.", "The farms had a great week."});
    }
    return r;
}

ResultPtr PlotOther::warnUnusedSquares() const {
    auto* fort = fortOrNull();
    if (!fort) return nullptr;
    auto squares = fort->upgradeableSquares();
    if (squares.size() < 2) return nullptr;
    // Counted in the order the types are first met.
    std::vector<std::string> order;
    // The map sorts its keys by name, so the separate order vector is what preserves the sequence
    // for the text.
    std::map<std::string, int> counts;
    for (auto& sq : squares) {
        const std::string& name = sq->squareName();
        if (!counts.count(name)) order.push_back(name);
        ++counts[name];
    }
    std::string listed;
    // Only the first three types are named, while the report still carries every square. Counts of
    // 2 and 1 for two types give a plural first entry, a comma and a singular second one.
    for (size_t i = 0; i < order.size() && i < 3; ++i) {
        const int n = counts[order[i]];
        if (i > 0) listed += ", ";
        listed += Utils::getNumberText(n) + " " + Utils::capitalize(order[i]) + (n == 1 ? "" : "s");
    }
    auto r = std::make_shared<Result>(Result::TYPE_EVENT, "Unused Buildings");
    r->squares = squares;
    r->addText("We're not getting much use out of some of our buildings: " + listed +
               ". Maybe we should replace them with something useful.");
    return r;
}

ResultPtr PlotOther::warnUnusedEquipment() const {
    auto* fort = fortOrNull();
    if (!fort) return nullptr;
    std::vector<EquipmentPtr> unheld;
    for (auto& item : fort->equipment)
        if (!item->equipped()) unheld.push_back(item);
    // The hint needs at least two idle items and two people with free hands; otherwise handing
    // things out would change little. The size test also guarantees that unheld.front() exists.
    int emptyHanded = 0;
    for (auto& q : livingQuenlos())
        if (!q->equipment()) ++emptyHanded;
    if (unheld.size() < 2 || emptyHanded < 2) return nullptr;
    auto r = event("Unused Equipment", Utils::pickRandom(livingQuenlos()).value_or(nullptr));
    r->addText("We have " + Utils::getNumberText(static_cast<int>(unheld.size())) +
               " items that nobody is using. I'd gladly take the " + unheld.front()->type->typeName +
               " myself.");
    return r;
}

ResultPtr PlotOther::handouts() const {
    // The limit is two units of food per person: with 10 people the caravan comes only below 20.
    // With nobody alive the limit is 0, so the event never happens then.
    if (food() >= 2 * static_cast<int>(livingQuenlos().size())) return nullptr;
    auto r = event("Handouts");
    r->addFood(Utils::getRandomInt(5, 10));
    r->addText("A small caravan passed by and saw how little food we had left. They gave us some of theirs.");
    return r;
}

ResultPtr PlotOther::freeBuilding() const {
    auto* fort = fortOrNull();
    if (!fort || today() < DayManager::LATEGAME_START_DAY) return nullptr;
    // This is a copy, so the shuffle leaves the fort's own order alone. Taking the first match
    // from the shuffled list is what makes the choice random.
    auto squares = fort->fortifiedSquares;
    Utils::randomizeVector(squares);
    MapSquarePtr square;
    MapSquareTypePtr becomes;
    for (auto& sq : squares) {
        // A square with a mission is passed over so that its type doesn't change under the running
        // work.
        if (sq->mission() || !Utils::vectorContains(MapSquareType::USELESS_UPGRADEABLE_TYPES, sq->type()))
            continue;
        // A null result means this type has no morale building to turn into, and the search goes
        // on.
        if (auto to = sq->type()->buildToMoraleType()) {
            square = sq;
            becomes = to;
            break;
        }
    }
    if (!square) return nullptr;
    const bool bar = becomes == MapSquareType::bar;
    auto r = event(bar ? "Free Bar" : "Free Church", nullptr, square);
    r->addMorale(Fort::BUILDING_MORALE_BONUS);
    if (bar)
        r->addText("A party got out of hand at the old [square], and by morning it had turned into a bar.");
    else
        r->addText("Overnight, people turned the old [square] into a makeshift church.");
    // The type changes last, because the text speaks of the old [square].
    square->setType(becomes);
    return r;
}

ResultPtr PlotOther::littlestHobo() const {
    // Five tries out of six end here, before any other condition is looked at.
    if (Utils::getRandChance(5, 6)) return nullptr;
    if (plotTooRecent(LITTLEST_HOBO, HOBO_PAUSE_DAYS)) return nullptr;
    auto* fort = fortOrNull();
    if (!fort) return nullptr;
    // While an item with this name is in the fort's equipment, no second dog arrives.
    for (auto& item : fort->equipment)
        if (item->properName == LITTLEST_HOBO_NAME) return nullptr;
    auto r = event("Little Hobo", Utils::pickRandom(livingQuenlos()).value_or(nullptr));
    r->addEquipment(Equipment::make(EquipType::DOG_HAPPY, false, nullptr, LITTLEST_HOBO_NAME));
    r->addFood(HOBO_FOOD);
    // The flag is read before it is set, and that decides between the first meeting and the
    // return.
    if (!hasPlot(LITTLEST_HOBO)) {
        addPlot(LITTLEST_HOBO);
        r->addText(
            "A dog came in through the gate carrying food in his mouth and laid it at my feet. We named "
            "him London.");
    } else {
        r->addText("London has come back, with fresh game for the pot. Maybe this time he'll settle down.");
    }
    return r;
}

}  // namespace haldrune
