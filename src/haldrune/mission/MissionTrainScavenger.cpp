/*
 * Hands the square to the training base, then names its skill through init.
 */
#include "haldrune/mission/MissionTrainScavenger.h"

#include "haldrune/fort/Quenlo.h"

namespace haldrune {

MissionTrainScavenger::MissionTrainScavenger(MapSquarePtr square) : MissionTrain(std::move(square)) {
    init(Quenlo::SKILL_SCAVENGING);
}

}  // namespace haldrune
