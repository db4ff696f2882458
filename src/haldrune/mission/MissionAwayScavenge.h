#pragma once

#include <memory>

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

class Equipment;
using EquipmentPtr = std::shared_ptr<Equipment>;

// Brings food back from a square, with a chance of one item picked by the
// kind of building and, when no item turns up, a chance of something to
// cheer the fort. A scouted square whose food is gone can still be searched
// "for scraps" while it holds items.
class MissionAwayScavenge : public MissionAway {
public:
    explicit MissionAwayScavenge(MapSquarePtr square);

    bool canShow() const override;
    bool canExecute() override;

    // The food this crew would bring now.
    int numFoodToFind() const;
    // The item chance of this crew, in percent (0..95).
    int chanceOfEquipment() const;

    int numFoodFound = 0;
    int moraleChange = 0;
    EquipmentPtr foundEquipment;

protected:
    void subclassFinish() override;
    void addResults();

private:
    // Scouted and eaten bare: only scraps are left.
    bool forScraps() const;
};

}  // namespace haldrune
