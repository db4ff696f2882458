#include "testkit/strategy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>
#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/ZombieAttackManager.h"
#include "haldrune/events/ZombieMobManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionAwayClear.h"
#include "haldrune/mission/MissionInstant.h"
#include "haldrune/mission/MissionRegistry.h"
#include "testkit/driver.h"
#include "testkit/mission_commands.h"

namespace testkit {

using namespace haldrune;

namespace {

// Away missions are sent only while their danger stays at or below this.
constexpr int MAX_DANGER = 20;
// Food the fort should hold ahead, in days of its need.
constexpr int FOOD_DAYS_AHEAD = 10;
std::vector<MapSquareTypePtr> towerTypes() {
    return {MapSquareType::tower, MapSquareType::towerBunker, MapSquareType::towerTurret};
}
// The id of the one ending that is no win.
const std::string LOSING_ENDING = "lose";
// "play end" gives up after this many days without an ending.
constexpr long MAX_DAYS_TO_THE_END = 2000;

bool toCount(const std::string& s, long& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && v >= 0;
}

bool inProgress() {
    return Context::fort && Context::map && Context::quenloManager;
}

std::vector<QuenloPtr> idleSurvivors() {
    std::vector<QuenloPtr> idle;
    for (auto& q : Context::quenloManager->idleQuenlos())
        if (!q->dead()) idle.push_back(q);
    return idle;
}

std::string missionLine(const Mission& m, const std::vector<QuenloPtr>& crew) {
    std::string line = "mission " + cellText(*m.square) + " " + m.classname();
    for (auto& q : crew)
        line += " " + std::to_string(q->quenloId);
    return line;
}

}  // namespace

Strategy::Strategy(Driver& driver, uint64_t seed) : driver_(driver), seed_(seed), state_(seed) {}

// splitmix64: the strategy's own draws, apart from the game's.
uint64_t Strategy::nextRandom() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

bool Strategy::run(const std::string& line) {
    std::ostringstream answer;
    bool ok = driver_.runLine(line, answer);
    if (commands_) *commands_ << "> " << line << "\n" << answer.str();
    return ok;
}

bool Strategy::gameOver() {
    return !inProgress() || EndMenu::showingEnd;
}

std::string Strategy::outcome() {
    if (!inProgress()) return "lost";
    if (!EndMenu::showingEnd || !EndMenu::lastEnding) return "";
    if (*EndMenu::lastEnding == LOSING_ENDING) return "lost";
    return "won " + *EndMenu::lastEnding;
}

std::string Strategy::dayLine() {
    if (!inProgress()) return "no game in progress";
    auto& fort = *Context::fort;
    std::ostringstream out;
    out << "day " << fort.day << ": food " << fort.numFood() << " (+" << fort.foodPlusPerTurn() << " -"
        << fort.foodMinusPerTurn() << "), morale " << fort.morale() << ", survivors "
        << Context::quenloManager->numLivingQuenlos() << ", squares " << fort.fortifiedSquares.size() << "/"
        << Context::map->numFortifyableSquares << ", danger " << std::lround(FortUtils::attackDanger())
        << "%, zombies near " << ZombieAttackManager::surroundingThreatIgnoreMob();
    if (auto mob = ZombieMobManager::zombieMobSquare())
        out << ", horde at " << cellText(*mob) << " (" << ZombieMobManager::mobStrength() << ")";
    if (auto end = outcome(); !end.empty()) out << ", " << end;
    return out.str();
}

void Strategy::useTowers() {
    auto& fort = *Context::fort;
    const std::vector<std::pair<std::string, bool>> actions = {{"MissionInstantClear", true},
                                                               {"MissionInstantScout", false}};
    for (auto& tower : fort.squaresOfType(towerTypes())) {
        for (auto& [kind, mostZombies] : actions) {
            if (tower->mission()) break;
            if (!Utils::vectorContains(tower->type()->getMissionClasses(), kind)) continue;
            auto m = std::dynamic_pointer_cast<MissionInstant>(MissionRegistry::create(kind, tower));
            if (!m || !m->canShow() || !m->canExecute()) continue;
            // The shot goes where the most zombies stand, the look to the
            // first square the fog lets a tap reach.
            MapSquarePtr target;
            for (auto& sq : m->possibleSquares) {
                if (sq->hiddenUnderFog()) continue;
                if (!target || (mostZombies && sq->numZombies() > target->numZombies())) target = sq;
                if (!mostZombies) break;
            }
            if (!target) continue;
            if (run("mission-plan " + cellText(*tower) + " " + kind) &&
                !run("tower-target " + cellText(*tower) + " " + cellText(*target)))
                run("mission-cancel " + cellText(*tower));
        }
    }
}

void Strategy::plan() {
    auto& fort = *Context::fort;
    // The towers first: their actions free their survivor at once.
    useTowers();
    auto pool = idleSurvivors();
    const int living = Context::quenloManager->numLivingQuenlos();
    // Some always stay home: the idle defend the fort at night.
    const int reserve = std::max(1, living / 4);
    auto spare = [&] { return static_cast<int>(pool.size()) - reserve; };

    // Sends a crew picked from the pool: the best at the mission's skill,
    // added one by one until `enough` holds (at least the mission's minimum,
    // at most `most`; with `fill`, as many as `most`). Nothing when the
    // square does not offer the kind now, when the crew never gets enough or
    // its danger stays too high.
    auto send = [&](const MapSquarePtr& sq, const std::string& kind, int most, auto enough,
                    bool fill = false) {
        if (spare() <= 0 || sq->mission()) return false;
        auto m = MissionRegistry::create(kind, sq);
        if (!m || !m->canShow() || !m->canExecute()) return false;
        auto candidates = pool;
        sortForSkill(candidates,
                     m->bestQuenloSkills.empty() ? Quenlo::SKILL_NONE : m->bestQuenloSkills.front());
        std::vector<QuenloPtr> crew;
        for (auto& q : candidates) {
            if (static_cast<int>(crew.size()) >= std::min(most, spare())) break;
            if (m->requiredNpc && q->npcValue != m->requiredNpc) continue;
            if (m->onlyAllowBestSkill && q->getSkillLevel(m->bestQuenloSkills.front()) < m->minLevel())
                continue;
            crew.push_back(q);
            m->replaceQuenlos(crew);
            if (m->numQuenlosOverUnder() == 0 && m->danger() <= MAX_DANGER && enough(*m)) break;
        }
        m->replaceQuenlos(crew);
        if (crew.empty() || m->numQuenlosOverUnder() != 0 || m->danger() > MAX_DANGER ||
            !(fill || enough(*m)))
            return false;
        if (!run(missionLine(*m, crew))) return false;
        for (auto& q : crew)
            pool.erase(std::find(pool.begin(), pool.end(), q));
        return true;
    };
    auto any = [](const Mission&) { return true; };

    // Food first: farms tended and farms built while the fort eats more
    // than it grows, and food fetched while the store runs low.
    const int need = fort.foodMinusPerTurn();
    const bool shortOfFood = fort.foodPlusPerTurn() < need;
    const bool hungry = fort.numFood() < FOOD_DAYS_AHEAD * std::max(0, need - fort.foodPlusPerTurn());
    if (shortOfFood) {
        for (auto& sq : fort.squaresOfType({MapSquareType::farm, MapSquareType::farmTall}))
            send(sq, "MissionPostFarm", 1, any);
        for (auto& sq : fort.upgradeableSquares())
            send(sq, "MissionBuildFarm", 3, any);
    }
    if (hungry) {
        for (auto& sq : Context::map->allSquares)
            if (!sq->isFortified() && sq->isScouted() && !sq->hiddenUnderFog() && sq->numFood > 0 &&
                sq->distanceFromFort() <= 2)
                send(sq, "MissionAwayScavenge", 2, any);
    }

    // Morale: a preacher or a bartender while it sinks.
    if (fort.morale() < 50)
        for (auto& sq : fort.squaresOfType({MapSquareType::church, MapSquareType::bar}))
            send(sq, "MissionPostLead", 1, any);

    // Research in every laboratory, the towers first; a watchtower once the
    // attacks have begun.
    for (auto& sq : fort.squaresOfType(MapSquareType::laboratory))
        for (auto& kind : {"MissionTechTower", "MissionTechZombies", "MissionTechFood", "MissionTechQuenlos"})
            if (send(sq, kind, 1, any)) break;
    bool towerBuilding = std::any_of(fort.missions.begin(), fort.missions.end(), [](const MissionPtr& m) {
        return m->classname() == "MissionBuildTower" && !m->finished;
    });
    if (fort.day > DayManager::ATTACK_START_DAY && !towerBuilding && fort.squaresOfType(towerTypes()).empty())
        for (auto& sq : fort.upgradeableSquares())
            if (send(sq, "MissionBuildTower", 3, any)) break;

    // The fort grows: the squares next to it, the emptiest first, equal
    // ones in the strategy's own order.
    std::vector<std::pair<std::pair<int, uint64_t>, MapSquarePtr>> frontier;
    for (auto& sq : Context::map->allSquares) {
        if (sq->isFortified() || sq->type() == MapSquareType::outside || sq->hiddenUnderFog()) continue;
        bool subway =
            sq->type() == MapSquareType::subway && !fort.squaresOfType(MapSquareType::subway).empty();
        if (sq->distanceFromFort() != 1 && !subway) continue;
        frontier.push_back({{sq->numZombies(), nextRandom()}, sq});
    }
    std::sort(frontier.begin(), frontier.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : frontier) {
        const MapSquarePtr& sq = entry.second;
        if (spare() <= 0) break;
        if (sq->mission()) continue;
        if (!sq->isScouted()) {
            send(sq, "MissionAwayScout", 2, any);
        } else if (sq->numQuenlos > 0) {
            send(sq, "MissionAwayRecruit", 2, any);
        } else if (sq->numZombies() > 0) {
            send(sq, "MissionAwayClear", 6, [&sq](const Mission& m) {
                auto& clear = dynamic_cast<const MissionAwayClear&>(m);
                return clear.killPower() >= sq->numZombies();
            });
            // A crowd too big for one day is thinned by everyone we can spare.
            send(
                sq, "MissionAwayClear", spare(), [](const Mission&) { return false; }, true);
        } else {
            send(sq, "MissionAwayFortify", 3, any);
        }
    }

    // Who is left over trains or builds: soldiers trained in the schools,
    // housing while the roster is full.
    for (auto& sq : fort.squaresOfType(MapSquareType::school))
        send(sq, "MissionTrainSoldier", 2, any);
    if (Context::quenloManager->quenloSlotsAvail() <= 0)
        for (auto& sq : fort.upgradeableSquares())
            if (send(sq, "MissionBuildApartment", 3, any) || send(sq, "MissionBuildBurbs", 3, any)) break;
}

void Strategy::answerQuestions() {
    auto& results = ResultsMenu::results();
    // An answer may ask again on the same page (the gambler's next bet):
    // the first question gets a yes, what follows it a no.
    for (size_t page = 1; page <= results.size(); ++page)
        for (int asked = 0; asked < 3 && std::dynamic_pointer_cast<ResultWithOptions>(results[page - 1]);
             ++asked)
            if (asked > 0 || !run("answer yes " + std::to_string(page)))
                run("answer no " + std::to_string(page));
}

bool Strategy::playDay(std::ostream& out, std::ostream* commands) {
    commands_ = commands;
    if (!inProgress()) {
        out << "error: no game in progress\n";
        return false;
    }
    if (EndMenu::showingEnd) {
        out << "error: the game has ended: " << outcome() << "\n";
        return false;
    }
    // Each day's ties are broken afresh from the seed and the day, so that
    // playing days one at a time plays them as one run does.
    state_ = seed_ ^ (static_cast<uint64_t>(Context::fort->day) << 32);
    plan();
    answerQuestions();
    std::ostringstream answer;
    bool ok = driver_.runLine("end-day", answer);
    if (commands_) *commands_ << "> end-day\n" << answer.str();
    if (!ok) out << answer.str();
    return ok;
}

std::optional<PlayRequest> parsePlay(const std::vector<std::string>& args, std::ostream& out) {
    PlayRequest request;
    bool ok = !args.empty();
    if (ok && args[0] != "end") {
        long days = 0;
        ok = toCount(args[0], days) && days > 0;
        request.days = days;
    }
    for (size_t i = 1; ok && i < args.size(); ++i) {
        if (args[i] == "verbose")
            request.verbose = true;
        else if (long n = 0; args[i].rfind("seed=", 0) == 0 && toCount(args[i].substr(5), n))
            request.seed = static_cast<uint64_t>(n);
        else
            ok = false;
    }
    if (ok) return request;
    out << "error: play takes a number of days or end, then seed=N and verbose\n";
    return std::nullopt;
}

bool play(Driver& driver, const PlayRequest& request, std::ostream& out,
          const std::function<bool()>& afterDay) {
    if (!inProgress()) {
        out << "error: no game in progress\n";
        return false;
    }
    Strategy strategy(driver, request.seed);
    for (long day = 0; !request.days || day < *request.days; ++day) {
        if (Strategy::gameOver()) break;
        if (!request.days && day >= MAX_DAYS_TO_THE_END) {
            out << "error: no ending after " << MAX_DAYS_TO_THE_END << " days\n";
            return false;
        }
        if (!strategy.playDay(out, request.verbose ? &out : nullptr)) return false;
        out << Strategy::dayLine() << "\n";
        if (afterDay && !afterDay()) break;
    }
    return true;
}

void registerStrategyCommands(Driver& driver) {
    driver.registerCommand("play", "play DAYS|end [seed=N] [verbose]",
                           [&driver](const Driver::Args& a, const std::string&, std::ostream& out) {
                               auto request = parsePlay(a, out);
                               return request && play(driver, *request, out);
                           });
}

}  // namespace testkit
