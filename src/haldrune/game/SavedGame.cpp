/*
 * Turns the running game, held in the Context roots, into one XML document and builds it back from
 * one. Saving walks the roots in writeGame, with either a text or a tree writer. Loading passes
 * through prepare, which refuses or repairs a document, then buildPrepared, where build reads
 * squares, missions, quenlos and items in that order, because the later parts look up the earlier
 * ones by id in LoadState. Missions on the forest ring and the saved neighbour orders wait until
 * the map is complete. parse checks a text's size, tags and depth before it hands out a document.
 */
#include "haldrune/game/SavedGame.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/SavedGameCheck.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionRegistry.h"
#include "haldrune/mission/MissionTech.h"
#include "platform/services/xml_util.h"

namespace haldrune {

namespace {

// ---- values ------------------------------------------------------------------------------------
// Numbers are written and read without a locale. A whole number that is
// missing or not a number reads 0; one outside the int range is held to it.

constexpr std::string_view BLANKS = " \t\n\v\f\r";

// The text without the blanks around it (as Utils::trimSpaces), uncopied.
std::string_view trimmed(std::string_view t) {
    // Once a first non-blank is found a last one exists too, so the length below cannot wrap. A
    // text of blanks alone gives an empty view.
    const size_t b = t.find_first_not_of(BLANKS);
    if (b == std::string_view::npos) return {};
    return t.substr(b, t.find_last_not_of(BLANKS) - b + 1);
}

// The whole trimmed text must be digits with an optional minus: "12abc", "1.5" and "+5" read 0.
// Parsing goes through 64 bits so that 3000000000 can be held to 2147483647.
int readInt(const pugi::xml_node& parent, const char* name) {
    const std::string_view t = trimmed(parent.child(name).text().get());
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Too long even for 64 bits: from_chars leaves v untouched here, so the sign is taken from the
    // text itself.
    if (ec == std::errc::result_out_of_range && !t.empty())
        return t[0] == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (ec != std::errc() || end != t.data() + t.size()) return 0;
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The saved danger: -1 (none) for anything that is not a number from 0 to 100.
double readDanger(const pugi::xml_node& parent, const char* name) {
    // A missing or blank danger reads 0, while "abc" and -3 read -1 and 250 is held to 100.
    const std::string_view t = trimmed(parent.child(name).text().get());
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also accepts inf and nan. Without the isfinite test a nan would slip past both
    // comparisons below and reach the mission.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return t.empty() ? 0 : -1;
    if (v < 0) return -1;
    return std::min(v, 100.0);
}

// A number of things: never below 0.
int count(const pugi::xml_node& parent, const char* name) {
    // Used where a negative amount makes no sense, so a saved -4 becomes 0 and not a debt.
    return std::max(0, readInt(parent, name));
}

// Exactly "1", as addFlag writes it. A missing element, "true" or a 1 with blanks around it reads
// false.
bool readBool(const pugi::xml_node& parent, const char* name) {
    return std::string_view(parent.child(name).text().get()) == "1";
}

std::string readText(const pugi::xml_node& parent, const char* name) {
    // pugixml answers a missing child with a null node whose text is "", so an absent element and
    // an empty one look the same here. Where the difference matters, the callers test the child
    // itself.
    return parent.child(name).text().get();
}

std::optional<std::string> readOptional(const pugi::xml_node& parent, const char* name) {
    return Utils::reNull(std::optional<std::string>(readText(parent, name)));
}

// What a missing text is written as.
constexpr std::string_view kNull = "null";

// The document is written by one of two writers with the same calls: as text
// (a save) or as a tree (platform::XmlTextWriter, platform::XmlTreeWriter).

// An element holding a text (its text node is there even when empty).
template <class Out>
void addSafe(Out& out, const char* name, std::string_view text) {
    // The text must already be XML-safe, since nothing is checked here. Digits, flags and cell
    // lists come straight in, and free text goes through add.
    out.leaf(name, text);
}
template <class Out>
void add(Out& out, const char* name, std::string_view text) {
    // Characters XML cannot hold become '?', so that whatever is written reads back.
    if (platform::isXmlSafeText(text))
        addSafe(out, name, text);
    else
        addSafe(out, name, platform::xmlSafeText(text));
}
// Appends the number's digits, as std::to_string writes them.
void appendNumber(std::string& out, int64_t value) {
    // The longest 64-bit number, -9223372036854775808, takes 20 characters, so the buffer always
    // suffices and the error code needs no look.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
}
template <class Out>
void add(Out& out, const char* name, int64_t value) {
    // Digits and a minus sign are valid XML, so the check for unsafe characters is skipped.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    addSafe(out, name, std::string_view(buf, static_cast<size_t>(end - buf)));
}
template <class Out>
void addFlag(Out& out, const char* name, bool on) {
    addSafe(out, name, on ? "1" : "0");
}

std::string realText(double v) {
    // Without a precision to_chars writes the shortest text that reads back to the same double, so
    // 0.1 stays "0.1" and the danger survives a save and load unchanged.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "-1";
}

std::string elementText(const pugi::xml_node& node) {
    return platform::serializeXml(node, "");
}

// The pieces of a text between separators, empty ones left out, as
// istream's >> splits words when they are the blanks and getline does lines otherwise.
template <class Fn>
void forEachPiece(std::string_view text, std::string_view separators, Fn fn) {
    // fn returns whether to go on, so a false ends the walk early. The text "a,,b" split at commas
    // gives "a" and "b", and a last piece without a separator after it still counts.
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of(separators, at), text.size());
        if (end > at && !fn(text.substr(at, end - at))) return;
        at = end + 1;
    }
}

// Whole numbers separated by blanks or commas; anything else is skipped.
std::vector<int> idList(std::string_view text) {
    std::vector<int> ids;
    // A word must be a number to its end: "12 x7 5" gives 12 and 5. Returning true for a bad word
    // as well keeps one slip from losing the rest of the list.
    forEachPiece(text, " ,\t\n\v\f\r", [&](std::string_view word) {
        int v = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        if (ec == std::errc() && end == word.data() + word.size()) ids.push_back(v);
        return true;
    });
    return ids;
}

void appendCell(std::string& out, int x, int y) {
    appendNumber(out, x);
    out += ',';
    appendNumber(out, y);
}

// Takes "3,12" with no blanks inside. On failure x may already have been set, so the two are to be
// used only after a true result.
bool parseCell(const std::string& text, int& x, int& y) {
    auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto a = std::from_chars(text.data(), text.data() + comma, x);
    auto b = std::from_chars(text.data() + comma + 1, text.data() + text.size(), y);
    return a.ec == std::errc() && a.ptr == text.data() + comma && b.ec == std::errc() &&
           b.ptr == text.data() + text.size();
}

// Reorders a list by a saved order of ids; what the order does not name
// keeps its place after the named ones.
template <class T, class IdOf>
std::vector<T> reordered(const std::vector<T>& list, const std::vector<int>& order, IdOf idOf) {
    // Each element moves from rest to out at most once, so the result holds exactly the elements
    // of the list whatever the order says. Ids 4, 7, 9 with the order 9, 5, 4 give 9, 4, 7: the
    // unknown 5 is passed over. The search is linear for each id.
    std::vector<T> out, rest = list;
    for (int id : order) {
        auto it = std::find_if(rest.begin(), rest.end(), [&](const T& x) { return idOf(x) == id; });
        if (it == rest.end()) continue;
        out.push_back(*it);
        rest.erase(it);
    }
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

int64_t nowMillis() {
    using namespace std::chrono;
    // Wall-clock time, written as the date in the synopsis; it follows changes to the system
    // clock.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// ---- writing -----------------------------------------------------------------------------------

template <class Out>
void writeFortFields(Out& fort, Fort& f) {
    // The caller has opened the fort element and closes it, since it still adds the id counters
    // after these fields.
    add(fort, "food", f.numFood());
    add(fort, "cityName", f.cityName);
    add(fort, "morale", f.morale());
    add(fort, "day", f.day);
    add(fort, "startDay", f.startDay);
    add(fort, "difficulty", f.difficulty);
    add(fort, "mapsize", f.mapsize);
    addFlag(fort, "rioting", f.rioting);
    addFlag(fort, "riotingCelebrating", f.riotingCelebrating);
    addFlag(fort, "showingOverlay",
            Context::gui && Context::gui->topControls && Context::gui->topControls->showingOverlay);
    fort.begin("techList");
    // Techs without progress are left out, and build sets progress just for the techs it finds in
    // the document.
    for (auto& name : MissionTech::TECH_TYPES) {
        auto it = f.techProgress.find(name);
        if (it == f.techProgress.end() || it->second == 0) continue;
        fort.begin("tech");
        add(fort, "type", name);
        add(fort, "progress", it->second);
        fort.end();
    }
    fort.end();
    fort.begin("plotList");
    for (auto& [key, day] : f.plotEventDays) {
        fort.begin("plot");
        add(fort, "type", key);
        add(fort, "day", day);
        fort.end();
    }
    fort.end();
    fort.begin("equipment");
    // The list and its items share one element name, so readItems is given the outer element and
    // walks its children.
    for (auto& item : f.equipment) {
        fort.begin("equipment");
        add(fort, "type", item->type->typeName);
        // An item nobody holds is written with quenloId 0. The holder is stored with the item and
        // not with the quenlo, so this is the one place that says who carries what.
        auto holder = item->quenlo();
        add(fort, "quenloId", holder ? holder->quenloId : 0);
        add(fort, "properName",
            Utils::isEmpty(item->properName) ? kNull : std::string_view(*item->properName));
        fort.end();
    }
    fort.end();
    for (auto& key : Fort::SCORES)
        add(fort, ("score_" + key).c_str(), f.getScore(key));
    // build splits this list at commas, so a title must not contain one, or it would come back as
    // two.
    std::string seen;
    for (auto& title : f.seenTutorialMessages)
        seen += (seen.empty() ? "" : ",") + title;
    add(fort, "tutorialList", seen);
    // Play after a reload goes on exactly as before only with the orders
    // the game drew: the reclaimed squares' and every square's neighbours.
    std::string reclaimed;
    for (auto& sq : f.fortifiedSquares) {
        if (!reclaimed.empty()) reclaimed += ' ';
        appendNumber(reclaimed, sq->squareId);
    }
    addSafe(fort, "fortifiedOrder", reclaimed);  // digits and blanks only
    // One entry per square, its own cell, a colon, its neighbours' cells and a semicolon, as in
    // "3,4: 3,5 2,4;". restoreNeighbours parses exactly this shape, so the two change together.
    std::string neighbours;
    if (Context::map)
        for (auto& sq : Context::map->allSquares) {
            // A square whose neighbours are not yet known has no order to keep, and asking for
            // nothing here leaves the running game as it was.
            if (!sq->adjacentKnown()) continue;
            appendCell(neighbours, sq->xIndex, sq->yIndex);
            neighbours += ':';
            sq->forEachAdjacentCell([&](int x, int y) {
                neighbours += ' ';
                appendCell(neighbours, x, y);
            });
            neighbours += ';';
        }
    addSafe(fort, "adjacentOrder", neighbours);
}

template <class Out>
void writeSquare(Out& s, const MapSquarePtr& sq) {
    s.begin("square");
    add(s, "x", sq->xIndex);
    add(s, "y", sq->yIndex);
    // The type is stored by its gfxClass and found again through MapSquareType::fromSavedClass, so
    // renaming a class breaks existing saves unless that lookup still knows the old name.
    add(s, "type", sq->type()->gfxClass);
    add(s, "food", sq->numFood);
    add(s, "quenlos", sq->numQuenlos);
    add(s, "equipment", sq->numEquipment);
    add(s, "threat", sq->numZombies());
    addFlag(s, "fortified", sq->isFortified());
    addFlag(s, "hasZombieMob", sq->hasZombieMob());
    addFlag(s, "scouted", sq->isScouted());
    add(s, "safeUntilDay", sq->safeUntilDay);
    add(s, "squareId", sq->squareId);
    s.end();
}

template <class Out>
void writeMission(Out& e, const MissionPtr& m) {
    e.begin("mission");
    add(e, "startDay", m->startDay);
    add(e, "daysRequired", m->daysRequired());
    add(e, "daysElapsed", m->daysElapsed);
    // Written as a real number and not through the integer overload, which would cut off the
    // fraction.
    add(e, "dangerSaved", realText(m->dangerSaved));
    add(e, "numQuenlos", m->numQuenlos());
    add(e, "squareId", m->square->squareId);
    addFlag(e, "finished", m->finished);
    add(e, "type", m->qualifiedClassname());
    add(e, "missionId", m->missionId);
    // The cell finds a square the document does not hold (the forest), and
    // the crew keeps the order it was picked in.
    add(e, "x", m->square->xIndex);
    add(e, "y", m->square->yIndex);
    // This sets the order alone. Who belongs to the crew is read from each quenlo's missionId, so
    // an id listed here without that link adds nobody.
    std::string crew;
    for (auto& q : m->quenlosClone()) {
        if (!crew.empty()) crew += ' ';
        appendNumber(crew, q->quenloId);
    }
    addSafe(e, "crew", crew);
    e.end();
}

template <class Out>
void writeQuenlo(Out& e, const QuenloPtr& q, const std::set<const Mission*>& written) {
    e.begin("quenlo");
    add(e, "quenloId", q->quenloId);
    add(e, "quenloName", q->quenloName());
    addFlag(e, "isMale", q->isMale);
    add(e, "howDied", Utils::isEmpty(q->howDied) ? kNull : std::string_view(*q->howDied));
    add(e, "numMissions", q->numMissions);
    addFlag(e, "dead", q->dead());
    // An empty part is written as the word null, like the other missing texts of a quenlo.
    for (auto [name, value] : {std::pair<const char*, const std::string*>{"face", &q->face},
                               {"hair", &q->hair},
                               {"accessory", &q->accessory},
                               {"outfit", &q->outfit}})
        add(e, name, value->empty() ? kNull : std::string_view(*value));
    add(e, "npcValue", Utils::isEmpty(q->npcValue) ? kNull : std::string_view(*q->npcValue));
    // A mission that writeGame left out gets id 0 here, so the quenlo comes back free and does not
    // point at a mission the document lacks.
    auto mission = q->mission();
    add(e, "missionId", mission && written.count(mission.get()) ? mission->missionId : 0);
    e.begin("stats");
    for (auto& skill : Quenlo::SKILLS)
        add(e, skill.c_str(), q->getSkillRaw(skill));
    e.end();
    e.end();
}

// ---- reading -----------------------------------------------------------------------------------

struct LoadState {
    // These three maps find things by saved id. When an id occurs twice the first one keeps the
    // entry and the second is logged, but the second still joins the map, the roster or the
    // mission list.
    std::map<int, MapSquarePtr> squares;
    std::map<int, MissionPtr> missions;
    std::map<int, QuenloPtr> quenlos;
    // Missions in the fort's list, by their place in the document.
    std::vector<std::pair<int, MissionPtr>> listed;
    // Missions on a square the document does not hold, made once the map
    // is complete.
    struct Pending {
        // The mission's place among the mission elements, counted from 1, which lets listMissions
        // put it back where it stood.
        int index;
        // A handle into the document and not a copy, so the document must outlive this state.
        pugi::xml_node element;
        std::vector<QuenloPtr> crew;
    };
    // Keyed by missionId, through which readQuenlos finds the crew to collect. A mission moves
    // from here to the fort once resolvePending has its square.
    std::map<int, Pending> pending;
    // The largest ids seen, with which buildPrepared raises the fort's counters.
    int maxSquareId = 0, maxMissionId = 0, maxQuenloId = 0;
};

void readFortFields(const pugi::xml_node& fort, Fort& f) {
    f.maxSquareId = readInt(fort, "maxSquareId");
    f.maxMissionId = readInt(fort, "maxMissionId");
    f.maxQuenloId = readInt(fort, "maxQuenloId");
    // A missing day reads 0 and becomes 1, while a missing startDay stays 0. The upper limit
    // leaves room for adding to a day without overflowing an int.
    f.day = std::clamp(readInt(fort, "day"), 1, 1'000'000);
    f.startDay = std::clamp(readInt(fort, "startDay"), 0, 1'000'000);
    f.cityName = readText(fort, "cityName");
    f.difficulty = DifficultyManager::parseDifficulty(readText(fort, "difficulty"));
    f.mapsize = Map::getMapsize(readText(fort, "mapsize"));
    f.setMorale(readInt(fort, "morale"));
    f.rioting = readBool(fort, "rioting");
    f.riotingCelebrating = readBool(fort, "riotingCelebrating");
    if (Context::gui && Context::gui->topControls)
        Context::gui->topControls->showingOverlay = readBool(fort, "showingOverlay");
}

// Needs a fresh map in Context::map. A square that does not fit is logged and skipped, and the
// rest of the city still loads.
void readSquares(const pugi::xml_node& squares, LoadState& st) {
    auto& map = *Context::map;
    const int w = Map::squaresWide();
    for (pugi::xml_node s : squares.children("square")) {
        int id = readInt(s, "squareId");
        int x = readInt(s, "x"), y = readInt(s, "y");
        auto type = MapSquareType::fromSavedClass(readText(s, "type"));
        // The forest ring is the map's own; a city square lies inside it,
        // on free cells.
        int x2 = x + (type->squaresWide == 2 ? 1 : 0), y2 = y + (type->squaresHigh == 2 ? 1 : 0);
        // x2 and y2 are the far corner. On a city 10 wide, a two-wide square at x 10 reaches x2 =
        // 11, which is the forest ring, and is refused, while one at x 9 just fits.
        if (type == MapSquareType::outside || x < 1 || y < 1 || x2 > w || y2 > w) {
            Utils::logError("Square outside the city in the saved game: " + std::to_string(x) + "," +
                            std::to_string(y) + " " + type->gfxClass);
            continue;
        }
        if (map.getMapsquare(x, y) || map.getMapsquare(x2, y2)) {
            Utils::logError("Two squares on one cell in the saved game: " + std::to_string(x) + "," +
                            std::to_string(y));
            continue;
        }
        // The amounts go through count, so negative ones become 0. safeUntilDay and the id are
        // plain numbers and keep their sign.
        auto sq = MapSquare::make(x, y, type, true, count(s, "threat"), count(s, "food"), count(s, "quenlos"),
                                  count(s, "equipment"), readBool(s, "fortified"), readBool(s, "scouted"),
                                  readBool(s, "hasZombieMob"), readInt(s, "safeUntilDay"), id);
        // The id is read from the square made, so the lookup agrees with what the square itself
        // holds.
        if (st.squares.count(sq->squareId))
            Utils::logError("Duplicate squareId in the saved game: ", sq->squareId);
        else
            st.squares[sq->squareId] = sq;
        st.maxSquareId = std::max(st.maxSquareId, sq->squareId);
        map.addSquare(sq);
    }
}

void logMissingSquare(int squareId, const pugi::xml_node& e) {
    Utils::logError("Square was null for mission during load: " + std::to_string(squareId));
    Utils::logError("\n" + elementText(e) + "\n");
}

// Gives null after logging when the type is unknown or the mission cannot be made. The callers
// then go on to the next one, so a bad mission costs itself and not the whole game.
MissionPtr makeMission(const pugi::xml_node& e, const MapSquarePtr& square) {
    std::string type = readText(e, "type");
    if (!MissionRegistry::contains(type)) {
        Utils::logError("Unrecognized mission class: " + type);
        Utils::logError(elementText(e));
        return nullptr;
    }
    MissionPtr m;
    // An exception from a mission's construction is stopped here, as it would otherwise end the
    // load half way.
    try {
        m = MissionRegistry::create(type, square);
    } catch (const std::exception& ex) {
        Utils::logError("Failed to instanciate mission: " + elementText(e), ex);
        return nullptr;
    }
    if (!m) {
        Utils::logError("Failed to instanciate mission: " + elementText(e));
        return nullptr;
    }
    m->load(readInt(e, "missionId"), readInt(e, "daysElapsed"), readInt(e, "startDay"),
            readInt(e, "daysRequired"), readDanger(e, "dangerSaved"));
    return m;
}

// Records a made mission; the started ones join the fort's list.
void recordMission(const MissionPtr& m, int index, Fort& f, LoadState& st) {
    // A mission without a usable id takes the next one from the fort's counter, so that it can be
    // keyed below.
    if (m->missionId <= 0) m->missionId = ++f.maxMissionId;
    if (st.missions.count(m->missionId))
        Utils::logError("Duplicate missionId in the saved game: ", m->missionId);
    else
        st.missions[m->missionId] = m;
    st.maxMissionId = std::max(st.maxMissionId, m->missionId);
    // The mission is already in st.missions, so quenlos that name it still find it and no missing
    // mission is logged for them. It just never reaches the fort's list.
    if (!m->started()) {
        Utils::log("Unstarted mission in savegame, throwing it out");
        return;
    }
    st.listed.emplace_back(index, m);
}

// Runs after readSquares, whose id lookup it needs, and before readQuenlos, which puts the crews
// on the missions made here.
void readMissions(const pugi::xml_node& missions, Fort& f, LoadState& st) {
    int index = 0;
    for (pugi::xml_node e : missions.children("mission")) {
        // Counted before anything is skipped, finished missions included, because restoreCrews
        // numbers the same elements again and the two counts must match.
        ++index;
        if (readBool(e, "finished")) continue;
        int squareId = readInt(e, "squareId");
        auto it = st.squares.find(squareId);
        if (it == st.squares.end()) {
            // A square outside the document, such as the forest, is found
            // by its cell once the map is complete.
            if (e.child("x") && e.child("y") && readInt(e, "startDay") > -1) {
                int id = readInt(e, "missionId");
                // Waiting missions are told apart by id, so one without an id, or with an id
                // already taken, cannot wait and is logged as missing its square.
                if (id > 0 && !st.pending.count(id) && !st.missions.count(id)) {
                    // The crew starts empty and is filled by readQuenlos. The id counts towards
                    // the maximum at once, since the fort's counters are raised before this
                    // mission is made.
                    st.pending[id] = {index, e, {}};
                    st.maxMissionId = std::max(st.maxMissionId, id);
                    continue;
                }
            }
            logMissingSquare(squareId, e);
            continue;
        }
        if (auto m = makeMission(e, it->second)) recordMission(m, index, f, st);
    }
}

// Needs the missions, made or waiting, and an existing roster in Context::quenloManager, which is
// used without a test.
void readQuenlos(const pugi::xml_node& quenlos, LoadState& st) {
    auto& roster = *Context::quenloManager;
    for (pugi::xml_node e : quenlos.children("quenlo")) {
        int id = readInt(e, "quenloId");
        auto q = std::make_shared<Quenlo>(
            readOptional(e, "quenloName"), readBool(e, "isMale"), readInt(e, "numMissions"), id,
            readOptional(e, "howDied"), readBool(e, "dead"), readOptional(e, "face").value_or(""),
            readOptional(e, "hair").value_or(""), readOptional(e, "accessory").value_or(""),
            readOptional(e, "outfit").value_or(""), readOptional(e, "npcValue"));
        // 0 means no mission. Otherwise the order of the tests matters: the dead are kept off
        // missions first, then a made mission is preferred to a waiting one.
        if (int missionId = readInt(e, "missionId"); missionId > 0) {
            auto m = st.missions.find(missionId);
            auto p = st.pending.find(missionId);
            if (q->dead()) {
                Utils::logError("A dead quenlo (" + std::to_string(q->quenloId) + ") on mission (" +
                                std::to_string(missionId) + ") during load; left out of it.");
            } else if (m != st.missions.end()) {
                m->second->addQuenlo(q);
            } else if (p != st.pending.end()) {
                // The mission does not exist yet, so the quenlo is noted and joins it in
                // resolvePending.
                p->second.crew.push_back(q);
            } else {
                Utils::logError("Could not find quenlo (" + std::to_string(q->quenloId) + ") mission (" +
                                std::to_string(missionId) + ") during load.\n");
            }
        }
        // Without a stats element every skill reads 0, since pugixml lets a null node be asked for
        // children.
        pugi::xml_node stats = e.child("stats");
        for (auto& skill : Quenlo::SKILLS)
            q->adjustSkill(skill, readInt(stats, skill.c_str()));
        if (st.quenlos.count(q->quenloId))
            Utils::logError("Duplicate quenloId in the saved game: ", q->quenloId);
        else
            st.quenlos[q->quenloId] = q;
        st.maxQuenloId = std::max(st.maxQuenloId, q->quenloId);
        roster.addQuenlo(q);
    }
}

// Runs after readQuenlos, whose id lookup it needs. An item whose holder is unknown or dead is
// kept, held by nobody.
void readItems(const pugi::xml_node& items, Fort& f, const LoadState& st) {
    for (pugi::xml_node e : items.children("equipment")) {
        auto type = EquipType::getTypeByName(readText(e, "type"));
        auto holder = st.quenlos.find(readInt(e, "quenloId"));
        QuenloPtr q = holder == st.quenlos.end() ? nullptr : holder->second;
        if (q && q->dead()) q = nullptr;
        f.equipment.push_back(Equipment::make(type, false, q, readOptional(e, "properName")));
    }
}

void restoreCrewOrder(const MissionPtr& m, const pugi::xml_node& e) {
    // A document without this element leaves the crew in the order in which its quenlos were read.
    if (!e.child("crew")) return;
    m->replaceQuenlos(reordered(m->quenlosClone(), idList(readText(e, "crew")),
                                [](const QuenloPtr& q) { return q->quenloId; }));
}

// Must run before the map draws its own neighbours, because a square that already knows them is
// passed over.
void restoreNeighbours(std::string_view text) {
    auto& map = *Context::map;
    forEachPiece(text, ";", [&](std::string_view entry) {
        auto colon = entry.find(':');
        int x = 0, y = 0;
        if (colon == std::string_view::npos || !parseCell(std::string(trimmed(entry.substr(0, colon))), x, y))
            return true;
        auto sq = map.getMapsquare(x, y);
        // A square can cover more than one cell, so the entry must name the square's own cell and
        // not another one it covers.
        if (!sq || sq->xIndex != x || sq->yIndex != y || sq->adjacentKnown()) return true;
        std::vector<MapSquarePtr> order;
        bool ok = true;
        // One unreadable, unknown or repeated neighbour rejects the whole entry: "3,4: 3,5 3,5" is
        // dropped and not restored in part.
        forEachPiece(entry.substr(colon + 1), BLANKS, [&](std::string_view c) {
            int nx = 0, ny = 0;
            auto n = parseCell(std::string(c), nx, ny) ? map.getMapsquare(nx, ny) : nullptr;
            if (!n || Utils::vectorContains(order, n))
                ok = false;
            else
                order.push_back(n);
            return ok;
        });
        // An order that does not fit the map is drawn afresh.
        if (ok) sq->restoreAdjacentOrder(order);
        return true;
    });
}

// Goes through the missions by ascending id, not by document order, so listMissions has to run
// again afterwards. It needs the forest ring on the map.
void resolvePending(Fort& f, LoadState& st) {
    for (auto& [id, p] : st.pending) {
        int x = readInt(p.element, "x"), y = readInt(p.element, "y");
        // Only the forest is missing from the document; a city cell would
        // have been found by its id.
        auto square = Context::map->getMapsquare(x, y);
        if (!square || square->type() != MapSquareType::outside) {
            logMissingSquare(readInt(p.element, "squareId"), p.element);
            continue;
        }
        auto m = makeMission(p.element, square);
        if (!m) continue;
        // The order can be restored only after the whole crew has been added, hence this loop
        // comes before restoreCrewOrder.
        for (auto& q : p.crew)
            m->addQuenlo(q);
        recordMission(m, p.index, f, st);
        restoreCrewOrder(m, p.element);
    }
}

// The fort's list in document order.
void listMissions(Fort& f, LoadState& st) {
    // Missions made late stand at the end of st.listed: places 1, 3 and then 2 become 1, 2, 3.
    std::stable_sort(st.listed.begin(), st.listed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The list is built anew on each call, so calling this a second time after resolvePending does
    // not enter missions twice.
    f.missions.clear();
    for (auto& entry : st.listed)
        f.missions.push_back(entry.second);
}

// Each crew in the order it was picked, where the document says.
void restoreCrews(const pugi::xml_node& missions, LoadState& st) {
    // Finds each listed mission's element by its place and not by its id, since ids can repeat or
    // be given out during the load. Crews must have been filled by readQuenlos first.
    std::map<int, pugi::xml_node> elements;
    int index = 0;
    for (pugi::xml_node e : missions.children("mission"))
        elements[++index] = e;
    for (auto& [i, m] : st.listed)
        restoreCrewOrder(m, elements[i]);
}

// Fills Context::fort and the existing Context::map from the document. The order of the steps is
// fixed by what each looks up, and nothing is undone on failure; buildPrepared judges the result.
void build(const pugi::xml_node& root, LoadState& st) {
    pugi::xml_node fortNode = root.child("fort");
    Utils::setOriginalRandomSeed(static_cast<uint32_t>(static_cast<int64_t>(readInt(root, "randomSeed"))));
    if (Context::fort) Utils::logError("Fort still exists while loading, overwriting.");
    Context::fort = std::make_shared<Fort>();
    Fort& f = *Context::fort;
    readFortFields(fortNode, f);
    // These calls come after readFortFields because the difficulty and the map size passed here
    // were read by it, and the day is set by then too.
    DifficultyManager::init(f.difficulty, f.mapsize);
    FortUtils::calculateIsWinter(false);
    DayManager::setRandomPointer();

    for (pugi::xml_node t : fortNode.child("techList").children("tech")) {
        std::string name = readText(t, "type");
        if (!Utils::vectorContains(MissionTech::TECH_TYPES, name)) {
            Utils::logError("Unknown tech in the saved game: " + name);
            continue;
        }
        // Progress is held to 0 to 100, so a saved 140 counts as 100. A tech named twice keeps the
        // later value.
        f.techProgress[name] = std::clamp(readInt(t, "progress"), 0, 100);
    }
    for (pugi::xml_node p : fortNode.child("plotList").children("plot")) {
        std::string key = readText(p, "type");
        // An entry without a name is dropped, as nothing could ever look it up. The day is taken
        // as it stands.
        if (!key.empty()) f.plotEventDays[key] = readInt(p, "day");
    }
    f.setNumFood(readInt(fortNode, "food"));
    // A score the document lacks reads 0. The element names must match those of writeFortFields.
    for (auto& key : Fort::SCORES)
        f.setScore(key, readInt(fortNode, ("score_" + key).c_str()));
    forEachPiece(fortNode.child("tutorialList").text().get(), ",", [&](std::string_view title) {
        f.seenTutorialMessages.emplace_back(title);
        return true;
    });

    // Squares come first, as the missions look them up by id.
    readSquares(root.child("squares"), st);
    // The order rearranges the squares already in the list and cannot add one, so which squares
    // are fortified comes from the squares' own flags.
    if (fortNode.child("fortifiedOrder"))
        f.fortifiedSquares = reordered(f.fortifiedSquares, idList(readText(fortNode, "fortifiedOrder")),
                                       [](const MapSquarePtr& s) { return s->squareId; });
    pugi::xml_node missions = root.child("missions");
    readMissions(missions, f, st);
    listMissions(f, st);
    readQuenlos(root.child("quenlos"), st);
    // Comes after readQuenlos, as before it the crews are empty. Missions still waiting are not
    // listed yet and get their order in resolvePending.
    restoreCrews(missions, st);
    readItems(fortNode.child("equipment"), f, st);
}

}  // namespace

namespace {

// The game as the document of a save; false, with what was written
// incomplete, when there is no game that can be saved.
template <class Out>
bool writeGame(Out& out, int slot) {
    auto& fort = Context::fort;
    // Refusing here keeps an empty or half torn down game from being written over a good save.
    if (!fort || !Context::map || Context::map->allSquares.empty()) {
        Utils::logError("no squares before saving, aborting save.");
        return false;
    }
    if (!Context::quenloManager || Context::quenloManager->allQuenlos.empty()) {
        Utils::logError("no quenlos while saving.");
        return false;
    }
    // The missions written, each with its id: the fort's largest id, written
    // in the fort before the missions, may grow here.
    std::vector<MissionPtr> missions;
    std::set<const Mission*> written;
    // Works on a copy of the list, so that a change to the fort's missions during the loop could
    // not upset it.
    for (auto& m : std::vector<MissionPtr>(fort->missions)) {
        if (!m->square || m->square->squareId == 0) {
            // Left out alone: one broken mission must not block every save.
            Utils::logError("Tried to save mission " + m->toString() + " with invalid squareId");
            continue;
        }
        if (m->missionId == 0) m->missionId = ++fort->maxMissionId;
        missions.push_back(m);
        // The set lets writeQuenlo tell which missions are really in the document.
        written.insert(m.get());
    }
    out.begin("data");
    add(out, "version", Config::VERSION);
    add(out, "randomSeed", static_cast<int64_t>(Utils::originalRandomSeed()));
    out.begin("fort");
    writeFortFields(out, *fort);
    add(out, "maxSquareId", fort->maxSquareId);
    add(out, "maxMissionId", fort->maxMissionId);
    add(out, "maxQuenloId", fort->maxQuenloId);
    out.end();

    out.begin("squares");
    // Forest squares are left out because the map makes its own ring. This is why a mission there
    // carries its cell as well as its squareId.
    for (auto& sq : Context::map->allSquares)
        if (sq->type() != MapSquareType::outside) writeSquare(out, sq);
    out.end();

    out.begin("missions");
    for (auto& m : missions)
        writeMission(out, m);
    out.end();
    out.begin("quenlos");
    for (auto& q : Context::quenloManager->allQuenlos)
        writeQuenlo(out, q, written);
    out.end();

    // A short summary for the list of saves: SaveManagerCookies::loadFortList takes the first
    // element of this name from each slot. Loading a game in build does not read it.
    out.begin("synopsis");
    add(out, "saveSlot", slot);
    add(out, "food", fort->numFood());
    add(out, "quenlos", Context::quenloManager->numLivingQuenlos());
    add(out, "squares", fort->numSquareChunks());
    add(out, "day", fort->day);
    add(out, "morale", fort->morale());
    add(out, "cityName", fort->cityName);
    add(out, "date", nowMillis());
    out.end();
    out.end();
    if (!Context::fort || Context::map->allSquares.empty()) {
        Utils::logError("no fort after preparing to save, aborting.");
        return false;
    }
    return true;
}

}  // namespace

XmlDocPtr SavedGame::write(int slot) {
    auto doc = std::make_shared<pugi::xml_document>();
    platform::XmlTreeWriter out(*doc);
    // A refused save may leave a partly filled tree behind, which is dropped here and never handed
    // out.
    return writeGame(out, slot) ? doc : nullptr;
}

std::optional<std::string> SavedGame::writeText(int slot) {
    // A game's next save is about as long as its last.
    static size_t lastSize = 0;
    platform::XmlTextWriter out;
    // An eighth is added for growth: after a save of 160,000 bytes, 180,000 are reserved. The
    // first call reserves nothing, and a failed save leaves the last size as it was. The size is
    // shared between calls without a lock, so texts must not be written from two threads at once.
    out.reserve(lastSize + lastSize / 8);
    if (!writeGame(out, slot)) return std::nullopt;
    std::string text = out.take();
    lastSize = text.size();
    return text;
}

// Leaves the caller's document untouched. In the result either refusal is set and doc is null, or
// refusal is empty and doc can be built from, which buildPrepared relies on.
SavedGame::Prepared SavedGame::prepare(const pugi::xml_document& doc) {
    Prepared p;
    p.refusal = SavedGameCheck::refusal(doc.document_element());
    if (!p.refusal.empty()) return p;
    // Built from a repaired copy: what was mended is what the next save writes.
    p.doc = std::make_shared<pugi::xml_document>();
    p.doc->append_copy(doc.document_element());
    SavedGameCheck::repair(p.doc->document_element(), &p.repairs);
    return p;
}

// Repairs the given document in place and spares the copy. The pointer is shared, so whoever else
// holds it sees the repairs too.
SavedGame::Prepared SavedGame::prepare(XmlDocPtr doc) {
    Prepared p;
    if (!doc) {
        p.refusal = "there is no document";
        return p;
    }
    p.refusal = SavedGameCheck::refusal(doc->document_element());
    if (!p.refusal.empty()) return p;
    SavedGameCheck::repair(doc->document_element(), &p.repairs);
    p.doc = std::move(doc);
    return p;
}

bool SavedGame::load(const pugi::xml_document& doc, int slot) {
    Utils::log("Loading fort from save slot " + std::to_string(slot));
    return buildPrepared(prepare(doc));
}

bool SavedGame::load(const Prepared& prepared, int slot) {
    Utils::log("Loading fort from save slot " + std::to_string(slot));
    return buildPrepared(prepared);
}

// On a refusal nothing in Context is touched. After that point a false can leave new, partly built
// roots there.
bool SavedGame::buildPrepared(const Prepared& prepared) {
    if (!prepared.refusal.empty()) {
        Utils::logError("The saved game cannot be loaded: " + prepared.refusal);
        return false;
    }
    for (auto& line : prepared.repairs)
        Utils::logError(line);
    // An empty refusal guarantees a document, so the pointer needs no test.
    pugi::xml_node root = prepared.doc->document_element();
    // The game is built into fresh roots; the caller drops them on failure.
    Context::map = std::make_shared<Map>();
    LoadState st;
    build(root, st);
    Fort& f = *Context::fort;
    // Single bad entries have been skipped along the way, so this is where a document that lost
    // too much of its content is turned down. A roster of the dead alone fails as well.
    if (st.squares.empty() || !Context::quenloManager || Context::quenloManager->numLivingQuenlos() == 0) {
        Utils::logError("The saved game holds no city or no living survivor.");
        return false;
    }
    // Counters below the ids loaded would hand out ids twice.
    f.maxSquareId = std::max(f.maxSquareId, st.maxSquareId);
    // A document with the counter 5 and a mission 9 continues from 9, so the next mission gets 10.
    // Waiting missions are already counted in st.maxMissionId.
    f.maxMissionId = std::max(f.maxMissionId, st.maxMissionId);
    f.maxQuenloId = std::max(f.maxQuenloId, st.maxQuenloId);

    pugi::xml_node fortNode = root.child("fort");
    const std::string neighbours = readText(fortNode, "adjacentOrder");
    // The callback refers to local variables, so loadComplete has to run it before returning.
    // Inside it the waiting missions find their forest squares and the saved neighbour orders are
    // put in place.
    Context::map->loadComplete([&] {
        if (!st.pending.empty()) {
            resolvePending(f, st);
            listMissions(f, st);
        }
        // A document without saved orders skips this, and the neighbours are left for the map to
        // draw.
        if (!neighbours.empty()) restoreNeighbours(neighbours);
    });
    return true;
}

bool SavedGame::depthWithin(const pugi::xml_node& node, size_t maxDepth) {
    // Iterative: a hostile document must not reach the stack.
    std::vector<std::pair<pugi::xml_node, size_t>> todo{{node, 1}};
    while (!todo.empty()) {
        auto [n, depth] = todo.back();
        todo.pop_back();
        // The given node counts as level 1, so a limit of 2 allows it and its children but no
        // grandchildren. The walk ends at the first element that lies too deep.
        if (depth > maxDepth) return false;
        // Only elements add a level; texts and comments are not followed.
        for (pugi::xml_node c : n.children())
            if (c.type() == pugi::node_element) todo.emplace_back(c, depth + 1);
    }
    return true;
}

// The limits are tested from the cheapest to the dearest, and the first two before any tree is
// built, so an oversized text costs no more than a scan. Null means failure, with the reason in
// error when given.
XmlDocPtr SavedGame::parse(std::string_view text, std::string* error) {
    if (text.size() > MAX_TEXT_BYTES) {
        if (error) *error = "the document is larger than " + std::to_string(MAX_TEXT_BYTES) + " bytes";
        return nullptr;
    }
    // Opening and closing tags both count, so "<a>1</a>" is 2. The count is therefore never below
    // the number of elements, and the limit bounds the tree's size.
    if (std::count(text.begin(), text.end(), '<') > static_cast<std::ptrdiff_t>(MAX_TEXT_TAGS)) {
        if (error) *error = "the document holds more than " + std::to_string(MAX_TEXT_TAGS) + " tags";
        return nullptr;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    if (!platform::parseXml(text, *doc, error)) return nullptr;
    // Depth can be judged only on the finished tree. The check protects later code that descends
    // into the document by recursion.
    if (!depthWithin(doc->document_element())) {
        if (error) *error = "the document is nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return nullptr;
    }
    return doc;
}

}  // namespace haldrune
