/*
 * Builds the base from the square before init can set the inherited skill.
 */
#include "haldrune/mission/MissionTrainScientist.h"

#include "haldrune/fort/Quenlo.h"

namespace haldrune {

MissionTrainScientist::MissionTrainScientist(MapSquarePtr square) : MissionTrain(std::move(square)) {
    init(Quenlo::SKILL_SCIENCE);
}

}  // namespace haldrune
