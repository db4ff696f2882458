#include "testkit/game_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "haldrune/game/DifficultyManager.h"
#include "testkit/driver.h"

namespace testkit {

using haldrune::DifficultyManager;

namespace {

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The shortest text that reads back as the same double.
std::string jsonNumber(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "null";
}

std::string jsonList(const std::vector<std::string>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + jsonText(list[i]);
    return out + "]";
}

// The table as DifficultyManager holds it after init, one field a line.
std::string difficultyJson() {
    using DM = DifficultyManager;
    const std::vector<std::pair<std::string, std::string>> fields{
        {"difficulty", jsonText(DM::difficulty)},
        {"mapsize", jsonText(DM::mapsize)},
        {"difficultyAndSize", jsonText(DM::difficultyAndSize)},
        {"startingFood", jsonNumber(DM::startingFood)},
        {"startingMorale", jsonNumber(DM::startingMorale)},
        {"baseHouses", jsonNumber(DM::baseHouses)},
        {"housesPerSquare", jsonNumber(DM::housesPerSquare)},
        {"baseFoodPerFarm", jsonNumber(DM::baseFoodPerFarm)},
        {"eventOptions", jsonList(DM::eventOptions)},
        {"moraleCheckBonus", jsonNumber(DM::moraleCheckBonus)},
        {"maxZombiesPerSquare", jsonNumber(DM::maxZombiesPerSquare)},
        {"baseMaxDangerousZombies", jsonNumber(DM::baseMaxDangerousZombies)},
        {"startingZombieMultiplier", jsonNumber(DM::startingZombieMultiplier)},
        {"extraStartingZombies", jsonNumber(DM::extraStartingZombies)},
        {"mobSpawnFrequency", jsonNumber(DM::mobSpawnFrequency)},
        {"zombieAttackChance", jsonNumber(DM::zombieAttackChance)},
        {"mobStrengthMultiplier", jsonNumber(DM::mobStrengthMultiplier)},
        {"lossMultiplier", jsonNumber(DM::lossMultiplier)},
        {"injuryChanceBase", jsonNumber(DM::injuryChanceBase)},
        {"recruitmentChanceMultiplier", jsonNumber(DM::recruitmentChanceMultiplier)},
        {"scoreMultiplier", jsonNumber(DM::scoreMultiplier)},
        {"baseFoundQuenloSkillMultiplier", jsonNumber(DM::baseFoundQuenloSkillMultiplier)},
        {"foodPerBody", jsonNumber(DM::foodPerBody)},
        {"mapsizeMultiplier", jsonNumber(DM::mapsizeMultiplier)},
        {"neededSquares", jsonNumber(DM::neededSquares)},
        {"numStartingSquareQuenlos", jsonNumber(DM::numStartingSquareQuenlos)},
        {"numStartingSquareFood", jsonNumber(DM::numStartingSquareFood)},
        {"numStartingSquareZombies", jsonNumber(DM::numStartingSquareZombies)},
        {"zombieSpawnMultiplier", jsonNumber(DM::zombieSpawnMultiplier)},
    };
    std::string out = "{\n";
    for (size_t i = 0; i < fields.size(); ++i)
        out += "  " + jsonText(fields[i].first) + ": " + fields[i].second +
               (i + 1 < fields.size() ? ",\n" : "\n");
    return out + "}\n";
}

}  // namespace

void registerGameCommands(Driver& driver) {
    driver.registerCommand(
        "difficulty-table", "difficulty-table DIFFICULTY MAPSIZE",
        [](const Driver::Args& a, const std::string&, std::ostream& out) {
            if (a.size() < 2) {
                out << "error: difficulty-table takes a difficulty and a map size\n";
                return false;
            }
            // The difficulty may hold spaces; the map size is the last word.
            std::string wanted;
            for (size_t i = 0; i + 1 < a.size(); ++i)
                wanted += (i ? " " : "") + lowerCase(a[i]);
            const auto& all = DifficultyManager::DIFFICULTIES;
            auto d = std::find_if(all.begin(), all.end(),
                                  [&](const std::string& x) { return lowerCase(x) == wanted; });
            const auto& sizes = DifficultyManager::MAPSIZES;
            const std::string size = lowerCase(a.back());
            if (d == all.end() || std::find(sizes.begin(), sizes.end(), size) == sizes.end()) {
                out << "error: the difficulty is one of Pretty Easy, Kind of Tough, Challenging, Seriously "
                       "Hard, "
                       "Impossible and the map size one of small, typical, big, huge\n";
                return false;
            }
            // Printing leaves the table of the game in progress as it was.
            const bool wasSet = !DifficultyManager::difficultyAndSize.empty();
            const std::string before = DifficultyManager::difficulty, beforeSize = DifficultyManager::mapsize;
            DifficultyManager::init(*d, size);
            out << difficultyJson();
            if (wasSet)
                DifficultyManager::init(before, beforeSize);
            else
                DifficultyManager::reset();
            return true;
        });
}

}  // namespace testkit
