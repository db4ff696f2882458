/*
 * Plays scripted games and boils the state after each day down to one line of text, so that two
 * runs can be compared as strings. playReplay feeds the script to a Driver line by line and, after
 * each finished day, stores digestLine(gameDigest()). recordReplay writes those lines to a file,
 * readDigests loads them back, and compareDigests parses a pair of lines into fields only when
 * they differ. The state is read from the Context globals, so a digest describes whatever game is
 * in progress at that moment. Field names, their order and the text that is hashed all form part
 * of the recorded format: changing any of them makes earlier recordings disagree.
 */
#include "testkit/replay.h"

#include <fstream>
#include <map>
#include <sstream>

#include "haldrune/events/Result.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"
#include "platform/services/random.h"
#include "testkit/driver.h"
#include "testkit/harness.h"
#include "testkit/strategy.h"

namespace testkit {

using namespace haldrune;

namespace {

// FNV-1a over the parts, each closed by a separator.
class Hash {
public:
    // The closing separator keeps the borders between parts in the hash: "ab" then "c" gives other
    // input than "a" then "bc".
    Hash& operator<<(const std::string& s) {
        for (unsigned char c : s)
            mix(c);
        mix(0x1f);
        return *this;
    }
    // Numbers are hashed as decimal text, so the result does not depend on integer width or byte
    // order.
    Hash& operator<<(long long v) { return *this << std::to_string(v); }
    std::string hex() const {
        // Sixteen hex digits and the terminator. Zero padding keeps every hash the same length.
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
        return buf;
    }

private:
    uint64_t h_ = 1469598103934665603ull;
    void mix(unsigned char c) {
        // FNV-1a mixes the byte in before it multiplies; swapping the two steps would change every
        // hash. The product wraps modulo 2^64, which is well defined for an unsigned type.
        h_ ^= c;
        h_ *= 1099511628211ull;
    }
};

// One hash per field over every element of a list, so that a difference
// names the field.
template <class T>
void listFields(Digest& d, const std::string& prefix, const std::vector<T>& list,
                const std::vector<std::pair<std::string, std::function<std::string(const T&)>>>& fields) {
    // Elements are hashed in list order, so a reordered list counts as a difference even when its
    // contents are equal. An empty list still yields a field, holding the hash of no input.
    for (auto& [name, read] : fields) {
        Hash h;
        for (auto& item : list)
            h << read(item);
        d.emplace_back(prefix + "." + name, h.hex());
    }
}

std::string orNone(const std::optional<std::string>& s) {
    return s.value_or("-");
}

// The space after each id keeps neighbours apart: ids 1 and 2 give "1 2 " where id 12 gives "12 ".
// An empty crew gives an empty string.
std::string crewIds(const std::vector<QuenloPtr>& list) {
    std::string s;
    for (auto& q : list)
        s += std::to_string(q->quenloId) + " ";
    return s;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    // Text that is all blanks has no first character to keep; going on would hand substr a start
    // past the end, which throws.
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    // For "  ab " a is 2 and b is 3, so two characters are kept. Carriage returns are stripped as
    // well, which lets files with Windows line ends be read.
    return s.substr(a, b - a + 1);
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The command of a line, looking through "try".
std::string commandOf(const std::string& line) {
    auto words = wordsOf(line);
    if (words.empty()) return "";
    // "try end-day" gives "end-day", while a lone "try" has nothing to look through and is
    // returned as it is.
    return words[0] == "try" && words.size() > 1 ? words[1] : words[0];
}

}  // namespace

Digest gameDigest() {
    Digest d;
    auto& fort = Context::fort;
    // Without a running game the digest shrinks to two fields, so it still forms a valid line and
    // the pointers below are not touched.
    if (!fort || !Context::map || !Context::quenloManager) {
        d.emplace_back("game", "none");
        d.emplace_back("random.draws", std::to_string(platform::Random::drawCount()));
        return d;
    }
    auto add = [&d](const std::string& k, const std::string& v) { d.emplace_back(k, v); };
    // The day goes first on purpose of compareDigests, which walks the fields in order and uses
    // this one to label whatever differs after it.
    add("day", std::to_string(fort->day));
    add("food", std::to_string(fort->numFood()));
    add("morale", std::to_string(fort->morale()));
    add("houses", std::to_string(fort->numHouses()));
    add("defense", std::to_string(fort->defenseValue()));
    add("reclaimed", std::to_string(fort->fortifiedSquares.size()));
    add("mob", fort->zombieMobSquare ? std::to_string(fort->zombieMobSquare->squareId) : "-");
    // The last ending is read only while the end is showing; otherwise the field is "-", whatever
    // lastEnding holds.
    add("ending", EndMenu::showingEnd ? orNone(EndMenu::lastEnding) : "-");
    {
        // Key and value are both hashed, so a value moved from one key to another changes the
        // field.
        Hash flags, tech, scores;
        for (auto& [k, v] : fort->plotEventDays)
            flags << k << v;
        for (auto& [k, v] : fort->techProgress)
            tech << k << v;
        for (auto& k : Fort::SCORES)
            scores << k << fort->getScore(k);
        add("flags", flags.hex());
        add("tech", tech.hex());
        add("scores", scores.hex());
    }

    auto& roster = Context::quenloManager->allQuenlos;
    add("roster.count", std::to_string(roster.size()));
    // The living count stands beside the total because the roster fields below also cover members
    // marked dead.
    add("roster.living", std::to_string(Context::quenloManager->numLivingQuenlos()));
    listFields<QuenloPtr>(
        d, "roster", roster,
        {{"names", [](const QuenloPtr& q) { return std::to_string(q->quenloId) + q->quenloName(); }},
         {"looks", [](const QuenloPtr& q) { return q->face + q->hair; }},
         {"dead", [](const QuenloPtr& q) { return std::to_string(q->dead()); }},
         {"skills",
          [](const QuenloPtr& q) {
              // Skills are joined in the order of Quenlo::SKILLS with a space after each, so 1 and
              // 12 do not read like 11 and 2.
              std::string s;
              for (auto& k : Quenlo::SKILLS)
                  s += std::to_string(q->getSkillRaw(k)) + " ";
              return s;
          }},
         {"missions", [](const QuenloPtr& q) { return std::to_string(q->numMissions); }},
         {"items", [](const QuenloPtr& q) {
              return q->equipment() ? q->equipment()->equipmentName() : std::string("-");
          }}});
    listFields<EquipmentPtr>(d, "items", fort->equipment,
                             {{"all", [](const EquipmentPtr& e) {
                                   // An item without a holder gets "-". Including the holder's id
                                   // means that handing an item to someone else changes the hash
                                   // even if the set of items is the same.
                                   auto holder = e->quenlo();
                                   return e->type->typeName + "|" + orNone(e->properName) + "|" +
                                          (holder ? std::to_string(holder->quenloId) : "-");
                               }}});

    auto& squares = Context::map->allSquares;
    using Sq = MapSquarePtr;
    // Each property of the squares gets its own hash over the whole map, so a mismatch reads
    // "squares.zombies" or "squares.fog" instead of just saying that the map differs.
    listFields<Sq>(d, "squares", squares,
                   {{"type", [](const Sq& s) { return s->type()->gfxClass; }},
                    {"zombies", [](const Sq& s) { return std::to_string(s->numZombies()); }},
                    {"food", [](const Sq& s) { return std::to_string(s->numFood); }},
                    {"survivors", [](const Sq& s) { return std::to_string(s->numQuenlos); }},
                    {"items", [](const Sq& s) { return std::to_string(s->numEquipment); }},
                    {"reclaimed", [](const Sq& s) { return std::to_string(s->isFortified()); }},
                    {"scouted", [](const Sq& s) { return std::to_string(s->isScouted()); }},
                    {"fog", [](const Sq& s) { return std::to_string(s->hiddenUnderFog()); }},
                    {"mob", [](const Sq& s) { return std::to_string(s->hasZombieMob()); }},
                    {"safeUntilDay", [](const Sq& s) { return std::to_string(s->safeUntilDay); }},
                    {"distance", [](const Sq& s) { return std::to_string(s->distanceFromFort()); }}});

    add("missions.count", std::to_string(fort->missions.size()));
    listFields<MissionPtr>(d, "missions", fort->missions,
                           {{"kinds",
                             [](const MissionPtr& m) {
                                 // A mission need not have a square; then the part after the @ is
                                 // "-".
                                 return m->classname() + "@" +
                                        (m->square ? std::to_string(m->square->squareId) : "-");
                             }},
                            {"crews", [](const MissionPtr& m) { return crewIds(m->quenlosClone()); }},
                            {"days",
                             [](const MissionPtr& m) {
                                 return std::to_string(m->missionId) + " " + std::to_string(m->startDay) +
                                        " " + std::to_string(m->daysElapsed) + " " +
                                        std::to_string(m->daysRequired()) + " " + std::to_string(m->finished);
                             }},
                            {"danger", [](const MissionPtr& m) { return std::to_string(m->danger()); }}});

    auto& reports = ResultsMenu::results();
    add("reports.count", std::to_string(reports.size()));
    listFields<ResultPtr>(d, "reports", reports,
                          {{"titles", [](const ResultPtr& r) { return r->type + "|" + orNone(r->title()); }},
                           {"texts", [](const ResultPtr& r) { return orNone(r->text()); }},
                           {"effects", [](const ResultPtr& r) {
                                std::string s;
                                // Stat changes come first, then the three groups of survivors with
                                // bars between them. Without the bars, a survivor moving from
                                // killed to injured could leave the text unchanged.
                                for (auto& k : Result::STATS)
                                    s += std::to_string(r->getStatChange(k)) + " ";
                                return s + crewIds(r->killedQuenlos) + "|" + crewIds(r->injuredQuenlos) +
                                       "|" + crewIds(r->foundQuenlos);
                            }}});
    // One extra random draw shows up here even when nothing else has changed yet. Being last, it
    // is reported only if all the game fields before it agree.
    add("random.draws", std::to_string(platform::Random::drawCount()));
    return d;
}

std::string digestLine(const Digest& digest) {
    std::string line;
    // Values are written without escaping, so a field's value must hold no whitespace or
    // parseDigestLine would split it. Free text such as titles is therefore hashed first.
    for (auto& [k, v] : digest)
        line += (line.empty() ? "" : " ") + k + "=" + v;
    return line;
}

Digest parseDigestLine(const std::string& line) {
    Digest d;
    std::istringstream words(line);
    for (std::string w; words >> w;) {
        // Splits at the first equals sign, so any later one stays in the value. A word without one
        // becomes a name with an empty value instead of being dropped.
        auto eq = w.find('=');
        if (eq == std::string::npos)
            d.emplace_back(w, "");
        else
            d.emplace_back(w.substr(0, eq), w.substr(eq + 1));
    }
    return d;
}

ReplayRun playReplay(const std::string& scriptPath) {
    // The driver is built on the harness, so the harness is declared first and is destroyed last.
    Harness harness;
    Driver driver(harness);
    return playReplay(driver, scriptPath);
}

ReplayRun playReplay(Driver& driver, const std::string& scriptPath, int stopAfterDays) {
    ReplayRun run;
    std::ifstream in(scriptPath);
    if (!in) {
        run.error = "cannot read " + scriptPath;
        return run;
    }
    int number = 0, days = 0;
    // A negative limit means no limit. A limit of 0 is met at once, and no line of the script
    // runs.
    auto stop = [&] { return stopAfterDays >= 0 && days >= stopAfterDays; };
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Tested before each line, so nothing after the last wanted day is run and the game stays
        // just as that day left it.
        if (stop()) break;
        std::ostringstream answer;
        // Handled here and not through runLine, because one play line can cover many days and each
        // needs its own digest.
        if (commandOf(line) == "play") {
            // The strategy's days are days of the script, each with its digest.
            auto words = wordsOf(line);
            bool tried = words.front() == "try";
            // Drops "try play" or just "play", leaving the arguments. The list cannot be empty
            // here, since commandOf found a command in it.
            words.erase(words.begin(), words.begin() + (tried ? 2 : 1));
            auto request = parsePlay(words, answer);
            // The callback counts and records each day, then returns false once the limit is
            // reached, so a limit can fall in the middle of a play line. A request that did not
            // parse skips the call and leaves ok false.
            bool ok = request && play(driver, *request, answer, [&] {
                          ++days;
                          run.digests.push_back(digestLine(gameDigest()));
                          return !stop();
                      });
            // Under "try" a failure is passed over, and digests gathered before it stay in the
            // run.
            if (!ok && !tried) {
                run.error =
                    scriptPath + ":" + std::to_string(number) + ": " + trimmed(line) + "\n" + answer.str();
                return run;
            }
            continue;
        }
        if (!driver.runLine(line, answer)) {
            // The error carries the script path, the line number counted from 1, the line itself
            // and what the command answered. Digests of earlier days remain in run.
            run.error =
                scriptPath + ":" + std::to_string(number) + ": " + trimmed(line) + "\n" + answer.str();
            return run;
        }
        // Reached only after runLine returned true. Since commandOf looks through "try", a line
        // "try end-day" is counted and recorded too.
        if (commandOf(line) == "end-day") {
            ++days;
            run.digests.push_back(digestLine(gameDigest()));
        }
    }
    // Set only here, so every early return leaves ok false. Stopping at the day limit counts as
    // success just like reaching the end of the script.
    run.ok = true;
    return run;
}

std::string compareDigests(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    // The shared days are compared first, so a real difference is reported before a mere
    // difference in length.
    size_t n = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i) {
        if (expected[i] == actual[i]) continue;
        Digest want = parseDigestLine(expected[i]), got = parseDigestLine(actual[i]);
        // The actual fields are looked up by name, while the loop follows the expected order; that
        // order decides which difference is named first.
        std::map<std::string, std::string> gotByName(got.begin(), got.end());
        std::string day = "after end-day " + std::to_string(i + 1);
        for (auto& [k, v] : want) {
            // Replaces the fallback label once the day field is met. For i = 3 and a recorded day
            // of 5 it becomes "day 5 (end-day 4)".
            if (k == "day") day = "day " + v + " (end-day " + std::to_string(i + 1) + ")";
            auto it = gotByName.find(k);
            if (it == gotByName.end()) return day + ": field " + k + " is missing";
            if (it->second != v)
                return day + ": field " + k + " differs: expected " + v + ", got " + it->second;
        }
        // Comes after every expected field was found with an equal value although the lines
        // themselves differ.
        return day + ": the digest has fields the recording lacks";
    }
    if (expected.size() != actual.size())
        return "the recording has " + std::to_string(expected.size()) + " days, the run " +
               std::to_string(actual.size());
    return "";
}

