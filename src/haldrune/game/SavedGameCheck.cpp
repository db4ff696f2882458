/*
 * Decides whether a saved-game document can be loaded, and rewrites in place the numbers, ids and
 * missions that would upset the game built from it. The refusal checks only read: the shape of the
 * root, its depth, the sizes of the lists, then a city and a living survivor. The repair first
 * holds the counters and numbers to their ranges, then renumbers ids, and last matches survivors
 * with missions. That order matters, since the renumbering reads the held counters and the crew
 * check reads the final mission ids.
 */
#include "haldrune/game/SavedGameCheck.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/SavedGame.h"

namespace haldrune {

namespace {

// A whole number as the loader reads it; none for a text that is not one
// (the loader reads that as 0). One beyond int64 counts as its end.
std::optional<int64_t> number(const pugi::xml_node& e) {
    // from_chars takes no leading blanks, so they are trimmed first; it takes no plus sign either,
    // so "+5" counts as no number.
    std::string t = Utils::trimSpaces(e.text().get());
    if (t.empty()) return std::nullopt;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // On overflow from_chars leaves v at 0, so the sign in the text decides which end of the range
    // is meant.
    if (ec == std::errc::result_out_of_range)
        return t[0] == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    // The whole text must be used up: "12abc" stops at the "a" and gives none, not 12.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// Stops at the first element past the cap, so an enormous list costs no more than the cap to
// refuse. A missing parent has no children and is never beyond it.
bool beyond(const pugi::xml_node& parent, const char* name, size_t cap) {
    size_t n = 0;
    for (pugi::xml_node c = parent.child(name); c; c = c.next_sibling(name))
        if (++n > cap) return true;
    return false;
}

// The first lines of each repair are logged, or kept for the log when the
// document is repaired off the main thread; a document damaged all through
// must not fill the log.
class Repairs {
public:
    static constexpr int kLines = 20;
    // With a null list the lines go to the error log at once.
    explicit Repairs(std::vector<std::string>* kept) : kept_(kept) {}
    void operator()(const std::string& line) {
        if (lines_++ < kLines) put(line);
    }
    // The closing line comes when the object leaves scope: after 25 repairs, 20 are listed and
    // this one reports 5 more. A kept list must therefore outlive the object.
    ~Repairs() {
        if (lines_ > kLines)
            put("The saved game needed " + std::to_string(lines_ - kLines) + " more repairs.");
    }

private:
    void put(const std::string& line) {
        if (kept_)
            kept_->push_back(line);
        else
            Utils::logError(line);
    }
    std::vector<std::string>* kept_;
    int lines_ = 0;
};

// Clamps one child element to lo..hi, both ends allowed; an x of 5000 held to -1..1000 becomes
// 1000. A child that is missing or holds no whole number is left as it is, with no line logged.
void hold(pugi::xml_node parent, const char* name, int64_t lo, int64_t hi, const std::string& where,
          Repairs& log) {
    pugi::xml_node e = parent.child(name);
    auto v = number(e);
    if (!v || (*v >= lo && *v <= hi)) return;
    const int64_t held = std::clamp(*v, lo, hi);
    // The line quotes the old text, so it is built before the element is overwritten.
    log("Out of range in the saved game: " + where + name + " " + Utils::trimSpaces(e.text().get()) +
        ", held to " + std::to_string(held));
    e.text().set(static_cast<long long>(held));
}

// Gives the elements whose id is out of range, or taken by an earlier one,
// a fresh id past both the counter and every id in use.
void freshIds(const std::vector<pugi::xml_node>& elements, const char* idName, int64_t counter,
              Repairs& log) {
    auto valid = [](std::optional<int64_t> id) { return id && *id >= 1 && *id <= SavedGameCheck::MAX_ID; };
    int64_t next = std::clamp<int64_t>(counter, 0, SavedGameCheck::MAX_ID);
    // All valid ids are looked at before a fresh one is handed out, so that a fresh id cannot
    // collide with an element further down. With counter 10 and ids 4, 12, 12, 0, next starts at
    // 12; the second 12 becomes 13 and the 0 becomes 14.
    for (auto& e : elements)
        if (auto id = number(e.child(idName)); valid(id)) next = std::max(next, *id);
    std::set<int64_t> seen;
    for (pugi::xml_node e : elements) {
        auto id = number(e.child(idName));
        // The first holder of an id keeps it, so links to that id still lead to the first element.
        // An invalid id is never put into the set.
        if (valid(id) && seen.insert(*id).second) continue;
        const std::string old = Utils::trimSpaces(e.child(idName).text().get());
        ++next;
        log((valid(id) ? "Duplicate " : "Invalid ") + std::string(idName) + " in the saved game: " + old +
            ", given " + std::to_string(next));
        // Setting the text of a missing element does nothing in pugixml, so the element has to
        // exist first.
        if (!e.child(idName)) e.append_child(idName);
        e.child(idName).text().set(static_cast<long long>(next));
        seen.insert(next);
    }
}

// The nodes are handles into the document, so edits made through this list change the document
// itself.
std::vector<pugi::xml_node> children(const pugi::xml_node& parent, const char* name) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : parent.children(name))
        out.push_back(c);
    return out;
}

// Only the exact text "1" is true; a missing element reads as empty and so is false.
bool isTrue(const pugi::xml_node& parent, const char* name) {
    return std::string(parent.child(name).text().get()) == "1";
}

}  // namespace

