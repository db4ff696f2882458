/*
 * Turns game texts with bracketed placeholders into finished sentences, and builds the readable
 * lists of map squares they use. Filling runs in stages on one working copy: names and job, then
 * the word tables for gender and number, then the city and squares. It leaves early once no
 * opening bracket remains, and logs a text that still has one at the end. Survivor and city names
 * are escaped for HTML as they are put in. Tutorial texts have their own set of placeholders and a
 * separate, simpler path.
 */
#include "haldrune/game/TextManager.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "platform/services/text_util.h"

namespace haldrune {

namespace {

// In GENDER the first word is for a man, in NUMBER for the plural. Keys are written with a small
// letter after the bracket, since the capital form is derived from that.
struct Forms {
    const char* key;
    const char* first;
    const char* second;
};

// Man, woman.
const Forms GENDER[] = {
    {"[he]", "he", "she"},
    {"[him]", "him", "her"},
    {"[his]", "his", "her"},
    {"[hiss]", "his", "hers"},
    {"[himself]", "himself", "herself"},
    {"[guy]", "guy", "chick"},
    {"[man]", "man", "woman"},
    {"[boy]", "boy", "girl"},
    {"[bastard]", "bastard", "bitch"},
};

// Plural, singular.
const Forms NUMBER[] = {
    {"[we]", "we", "I"},
    {"[us]", "us", "me"},
    {"[our]", "our", "my"},
    {"[ours]", "ours", "mine"},
    {"[ourselves]", "ourselves", "myself"},
    {"[are]", "are", "am"},
    {"[were]", "were", "was"},
    {"[weren't]", "weren't", "wasn't"},
    {"[we're]", "we're", "I'm"},
    {"[we'll]", "we'll", "I'll"},
    {"[we've]", "we've", "I've"},
    {"[have]", "have", "has"},
    {"[aren't]", "aren't", "isn't"},
    {"[s]", "s", ""},
    {"[es]", "es", ""},
    {"[!s]", "", "s"},
};

// Number is settled before gender: the plural word is used for a group whoever is in it.
struct ThirdPerson {
    const char* key;
    const char* plural;
    const char* man;
    const char* woman;
};

// The closing bracket is part of each key, so "[they]" cannot match inside "[they're]" and the
// order of the rows does not matter.
const ThirdPerson THIRD[] = {
    {"[they're]", "they're", "he's", "she's"}, {"[they]", "they", "he", "she"},
    {"[them]", "them", "him", "her"},          {"[their]", "their", "his", "her"},
    {"[theirs]", "theirs", "his", "hers"},     {"[they are]", "they are", "he is", "she is"},
};

// Every occurrence of the key, in place.
void put(std::string& text, const std::string& key, const std::string& word) {
    if (text.find(key) != std::string::npos) text = Utils::replaceAll(text, key, word);
}

// Every occurrence of the key "[x...]", then of its capital form "[X...]"
// with the word capitalised. The two share all after the letter: a text
// without that holds neither.
void fill(std::string& text, const std::string& key, const std::string& word) {
    // For "[he]" this looks for "e]", which is in both "[he]" and "[He]". A hit from another
    // placeholder, such as "[she]", costs only a replacement that finds nothing.
    if (text.find(std::string_view(key).substr(2)) != std::string::npos)
        text = Utils::replaceAll(text, key, word, true);
}

std::string firstUpperRestLower(const std::string& s) {
    return Utils::capitalize(s, false);
}

// Which keys of the word tables the text holds, in either form ("[he]" or
// "[He]"), from one look at its placeholders. Filling them puts in words
// without brackets, so a key absent now stays absent while the tables are
// filled. Brackets inside a placeholder ("[t[he]y]") could join into a key as
// the inner one is filled: such a text is searched key by key, as before.
class TableKeys {
public:
    // Collects each placeholder with its brackets: "[he] took [his] axe" gives "[he]" and "[his]".
    explicit TableKeys(const std::string& text) {
        for (size_t open = text.find('['); open != std::string::npos;) {
            const size_t close = text.find(']', open);
            if (close == std::string::npos) break;  // no placeholder can close after it
            const size_t next = text.find('[', open + 1);
            // When no further bracket opens, next is npos, which is larger than any position, so
            // the last placeholder is not taken for a nested one.
            if (next < close) {
                everyKey_ = true;
                return;
            }
            found_.emplace_back(text, open, close - open + 1);
            open = next;
        }
    }
    // Answers for the text as it was at construction. A yes may be wrong when brackets are nested,
    // which costs only a search; a no must be right, because the key is then skipped.
    bool mayHold(std::string_view key) const {
        if (everyKey_) return true;
        return std::any_of(found_.begin(), found_.end(), [&](const std::string& p) {
            // The size is compared first, so p[1] is not read for an entry of another length. Only
            // the first letter may differ in case: "[He]" matches "[he]", but "[HE]" does not.
            return p.size() == key.size() && (p[1] == key[1] || p[1] == platform::toUpper(key[1])) &&
                   std::string_view(p).substr(2) == key.substr(2);
        });
    }

private:
    std::vector<std::string> found_;
    // Set when brackets are nested; found_ is then incomplete and is not consulted.
    bool everyKey_ = false;
};

}  // namespace

// An absent text stays absent instead of becoming an empty one.
std::optional<std::string> TextManager::filterText(const std::optional<std::string>& text,
                                                   const QuenloPtr& quenlo, bool plural,
                                                   const std::vector<QuenloPtr>& killed,
                                                   const std::vector<MapSquarePtr>& squares) {
    if (!text) return std::nullopt;
    return filterText(*text, quenlo, plural, killed, squares);
}

std::string TextManager::escapeHtml(const std::string& text) {
    return platform::escapeHtml(text);
}

std::string TextManager::filterText(const std::string& text, const QuenloPtr& quenloGiven, bool plural,
                                    const std::vector<QuenloPtr>& killed,
                                    const std::vector<MapSquarePtr>& squares) {
    // Every placeholder opens with '[': a text without one, or one whose
    // placeholders are all filled, has nothing more to fill.
    if (text.find('[') == std::string::npos) return text;
    std::string t = text;
    // Holds t by reference, so each call sees the text as filled so far.
    auto filled = [&t] { return t.find('[') == std::string::npos; };
    QuenloPtr quenlo = quenloGiven;
    if (!killed.empty()) {
        // With nobody given, the first of the killed stands in for the names, the job and the
        // gender words.
        if (!quenlo) quenlo = killed.front();
        put(t, "[killedQuenloNames]", escapeHtml(QuenloManager::listQuenloNames(killed)));
    }
    if (quenlo) {
        // Each name is made only for a text that asks for it, in the same order.
        auto holds = [&t](const char* key, const char* capital) {
            return t.find(key) != std::string::npos || t.find(capital) != std::string::npos;
        };
        // The name arrives as a callable and is made only once a placeholder for it is found. Both
        // forms get the same text, as a name is not capitalised further.
        auto putName = [&](const char* key, const char* capital, auto name) {
            if (!holds(key, capital)) return;
            const std::string text = escapeHtml(name());
            put(t, key, text);
            put(t, capital, text);
        };
        putName("[name]", "[Name]", [&] { return quenlo->quenloName(); });
        putName("[casualName]", "[CasualName]", [&] { return quenlo->casualName(); });
        putName("[formalName]", "[FormalName]", [&] { return quenlo->formalName(); });
        // "ob]" is the tail shared by "[job]" and "[Job]"; the skill and job are looked up only
        // when it occurs.
        if (t.find("ob]") != std::string::npos)
            fill(t, "[job]", platform::toLower(Quenlo::getJobName(quenlo->highestSkill())));
    }
    if (filled()) return t;
    // With no survivor at all the man's words are used.
    bool male = !quenlo || quenlo->isMale;
    // Must come after the names and job are in, since the keys are taken once from the text as it
    // stands here.
    const TableKeys keys(t);
    auto fillKey = [&](const char* key, const char* word) {
        if (keys.mayHold(key)) fill(t, key, word);
    };
    for (auto& f : GENDER)
        fillKey(f.key, male ? f.first : f.second);
    // "[s]" and "[!s]" work as a pair: "zombie[s] groan[!s]" becomes "zombies groan" in the plural
    // and "zombie groans" in the singular.
    for (auto& f : NUMBER)
        fillKey(f.key, plural ? f.first : f.second);
    // "[They are] here" becomes "They are here" in the plural, and "She is here" for one woman.
    for (auto& f : THIRD)
        fillKey(f.key, plural ? f.plural : (male ? f.man : f.woman));
    if (filled()) return t;
    // Without a fort the placeholder stays in the text and is reported below.
    if (Context::fort) put(t, "[CityName]", escapeHtml(Context::fort->cityName));
    // "[square]" names only the first square, "[squaresList]" all of them; with no squares both
    // stay unfilled.
    if (!squares.empty()) {
        std::string name = squares.front()->squareName();
        std::string list = listSquares(squares);
        put(t, "[square]", name);
        put(t, "[Square]", firstUpperRestLower(name));
        put(t, "[squaresList]", list);
        put(t, "[SquaresList]", firstUpperRestLower(list));
    }
    // The text is still returned, with the unfilled placeholder in it.
    if (t.find('[') != std::string::npos)
        Utils::logError("square brace still found in text after filterText: " + t);
    return t;
}

// Gives "" for no squares. Squares sharing a name are merged into one counted entry, and entries
// keep the order in which their names first appear.
std::string TextManager::listSquares(const std::vector<MapSquarePtr>& squares) {
    if (squares.empty()) return "";
    if (squares.size() == 1) return "the " + squares.front()->squareName();
    // Grouped by shown name, so that a mall and a secured mall read as two malls.
    struct Entry {
        std::string name;
        std::string plural;
        int count;
    };
    std::vector<Entry> entries;
    for (auto& sq : squares) {
        const std::string& name = sq->squareName();
        auto it =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
        // The plural is taken from the type of the first square with this name, even if later ones
        // are of another type.
        if (it == entries.end())
            entries.push_back({name, sq->type()->pluralName, 1});
        else
            ++it->count;
    }
    std::string out;
    size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        // Two entries read "the farm and the mall", three read "the farm, the mall, and the
        // school". A single entry with a count above one gets no "and", as it is first as well as
        // last.
        if (i == n - 1 && i != 0) out += "and ";
        if (entries[i].count == 1)
            out += "the " + entries[i].name;
        else
            out += Utils::getNumberText(entries[i].count) + " " + entries[i].plural;
        if (i != n - 1) out += n == 2 ? " " : ", ";
    }
    return out;
}

