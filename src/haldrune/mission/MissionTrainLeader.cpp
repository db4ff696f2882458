/*
 * The base takes the square first; init then sets the skill it trains.
 */
#include "haldrune/mission/MissionTrainLeader.h"

#include "haldrune/fort/Quenlo.h"

namespace haldrune {

MissionTrainLeader::MissionTrainLeader(MapSquarePtr square) : MissionTrain(std::move(square)) {
    init(Quenlo::SKILL_LEADING);
}

}  // namespace haldrune
