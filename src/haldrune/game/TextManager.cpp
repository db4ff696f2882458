#include "haldrune/game/TextManager.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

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

struct ThirdPerson {
    const char* key;
    const char* plural;
    const char* man;
    const char* woman;
};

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
    if (text.find(std::string_view(key).substr(2)) != std::string::npos)
        text = Utils::replaceAll(text, key, word, true);
}

std::string firstUpperRestLower(const std::string& s) {
    return Utils::capitalize(s, false);
}

}  // namespace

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
    auto filled = [&t] { return t.find('[') == std::string::npos; };
    QuenloPtr quenlo = quenloGiven;
    if (!killed.empty()) {
        if (!quenlo) quenlo = killed.front();
        put(t, "[killedQuenloNames]", escapeHtml(QuenloManager::listQuenloNames(killed)));
    }
    if (quenlo) {
        std::string full = escapeHtml(quenlo->quenloName()), casual = escapeHtml(quenlo->casualName()),
                    formal = escapeHtml(quenlo->formalName());
        put(t, "[name]", full);
        put(t, "[Name]", full);
        put(t, "[casualName]", casual);
        put(t, "[CasualName]", casual);
        put(t, "[formalName]", formal);
        put(t, "[FormalName]", formal);
        std::string job = Quenlo::getJobName(quenlo->highestSkill());
        fill(t, "[job]", platform::toLower(job));
    }
    if (filled()) return t;
    bool male = !quenlo || quenlo->isMale;
    for (auto& f : GENDER)
        fill(t, f.key, male ? f.first : f.second);
    for (auto& f : NUMBER)
        fill(t, f.key, plural ? f.first : f.second);
    for (auto& f : THIRD)
        fill(t, f.key, plural ? f.plural : (male ? f.man : f.woman));
    if (filled()) return t;
    if (Context::fort) put(t, "[CityName]", escapeHtml(Context::fort->cityName));
    if (!squares.empty()) {
        std::string name = squares.front()->squareName();
        std::string list = listSquares(squares);
        put(t, "[square]", name);
        put(t, "[Square]", firstUpperRestLower(name));
        put(t, "[squaresList]", list);
        put(t, "[SquaresList]", firstUpperRestLower(list));
    }
    if (t.find('[') != std::string::npos)
        Utils::logError("square brace still found in text after filterText: " + t);
    return t;
}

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
        if (it == entries.end())
            entries.push_back({name, sq->type()->pluralName, 1});
        else
            ++it->count;
    }
    std::string out;
    size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (i == n - 1 && i != 0) out += "and ";
        if (entries[i].count == 1)
            out += "the " + entries[i].name;
        else
            out += Utils::getNumberText(entries[i].count) + " " + entries[i].plural;
        if (i != n - 1) out += n == 2 ? " " : ", ";
    }
    return out;
}

std::string TextManager::replaceTutorialVariables(const std::string& text) {
    auto& fort = Context::fort;
    int living = Context::quenloManager ? Context::quenloManager->numLivingQuenlos() : 0;
    std::string t = text;
    t = Utils::replaceAll(t, "[CityName]", escapeHtml(fort ? fort->cityName : ""));
    t = Utils::replaceAll(t, "[numQuenlos]", Utils::getNumberText(living));
    t = Utils::replaceAll(t, "[numFoodPerFarm]", std::to_string(DifficultyManager::foodPerFarm()));
    t = Utils::replaceAll(t, "[numFood]", std::to_string(fort ? fort->numFood() : 0));
    t = Utils::replaceAll(t, "[numQuenlosPerSuburb]", std::to_string(DifficultyManager::housesPerSquare));
    t = Utils::replaceAll(t, "[completionGoal]", std::to_string(DifficultyManager::neededSquares));
    t = Utils::replaceAll(t, "[morale]", std::to_string(fort ? fort->morale() : 0));
    return t;
}

std::string TextManager::redText(const std::string& text) {
    return "<font color=\"#950B0F\">" + text + "</font>";
}

std::string TextManager::blueText(const std::string& text) {
    return "<font color=\"#1e1ec1\"><u>" + text + "</u></font>";
}

}  // namespace haldrune
