/*
 * Brings a square inside the fort's walls and settles what was on it: half the food is kept,
 * waiting survivors run to neighbouring squares, and the fort's gains are found by counting before
 * and after. canExecute holds back squares that are unscouted, infested or out of reach, and
 * daysRequiredCalculated shortens the work for good builders. subclassFinish makes the changes,
 * then either ends with a question about a second subway entrance or passes to addResults, which
 * chooses texts by the kind of building. The fort's totals have to be read on both sides of
 * setFortified.
 */
#include "haldrune/mission/MissionAwayFortify.h"

#include <algorithm>
#include <map>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/AwayReport.h"

namespace haldrune {

namespace {

// The first subway square of the map other than this one, reclaimed or not.
MapSquarePtr otherSubway(const MapSquarePtr& square) {
    // Without a map, or with no second entrance on it, the answer is null and subclassFinish goes
    // on to the ordinary texts.
    if (!Context::map) return nullptr;
    for (auto& sq : Context::map->allSquares)
        if (sq != square && sq->type() == MapSquareType::subway) return sq;
    return nullptr;
}

// A coarse text and its mild twin; an empty coarse text is a plain one.
struct Remark {
    std::string coarse;
    std::string mild;
};

// What a reclaimed building is good for, by kind.
const std::vector<std::pair<MapSquareTypePtr, std::vector<Remark>>>& typeRemarks() {
    // Built at the first call and kept. A table at namespace scope could copy the MapSquareType
    // pointers before they are set, and its entries would then match nothing. Each kind is listed
    // once; one that is missing, such as subway, has no remarks and is left to the other texts in
    // addResults.
    static const std::vector<std::pair<MapSquareTypePtr, std::vector<Remark>>> remarks = {
        {MapSquareType::police,
         {{"",
           "The police station is safer than most buildings. It'll make a good staging point for [our] "
           "defense."}}},
        {MapSquareType::mall, {{"", "The mall is a good place to put up some extra defenses."}}},
        {MapSquareType::allmart,
         {{"It's a hell of a job finding enough material to wall in the whole [square].",
           "It's hard to find enough material to wall in the whole [square]."}}},
        {MapSquareType::farm,
         {{"", "The farm is still working. It'll give [us] a steady food supply, if a smaller one."}}},
        {MapSquareType::burbs,
         {{"", "There's a little cottage here with a white picket fence. Home sweet home."}}},
        {MapSquareType::apartment, {{"", "Lots of room in the apartment for new survivors."}}},
        {MapSquareType::school,
         {{"", "Maybe there's still something to learn at the school."},
          {"", "The school library is mostly intact. [We] could learn a thing or two here."}}},
        {MapSquareType::bar, {{"", "Someone had set up a still in the back room of the bar."}}},
        {MapSquareType::church, {{"", "[We] found a wedding party in the church. They'd all been eaten."}}},
        {MapSquareType::hospital,
         {{"[CityName] General Hospital is open for business again, damn it!",
           "[CityName] General Hospital is open for business again!"}}},
        {MapSquareType::laboratory,
         {{"", "There's still plenty of research to be done in the laboratory."},
          {"", "[We] found notes on zombie experiments in the laboratory. Creepy."}}},
        {MapSquareType::park,
         {{"Nothing here but damn squirrels. [We] should turn the park into a farm.",
           "Nothing here but squirrels. [We] should turn the park into a farm."}}},
        {MapSquareType::rubble,
         {{"", "It's only rubble, but the land underneath would make a good farm."},
          {"", "Clear away the rubble and this would be good land for a farm."}}},
        {MapSquareType::parking, {{"", "[We] could dig up the parking lot and make it a farm."}}},
        {MapSquareType::warehouse, {{"", "The warehouse is empty. [We] should build something else here."}}},
        {MapSquareType::mcnoodles,
         {{"", "[We] should tear this McNoodles down."},
          {"", "[We] can't stop humming the old McNoodles jingle. Please make it stop."}}},
        {MapSquareType::gas,
         {{"", "A gas station is useless now that there's no gas."},
          {"", "[We] could turn the gas station into a bar, or maybe a lab."}}},
        {MapSquareType::convenience, {{"", "[We] should build a bar in the 8-12 mart."}}},
        {MapSquareType::office,
         {{"Nobody misses these damn offices. Turn them into apartments.",
           "Nobody misses the offices. Turn them into apartments."}}},
        {MapSquareType::motel,
         {{"The motel rooms are filthy as hell, but people could live in them.",
           "The motel rooms are filthy, but people could live in them."},
          {"", "The motel would make a fine school."}}},
        {MapSquareType::graveyard,
         {{"",
           "The zombies in the graveyard were packed in tight but feeble. [We] burn [our] dead now, so they "
           "stay down."}}},
        {MapSquareType::bigGraveyard,
         {{"", "The big graveyard is a bloody mess, and now it's inside [our] walls."}}},
        {MapSquareType::bank, {{"", "Money is useless now. Food and weapons are what count."}}},
    };
    return remarks;
}

void addRemark(Result& report, const Remark& remark) {
    // Only remarks with two wordings go to addPair, so an empty string is never offered there as
    // the coarse text.
    if (remark.coarse.empty())
        report.addText(remark.mild);
    else
        awayreport::addPair(report, remark.coarse, remark.mild);
}

}  // namespace

// The title is fixed here from the name the square has now. It is read through `this->square`
// because the parameter has been moved from, and a missing square gives an empty name instead of a
// null access.
MissionAwayFortify::MissionAwayFortify(MapSquarePtr square) : MissionAway(std::move(square)) {
    buttonTitle = "Reclaim Area";
    missionResultTitle = (this->square ? this->square->squareName() : std::string()) + " Reclaimed";
    actionText = "reclaiming a building";
    buttonTooltip = "Build walls around this place to make it part of our fort.";
    // The figure daysRequiredCalculated starts from; what the builders save is subtracted from it.
    maxDaysRequired = 5;
    bestQuenloSkills = {"Building"};
    icon = ICON_BUILD;
    // The first two tips announce what subclassFinish will do: survivors still waiting here are
    // sent to the neighbours, and half of the food is kept.
    const auto& sq = this->square;
    // Each test draws only when the ones before it failed.
    if (sq && sq->numQuenlos > 0 && sq->isScouted() && Utils::getRandChance(1, 2))
        tipText = "Recruit the survivors here first or they'll run away to a neighboring square.";
    else if (sq && sq->numFood > 5 && Utils::getRandChance(1, 3))
        tipText = "If you reclaim now, you'll automatically scavenge half the food but no equipment.";
    else if (Utils::getRandChance(1, 2))
        tipText = "Higher level builders work faster.";
    else
        tipText = "Reclaiming is always 100% safe.";
}

// The base checks hold even under CRAZY_EASY, which lifts only the three refusals below:
// unscouted, zombies present, too far away.
bool MissionAwayFortify::canExecute() {
    if (!MissionAway::canExecute()) return false;
    if (Config::CRAZY_EASY) return true;
    // Stores the sentence and returns false together, so no refusal made through it can leave
    // without its reason.
    auto deny = [this](std::string reason) {
        executeDeniedReason = std::move(reason);
        return false;
    };
    const std::string& name = square->squareName();
    // Scouting is asked for before the zombies are counted, so the player is not told about
    // zombies on a square nobody has seen. The first refusal is the one that stays.
    if (!square->isScouted()) return deny("We need to scout this " + name + " first.");
    if (square->numZombies() > 0)
        return deny("There are too many zombies here, we need to deal with them first.");
    // At distance 1 nothing more is asked. A subway square at distance 6 passes once the fort
    // holds a subway square of its own; another kind of square at 6 is refused.
    if (square->distanceFromFort() != 1) {
        // A distant subway entrance is in reach through the tunnels of one
        // the fort already holds.
        bool subwayLink = square->type() == MapSquareType::subway && Context::fort &&
                          !Context::fort->squaresOfType(MapSquareType::subway).empty();
        if (!subwayLink) return deny("This " + name + " is too far away from the fort.");
    }
    return true;
}

// The base's answer serves only as a signal: below zero it is passed on untouched, because the
// lower limit of 1 would turn it into a single day. Otherwise builders who save 2 days need 5 - 2
// = 3, and builders who save 7 still need 1, since 5 - 7 falls under the limit.
int MissionAwayFortify::daysRequiredCalculated() const {
    int days = MissionAway::daysRequiredCalculated();
    if (days < 0) return days;
    return std::max(1, maxDaysRequired - QuenloManager::getBuildDaysMinus(quenlos));
}

// The order matters: food and survivors are settled while the square is still outside the fort,
// the walls go up between two readings of the fort's totals, and the texts come last.
void MissionAwayFortify::subclassFinish() {
    auto& fort = Context::fort;
    // canExecute refuses a square with zombies, but CRAZY_EASY skips that test, so the count can
    // be above zero here. Those zombies are credited as killed.
    result->addStatChange(Result::STAT_KILLED_ZOMBIES, square->numZombies());
    // Half, rounded up: 7 food gives 4, 1 gives 1 and 0 gives 0. It has to be worked out before
    // the next line empties the square, which drops the other half.
    result->addFood((square->numFood + 1) / 2);
    square->numFood = 0;

    // The survivors waiting here run to the neighbours that have room; the
    // rest are lost.
    int fleeing = square->numQuenlos;
    // Each neighbour outside the fort is filled up to two. With 5 fleeing and such neighbours
    // holding 0, 1 and 2, the first takes 2, the second takes 1, the third is passed over, and the
    // last 2 find no place.
    for (auto& next : square->adjacentSquares()) {
        if (fleeing <= 0) break;
        if (next->isFortified() || next->numQuenlos >= 2) continue;
        int moving = std::min(2 - next->numQuenlos, fleeing);
        next->numQuenlos += moving;
        fleeing -= moving;
    }
    // Cleared even when some found no room, so nobody is left waiting on a square that is about to
    // join the fort.
    square->numQuenlos = 0;

    if (square->type() == MapSquareType::church || square->type() == MapSquareType::bar)
        result->addMorale(Fort::BUILDING_MORALE_BONUS);

    // The totals before the walls go up. The gain is the later reading minus this one: 6 houses
    // before and 9 after are reported as 3. With setFortified moved above these lines the
    // differences would come out as zero. Without a fort the zeros are never used.
    int houses = fort ? fort->numHouses() : 0;
    int defense = fort ? fort->defenseBuildingBonus() : 0;
    int chunks = fort ? fort->numSquareChunks() : 0;
    square->setFortified(true);
    if (fort) {
        result->addStatChange(Result::STAT_HOUSES, fort->numHouses() - houses);
        result->addStatChange(Result::STAT_DEFENSE, fort->defenseBuildingBonus() - defense);
        result->addStatChange(Result::STAT_SQUARES, fort->numSquareChunks() - chunks);
    }
    trainQuenlos("Building");

    if (square->type() == MapSquareType::subway) {
        // The question is asked only while the other entrance is outside the fort. Otherwise the
        // mission ends with the ordinary texts like any other building.
        auto other = otherSubway(square);
        if (other && !other->isFortified()) {
            // The answer may come when this mission is gone, so the callbacks hold the square and
            // not `this`. The weak pointer does not keep the square alive; if it has been dropped,
            // lock gives null and no square is gained.
            std::weak_ptr<MapSquare> weakOther = other;
            auto yes = [weakOther]() -> ResultPtr {
                auto sq = weakOther.lock();
                auto outcome = std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, "Subway Fortified", sq);
                // The other entrance may have joined the fort meanwhile: only
                // a square really gained is counted.
                if (sq && !sq->isFortified() && Context::fort) {
                    // Counted before and after, as for the first square, so the report carries
                    // what the fort really gained and not an assumed amount.
                    int before = Context::fort->numSquareChunks();
                    sq->setFortified(true);
                    outcome->addStatChange(Result::STAT_SQUARES, Context::fort->numSquareChunks() - before);
                }
                outcome->addText(
                    "Both subway entrances are walled in. The tunnels under [CityName] are ours.");
                return outcome;
            };
            // Refusing changes no square. The entrance stays outside and can still be reclaimed by
            // a mission of its own, since the fort now holds the subway square that canExecute
            // asks for.
            auto no = [weakOther]() -> ResultPtr {
                auto outcome = std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, "Subway Fortified",
                                                        weakOther.lock());
                outcome->addText("[We] sealed off the tunnel to the second entrance deep underground.");
                return outcome;
            };
            std::string coarse =
                "The tunnels are secure. Nothing down there but some big-ass rats. Should [we] wall in the "
                "other entrance too?";
            std::string mild =
                "The tunnels are secure. Nothing down there but some big rats. Should [we] wall in the other "
                "entrance too?";
            // The question takes the place of the report and carries the other entrance as its
            // square. Its wording is settled now, not when the player answers, and the return
            // keeps the building texts off it.
            result = std::make_shared<ResultWithOptions>("Subway Fortified",
                                                         Player::harshLanguage() ? coarse : mild, nullptr,
                                                         other, "Yes", yes, "No", no, quenlos);
            return;
        }
    }
    addResults();
}

