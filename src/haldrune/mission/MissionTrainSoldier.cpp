/*
 * Moves the square into the training base, then selects the skill with init.
 */
#include "haldrune/mission/MissionTrainSoldier.h"

#include "haldrune/fort/Quenlo.h"

namespace haldrune {

MissionTrainSoldier::MissionTrainSoldier(MapSquarePtr square) : MissionTrain(std::move(square)) {
    init(Quenlo::SKILL_SOLDIERING);
}

}  // namespace haldrune
