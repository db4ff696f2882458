// The misfortunes of the random-event catalogue.
#include <algorithm>
#include <cmath>

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ZombieAttackManager.h"
#include "haldrune/events/plot/PlotGangs.h"
#include "haldrune/events/plot/PlotOther.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"

namespace haldrune {

namespace {

// A misfortune that happens to everybody and names one of them.
ResultPtr everybody(const std::string& type, const std::string& title) {
    // The mentioned survivor is passed as null and the living ones as a list; callers then ask the
    // Result for its victim. Without a manager the list is empty, so a caller has to reckon with
    // having no victim.
    auto living = Context::quenloManager ? Context::quenloManager->livingQuenlos : std::vector<QuenloPtr>{};
    return std::make_shared<Result>(type, title, nullptr, std::nullopt, nullptr, living);
}

bool hasTech(const std::string& name) {
    return Context::fort && Context::fort->hasTech(name);
}

// The day and the morale below read 0 when there is no fort, so the events can compare them with
// their limits without a null test of their own.
int day() {
    return Context::fort ? Context::fort->day : 0;
}

int morale() {
    return Context::fort ? Context::fort->morale() : 0;
}

}  // namespace

// Plays out as dogs or a madman, each half of the time. Either attack is beaten off or reaches its
// victim, who is then injured or killed. A hospital changes the madman's attack only: his victim
// is patched up and nothing more happens.
ResultPtr PlotOther::randomAttack() const {
    auto r = everybody(Result::TYPE_ATTACK, "Dogs Attack");
    const auto& victim = r->mentionedQuenlo();
    // The danger serves as a percentage, worked out from the zombies around the fort and its
    // defence, which counts as 0 without a fort. It is used twice: for the chance of a hit and
    // again when deciding about the injury.
    double danger = FortUtils::getCustomAttackDanger(ZombieAttackManager::surroundingThreat(),
                                                     Context::fort ? Context::fort->defenseValue() : 0);
    bool dogs = Utils::getRandChance(1, 2);
    // At a danger of 30, about 30 attacks in 100 get through. The victim test makes sure that the
    // branches for a hit always have somebody to hurt.
    bool hit = Utils::getRandChance(danger, 100) && victim;
    if (dogs) {
        if (!hit) {
            addTexts(*r,
                     {
                         "A pack of stray dogs tried to get in, but we noticed them in time and drove them "
                         "off.",
                         "Wild dogs sniffed around the wall all night. We put a couple of them down.",
                         "Some stray dogs got inside, but we chased them out before anybody got hurt.",
                         "A wild dog got in and bit [CasualName] on the ankle. It's nothing, it will heal.",
                     });
        } else if (QuenloManager::maybeInjureQuenlo(victim, danger, r)) {
            addTexts(*r,
                     {
                         "Stray dogs got into the fort and bit [CasualName]. A few days of bed rest should "
                         "do it.",
                         "A pack of wild dogs mauled [CasualName] before we drove them off. [HeShe] needs "
                         "some bed rest.",
                         "[CasualName] was attacked by dogs that slipped through the wall and will be in "
                         "bed for a few days.",
                     });
            addPair(*r, "Those damn dogs got in again and chewed up [CasualName]. Bed rest for a few days.",
                    "Those dogs got in again and chewed up [CasualName]. Bed rest for a few days.");
        } else {
            // maybeInjureQuenlo has returned false here, and this event takes that as a fatal
            // attack. The call does the injuring itself when it returns true, so it must run only
            // once per attack.
            r->killMentionedQuenlo("Killed in the fort by wild dogs");
            addTexts(*r, {
                             "Wild dogs got into the fort in the night. [CasualName] didn't make it.",
                             "A pack of stray dogs attacked [CasualName]. We found the body in the morning.",
                             "The dogs that broke in mauled [CasualName] to death before we could help.",
                             "We lost [CasualName] to a pack of starving dogs that got over the wall.",
                         });
        }
        return r;
    }
    // The report was created with the dogs' title, so the madman's half has to replace it.
    r->setTitle("Madman Attacks");
    if (!hit) {
        addTexts(*r,
                 {
                     "A deranged man climbed over the wall in the night. We killed him before he could hurt "
                     "anybody.",
                     "Some lunatic got over the wall, screaming. We put him down.",
                 });
    } else if (Context::fort && Context::fort->numHospitals() > 0) {
        addTexts(*r,
                 {
                     "A madman got in and cut [CasualName] with a knife. The hospital patched [HimHer] up.",
                     "[CasualName] was slashed by an intruder, but the doctors at the hospital stitched the "
                     "wound right away.",
                 });
    } else if (QuenloManager::maybeInjureQuenlo(victim, danger, r)) {
        r->addText(
            "A madman got over the wall and stabbed [CasualName], who will recover after some days in "
            "bed.");
    } else {
        // This line is reached only after a hit, without a hospital and after the injury was ruled
        // out.
        r->killMentionedQuenlo("Killed by a madman");
        addTexts(*r, {
                         "A madman got into the fort and stabbed [CasualName] to death.",
                         "A raving intruder killed [CasualName] before we could stop him.",
                     });
    }
    return r;
}

// Tries the cases in a fixed order: a hidden zombie bite, then a cure in the hospital, then an
// illness without care. The first two return early, so a hospital doesn't help against a bite;
// only the antivenom does.
ResultPtr PlotOther::illness() const {
    auto r = everybody(Result::TYPE_EVENT, "Illness Strikes");
    const auto& victim = r->mentionedQuenlo();
    // Before the late game the bite can't occur. From then on it takes half of the illness events.
    if (day() >= DayManager::LATEGAME_START_DAY && Utils::getRandChance(1, 2)) {
        r->setTitle("Zombie Bite");
        if (hasTech("Zombie Antivenom")) {
            r->addText(
                "[CasualName] had hidden a zombie bite, but we found it in time. The antivenom worked.");
        } else if (victim) {
            // There is no injury roll here: without the antivenom a bite is always fatal.
            r->killMentionedQuenlo("Died of zombie infection");
            addTexts(*r, {
                             "[CasualName] had hidden a zombie bite and turned in the night.",
                             "We had to put [CasualName] down. [HeShe] had been hiding a bite.",
                             "[CasualName] hid a bite from us and turned. Maybe research could have saved "
                             "[HimHer].",
                         });
        }
        return r;
    }
    // One hospital is enough to end the illness without an injury or a death, whatever the number
    // of people.
    if (Context::fort && Context::fort->numHospitals() > 0) {
        r->setTitle("Illness Cured");
        // Picks one hospital for the report to point at, or none if the search by type finds no
        // square.
        r->setSquare(
            Utils::pickRandom(Context::fort->squaresOfType(MapSquareType::hospital)).value_or(nullptr));
        addPair(*r, "[CasualName] had a hell of a fever, but the hospital sorted it out.",
                "[CasualName] had a terrible fever, but the hospital sorted it out.");
        addTexts(*r, {
                         "An infection was going around, but the hospital treated everybody in time.",
                         "[CasualName]'s wound went bad. Luckily the hospital could treat it.",
                         "Without the hospital, this flu could have killed somebody.",
                     });
        return r;
    }
    // Everything below injures or kills somebody, so without a victim the report goes back as it
    // stands.
    if (!victim) return r;
    // The chance handed over is a fixed 50, unlike the attack above, which uses the computed
    // danger. A false result again means death.
    if (QuenloManager::maybeInjureQuenlo(victim, 50, r)) {
        std::vector<std::string> pool;
        // Harsh language swaps the mild first line for two rough ones, and the three lines after
        // it are shared. One text is drawn from five with the setting on and from four with it
        // off.
        if (Player::harshLanguage()) {
            pool.push_back("[CasualName] is sick as hell. We damn well need a hospital.");
            pool.push_back("[CasualName] caught some shitty bug. No hospital, so bed it is.");
        } else {
            pool.push_back("[CasualName] is very sick. We really need a hospital.");
        }
        pool.push_back("[CasualName] fell ill. Without a hospital, [HeShe] can only rest.");
        pool.push_back("A sickness put [CasualName] in bed. A hospital would help.");
        pool.push_back("[CasualName] has a fever. We have no hospital to treat [HimHer].");
        // The pool always holds the shared lines, so the empty fallback is there only to satisfy
        // value_or.
        r->addText(Utils::pickRandom(pool).value_or(""));
    } else {
        r->killMentionedQuenlo("Died of illness in the fort");
        std::vector<std::string> pool;
        // Here the rough line is added to the three shared ones instead of replacing one, which
        // makes four texts against three.
        if (Player::harshLanguage())
            pool.push_back("A goddamn cold killed [CasualName]. A hospital would have saved [HimHer].");
        pool.push_back("[CasualName] died of a common illness. A hospital might have saved [HimHer].");
        pool.push_back("We lost [CasualName] to a fever. If only we had a hospital.");
        pool.push_back("[CasualName] died of an infection that a hospital could have treated.");
        r->addText(Utils::pickRandom(pool).value_or(""));
    }
    return r;
}

ResultPtr PlotOther::demandBar() const {
    // People at low morale don't ask for comforts: below 25 the event stays away, which also keeps
    // its loss of 5 from hitting a fort that is already miserable. A missing fort reads as morale
    // 0 and ends here too.
    if (morale() < 25 || day() < DayManager::LATEGAME_START_DAY) return nullptr;
    // A single bar among the fort's squares is enough to silence the demand.
    if (Context::fort && !Context::fort->squaresOfType(MapSquareType::bar).empty()) return nullptr;
    auto r = everybody(Result::TYPE_EVENT, "Bad Moonshine");
    r->addMorale(-5);
    addPair(*r, "The home-made hooch is making people sick as dogs. We need a damn bar.",
            "The home-made liquor is making people sick. We need a real bar.");
    addTexts(*r,
             {
                 "[CasualName] has been brewing moonshine, and half the fort is sick from it. A proper bar "
                 "would help.",
                 "People are getting sick from [CasualName]'s home brew. We should set up a real bar.",
             });
    return r;
}

ResultPtr PlotOther::demandElectricity() const {
    // Follows the same pattern as the demand for a bar, but here a technology settles the matter
    // instead of a building.
    if (morale() < 25 || hasTech("Electricity") || day() < DayManager::LATEGAME_START_DAY) return nullptr;
    auto r = everybody(Result::TYPE_EVENT, "No Electricity");
    r->addMorale(-5);
    addPair(*r, "A few bastards are hogging the generators. Everybody else sits in the dark.",
            "A few people are hogging the generators. Everybody else sits in the dark.");
    addTexts(*r, {
                     "People are tired of living by candlelight.",
                     "Another cold shower. People want the power back.",
                     "The evenings are long with nothing to do and no power.",
                     "Complaints about the generators keep coming. We need electricity.",
                     "Everybody is fighting over the generators again.",
                     "Folks are asking when the lights will come back on.",
                 });
    return r;
}

// Works out the possible loss first and then chooses between spoiled stores and sick crops. Each
// has its own technology that prevents the loss entirely; the other technology doesn't help.
ResultPtr PlotOther::farmBlight() const {
    if (Fort::isWinter || !Context::fort) return nullptr;
    auto farms = Context::fort->squaresWithProperty("farm");
    if (farms.size() < 2) return nullptr;
    // The loss is a share of all the food in store, not of what the farms yield, and the cast
    // drops the fraction.
    double rate = Utils::getRandomNumber(0.2, 0.4);
    int loss = static_cast<int>(rate * Context::fort->numFood());
    // Too small a loss isn't worth a report. With 12 food even a share of 0.4 gives only 4, so
    // nothing happens; with 30 the loss is at least 6. The test stands before the technologies, so
    // a prevented blight also needs enough food in store.
    if (loss < 5) return nullptr;
    auto r = everybody(Result::TYPE_EVENT, "Farm Blight");
    // The farms are attached in both cases, even when it is the stores that spoil.
    r->squares = farms;
    if (Utils::getRandChance(1, 2)) {
        if (hasTech("Food Preservation")) {
            r->setTitle("Food Preserved");
            r->addText("Some of our stores began to spoil, but our preserving methods saved the food.");
        } else {
            r->setTitle("Food Goes Bad");
            r->addFood(-loss);
            addTexts(*r, {
                             "Mould got into our food stores. We had to throw a lot away.",
                             "A good part of our food went bad. Research into preservation would help.",
                         });
        }
    } else if (hasTech("Pesticides")) {
        r->setTitle("Farm Blight Prevented");
        addTexts(*r, {
                         "A blight hit the crops, but the pesticides stopped it.",
                         "Bugs swarmed the farms, but our pesticides kept the harvest safe.",
                     });
    } else {
        // The title given at creation stays for this outcome; the other three replace it.
        r->addFood(-loss);
        addTexts(*r, {
                         "A blight is killing the crops. Our farms are failing.",
                         "The farms are failing to a blight. Research could help us fight it.",
                     });
    }
    return r;
}

// Happens at most once per game, as its flag blocks every later call. It needs a fort, at least 20
// days of late game and two enemies made by earlier decisions.
ResultPtr PlotOther::sabotage() {
    if (hasPlot(SABOTAGE) || day() < DayManager::LATEGAME_START_DAY + 20 || !Context::fort) return nullptr;
    // The order of these tests is a ranking, since the text names only the first two entries. If
    // all four apply, the gang and the scientist go unmentioned.
    std::vector<std::string> suspects;
    if (hasPlot("airportManhuntNo")) suspects.push_back("the one who set fire to the heliport");
    if (hasPlot("embraceChurchRejected")) suspects.push_back("that zombie-loving writer");
    if (hasPlot("gangsRescueComplete") && !hasPlot(PlotGangs::WIN_DEFEATED_GANG))
        suspects.push_back("the Last Judgement");
    if (hasPlot("scientistRejected")) suspects.push_back("that mad scientist");
    // The text reads suspects[0] and suspects[1], so this minimum is also what keeps both within
    // the vector.
    if (suspects.size() < 2) return nullptr;
    // The flag is set only after all the conditions hold, so a refused attempt leaves the event
    // open for another day.
    addPlot(SABOTAGE);
    auto r = everybody(Result::TYPE_EVENT, "Disaster!");
    int reclaimed = static_cast<int>(Context::fort->fortifiedSquares.size());
    // Takes 15 percent of the fortified squares, rounded up and kept between 2 and 6. With 5
    // squares 0.75 becomes 1 and is raised to 2, with 25 squares 3.75 becomes 4, and with 50
    // squares 7.5 becomes 8 and is cut to 6.
    int count = std::clamp(static_cast<int>(std::ceil(reclaimed * 0.15)), 2, 6);
    int lost = 0;
    for (auto& sq : FortUtils::pickSquaresToLose(count)) {
        // The state is compared before and after the call, so the number in the report counts only
        // squares that really stopped being fortified. It can be lower than count.
        bool before = sq->isFortified();
        FortUtils::loseSquare(sq, r);
        if (before && !sq->isFortified()) ++lost;
    }
    r->addText("In the night someone blew up a key section of the wall, and the zombies overran " +
               Utils::getNumberText(lost) + " city blocks. It was " + suspects[0] + ", or " + suspects[1] +
               ".");
    return r;
}

}  // namespace haldrune