std::string SavedGameCheck::refusal(const pugi::xml_node& root) {
    if (std::string(root.name()) != "data" || !root.child("fort"))
        return "it holds no fort: <" + std::string(root.name()) + ">";
    if (!SavedGame::depthWithin(root)) return "it is nested too deep";
    const pugi::xml_node fort = root.child("fort");
    struct Cap {
        pugi::xml_node parent;
        const char* name;
        size_t cap;
    };
    // A list that is absent passes here; only squares and survivors are required, by the checks
    // below.
    for (const Cap& c :
         {Cap{root.child("squares"), "square", MAX_SQUARES},
          Cap{root.child("missions"), "mission", MAX_MISSIONS},
          Cap{root.child("quenlos"), "quenlo", MAX_QUENLOS},
          Cap{fort.child("equipment"), "equipment", MAX_LIST}, Cap{fort.child("plotList"), "plot", MAX_LIST},
          Cap{fort.child("techList"), "tech", MAX_LIST}})
        if (beyond(c.parent, c.name, c.cap))
            return "it holds more than " + std::to_string(c.cap) + " " + c.name + " elements";
    if (!root.child("squares").child("square")) return "it holds no city";
    // One living survivor is enough, and one without a "dead" element counts as living.
    for (pugi::xml_node q : root.child("quenlos").children("quenlo"))
        if (!isTrue(q, "dead")) return "";
    return "it holds no living survivor";
}

void SavedGameCheck::repair(pugi::xml_node root, std::vector<std::string>* logLines) {
    Repairs log(logLines);
    pugi::xml_node fort = root.child("fort");
    hold(root, "randomSeed", 0, MAX_RANDOM_SEED, "", log);
    hold(fort, "day", 1, MAX_DAY, "fort ", log);
    hold(fort, "startDay", 0, MAX_DAY, "fort ", log);
    // Held before freshIds reads them below, where each is the floor for new ids.
    for (const char* counter : {"maxSquareId", "maxMissionId", "maxQuenloId"})
        hold(fort, counter, 0, MAX_ID, "fort ", log);
    for (const auto& key : Fort::SCORES)
        hold(fort, ("score_" + key).c_str(), -MAX_SCORE, MAX_SCORE, "fort ", log);
    for (pugi::xml_node p : fort.child("plotList").children("plot"))
        hold(p, "day", -MAX_DAY, MAX_DAY, std::string("plot ") + p.child("type").text().get() + " ", log);

    const auto squares = children(root.child("squares"), "square");
    for (auto& s : squares) {
        // Off the grid either way, but the loader's arithmetic on them stays small.
        hold(s, "x", -1, 1000, "square ", log);
        hold(s, "y", -1, 1000, "square ", log);
        for (const char* n : {"food", "quenlos", "equipment", "threat"})
            hold(s, n, 0, MAX_SQUARE_COUNT, "square ", log);
        hold(s, "safeUntilDay", -MAX_DAY, MAX_DAY, "square ", log);
    }
    freshIds(squares, "squareId", number(fort.child("maxSquareId")).value_or(0), log);

    std::vector<pugi::xml_node> missions;
    for (pugi::xml_node m : root.child("missions").children("mission")) {
        // Leaving them out of the list also means that an id shared only with a finished mission
        // is no duplicate.
        if (isTrue(m, "finished")) continue;  // the loader skips those
        hold(m, "startDay", -1, MAX_DAY, "mission ", log);
        hold(m, "daysRequired", -1, MAX_DAY, "mission ", log);
        hold(m, "daysElapsed", 0, MAX_DAY, "mission ", log);
        hold(m, "x", -1, 1000, "mission ", log);
        hold(m, "y", -1, 1000, "mission ", log);
        missions.push_back(m);
    }
    freshIds(missions, "missionId", number(fort.child("maxMissionId")).value_or(0), log);

    const auto quenlos = children(root.child("quenlos"), "quenlo");
    for (auto& q : quenlos)
        hold(q, "numMissions", 0, MAX_DAY, "quenlo ", log);
    freshIds(quenlos, "quenloId", number(fort.child("maxQuenloId")).value_or(0), log);

    // A crew is the living survivors that name its mission; a started
    // mission that none names would run, and finish, with nobody on it.
    std::set<int64_t> manned;
    // Survivors' mission links are not rewritten when a mission gets a fresh id. If two missions
    // share id 7, the crew stays with the first, and the renumbered one counts as unmanned unless
    // a living survivor names its new id.
    for (auto& q : quenlos)
        if (auto id = number(q.child("missionId")); id && !isTrue(q, "dead")) manned.insert(*id);
    for (auto& m : missions) {
        // A missing startDay reads as 0, which counts as started.
        if (number(m.child("startDay")).value_or(0) < 0) continue;  // unstarted: dropped by the loader
        const int64_t id = number(m.child("missionId")).value_or(0);
        if (manned.count(id)) continue;
        log("Mission " + std::to_string(id) + " (" + m.child("type").text().get() +
            ") in the saved game has nobody on it; left out.");
        // The mission is marked finished, not removed, because that is what makes the loader skip
        // it.
        if (!m.child("finished")) m.append_child("finished");
        m.child("finished").text().set("1");
    }
}

}  // namespace haldrune