// Works without a game too: a missing fort gives an empty city name and zeros, a missing manager
// no living survivors. Keys are matched exactly, with no capital forms, and what is not listed
// here stays in the text.
std::string TextManager::replaceTutorialVariables(const std::string& text) {
    auto& fort = Context::fort;
    int living = Context::quenloManager ? Context::quenloManager->numLivingQuenlos() : 0;
    std::string t = text;
    t = Utils::replaceAll(t, "[CityName]", escapeHtml(fort ? fort->cityName : ""));
    t = Utils::replaceAll(t, "[numQuenlos]", Utils::getNumberText(living));
    t = Utils::replaceAll(t, "[numFoodPerFarm]", std::to_string(DifficultyManager::foodPerFarm()));
    // The closing bracket keeps this key from matching the start of "[numFoodPerFarm]".
    t = Utils::replaceAll(t, "[numFood]", std::to_string(fort ? fort->numFood() : 0));
    t = Utils::replaceAll(t, "[numQuenlosPerSuburb]", std::to_string(DifficultyManager::housesPerSquare));
    t = Utils::replaceAll(t, "[completionGoal]", std::to_string(DifficultyManager::neededSquares));
    t = Utils::replaceAll(t, "[morale]", std::to_string(fort ? fort->morale() : 0));
    return t;
}

// The text goes between the tags as given, so it may hold markup, and plain text has to be escaped
// beforehand.
std::string TextManager::redText(const std::string& text) {
    return "<font color=\"#950B0F\">" + text + "</font>";
}

std::string TextManager::blueText(const std::string& text) {
    return "<font color=\"#1e1ec1\"><u>" + text + "</u></font>";
}

}  // namespace haldrune
