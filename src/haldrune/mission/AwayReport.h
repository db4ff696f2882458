#pragma once

#include <initializer_list>
#include <string>

#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Player.h"
#include "haldrune/mission/Mission.h"

// What the away kinds' finish steps share in writing their reports.
namespace haldrune::awayreport {

// Adds each text as a candidate of the report, about its mentioned survivor
// unless another is named.
inline void addTexts(Result& report, std::initializer_list<std::string> texts,
                     const QuenloPtr& about = nullptr) {
    for (auto& text : texts)
        report.addText(text, about);
}

// One candidate worded two ways: the coarse one with harsh language on, the
// mild one off.
inline void addPair(Result& report, const std::string& coarse, const std::string& mild,
                    const QuenloPtr& about = nullptr) {
    report.addText(Player::harshLanguage() ? coarse : mild, about);
}

// When exactly one of the crew died, the cannibalism story may take over the
// report; the kind's step then ends.
inline bool storyTakesTheDead(Mission& mission) {
    if (mission.result->killedQuenlos.size() != 1) return false;
    auto eaten = PlotManager::plotCannibalism->eatTheDead(mission.result, mission.shared_from_this());
    if (!eaten) return false;
    mission.result = eaten;
    return true;
}

}  // namespace haldrune::awayreport