std::string digestPathFor(const std::string& scriptPath) {
    auto dot = scriptPath.rfind('.');
    auto slash = scriptPath.rfind('/');
    // A dot counts as the start of an extension only after the last slash. "a/day1.replay" becomes
    // "a/day1.digests", while "runs.d/day1" keeps its folder name and becomes
    // "runs.d/day1.digests".
    std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                           ? scriptPath.substr(0, dot)
                           : scriptPath;
    return stem + ".digests";
}

std::vector<std::string> readDigests(const std::string& digestPath) {
    std::vector<std::string> lines;
    std::ifstream in(digestPath);
    // Skips blank lines and the "#" heading that recordReplay writes. A file that cannot be opened
    // gives an empty list, the same as one with no digests.
    for (std::string line; std::getline(in, line);)
        if (!trimmed(line).empty() && trimmed(line)[0] != '#') lines.push_back(trimmed(line));
    return lines;
}

bool recordReplay(const std::string& scriptPath, std::ostream& out) {
    // The script is played to its end before the file is opened, because opening truncates it; a
    // failing script leaves the earlier recording in place.
    ReplayRun run = playReplay(scriptPath);
    if (!run.ok) {
        out << "error: " << run.error;
        return false;
    }
    std::string path = digestPathFor(scriptPath);
    std::ofstream file(path, std::ios::trunc);
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is printed.
    file << "# Digests of " << scriptPath.substr(scriptPath.rfind('/') + 1)
         << " after each end-day; re-record with scripts/record-replays\n";
    for (auto& line : run.digests)
        file << line << "\n";
    // A stream that failed to open stays in the failed state through the writes, so this one test
    // covers that case too.
    if (!file) {
        out << "error: cannot write " << path << "\n";
        return false;
    }
    out << "recorded " << run.digests.size() << " days in " << path << "\n";
    return true;
}

}  // namespace testkit
