/*
 * Sets up the defense build for a mall or an Allmart; on other squares no target is set, so
 * canShow hides it.
 */
#include "haldrune/mission/MissionBuildDefenses.h"

#include "haldrune/map/MapSquare.h"

namespace haldrune {

MissionBuildDefenses::MissionBuildDefenses(MapSquarePtr square) : MissionBuild(std::move(square)) {
    describe("Build Defenses", "Built Defenses", "building defenses",
             "Defenses help protect the fort from zombie attacks.");
    // The parameter was moved into the base, so the member is read instead.
    if (this->square && this->square->type() == MapSquareType::mall)
        type = MapSquareType::mallDefenses;
    else if (this->square && this->square->type() == MapSquareType::allmart)
        type = MapSquareType::allmartDefenses;
    needBuilders(3);
}

}  // namespace haldrune
