/*
 * Runs a hunting trip from its button texts to its report. When the trip finishes, one roll
 * decides whether there is any food and a second how much, and the amount is left in numFoodFound.
 * The report is written last, because its texts are chosen by the dead, the injured and that
 * amount. A story that claims the dead takes over the whole finish.
 */
#include "haldrune/mission/MissionAwayHunt.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/AwayReport.h"

namespace haldrune {

MissionAwayHunt::MissionAwayHunt(MapSquarePtr square) : MissionAway(std::move(square)) {
    buttonTitle = "Hunt for Game";
    missionResultTitle = "Finished Hunting";
    actionText = "hunting";
    buttonTooltip = "Hunt for deer, rabbits or other animals.";
    bestQuenloSkills = {"Soldiering"};
    icon = ICON_SCAVENGE;
    maxDaysRequired = 1;
    // The parameter was moved into the base and hides the member of the same name, so the member
    // has to be read through this->. The coin is tossed only for an unscouted square; a scouted
    // one gets the second tip at once.
    if (this->square && !this->square->isScouted() && Utils::getRandChance(1, 2))
        tipText = "Scout here first to make it safer.";
    else
        tipText = "Send extra Soldiers along for less danger.";
}

bool MissionAwayHunt::canShow() const {
    if (!MissionAway::canShow()) return false;
    const auto& type = square->type();
    return type == MapSquareType::field || type == MapSquareType::park;
}

void MissionAwayHunt::subclassFinish() {
    // True ends the finish here: no food, no training and no texts from this class.
    if (awayreport::storyTakesTheDead(*this)) return;
    // A failed hunt is reported without rolling for food or training anyone.
    if (missionFailed()) {
        addResults();
        return;
    }
    // The chance is a share of 1, to match the second argument of the roll below. Easy mode
    // overrides the season.
    double chance = Fort::isWinter ? 0.8 : 0.5;
    if (DifficultyManager::difficulty == DifficultyManager::MODE_EASY) chance = 1;
    numFoodFound = 0;
    // Drawn even when the hunt cannot miss.
    if (Utils::getRandChance(chance, 1))
        numFoodFound =
            std::max(2, static_cast<int>(DifficultyManager::foodPerBody * Utils::getRandomNumber(0.2, 0.5)));
    // For example, a foodPerBody of 20 and a draw of 0.33 give 6.6, cut to 6; 5 and 0.25 give
    // 1.25, cut to 1 and raised to 2. A miss adds 0, and the Soldiering practice still counts.
    result->addFood(numFoodFound);
    trainQuenlos("Soldiering");
    addResults();
}

void MissionAwayHunt::addResults() {
    auto& r = *result;
    bool killed = !r.killedQuenlos.empty();
    // A failure without dead passes both this test and the next, and ends in the injury or
    // empty-handed case.
    if (killed && missionFailed()) {
        awayreport::addTexts(
            r, {
                   "Nobody has heard from [Name] since [he] went hunting at the [square]. It's too late now.",
                   "[Name] never came back from hunting. [He] was a good [guy], and [we'll] miss [him].",
                   "[We] saw [Name] shambling around the [square]. [He] is one of them now.",
                   "[Name] went hunting and never returned. [We've] given up hope.",
               });
        return;
    }
    // Here the hunt itself succeeded, so food may have been added, but the report speaks only of
    // the death.
    if (killed) {
        awayreport::addPair(
            r,
            "[Name] ignored the warning to stay with the group, wandered off like an idiot and got "
            "killed.",
            "[Name] ignored the warning to stay with the group, wandered off alone and got "
            "killed.");
        awayreport::addTexts(
            r, {
                   "[Name] was overconfident. Whatever game [we] caught wasn't worth [his] life.",
                   "There were zombies everywhere in the [square]. They tore [Name] in half.",
                   "[Name] had [his] throat torn out before [he] could even scream.",
                   "[Name] fell behind on the way back from hunting at the [square] and got jumped.",
                   "[Name] got slashed up by a zombie and died a few hours later.",
                   "[Name] was listening to music and never heard the zombie coming.",
               });
        return;
    }
    // An injury brings the texts of the injury itself.
    if (!r.injuredQuenlos.empty()) return;
    if (numFoodFound == 0) {
        awayreport::addTexts(r, {
                                    "[We] spent all day in the [square] and found nothing worth shooting.",
                                    "Not a single squirrel in the whole [square].",
                                    "[We] shot some cans and a couple of zombies, but no game.",
                                    "[We] chased something through the [square] for hours. It got away.",
                                    "The zombies in the [square] scared off every animal for miles.",
                                });
        // Outside winter two more texts hint at the better winter odds.
        if (!Fort::isWinter)
            awayreport::addTexts(
                r, {
                       "A deer got away from [us]. Tracking will be easier once there's snow on the ground.",
                       "The squirrels were too fast. There should be bigger game around come winter.",
                   });
        return;
    }
    // There is no return after this block, so a catch of 6 or more gets the small-game texts as
    // well, while 2 to 5 gets those alone.
    if (numFoodFound > 5)
        awayreport::addTexts(
            r, {
                   "[We] ran down a deer in the [square]. That's a lot of meat.",
                   "[We] brought down a doe. A fawn came looking for her, but [we] can't afford to be soft.",
                   "Suburban deer are fat and lazy, and they make good eating.",
                   "[We] caught four rabbits in a single trap.",
               });
    awayreport::addTexts(
        r, {
               "[We] got a few pheasants and a grouse.",
               "[We] caught a couple of rabbits and a few zombies. Nobody eats zombies, though.",
               "[We] flushed some pheasants out of the bushes in the [square].",
               "[We] saw a bear in the [square]! [We] settled for something smaller.",
           });
}

}  // namespace haldrune
