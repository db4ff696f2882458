#include "haldrune/mission/MissionPost.h"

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
    return numQuenlos() < 1 ? -1 : 99;
}

}  // namespace haldrune