// The city hall and the airport have stories that speak alone and return. Other kinds get their
// own remarks, the general texts, or both. It writes to `result` without testing it, so a report
// has to exist.
void MissionAwayFortify::addResults() {
    auto& r = *result;
    auto& fort = Context::fort;
    const auto& type = square->type();
    // The story speaks until the constitution is won. After that a city hall has no entry in
    // typeRemarks and falls to the general texts. A missing fort counts as not won.
    if (type == MapSquareType::cityHall && !(fort && fort->hasPlot(PlotConstitution::WIN_CONSTITUTION))) {
        std::string text = "The city hall is in human hands again.";
        // Asked after subclassFinish has walled in this square, so the numbers can already include
        // it.
        if (!PlotConstitution::enoughChunks())
            text += " Just " + Utils::getNumberText(PlotConstitution::squaresToGo()) +
                    " more city blocks to go, and [CityName] could have a real government again.";
        else
            text += " [We] can write a constitution now, and declare a new government right here.";
        r.addText(text);
        return;
    }
    if (type == MapSquareType::airport && !(fort && fort->hasPlot(PlotAirport::FORTIFIED_AIRPORT))) {
        // Noted on the fort so that the sabotage strikes once; an airport square reclaimed later
        // goes on to the general texts.
        if (fort) fort->addPlot(PlotAirport::FORTIFIED_AIRPORT);
        // `type` was bound by reference to what the square returned, so it must not be relied on
        // after this change. The branch returns without reading it again.
        square->setType(MapSquareType::airportBroken);
        r.setTitle("Sabotage at the Heliport!");
        r.type = Result::TYPE_EVENT;
        r.addText(
            "Someone set a fuel truck on fire, and it nearly took the whole heliport with it! To fix the "
            "helicopter now, [we'll] need parts, tools and somebody who knows what they're doing.");
        return;
    }
    bool typeSpoke = false;
    // All remarks of the matching kind are added, so a school brings two. For a kind that is not
    // listed the flag stays false.
    for (auto& [kind, remarks] : typeRemarks()) {
        if (kind != type) continue;
        for (auto& remark : remarks)
            addRemark(r, remark);
        typeSpoke = !remarks.empty();
    }
    // A kind without remarks takes the general texts without a draw, so its report is not left
    // without words. A kind that has spoken gets them as well only when the draw succeeds.
    if (!typeSpoke || Utils::getRandChance(1, 2)) {
        awayreport::addPair(r, "[Our] shoulders ache like hell from all the heavy lifting.",
                            "[Our] shoulders ache from all the heavy lifting.");
        awayreport::addTexts(
            r, {
                   "[We] walled up the [square].",
                   "[We] extended the walls out to the [square].",
                   "[We] cleaned up the [square] and fortified it.",
                   "The [square] is secure.",
                   "[We] burnt the bodies in the [square].",
                   "[We] cleared the old bodies out of the [square]. [CityName] is a little safer today.",
               });
    }
}

}  // namespace haldrune
