/*
 * Keeps the fort's roster of survivors and works out what happens to them: how they are made,
 * named, killed or injured, and how much a group of them is worth. One list holds the living and
 * the dead, a second the living alone, and the status queries filter these on demand by asking a
 * survivor about his mission. Creation runs from random draws to a built survivor and then, if
 * wanted, onto the roster reached through the shared Context. Killing and injuring both take the
 * survivor off his mission; an injury then puts him on a recovery mission, which is what marks him
 * as injured. The group functions at the end turn skills into picks and whole-number totals
 * without changing anyone.
 */
#include "haldrune/fort/QuenloManager.h"

#include <algorithm>
#include <cmath>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotCannibalism.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/TextManager.h"
#include "haldrune/gui/quenlos/QuenlosListItem.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionRecovery.h"
#include "haldrune/mission/MissionTech.h"
#include "platform/display/text_field.h"
#include "platform/services/text_util.h"

namespace haldrune {

namespace {

// Whether any non-empty part of the new name is a name part of someone on
// the roster, dead ones included.
bool sharesNamePart(const std::vector<std::optional<std::string>>& parts) {
    // Reads the shared roster without a null check, so callers must know that a roster exists.
    for (auto& q : Context::quenloManager->allQuenlos)
        for (auto& part : parts) {
            // Two absent optionals compare equal, so without this skip a new name with no nickname
            // would clash with anyone else who has none.
            if (Utils::isEmpty(part)) continue;
            if (part == q->firstName || part == q->nickName || part == q->lastName) return true;
        }
    return false;
}

}  // namespace

// ---- the roster ---------------------------------------------------------------------------------

void QuenloManager::addQuenlo(const QuenloPtr& quenlo) {
    if (!quenlo) return;
    // Adding someone twice leaves one entry in each list. A dead survivor goes on the full roster
    // but not among the living, so his name and looks still count as taken.
    if (!Utils::vectorContains(allQuenlos, quenlo)) allQuenlos.push_back(quenlo);
    if (!quenlo->dead() && !Utils::vectorContains(livingQuenlos, quenlo)) livingQuenlos.push_back(quenlo);
    quenlo->listItem->update();
}

// Marks the survivor dead, frees his mission and equipment, then tells the plots that depend on
// him. He stays in allQuenlos, which is how deadQuenlos and getNpc can still find him. The cause
// is taken by value because an empty one is replaced below.
void QuenloManager::killQuenlo(const QuenloPtr& quenlo, std::string cause, bool force) {
    if (!quenlo) {
        Utils::log("Tried to remove null Quenlo.");
        return;
    }
    if (quenlo->dead()) Utils::log("Tried to kill a dead quenlo. Going ahead.");
    // An unhurtable survivor is left untouched unless the caller forces the death. A second death,
    // by contrast, is logged and runs through the steps again.
    if (quenlo->isUnhurtable() && !force) {
        Utils::log("Tried to kill an npc at the wrong time.", quenlo, cause);
        return;
    }
    if (Utils::isEmpty(cause)) {
        Utils::log("how did this quenlo die?");
        cause = "Unknown causes";
    }
    quenlo->howDied = TextManager::filterText(cause, quenlo);
    Utils::log("DEATH: removing quenlo: " + quenlo->toString() + " who died from " + cause);
    quenlo->setDead(true);
    Utils::removeFromVector(quenlo, livingQuenlos);
    quenlo->leaveMission();
    // The local copy holds the item through the call: clearing its holder also clears the
    // survivor's own pointer, and equipment() returns that pointer by reference.
    if (auto item = quenlo->equipment()) item->setQuenlo(nullptr);

    // The role is optional, and an empty one equals none of these names, so an ordinary survivor's
    // death triggers no plot.
    const auto& role = quenlo->npcValue;
    if (role == Quenlo::NPC_SELFISH_DISCOVERER) {
        PlotManager::plotSelfish->discovererDied();
    } else if (role == Quenlo::NPC_SELFISH_BLACKMAILER) {
        PlotManager::plotSelfish->blackmailerDied();
    } else if (role == Quenlo::NPC_MAIN_LEADER) {
        PlotManager::plotSelfish->mainLeaderDied();
        GameCenterManager::achieve(GameCenterManager::LEADER_DIES);
    }
}

int QuenloManager::quenloSlotsAvail() const {
    // Without a fort there are no houses and so no slots. Overcrowding is clamped: 5 houses and 7
    // living give 0, not -2.
    int houses = Context::fort ? Context::fort->numHouses() : 0;
    return std::max(0, houses - numLivingQuenlos());
}

// Returns a fresh vector in roster order, so a caller can put these survivors on missions while
// walking it.
std::vector<QuenloPtr> QuenloManager::idleQuenlos() const {
    std::vector<QuenloPtr> out;
    for (auto& q : livingQuenlos)
        if (q->isIdle()) out.push_back(q);
    return out;
}

std::vector<QuenloPtr> QuenloManager::deadQuenlos() const {
    std::vector<QuenloPtr> out;
    for (auto& q : allQuenlos)
        if (q->dead()) out.push_back(q);
    return out;
}

std::vector<QuenloPtr> QuenloManager::activeGuardDutyQuenlos() const {
    std::vector<QuenloPtr> out;
    // An idle survivor has a null mission, and the cast of null is null, so he drops out without a
    // separate test.
    for (auto& q : livingQuenlos)
        if (std::dynamic_pointer_cast<MissionPostGuard>(q->mission())) out.push_back(q);
    return out;
}

// Searches the dead as well, so a result doesn't mean that the character is still alive. Null
// means nobody on the roster has the role.
QuenloPtr QuenloManager::getNpc(const std::string& role) const {
    for (auto& q : allQuenlos)
        if (q->npcValue == role) return q;
    return nullptr;
}

std::vector<QuenloPtr> QuenloManager::builders() const {
    return getLivingQuenlosWithSkill(Quenlo::SKILL_BUILDING, livingQuenlos);
}
std::vector<QuenloPtr> QuenloManager::leaders() const {
    return getLivingQuenlosWithSkill(Quenlo::SKILL_LEADING, livingQuenlos);
}
std::vector<QuenloPtr> QuenloManager::scientists() const {
    return getLivingQuenlosWithSkill(Quenlo::SKILL_SCIENCE, livingQuenlos);
}
std::vector<QuenloPtr> QuenloManager::soldiers() const {
    return getLivingQuenlosWithSkill(Quenlo::SKILL_SOLDIERING, livingQuenlos);
}
std::vector<QuenloPtr> QuenloManager::idleSoldiers() const {
    return getLivingQuenlosWithSkill(Quenlo::SKILL_SOLDIERING, idleQuenlos());
}

// Counts survivors who are away or injured too, since being alive is the one condition.
int QuenloManager::totalLevels(const std::string& skill) const {
    int total = 0;
    for (auto& q : livingQuenlos)
        total += q->getSkillLevel(skill);
    return total;
}

// ---- creation --------------------------------------------------------------------------------------

QuenloPtr QuenloManager::createAndAddQuenlo(const std::optional<std::string>& skillGiven, int valueGiven,
                                            const std::optional<std::string>& nameGiven,
                                            std::optional<bool> maleGiven, bool add) {
    // Anything the caller leaves open is drawn here. For the value, -1 is the request for a draw,
    // so an explicit 0 stays 0.
    std::string skill = skillGiven ? *skillGiven : DifficultyManager::pickFoundQuenloSkill();
    int value = valueGiven == -1 ? DifficultyManager::pickFoundQuenloSkillValue() : valueGiven;
    bool isMale = maleGiven ? *maleGiven : Utils::getRandChance(2, 3);
    std::string name = nameGiven ? *nameGiven : getRandomName(skill, isMale);
    std::string outfit = platform::toLower(Quenlo::getJobName(skill));
    // The repeats in the male table act as weights, so this draws from the full table and not from
    // the unique one. Accessories may be shared between survivors, unlike the faces and hair
    // below.
    std::string accessory =
        Utils::pickRandom(isMale ? Quenlo::ACCESSORIES_MALE : Quenlo::ACCESSORIES_FEMALE).value_or("none");

    const auto& faces = isMale ? Quenlo::FACES_MALE : Quenlo::FACES_FEMALE;
    const auto& hairs = isMale ? Quenlo::HAIR_MALE : Quenlo::HAIR_FEMALE;
    // Looks nobody on the roster has yet; the whole table once it is used up.
    // The roster stays until the next fort replaces it, so the new-game
    // screen's leader avoids the looks of the game before, as his name does.
    std::vector<std::string> freeFaces = faces, freeHair = hairs;
    // Works on copies of the tables, because taken looks are struck out. The creation path can
    // also run before a roster exists, and then the whole table is free.
    if (Context::quenloManager) {
        for (auto& q : Context::quenloManager->allQuenlos) {
            Utils::removeFromVector(q->face, freeFaces, true);
            Utils::removeFromVector(q->hair, freeHair, true);
        }
    }
    std::string face =
        (freeFaces.empty() ? Utils::pickRandom(faces) : Utils::pickRandom(freeFaces)).value_or("");
    std::string hair =
        (freeHair.empty() ? Utils::pickRandom(hairs) : Utils::pickRandom(freeHair)).value_or("none");

    return createAndAddQuenloSet(skill, value, name, isMale, face, hair, accessory, outfit, std::nullopt,
                                 add);
}

QuenloPtr QuenloManager::createAndAddQuenloSet(const std::string& skill, int value,
                                               const std::optional<std::string>& name, bool isMale,
                                               const std::string& face, const std::string& hair,
                                               const std::string& accessory, const std::string& outfit,
                                               const std::optional<std::string>& npcValue, bool add) {
    // The id of 0 makes the constructor take the next one. While a fort exists this raises its
    // counter even if the survivor is not added afterwards.
    auto quenlo = std::make_shared<Quenlo>(name, isMale, 0, 0, std::nullopt, false, face, hair, accessory,
                                           outfit, std::nullopt);
    quenlo->npcValue = npcValue;
    // With no main skill the value is split, the odd point going to the first draw: 7 gives 4 and
    // 3, or 7 in one skill if both draws agree.
    if (skill == Quenlo::SKILL_NONE) {
        // Two draws, which may hit the same skill.
        int half = static_cast<int>(std::floor(value / 2.0));
        auto first = Utils::pickRandom(Quenlo::SKILLS).value_or(Quenlo::SKILL_LEADING);
        quenlo->adjustSkill(first, value - half);
        auto second = Utils::pickRandom(Quenlo::SKILLS).value_or(Quenlo::SKILL_LEADING);
        quenlo->adjustSkill(second, half);
    } else {
        quenlo->adjustSkill(skill, value);
    }
    if (add) {
        if (Context::quenloManager)
            Context::quenloManager->addQuenlo(quenlo);
        else
            Utils::logError("No roster to add the new quenlo to", quenlo);
    }
    return quenlo;
}

// Draws which name parts to use, fills them from the lists for the skill and sex, and starts over
// when the result is empty, too long or too like a name on the roster.
std::string QuenloManager::getRandomName(const std::string& skill, bool isMale) {
    const bool soldier = skill == Quenlo::SKILL_SOLDIERING;
    const bool science = skill == Quenlo::SKILL_SCIENCE;
    const bool leading = skill == Quenlo::SKILL_LEADING;
    auto pick = [](const std::vector<std::string>& list) { return Utils::pickRandom(list); };

    int tries = 1;
    while (true) {
        bool nickWanted = Utils::getRandChance(1, 5);
        if (soldier)
            nickWanted = Utils::getRandChance(1, 3);
        else if (science || leading)
            nickWanted = Utils::getRandChance(1, 7);
        bool firstWanted = Utils::getRandChance(4, 5);
        if (science || leading)
            firstWanted = Utils::getRandChance(9, 10);
        else if (soldier)
            firstWanted = Utils::getRandChance(3, 5);
        bool lastWanted = Utils::getRandChance(4, 5);
        if (science || leading) lastWanted = Utils::getRandChance(9, 10);

        // This second roll overrides the choices above with a plain first and last name. A man who
        // is no soldier gets it 3 times in 4, a male soldier half the time. For women the first
        // condition is an extra chance, which makes it 19 in 20, or 9 in 10 for a soldier.
        if ((!isMale && Utils::getRandChance(4, 5)) || (!soldier && Utils::getRandChance(3, 4)) ||
            (soldier && Utils::getRandChance(1, 2))) {
            firstWanted = lastWanted = true;
            nickWanted = false;
        }

        std::optional<std::string> nick, first, last;
        if (nickWanted) {
            // A failed themed roll falls through to the general list, so soldiers and scientists
            // can have ordinary nicknames too.
            if (soldier && Utils::getRandChance(1, 3))
                nick = pick(SOLDIER_NICK_NAMES);
            else if (science && Utils::getRandChance(1, 3))
                nick = pick(SCIENTIST_NICK_NAMES);
            else
                nick = pick(NICK_NAMES);
        }
        if (firstWanted) {
            if (leading && Utils::getRandChance(1, 3)) {
                first = pick(isMale ? MALE_LEADER_FIRST_NAMES : FEMALE_LEADER_FIRST_NAMES);
                // A first name from a themed list is not left to stand alone, whatever the roll
                // for the last name said.
                lastWanted = true;
            } else if (soldier && Utils::getRandChance(1, 3)) {
                first = pick(isMale ? MALE_SOLDIER_FIRST_NAMES : FEMALE_SOLDIER_FIRST_NAMES);
                lastWanted = true;
            } else if (science && Utils::getRandChance(1, 3)) {
                first = pick(isMale ? MALE_SCIENTIST_FIRST_NAMES : FEMALE_SCIENTIST_FIRST_NAMES);
                lastWanted = true;
            } else {
                first = pick(isMale ? MALE_FIRST_NAMES : FEMALE_FIRST_NAMES);
            }
        }
        if (lastWanted) last = pick(LAST_NAMES);

        if (!nick && !first && !last) {
            tries = 1;
            continue;
        }
        // A nickname reads best before a lone name, a "The" nickname after it.
        if (nick && nick->find("The ") == std::string::npos && first && !last) {
            // Moving the lone name to the last place puts the nickname in front of it.
            last = first;
            first = std::nullopt;
        }
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // leading "The ".
        if (nick && nick->rfind("The ", 0) == 0 && !first && last) {
            first = last;
            last = std::nullopt;
        }
        std::string name = Quenlo::makeQuenloName(first, nick, last);
        // The length is counted in characters, not bytes, so accented letters don't use up the
        // limit faster.
        if (platform::utf8Length(name) > MAX_NAME_LENGTH) {
            tries = 1;
            continue;
        }
        // Clashes are put up with after a while, or a large roster could keep the loop going. Four
        // clashes in a row raise tries from 1 to 5, and the fifth name is taken even if it shares
        // a part. The roster test must come first, as sharesNamePart relies on it.
        if (Context::quenloManager && tries < 5 && sharesNamePart({first, nick, last})) {
            ++tries;
            continue;
        }
        return name;
    }
}

// ---- hurting ------------------------------------------------------------------------------------------

bool QuenloManager::maybeInjureQuenlo(const QuenloPtr& quenlo, double danger, const ResultPtr& report,
                                      bool definitelyInjure) {
    // True means that he is now on a recovery mission. False means that nothing about him has
    // changed, whether he was exempt, lost the roll or had nowhere to recover.
    if (!quenlo) {
        Utils::log("quenlo is null in QuenloManager.maybeInjureQuenlo");
        return false;
    }
    if (quenlo->dead() || quenlo->isInjured() || quenlo->isUnhurtable()) {
        Utils::log("Mentioned quenlo can't be injured", quenlo);
        return false;
    }
    if (quenlo->npcValue == Quenlo::NPC_SELFISH_DISCOVERER ||
        quenlo->npcValue == Quenlo::NPC_SELFISH_BLACKMAILER)
        return false;
    auto& fort = Context::fort;

    // The more dangerous, the likelier a death than an injury.
    double chance = DifficultyManager::injuryChanceBase + (100 - Utils::minMax(danger, 0, 100)) / 3.0 +
                    quenlo->chanceOfInjury() / 3.0;
    chance = Utils::minMax(chance, 0, 100);
    if (Config::EVERYBODY_DIES)
        chance = 0;
    else if (Config::NOBODY_DIES)
        chance = 100;
    // This comes after the two config switches and so outranks them: with enough cannibalism
    // points or starvation, and that plot not ruled out, a survivor with a total skill under 50 is
    // injured for certain.
    if (!fort->hasPlot(PlotCannibalism::EAT_DEAD_NEVER) &&
        PlotManager::plotCannibalism->hasPointsOrStarvation(4) && quenlo->totalSkill() < 50)
        chance = 100;
    // A dog or a definite injury skips the roll, whatever the chance above came to.
    if (!definitelyInjure && !quenlo->hasDog() && !Utils::getRandChance(chance, 100)) return false;

    // Hospitals first, then housing, then the rest of the fort in its order;
    // the square must have no mission.
    std::vector<MapSquarePtr> places = fort->squaresOfType(MapSquareType::hospital);
    // The duplicate test keeps a square at its first, best place in the list, so a hospital that
    // also houses people stays among the hospitals.
    for (auto& sq : fort->squaresWithProperty("houses"))
        if (!Utils::vectorContains(places, sq)) places.push_back(sq);
    for (auto& sq : fort->fortifiedSquares)
        if (!Utils::vectorContains(places, sq)) places.push_back(sq);
    // Filtering keeps the order, so the front is the best free square.
    std::erase_if(places, [](const MapSquarePtr& sq) { return sq->mission() != nullptr; });
    if (places.empty()) {
        Utils::log("Couldn't find a square to start an injury mission on, havta kill him");
        return false;
    }

    // He leaves only once a square is found, so a failed search costs him nothing. He must be off
    // the old crew before joining the new one, as his status is read from the crews of the fort's
    // missions.
    quenlo->leaveMission(true);
    auto recovery = std::make_shared<MissionRecovery>(places.front());
    recovery->addQuenlo(quenlo);
    // Being on a crew in this list is what makes isInjured true, so without this step he would
    // count as idle.
    fort->missions.push_back(recovery);
    recovery->start();
    Utils::log("Injuring quenlo", quenlo, recovery);
    if (report) {
        report->injuryMission = recovery;
        report->addInjuredQuenlo(quenlo);
    }
    return true;
}

QuenloPtr QuenloManager::pickQuenloToHurt(const std::vector<QuenloPtr>& list) {
    std::vector<QuenloPtr> candidates;
    for (auto& q : list)
        if (q && !q->isUnhurtable() && !q->dead() && !q->isInjured()) candidates.push_back(q);
    if (candidates.empty()) return nullptr;
    // A sole candidate is returned before the main leader is filtered out, so the leader can be
    // hurt when nobody else is eligible. Among two or more he is spared.
    if (candidates.size() == 1) return candidates.front();
    std::erase_if(candidates, [](const QuenloPtr& q) { return q->npcValue == Quenlo::NPC_MAIN_LEADER; });
    return Utils::weightedRandom<QuenloPtr>(candidates, [](const QuenloPtr& q) { return q->weightOfDying(); })
        .value_or(nullptr);
}

// Takes each pick out of the pool before the next. From the leader and one other, a count of 2
// picks the other first and then the leader, now alone. A count of 3 returns the same two and logs
// the shortfall.
std::vector<QuenloPtr> QuenloManager::pickQuenlosToHurt(int count, const std::vector<QuenloPtr>& list) {
    std::vector<QuenloPtr> pool = list, picked;
    for (int i = 0; i < count; ++i) {
        auto q = pickQuenloToHurt(pool);
        if (!q) continue;
        Utils::removeFromVector(q, pool);
        picked.push_back(q);
    }
    if (static_cast<int>(picked.size()) < count)
        Utils::log("Can't hurt as many quenlos as we wanted to", count, static_cast<int>(picked.size()), list,
                   picked);
    return picked;
}

// ---- picking and valuing groups --------------------------------------------------------------------------

QuenloPtr QuenloManager::findSeniorQuenlo(const std::vector<QuenloPtr>& list, bool includeHurt,
                                          const QuenloPtr& exclude, bool noLeaderBonus) {
    QuenloPtr best;
    // Starting below zero lets someone who scores 0 be chosen when there is nobody better. The
    // strict comparison further down gives a tie to the earlier in the list.
    int bestScore = -1;
    for (auto& q : list) {
        if (!q || q == exclude) continue;
        if (!includeHurt && (q->dead() || q->isInjured())) continue;
        int score = q->totalSkill() / 2;
        if (q->isUnhurtable()) score = 0;
        // The bonus puts the leader ahead of most: a total skill of 20 gives 10 + 100, against 30
        // for another's 61. It is added after the unhurtable rule, so an unhurtable leader still
        // scores 100. Once the discoverer has talked he drops to 0.
        if (q->npcValue == Quenlo::NPC_MAIN_LEADER && !noLeaderBonus) {
            bool talked = Context::fort && Context::fort->hasPlot(PlotSelfish::DISCOVERER_TALKED);
            score = talked ? 0 : score + 100;
        }
        if (score > bestScore) {
            best = q;
            bestScore = score;
        }
    }
    return best;
}

std::vector<QuenloPtr> QuenloManager::getLivingQuenlosWithSkill(const std::optional<std::string>& skill,
                                                                const std::vector<QuenloPtr>& list,
                                                                int level) {
    std::vector<QuenloPtr> out;
    for (auto& q : list) {
        if (!q || q->dead()) continue;
        // With no skill named, this finds those who have no level in anything, and the level
        // argument is ignored.
        if (skill ? q->getSkillLevel(*skill) >= level : q->highestLevel() == 0) out.push_back(q);
    }
    return out;
}

// Each member is worth 5 + 2/3 of his power, summed in thirds so that three
// defenders of power 5 give 25, as the reals would, and not 24.
int QuenloManager::getDefenseValue(const std::vector<QuenloPtr>& group, bool withScavenging) {
    int64_t n = 0, powers = 0;
    for (auto& q : group) {
        int value = q->getSkillValue(Quenlo::SKILL_SOLDIERING);
        if (withScavenging) value += q->getSkillValue(Quenlo::SKILL_SCAVENGING) / 2;
        // The power is cut to a whole number for each member here, before the sum. Half the
        // scavenging value, also rounded down, goes in before the power is taken, so it shares the
        // diminishing returns.
        powers += static_cast<int64_t>(Quenlo::getDiminishingPower(value));
        ++n;
    }
    // Dividing once at the end loses less than a point for the whole group: one defender of power
    // 4 gives 23 / 3, so 7. An empty group gives 0.
    return static_cast<int>((15 * n + 2 * powers) / 3);
}

// Each member is worth 2 + 2/3 of his power, and 5/4 of that with the
// vitals research, again summed exactly.
int QuenloManager::getKillPower(const std::vector<QuenloPtr>& group) {
    int64_t n = 0, powers = 0;
    for (auto& q : group) {
        powers += static_cast<int64_t>(q->getDiminishingSkillPower(Quenlo::SKILL_SOLDIERING));
        ++n;
    }
    int64_t thirds = 6 * n + 2 * powers;
    // 5/12 is the 5/4 bonus and the division by 3 in one step. Two members of power 5 make 32
    // thirds, which gives 13, while rounding to 10 first would give 12.
    if (Context::fort && Context::fort->hasTech(MissionTech::TECH_ZOMBIE_VITALS))
        return static_cast<int>(thirds * 5 / 12);
    return static_cast<int>(thirds / 3);
}

// Skill values are added up across the crew, so several weak builders can match a strong one. The
// limits are inclusive and tested from the top: 30 and 45 make 75, which saves 3 days, and 69
// saves 2.
int QuenloManager::getBuildDaysMinus(const std::vector<QuenloPtr>& crew) {
    int total = 0;
    for (auto& q : crew)
        total += q->getSkillValue(Quenlo::SKILL_BUILDING);
    if (total >= 110) return 4;
    if (total >= 70) return 3;
    if (total >= 30) return 2;
    if (total >= 10) return 1;
    return 0;
}

std::string QuenloManager::listQuenloNames(const std::vector<QuenloPtr>& list) {
    if (list.empty()) return "";
    if (list.size() == 1) return list[0]->quenloName();
    if (list.size() == 2) return list[0]->quenloName() + " and " + list[1]->quenloName();
    std::string out;
    // Stops one short of the end, since the last name follows "and". Three names read "A, B, and
    // C".
    for (size_t i = 0; i + 1 < list.size(); ++i)
        out += list[i]->quenloName() + ", ";
    return out + "and " + list.back()->quenloName();
}

}  // namespace haldrune
