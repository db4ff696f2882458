/*
 * Prepares the training base for the given square, then fixes the skill through init.
 */
#include "haldrune/mission/MissionTrainBuilder.h"

#include "haldrune/fort/Quenlo.h"

namespace haldrune {

MissionTrainBuilder::MissionTrainBuilder(MapSquarePtr square) : MissionTrain(std::move(square)) {
    init(Quenlo::SKILL_BUILDING);
}

}  // namespace haldrune
