#pragma once

#include <string>

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The base of the training missions at a school: up to three survivors
// train one skill for two days and each gains 15 points of it.
class MissionTrain : public Mission {
public:
    static constexpr int TRAIN_DAYS = 2;
    static constexpr int MAX_TRAINEES = 3;

    // Draws the planning screen's hint.
    explicit MissionTrain(MapSquarePtr square);

    // -1 only for a crew too small; a crew too large is refused at START.
    int daysRequiredCalculated() const override;
    void subclassFinish() override;
    int skillIncrease() const { return 15; }
    const std::string& getSkill() const { return skill; }

protected:
    std::string skill;

    // The skill and the texts that follow from it.
    void init(const std::string& skill);

private:
    void addTexts(Result& report) const;
};

}  // namespace haldrune
