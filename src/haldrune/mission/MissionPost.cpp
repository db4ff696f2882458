/*
 * Gives posts their shared frame: no days are counted, and derived kinds do their nightly step
 * only after worksTonight agrees.
 */
#include "haldrune/mission/MissionPost.h"

#include "haldrune/Utils.h"

namespace haldrune {

MissionPost::MissionPost(MapSquarePtr square) : Mission(std::move(square)) {
    buttonTitle = "Post";
    missionResultTitle = "Post Mission Complete";
    actionText = "doing something";
    buttonTooltip = "Work at a post forever";
    maxDaysRequired = 99;
    isFinishable = false;
}

int MissionPost::daysRequiredCalculated() const {
    return numQuenlos() < minQuenlosRequired ? -1 : maxDaysRequired;
}

void MissionPost::advance() {
    worksTonight();
}

// Reaching this is logged as an error, because posts are marked as not finishable.
void MissionPost::subclassFinish() {
    Utils::logError("Finished post mission.");
}

bool MissionPost::worksTonight() {
    if (finished) {
        Utils::log(classname() + " already finished, not advancing. ");
        return false;
    }
    if (!started()) {
        Utils::log(classname() + " not started, not advancing.");
        // A post still listed but never started is taken off the fort here, so it is not offered
        // again on later nights.
        removeFromFort();
        return false;
    }
    return true;
}

}  // namespace haldrune
