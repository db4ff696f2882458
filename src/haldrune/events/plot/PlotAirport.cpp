/*
 * Drives the heliport story from its middle part to the repair offer, with flags on the fort as
 * its memory. At most one event is drawn per call of doPlotPoints: plain progress steps set their
 * flag as they are made, while the yes/no questions set one of two flags when answered. The
 * builder and the mall part arrive through separate hooks and count toward the same five points.
 * Once these are reached, doPlotEnd makes the repair offer and a "Yes" plans the winning mission.
 */
#include "haldrune/events/plot/PlotAirport.h"

#include <algorithm>
#include <functional>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionPlotWinAirport.h"
#include "platform/services/text_util.h"

namespace haldrune {

namespace {

// The trader's key, set when the player takes his helicopter part over his
// cure: a point of this story.
const std::string TRADER_PART = "merchantBuyCureNo";

// Shared title of the reports that progress() makes for power, builders and tools.
const std::string PROGRESS = "Helicopter Progress";

// Plot::addPlot is protected, so the free functions here cannot call it; this does the same,
// including the check for a fort.
void mark(const std::string& key) {
    if (Context::fort) Context::fort->addPlot(key);
}

// A step of the repair's preparation, on the heliport, marked by its flag.
ResultPtr progress(const std::string& key, const MapSquarePtr& heliport, const std::string& text) {
    // The flag is set while the report is being built, so calling this already makes the step
    // count. The callers test the flag first, which keeps a step from being told twice.
    mark(key);
    auto r = std::make_shared<Result>(Result::TYPE_EVENT, PROGRESS, heliport);
    r->addText(text);
    return r;
}

// An answer that marks its flag and says one thing.
ResultPtr noted(const std::string& key, const ResultPtr& outcome, const std::string& text) {
    mark(key);
    outcome->addText(text);
    return outcome;
}

}  // namespace

// Of each question's two flags one is a point: accusing the suspect, keeping the fuel, reading the
// manual. The opposite answers close the question without a point. Even if all three go that way,
// six of the nine keys remain, one more than the five needed.
std::vector<std::string> PlotAirport::plotPointsList() const {
    return {FOUND_BUILDER, ELECTRICITY, FOUND_PART,  LOTSA_BUILDERS, FLAMETHROWER_NO,
            HAS_TOOLS,     MANHUNT_YES, TRADER_PART, LAZYGUY_AIRPORT};
}

// Looked up on each call, so it follows the map as it stands. Both the working and the wrecked
// type match, and the result can be null, which callers that need the square must check.
MapSquarePtr PlotAirport::airport() {
    if (!Context::map) return nullptr;
    for (auto& sq : Context::map->allSquares)
        if (sq->type() == MapSquareType::airport || sq->type() == MapSquareType::airportBroken) return sq;
    return nullptr;
}

bool PlotAirport::airportReclaimed() {
    auto sq = airport();
    return sq && sq->isFortified();
}

// ---- the middle part ------------------------------------------------------------------------

ResultPtr PlotAirport::doPlotPoints() {
    // Events come at least four days after the sabotage and after each other;
    // the builder and the trader's part keep no such distance.
    if (timeSinceLastPlot({FORTIFIED_AIRPORT, MANHUNT_YES, MANHUNT_NO, ELECTRICITY, LOTSA_BUILDERS, HAS_TOOLS,
                           FLAMETHROWER_YES, FLAMETHROWER_NO, FOUND_PART, LAZYGUY_AIRPORT, LAZYGUY_EMBRACE}) <
        4)
        return nullptr;
    // A newest flag 3 days old still returns above; at 4 days the draw takes place. The manhunt
    // fills three of the eight places, so it tends to come up early. Once it is answered its
    // entries return null and the draw passes on to the others.
    return runRandomPlot(
        {manhunt, manhunt, manhunt, electricity, lotsaBuilders, hasTools, flamethrower, lazyquenlo});
}

// The suspect is picked before the question is built, so the question and both answers concern the
// same survivor. No flag is set until an answer runs; either flag then rules out a second manhunt.
ResultPtr PlotAirport::manhunt() {
    if (hasPlot(MANHUNT_YES) || hasPlot(MANHUNT_NO)) return nullptr;
    auto suspect = QuenloManager::pickQuenloToHurt(livingQuenlos());
    if (!suspect) return nullptr;
    const std::string title = "Manhunt for the Saboteur";
    auto heliport = airport();
    auto yes = [title, heliport, suspect] {
        addPlot(MANHUNT_YES);
        auto r = outcome({title, suspect, heliport, {}});
        addPair(
            *r,
            "It got out of hand. [We] only meant to scare the truth out of [Name], but [he] didn't survive "
            "the night. God damn it, [he] might have been innocent.",
            "It got out of hand. [We] only meant to scare the truth out of [Name], but [he] didn't survive "
            "the night. [He] might have been innocent.");
        // This acts on the survivor the outcome was built around, so the suspect must be the
        // scene's mentioned one.
        r->killMentionedQuenlo(INTERROGATION_DEATH);
        return r;
    };
    // Closes the question without a point, yet its flag still starts the four-day wait before the
    // next event.
    auto no = [title, heliport, suspect] {
        return noted(MANHUNT_NO, outcome({title, suspect, heliport, {}}),
                     "No mob justice. [We'll] keep a close eye on [Name] until there is real proof.");
    };
    auto q = ask(title, suspect, heliport, yes, no);
    q->addText(
        "The whole fort wants blood for that helicopter, and people keep pointing at [Name], who has been "
        "acting strangely ever since the fire. Should a few of [us] get together and force the truth out of "
        "[him]?");
    q->showMentionedQuenlo();
    return q;
}

ResultPtr PlotAirport::electricity() {
    if (hasPlot(ELECTRICITY) || !Context::fort || !Context::fort->hasTech("Electricity")) return nullptr;
    return progress(ELECTRICITY, airport(),
                    "With the power back on, [we] can use power tools on the helicopter. That will make the "
                    "repair a lot easier.");
}

// The limit applies to the fort's combined building levels, not to one survivor: a total of 19
// gives no event, 20 does.
ResultPtr PlotAirport::lotsaBuilders() {
    if (hasPlot(LOTSA_BUILDERS) || !Context::quenloManager ||
        Context::quenloManager->totalLevels(Quenlo::SKILL_BUILDING) < 20)
        return nullptr;
    return progress(
        LOTSA_BUILDERS, airport(),
        "[We] have plenty of building know-how in the fort now, and the builders can't wait to get "
        "their hands on that helicopter.");
}

ResultPtr PlotAirport::hasTools() {
    if (hasPlot(HAS_TOOLS) || !Context::fort) return nullptr;
    const auto& items = Context::fort->equipment;
    // Counts items rather than kinds, so three tools of the same type are enough. Empty entries
    // and items without a type are skipped. Nothing is taken from the storeroom.
    auto tools = std::count_if(items.begin(), items.end(),
                               [](const EquipmentPtr& e) { return e && e->type && e->type->isTool(); });
    if (tools < 3) return nullptr;
    return progress(
        HAS_TOOLS, airport(),
        "[We] went through the storeroom: between the wrenches, saws and toolboxes, [we] have every "
        "tool the helicopter repair needs.");
}

// Needs two builders and a reclaimed heliport when the question is made. Here "No" earns the
// point, the reverse of the manhunt.
ResultPtr PlotAirport::flamethrower() {
    if (hasPlot(FLAMETHROWER_YES) || hasPlot(FLAMETHROWER_NO) || !Context::quenloManager) return nullptr;
    if (Context::quenloManager->builders().size() < 2 || !airportReclaimed()) return nullptr;
    const std::string title = "Jet Fuel Flamethrower";
    auto heliport = airport();
    auto yes = [title, heliport] {
        addPlot(FLAMETHROWER_YES);
        // The builder is chosen when the answer runs, not when the question is asked. If the list
        // has become empty by then, the outcome simply mentions nobody.
        auto builder = Utils::pickRandom(Context::quenloManager->builders()).value_or(nullptr);
        auto r = outcome({title, builder, heliport, {}});
        addPair(
            *r,
            "The damn thing works! [Name] lost [his] eyebrows lighting it, and the zombies near the walls "
            "went up like torches. There's hardly any fuel left for flying, though.",
            "It works! [Name] lost [his] eyebrows lighting it, and the zombies near the walls went up like "
            "torches. There's hardly any fuel left for flying, though.");
        FortUtils::killSurroundingZombies(r, 20);
        return r;
    };
    auto no = [title, heliport] {
        return noted(FLAMETHROWER_NO, outcome({title, nullptr, heliport, {}}),
                     "The jet fuel stays in its tanks. [We'll] need every drop of it to fly out of here.");
    };
    auto q = ask(title, nullptr, heliport, yes, no);
    q->addText(
        "One of the builders has an idea: with the jet fuel from the heliport, [we] could build a "
        "flamethrower and mount it on a turret. Should [we]?");
    return q;
}

// Both a church square and an idle survivor are needed; an empty list of either yields null and
// the draw moves on. The reader is fixed here and kept by both answers.
ResultPtr PlotAirport::lazyquenlo() {
    if (hasPlot(LAZYGUY_AIRPORT) || hasPlot(LAZYGUY_EMBRACE) || !Context::fort || !Context::quenloManager)
        return nullptr;
    auto church = Utils::pickRandom(Context::fort->squaresOfType(MapSquareType::church)).value_or(nullptr);
    auto reader = Utils::pickRandom(Context::quenloManager->idleQuenlos()).value_or(nullptr);
    if (!church || !reader) return nullptr;
    const std::string title = "Time Enough At Last";
    auto yes = [title, reader] {
        addPlot(LAZYGUY_AIRPORT);
        auto r = outcome({title, reader, airport(), {}});
        r->addText(
            "[Name] read the repair manual cover to cover, and then taught the other builders everything "
            "in it.");
        return r;
    };
    // The reader joins the other story's side: this flag is no point here, and the outcome is set
    // at the church instead of the heliport.
    auto no = [title, reader, church] {
        addPlot(LAZYGUY_EMBRACE);
        auto r = outcome({title, reader, church, {}});
        auto writer = getNpc(Quenlo::NPC_EMBRACE_WRITER);
        // The first text needs the other story to be in its middle part and a writer to name; the
        // null test also guards the quenloName() call. The writer's name is joined in directly
        // because [Name] stands for the reader, who is the mentioned survivor.
        if (PlotManager::plotEmbrace->pointsInProgress() && writer)
            r->addText(
                writer->quenloName() +
                " is delighted: [Name] found whole chapters on zombie rites in that book, just what the "
                "church needed.");
        else
            r->addText(
                "[Name] is full of bizarre rituals from the book now. The zombie enthusiasts would love "
                "them.");
        return r;
    };
    auto q = ask(title, reader, nullptr, yes, no);
    q->addText(
        "All [Name] wants is to be left alone to read, and [he] has picked a cultural history of zombies "
        "from the church's shelves. Should [he] read the helicopter repair manual instead?");
    return q;
}

// ---- the end ----------------------------------------------------------------------------------

ResultPtr PlotAirport::doPlotEnd() {
    // While the heliport is not reclaimed or nobody is idle, this returns without setting a flag,
    // so a later call tries again. Passing this test also means that airport() found a square for
    // the mission.
    if (hasPlot(FIXING_READY) || !airportReclaimed() || !Context::quenloManager ||
        Context::quenloManager->idleQuenlos().empty())
        return nullptr;
    // Set before the question is answered, unlike the flags of the middle part, so the offer is
    // not repeated whichever button is chosen.
    addPlot(FIXING_READY);
    const std::string title = "Ready to be Fixed";
    auto heliport = airport();
    auto yes = [title, heliport] {
        // The "Yes" only plans the repair; it sets no flag and does not win the game by itself.
        planStoryMission(std::make_shared<MissionPlotWinAirport>(heliport));
        auto r = outcome({title, nullptr, heliport, {}});
        r->addText("The repair will take a while, but [our] best people are on it.");
        return r;
    };
    auto no = [title, heliport] {
        auto r = outcome({title, nullptr, heliport, {}});
        r->addText("The helicopter can wait. [We] can start the repair from the heliport at any time.");
        return r;
    };
    auto q = ask(title, nullptr, heliport, yes, no);
    q->addText("[We] have all the parts, the tools and the skills to fix the helicopter. Start now?");
    return q;
}

// ---- hooks ---------------------------------------------------------------------------------------

bool PlotAirport::builderRequested() {
    // Being static, this asks the shared story object in PlotManager. The request also ends when
    // five other points are reached first, as the middle part is then over.
    return PlotManager::plotAirport->pointsInProgress() && !hasPlot(FOUND_BUILDER);
}

// The flag is not tested here, so callers should ask builderRequested() first; a second call would
// add another builder. The bonus sits on top of the usual pick: 25 becomes 55.
QuenloPtr PlotAirport::findBuilder() {
    int value = DifficultyManager::pickFoundQuenloSkillValue() + 30;
    auto builder = QuenloManager::createAndAddQuenloSet(
        Quenlo::SKILL_BUILDING, value, BUILDER_NAME, true, "facequenlo", "haircrew", "none",
        platform::toLower(Quenlo::getJobName(Quenlo::SKILL_BUILDING)), Quenlo::NPC_AIRPORT_BUILDER);
    addPlot(FOUND_BUILDER);
    return builder;
}

// Returns null unless the report is from a mall, the part is still unfound, the middle part is
// running and nobody was killed. Five points reached by other means therefore close this find too.
ResultPtr PlotAirport::foundPart(const ResultPtr& report) {
    if (!report || !report->square() || report->square()->type() != MapSquareType::mall) return nullptr;
    if (hasPlot(FOUND_PART) || !pointsInProgress() || !report->killedQuenlos.empty()) return nullptr;
    // This can be the fifth point, in which case the next doPlot call goes on to the repair offer.
    addPlot(FOUND_PART);
    auto r = std::make_shared<Result>(Result::TYPE_MISSION, "Found Helicopter Part", report->square(),
                                      std::nullopt, report->mentionedQuenlo(), report->quenlosClone());
    r->addText(
        "There's a shop for helicopter parts at the mall, and [we] found a replacement swashplate in "
        "its back room!");
    // The food the mission found still shows.
    r->statChanges = report->statChanges;
    return r;
}

}  // namespace haldrune
