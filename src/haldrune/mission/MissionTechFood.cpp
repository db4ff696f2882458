/*
 * Offers three food technologies one after another and reports the one completed. The constructor
 * hands the steps to initChain, which settles techType; subclassFinish chooses the text by that
 * same value and leaves the recording to MissionTech.
 */
#include "haldrune/mission/MissionTechFood.h"

#include <string>

#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"

namespace haldrune {

MissionTechFood::MissionTechFood(MapSquarePtr square) : MissionTech(std::move(square)) {
    // The order is the order of research and also sets the level: Pesticides, in second place,
    // gets level 2 and 12 days. Moving a step changes its speed as well as its turn.
    initChain({
        {TECH_FOOD_PRESERVATION, "Research Preservation",
         "Get more food from scavenging and stop it from going bad.", "researching food preservation"},
        {TECH_FOOD_PESTICIDES, "Research Pesticides",
         "Active farmers will produce more food, and prevent crop failures.", "researching pesticides"},
        {TECH_FOOD_FERTILIZER, "Research Fertilizer",
         "Farms will produce " + std::to_string(Fort::FERTILIZER_FOOD_BONUS) + " extra food.",
         "researching fertilizer"},
    });
}

void MissionTechFood::subclassFinish() {
    if (result) {
        if (techType == TECH_FOOD_PRESERVATION)
            result->addText(
                "[We] worked out how to salt, dry and can what [we] bring home. Scavenged food will go "
                "further and stop going bad.");
        else if (techType == TECH_FOOD_PESTICIDES)
            result->addText(
                "The <i>Plutella xylostella</i> moths were eating everything, so [we] bred their predator, "
                "<i>Diadegma insulare</i>. Tended farms will grow more and fail less.");
        else if (techType == TECH_FOOD_FERTILIZER)
            result->addText("[We] mixed a fertilizer from compost and ash. Every farm will grow " +
                            std::to_string(Fort::FERTILIZER_FOOD_BONUS) + " more food a day.");
    }
    // Called last, so that the base finds the text above and doesn't put in its stock one. It also
    // runs without a result, since the progress must be recorded either way.
    MissionTech::subclassFinish();
}

}  // namespace haldrune
