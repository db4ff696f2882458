/*
 * Offers three technologies in turn and, when one is completed, writes its report and hands out
 * its reward: radio brings new survivors and electricity raises morale, while signalling adds only
 * text here. The constructor's initChain call fixes which step the mission stands for.
 */
#include "haldrune/mission/MissionTechQuenlos.h"

#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"

namespace haldrune {

MissionTechQuenlos::MissionTechQuenlos(MapSquarePtr square) : MissionTech(std::move(square)) {
    initChain({
        {TECH_SIGNALS, "Research Signalling", "Increases chances of recruiting survivors.",
         "researching signalling"},
        {TECH_RADIO, "Research Radio", "Hopefully people will hear our signal and come to join us.",
         "researching radios"},
        {TECH_ELECTRICITY, "Research Electricity",
         "Make everyone happier with grid power for the whole fort.", "researching electricity"},
    });
}

void MissionTechQuenlos::subclassFinish() {
    if (result) {
        if (techType == TECH_SIGNALS) {
            result->addText(
                "[We] left signs on the roads, flashed signals at night and lit smoke fires by day. Other "
                "survivors will know where to find [us].");
        } else if (techType == TECH_RADIO) {
            // Tries twice to add a survivor with Science. A try that gives none is skipped, so the
            // result never lists an empty entry.
            for (int i = 0; i < 2; ++i)
                if (auto q = QuenloManager::createAndAddQuenlo(Quenlo::SKILL_SCIENCE))
                    result->addFoundQuenlo(q);
            result->addText(
                "[We] got the radio working and kept broadcasting. Two scientists heard [us] and made it to "
                "the fort!");
        } else if (techType == TECH_ELECTRICITY) {
            // The morale goes into the result along with the text, not straight to the fort.
            result->addMorale(25);
            result->addText(
                "The lights are on again! [We] got grid power running for the whole fort. It's the "
                "brightest spot in [CityName] tonight.");
        }
    }
    // The base comes last: it would add its stock text to a result that still had none.
    MissionTech::subclassFinish();
}

}  // namespace haldrune
