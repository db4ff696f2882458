#pragma once

#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"

namespace haldrune {

// The base of the building missions on a reclaimed square: the square turns
// into the kind's target type. A kind sets its texts, its target and the
// level its builders need.
class MissionBuild : public Mission {
public:
    static constexpr int BUILD_DAYS = 6;

    // Draws the planning screen's tip.
    explicit MissionBuild(MapSquarePtr square);

    int minLevel() const override;
    // Reclaimed, not already the target type, not permanently safe.
    bool canShow() const override;
    // Six days less the crew's builders' bonus, at least one.
    int daysRequiredCalculated() const override;
    void subclassFinish() override;

    const MapSquareTypePtr& targetType() const { return type; }

protected:
    // What the square becomes; none unless the kind sets it.
    MapSquareTypePtr type;
    // The Building level the crew needs; 0 lets anybody go.
    int builderLevel = 1;

    // Sets the kind's texts.
    void describe(const std::string& title, const std::string& resultTitle, const std::string& action,
                  const std::string& tooltip);
    // Only builders of builderLevel or better may go; 0 lets anybody go.
    void needBuilders(int level);

private:
    void addTexts(const ResultPtr& report, const MapSquareTypePtr& oldType) const;
};

}  // namespace haldrune
