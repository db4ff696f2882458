#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The base of every mission that sends survivors out of the fort: the
// danger, one casualty at most when it ends, failure when the whole crew was
// hurt, scouting the square on success, and the injury texts.
class MissionAway : public Mission {
public:
    explicit MissionAway(MapSquarePtr square);

    // The base checks; away kinds add nothing here.
    bool canExecute() override;
    // The casualty roll and the scouting, then the base finish.
    void finish() override;
    bool isDangerous() const override { return true; }
    // For the crew as currently chosen.
    int dangerRawCalculated() const override;

protected:
    // The danger before distance, zombies, scouting and the crew's defence.
    virtual int baseDanger() const { return 5; }
    // Every crew member is listed as killed or injured on the report.
    bool missionFailed() const;
    // The texts of an injury without a death; may cost an eye or an item, and
    // may hand the report to a story hook.
    void doInjuryResult();
};

}  // namespace haldrune
