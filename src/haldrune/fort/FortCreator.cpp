/*
 * Turns the fort already held in Context into a playable start. createNew sets food and morale,
 * then takes one of two paths: with no carried survivors it builds a new team, otherwise it
 * registers the carried ones and remakes their items for this fort. The difficulty's extra
 * survivors come next, then the Config switches and the map, where the squares at the centre are
 * reclaimed and the cells beside them scouted. Fort, roster and map are shared through Context and
 * must exist before the call; the same fort object is returned.
 */
#include "haldrune/fort/FortCreator.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

const std::vector<std::string> FortCreator::CITY_NAMES = {
    "San Francisco", "Seattle",   "Portland",  "Edinburgh",      "Aberdeen",  "Toronto",
    "Calgary",       "Winnipeg",  "Edmonton",  "Hamilton",       "Montreal",  "Ottawa",
    "Quebec City",   "Kitchener", "Halifax",   "Windsor",        "Saskatoon", "Regina",
    "Kelowna",       "Vancouver", "Richmond",  "Gibsons",        "Kamloops",  "Penticton",
    "Burnaby",       "Langley",   "Surrey",    "Red Deer",       "Victoria",  "Nanaimo",
    "Parksville",    "Duncan",    "Ladysmith", "Campbell River", "Chemainus", "Tofino",
};

namespace {

// Null and already reclaimed squares are skipped, so a square that covers two of the given cells
// is fortified only once.
void reclaim(const MapSquarePtr& square) {
    if (square && !square->isFortified()) square->setFortified(true);
}

void newGameTeam(Fort& fort, QuenloPtr leader, const EquipTypePtr& equipType) {
    auto& roster = *Context::quenloManager;
    if (!leader)
        leader =
            QuenloManager::createAndAddQuenlo(Quenlo::SKILL_LEADING, 2, std::nullopt, std::nullopt, false);
    leader->npcValue = Quenlo::NPC_MAIN_LEADER;
    roster.addQuenlo(leader);
    // The repeated soldiering entry is deliberate input to the loop: it creates one survivor per
    // entry, so four join the leader.
    for (const auto& skill : {Quenlo::SKILL_SCAVENGING, Quenlo::SKILL_SOLDIERING, Quenlo::SKILL_SOLDIERING,
                              Quenlo::SKILL_BUILDING})
        QuenloManager::createAndAddQuenlo(skill);
    if (equipType)
        fort.equipment.push_back(Equipment::make(equipType, true, leader));
    else
        Utils::logError("No first item for the new fort");
}

void carriedGroup(Fort& fort, const std::vector<QuenloPtr>& quenlos, const std::vector<EquipmentPtr>& items) {
    // The items remade by this call, kept so that the second loop can tell whether a survivor's
    // item came along.
    std::vector<EquipmentPtr> copies;
    for (auto& item : items) {
        auto holder = item ? item->quenlo() : nullptr;
        // An item follows only when its holder is in the group. One without a holder, or with a
        // holder who stays behind, is logged and never reaches the new fort's list.
        if (!holder || !Utils::vectorContains(quenlos, holder)) {
            Utils::log("Have equipment but not the quenlo for it", item);
            continue;
        }
        auto copy = Equipment::make(item->type, true, holder, item->properName);
        fort.equipment.push_back(copy);
        copies.push_back(copy);
    }
    auto& roster = *Context::quenloManager;
    for (auto& q : quenlos) {
        // An item that was not carried along stays behind with the old fort.
        if (q->equipment() && !Utils::vectorContains(copies, q->equipment()))
            q->equipment()->setQuenlo(nullptr);
        // Ids are numbered per fort, so each survivor takes this fort's next one: with maxQuenloId
        // at 0, three survivors become 1, 2 and 3.
        q->quenloId = ++fort.maxQuenloId;
        // Only the main leader's role survives the move; other special roles are cleared.
        if (q->npcValue != Quenlo::NPC_MAIN_LEADER) q->npcValue = std::nullopt;
        roster.addQuenlo(q);
    }
}

}  // namespace

std::shared_ptr<Fort> FortCreator::createNew(const std::string& cityName, const std::string& difficulty,
                                             const QuenloPtr& leader, const EquipTypePtr& equipType,
                                             const std::vector<QuenloPtr>& quenlos,
                                             const std::vector<EquipmentPtr>& equipment) {
    auto fort = Context::fort;
    if (!fort || !Context::quenloManager || !Context::map)
        throw std::runtime_error("a new fort needs its fort, roster and map");
    fort->difficulty = difficulty;
    fort->setNumFood(DifficultyManager::startingFood);
    fort->setMorale(DifficultyManager::startingMorale);

    // The leader and equipType arguments matter only on the first path; a carried group ignores
    // both.
    if (quenlos.empty())
        newGameTeam(*fort, leader, equipType);
    else
        carriedGroup(*fort, quenlos, equipment);
    DifficultyManager::addStartingQuenlos();

    if (Config::CRAZY_EASY) {
        for (auto& type : EquipType::TYPES) {
            auto item = Equipment::make(type);
            // Two times in three a random survivor is offered the item. One who already holds
            // something keeps it, and the new item joins the stock without a holder.
            if (Utils::getRandChance(2, 3)) {
                auto q = Utils::pickRandom(Context::quenloManager->allQuenlos).value_or(nullptr);
                if (q && !q->equipment()) item->setQuenlo(q);
            }
            fort->equipment.push_back(item);
        }
    }

    auto& map = *Context::map;
    auto [cx, cy] = map.centerPoint();
    // The core is two by two, with the centre as its highest corner: a centre of (5, 5) reclaims
    // (5, 5), (5, 4), (4, 5) and (4, 4).
    for (auto [x, y] : {std::pair{cx, cy}, {cx, cy - 1}, {cx - 1, cy}, {cx - 1, cy - 1}})
        reclaim(map.getMapsquare(x, y));
    if (Config::ALL_FORTIFIED) {
        auto corner = map.getMapsquare(1, 1);
        // The loop runs over a copy of the list, so it doesn't depend on allSquares staying
        // unchanged while squares are fortified. The square at (1, 1) is left out.
        for (auto& sq : std::vector<MapSquarePtr>(map.allSquares))
            if (sq != corner) reclaim(sq);
    }
    // Cell by cell: a two-cell square on two ring cells is counted twice.
    for (auto [x, y] : {std::pair{cx - 1, cy - 2},
                        {cx, cy - 2},
                        {cx - 2, cy - 1},
                        {cx - 2, cy},
                        {cx - 1, cy + 1},
                        {cx, cy + 1},
                        {cx + 1, cy - 1},
                        {cx + 1, cy}}) {
        auto sq = map.getMapsquare(x, y);
        if (!sq) continue;
        sq->setScouted(true);
        // The extra zombies are added to those already on the square, not set in their place.
        sq->setNumZombies(sq->numZombies() + DifficultyManager::extraStartingZombies);
    }

    fort->cityName = cityName;
    Player::setStat(Player::STAT_LAST_DIFFICULTY, difficulty);
    Player::setStat(Player::STAT_LAST_CITY_SIZE, fort->mapsize);
    return fort;
}

}  // namespace haldrune
