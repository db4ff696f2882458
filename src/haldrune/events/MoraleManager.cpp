/*
 * Decides whether low morale costs the fort something tonight and writes the report about it.
 * doMorale passes a row of gates, builds one Result around a drawn survivor, then either files a
 * harmless complaint or lets a random number choose an event method. Each event method tests its
 * own limit first, changes the game next and adds its texts last, because Result fills in names
 * and deaths at the moment a text is added. The texts are alternatives, of which Result::text
 * picks one.
 */
#include "haldrune/events/MoraleManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/mission/Mission.h"

namespace haldrune {

namespace {

// The coarse wording with harsh language on, its milder twin otherwise.
std::string harsh(const std::string& coarse, const std::string& mild) {
    // Both wordings are built before the call and one is kept, so changing the language setting
    // later doesn't alter reports already written.
    return Player::harshLanguage() ? coarse : mild;
}

}  // namespace

void MoraleManager::doMorale() {
    auto& fort = Context::fort;
    if (!fort || fort->lostTheGame() || Config::DISABLE_DAILY_EVENTS) return;
    // Read once and handed to the events by value. A death lowers the fort's morale by up to 5
    // through the report, but the limits are still tested against this figure.
    int morale = fort->morale();
    // Morale of exactly 40 still passes, and day 32 is the first on which anything can happen.
    if (morale > 40 || fort->day <= DayManager::MORALE_START_DAY + 1) return;

    // The survivor an event befalls is drawn among all the living.
    auto living = Context::quenloManager->livingQuenlos;
    // No one is named, so the Result picks its own mentioned survivor from the living list passed
    // as the involved people.
    auto report =
        std::make_shared<Result>(Result::TYPE_EVENT, std::nullopt, nullptr, std::nullopt, nullptr, living);
    // The complaints and nearly all the events speak of the mentioned survivor, so without one
    // there is nothing to tell.
    if (!report->mentionedQuenlo()) {
        Utils::log("Nobody for the morale events to befall.");
        return;
    }

    // A complaint only adds text and takes nothing from the fort. It ends the night's morale step,
    // so no harmful event can follow it.
    if (Utils::getRandChance(1, 3)) {
        report->setTitle("Unhappy Survivors");
        report->addText(
            harsh("Where the hell is a [guy] supposed to relax around here? [Name] says [he]'s sick of "
                  "staring at the same damn walls.",
                  "Where is a [guy] supposed to relax around here? [Name] says [he]'s tired of staring "
                  "at the same walls."));
        report->addText(
            "[Name] was caught packing a bag last night. [He] wanted to leave, and [he] isn't the only "
            "one thinking about it.");
        report->addText(
            "People sit around complaining instead of doing anything about it. [Name] says nobody "
            "seems happy here any more.");
        report->addText(
            "There's a lot of grumbling around the fort. [CasualName] says the mood has been bleak "
            "for days.");
        report->addText(
            "A quarrel over who sleeps where turned into a shoving match. [CasualName] got the worst "
            "of it.");
        report->addText(
            "[Name] keeps asking why [we] don't have a bar or a church. People need something to lift "
            "their spirits.");
        ResultsMenu::addResult(report);
        return;
    }
    // From day 32 to day 49 complaints are the only possible outcome; the harmful events start on
    // day 50.
    if (fort->day < DayManager::MORALE_START_DAY + 20) return;

    // The chance in 100 of a quiet night. The day part shrinks from 55 on day 50 to 0 on day 105
    // and after, so morale 20 with no bonus gives 75 on day 50 and 20 on day 105. Higher morale
    // makes the night quieter.
    int safety = morale + DifficultyManager::moraleCheckBonus +
                 std::max(DayManager::LATEGAME_START_DAY + 40 - fort->day, 0);
    if (Utils::getRandChance(safety, 100)) return;

    // Stays the drawn survivor's report unless a strike puts its own in its place.
    ResultPtr shown = report;
    // The number of cases sets the weight: one number each for suicide, murder and a fight, two
    // for desertion, three for a strike, four for riots, and whatever is above 11 for food theft.
    switch (Utils::getRandomInt(0, 14)) {
        case 0:
            suicide(report, morale);
            break;
        case 1:
            murder(report, morale);
            break;
        case 2:
            fight(report, morale);
            break;
        case 3:
        case 4:
            desertion(report, morale);
            break;
        case 5:
        case 6:
        case 7:
            shown = strike(report, morale);
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            riots(report, morale);
            break;
        default:
            foodTheft(report);
            break;
    }
    // An event whose limit wasn't met has added no text, and its report is passed on all the same.
    // No other event is drawn instead.
    ResultsMenu::addResult(shown);
}

void MoraleManager::suicide(const ResultPtr& report, int morale) {
    if (morale >= 20) return;
    // The death comes before the title and texts, which are filtered with the report's list of
    // killed people as it stands at that moment.
    report->killMentionedQuenlo("Killed [himself]");
    report->setTitle("Suicide");
    report->addText(
        "[Name] couldn't take it any more. [We] found [him] this morning; [he] had killed [himself].");
    report->addText("Life in [CityName] was too much for [CasualName]. [He] took [his] own life last night.");
}

void MoraleManager::murder(const ResultPtr& report, int morale) {
    if (morale >= 20) return;
    // Recorded as a death like any other, with the same loss of morale. No killer is chosen, which
    // is why the texts name nobody.
    report->killMentionedQuenlo("Murdered");
    report->setTitle("Murder");
    report->addText("[Name] was found murdered in the night. Nobody admits to seeing anything.");
    report->addText("Someone killed [CasualName] in [his] sleep. Now everybody is watching everybody else.");
}

void MoraleManager::fight(const ResultPtr& report, int morale) {
    if (morale >= 30) return;
    auto mentioned = report->mentionedQuenlo();
    auto reporting = report->reportingQuenlo();
    std::vector<QuenloPtr> others;
    // The opponent can be neither the survivor who gets hurt nor the one who tells the story, so a
    // fight needs at least a third living person.
    for (auto& q : Context::quenloManager->livingQuenlos)
        if (q != mentioned && q != reporting) others.push_back(q);
    // An empty list gives no pick, which value_or turns into a null pointer for the test below.
    auto other = Utils::pickRandom(others).value_or(nullptr);
    if (!other) {
        Utils::logError("Could not find a killer quenlo from ", Context::quenloManager->livingQuenlos.size());
        return;
    }
    // Put into the texts as a plain name, since the bracketed words stand for the mentioned
    // survivor only.
    const std::string name = other->quenloName();

    // Grows as morale falls: 10 at morale 27, 50 at morale 15 and 100 at morale 0. The limit above
    // keeps it over zero.
    double danger = (30 - morale) * 100.0 / 30;
    // The report goes along with the call. Only when the answer is false does the fight go on to
    // the death below, so one fight never writes both sets of texts.
    if (QuenloManager::maybeInjureQuenlo(mentioned, danger, report)) {
        report->setTitle("Injury from a Fight");
        report->addText(harsh("[Name] and " + name +
                                  " got into a damn brawl over nothing. [Name] got the worst "
                                  "of it and needs bed rest.",
                              "[Name] and " + name +
                                  " got into a brawl over nothing. [Name] got the worst of it "
                                  "and needs bed rest."));
        report->addText(
            harsh(name + " beat the crap out of [CasualName] after an argument. [He]'ll live, but "
                         "[he] won't be up for a while.",
                  name + " beat up [CasualName] after an argument. [He]'ll live, but [he] won't be up "
                         "for a while."));
        report->addText(harsh("A shouting match between [CasualName] and " + name +
                                  " turned into a fistfight. [CasualName] is hurt like hell.",
                              "A shouting match between [CasualName] and " + name +
                                  " turned into a fistfight. [CasualName] is badly hurt."));
        report->addText(
            harsh(name + " smashed a bottle over [CasualName]'s damn head in a fight. [He]'s laid up "
                         "for a few days.",
                  name + " smashed a bottle over [CasualName]'s head in a fight. [He]'s laid up for a "
                         "few days."));
        return;
    }
    // Comes after the opponent was chosen and named, so the lists searched above still had the
    // victim among the living.
    report->killMentionedQuenlo("Accidentally killed in an argument");
    report->setTitle("Death from a Fight");
    report->addText(harsh("[Name] and " + name + " got into a fight. " + name +
                              " hit [him] too damn hard, and [CasualName] never got up.",
                          "[Name] and " + name + " got into a fight. " + name +
                              " hit [him] too hard, and [CasualName] never got up."));
    report->addText(
        harsh("An argument between [CasualName] and " + name +
                  " got out of hand. Somebody pulled a knife, and now [CasualName] is dead. One hell "
                  "of a way to go.",
              "An argument between [CasualName] and " + name +
                  " got out of hand. Somebody pulled a knife, and now [CasualName] is dead. What a "
                  "terrible way to go."));
    report->addText(
        harsh(name + " swears it was an accident, but [CasualName] is dead all the same. Damn it all.",
              name + " swears it was an accident, but [CasualName] is dead all the same. What a "
                     "waste."));
    report->addText("[Name] died in a fight with " + name + ". The whole fort is shaken.");
}

void MoraleManager::desertion(const ResultPtr& report, int morale) {
    if (morale >= 30) return;
    // A deserter leaves by the same path as the dead: the report counts a killed survivor and
    // morale drops, only the cause differs.
    report->killMentionedQuenlo("Deserted due to unhappiness");
    report->setTitle("Deserter");
    report->addText(
        "[Name] packed up and left in the night. [He] said [he]'d rather take [his] chances out there.");
    report->addText(
        "[CasualName] is gone. [He] left a note saying [he] couldn't stand living like this any more.");
    report->addText("[We] woke up to find [CasualName]'s bunk empty. [He] has deserted the fort.");
    report->addText(
        "[Name] walked out of the gate this morning and didn't look back. Nobody tried to stop [him].");
    // The gang lines join the same pool as the four above, so while that plot has points in
    // progress one of six texts is picked, and a plain one can still come up.
    if (PlotManager::plotGangs->pointsInProgress()) {
        report->addText(
            "[Name] left to join the gang. [He] said at least they know how to have a good time.");
        report->addText(
            "[CasualName] ran off to join the gang last night. [He] figured [he]'d be happier with "
            "them than with [us].");
    }
}

ResultPtr MoraleManager::strike(const ResultPtr& report, int morale) {
    // doMorale lets morale 40 through, but a strike needs 39 or less. On each early return the
    // caller gets its own report back, still without text.
    if (morale >= 40) return report;
    auto mission = Context::fort->randomFinishableMission();
    if (!mission) return report;
    // A report of its own, because a strike is told by the mission's crew and tied to its square.
    // The crew copy becomes the involved people, so the bracketed names come from among them and
    // not from the whole fort.
    auto onStrike = std::make_shared<Result>(Result::TYPE_EVENT, "On Strike", mission->square, std::nullopt,
                                             nullptr, mission->quenlosClone());
    if (!onStrike->mentionedQuenlo()) {
        Utils::log("Nobody to go on strike from", mission);
        return report;
    }
    // Done only once a striker is certain. The day's missions advance after the morale phase, so
    // the count is already a day lower when this mission's turn comes.
    --mission->daysElapsed;
    // Refers into the mission, which the local pointer keeps alive until the texts are built.
    const std::string& action = mission->actionText;
    onStrike->addText(harsh("[We]'ve had it with " + action +
                                ". [We] put down [our] tools and won't do a damn "
                                "thing today.",
                            "[We]'ve had it with " + action +
                                ". [We] put down [our] tools and won't do a thing "
                                "today."));
    onStrike->addText(
        harsh("No work got done " + action + " today. [CasualName] says everyone is sick of this crap.",
              "No work got done " + action + " today. [CasualName] says everyone has had enough."));
    onStrike->addText(harsh("Why the hell should [we] keep " + action +
                                " when nobody here is happy? [We] [are] on "
                                "strike today.",
                            "Why should [we] keep " + action +
                                " when nobody here is happy? [We] [are] on strike "
                                "today."));
    onStrike->addText("[CasualName] called a strike, and " + action +
                      " stopped for the day. Things have to get better around here.");
    return onStrike;
}

void MoraleManager::riots(const ResultPtr& report, int morale) {
    if (morale >= 20) return;
    // Set before the night's missions advance, and it stays set through the following day until
    // the next advanceDay clears it.
    Context::fort->rioting = true;
    report->setTitle("Riots!");
    report->addText(
        harsh("All hell broke loose last night. People are smashing things, and nobody will listen to a "
              "damn word.",
              "Chaos broke out last night. People are smashing things, and nobody will listen to "
              "reason."));
    report->addText(
        harsh("Riots! The whole damn fort has gone crazy. Nobody is going anywhere until this calms "
              "down.",
              "Riots! The whole fort has gone crazy. Nobody is going anywhere until this calms down."));
    report->addText(
        harsh("[Name] tried to calm the crowd and got a bottle thrown at [his] head. To hell with "
              "missions today.",
              "[Name] tried to calm the crowd and got a bottle thrown at [his] head. Nobody is going on "
              "missions today."));
    report->addText(
        "Angry survivors have taken over the fort. Until tempers cool, nobody will start any work.");
}

void MoraleManager::foodTheft(const ResultPtr& report) {
    auto& fort = *Context::fort;
    // At least 2 are stolen below, so a store of 0 or 1 is left alone.
    if (fort.numFood() <= 1) return;
    double fraction = Utils::getRandomNumber(0.1, 0.25);
    // With 100 food and a fraction of 0.18, 18 are taken. With 6 food and 0.2, the product 1.2 is
    // cut to 1 and raised to 2. A store of 2 is emptied.
    int stolen = std::max(static_cast<int>(fort.numFood() * fraction), 2);
    // Going through the report takes the food from the fort and also puts the loss in the night's
    // figures.
    report->addFood(-stolen);
    report->setTitle("Food Theft");
    report->addText(
        harsh("Some damn thief broke into the food stores last night. [Name] swears [he] will find out "
              "who.",
              "A thief broke into the food stores last night. [Name] swears [he] will find out who."));
    report->addText("Food has gone missing from the stores. [Name] thinks someone is hoarding it.");
    report->addText(
        "When [CasualName] checked the stores this morning, a good part of the food was gone. Nobody "
        "will say who took it.");
}

}  // namespace haldrune
