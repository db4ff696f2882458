/*
 * Starts a new game from a line of text and prints games and difficulty tables as JSON, and also
 * registers the command groups of the other layers. newgame parses and checks its arguments before
 * it touches the running game, steps frames until the main menu shows, makes the choices on the
 * new-game screen and steps again until the map has loaded. state then reads the result through
 * the static pointers of Context. difficulty-table needs no game: it fills the static
 * DifficultyManager, prints it and puts the earlier table back.
 */
#include "testkit/game_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ostream>
#include <sstream>

#include <map>

#include "haldrune/Utils.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortCreator.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/MainMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/Mission.h"
#include "platform/services/text_util.h"
#include "testkit/attack_commands.h"
#include "testkit/driver.h"
#include "testkit/endscreens_commands.h"
#include "testkit/front_commands.h"
#include "testkit/json.h"
#include "testkit/mission_commands.h"
#include "testkit/quenlos_commands.h"
#include "testkit/replay.h"
#include "testkit/saves_commands.h"
#include "testkit/story_commands.h"
#include "testkit/strategy.h"

namespace testkit {

using haldrune::DifficultyManager;

namespace {

// The table as DifficultyManager holds it after init, one field a line.
std::string difficultyJson() {
    using DM = DifficultyManager;
    // The second half of each pair is finished JSON, already quoted where it is text, so the loop
    // below writes it as it is. A vector keeps the printed order the same as the order here.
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
    // The last field gets a newline without a comma, as JSON allows no trailing comma.
    for (size_t i = 0; i < fields.size(); ++i)
        out += "  " + jsonText(fields[i].first) + ": " + fields[i].second +
               (i + 1 < fields.size() ? ",\n" : "\n");
    return out + "}\n";
}

// ---- newgame and state ---------------------------------------------------------------------------

// KEY=VALUE words; a value may be quoted ("Kind of Tough") to hold spaces.
bool parseKeyValues(const std::string& text, std::map<std::string, std::string>& out, std::string& error) {
    // i marks the start of the unread text, and each round consumes one KEY=VALUE word.
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= text.size()) break;
        size_t eq = text.find('=', i);
        size_t space = text.find_first_of(" \t", i);
        // A blank before the next equals sign means that this word has none. In "seed size=big"
        // the blank is at 4 and the sign at 9, so the error points at "seed size=big".
        if (eq == std::string::npos || (space != std::string::npos && space < eq)) {
            error = "expected KEY=VALUE at \"" + text.substr(i) + "\"";
            return false;
        }
        // Keys are lower-cased here; values keep their case, which matters for the leader and city
        // names.
        std::string key = platform::toLower(text.substr(i, eq - i));
        i = eq + 1;
        std::string value;
        // There is no escape for a quote inside a quoted value. For city="New Hope" seed=3 the
        // value is New Hope, and i moves just past the closing quote.
        if (i < text.size() && text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unclosed quote in " + key;
                return false;
            }
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            // An unquoted value runs to the next blank or the end of the text. With "city="
            // followed by a blank, the value is empty and the key still counts as given.
            size_t end = text.find_first_of(" \t", i);
            value = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? text.size() : end;
        }
        // A repeated key overwrites the earlier value.
        out[key] = value;
    }
    return true;
}

// A menu still covered by the fadeout does not count as showing. The gui and the menu list are
// tested first, so this can be polled before the game has started.
bool mainMenuShowing() {
    using namespace haldrune;
    if (!Context::gui || GuiMain::menus.empty()) return false;
    auto menu = Context::gui->guiMain->getMenu<MainMenu>();
    return menu && menu->showing() && !Context::gui->fadeoutMenu->showing();
}

// Runs frames until the condition holds; false when it never does.
template <class F>
bool stepUntil(Harness& harness, F done, int maxFrames = 1200) {
    // The condition is tested before each step, so one that already holds costs no frame. The test
    // after the loop sees the result of the last step.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        harness.step();
    }
    return done();
}

// Pads with zeros: year 2012, month 3, day 7 gives 2012-03-07. That is ten characters, within the
// 16 of the buffer.
std::string dateText(const haldrune::Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// The game in progress as one JSON object: the fort, the roster, the items
// and every square of the map, forest ring included.
std::string stateJson() {
    using namespace haldrune;
    // The fort, the map and the manager are dereferenced without a test; the state command checks
    // all three before it calls this.
    auto& fort = *Context::fort;
    auto& map = *Context::map;
    std::ostringstream out;
    // Tested before its squareId is read; without a mob square the field prints as null.
    auto mob = fort.zombieMobSquare;
    out << "{\n  \"fort\": {"
        << "\"cityName\": " << jsonText(fort.cityName) << ", \"day\": " << fort.day
        << ", \"date\": " << jsonText(dateText(fort.getDate())) << ", \"startDay\": " << fort.startDay
        << ", \"winter\": " << jsonBool(Fort::isWinter) << ", \"difficulty\": " << jsonText(fort.difficulty)
        << ", \"mapsize\": " << jsonText(fort.mapsize) << ", \"food\": " << fort.numFood()
        << ", \"foodPlusPerTurn\": " << fort.foodPlusPerTurn()
        << ", \"foodMinusPerTurn\": " << fort.foodMinusPerTurn() << ", \"morale\": " << fort.morale()
        << ", \"houses\": " << fort.numHouses() << ", \"defense\": " << fort.defenseValue()
        << ", \"reclaimed\": " << fort.fortifiedSquares.size()
        << ", \"fortifyableSquares\": " << map.numFortifyableSquares
        << ", \"zombieMobSquare\": " << (mob ? std::to_string(mob->squareId) : "null") << "},\n";

    out << "  \"roster\": [";
    auto& roster = Context::quenloManager->allQuenlos;
    // The comma goes in front of each entry but the first, so an empty roster still closes as a
    // valid empty list. The items and squares below are written the same way. Nobody is filtered
    // out here: the dead flag tells who has died.
    for (size_t i = 0; i < roster.size(); ++i) {
        auto& q = *roster[i];
        out << (i ? "," : "") << "\n    {\"id\": " << q.quenloId << ", \"name\": " << jsonText(q.quenloName())
            << ", \"male\": " << jsonBool(q.isMale) << ", \"role\": " << jsonOptional(q.npcValue)
            << ", \"dead\": " << jsonBool(q.dead()) << ", \"idle\": " << jsonBool(q.isIdle())
            << ", \"skills\": {";
        // The skills follow the order of Quenlo::SKILLS, and the names double as JSON keys.
        for (size_t k = 0; k < Quenlo::SKILLS.size(); ++k)
            out << (k ? ", " : "") << jsonText(Quenlo::SKILLS[k]) << ": "
                << q.getSkillValue(Quenlo::SKILLS[k]);
        out << "}, \"item\": " << (q.equipment() ? jsonText(q.equipment()->type->typeName) : "null") << "}";
    }
    out << "\n  ],\n  \"items\": [";
    for (size_t i = 0; i < fort.equipment.size(); ++i) {
        auto& e = *fort.equipment[i];
        // The holder is given by the same id as in the roster, which lets a reader join the two
        // lists. An item that nobody holds prints null.
        auto holder = e.quenlo();
        out << (i ? "," : "") << "\n    {\"type\": " << jsonText(e.type->typeName)
            << ", \"name\": " << jsonOptional(e.properName)
            << ", \"holder\": " << (holder ? std::to_string(holder->quenloId) : "null") << "}";
    }
    out << "\n  ],\n  \"squares\": [";
    // Squares under fog are printed with their real contents, next to the fog flag, so this output
    // tells more than a player could see.
    for (size_t i = 0; i < map.allSquares.size(); ++i) {
        auto& sq = *map.allSquares[i];
        out << (i ? "," : "") << "\n    {\"id\": " << sq.squareId << ", \"x\": " << sq.xIndex
            << ", \"y\": " << sq.yIndex << ", \"type\": " << jsonText(sq.type()->gfxClass)
            << ", \"name\": " << jsonText(sq.squareName()) << ", \"zombies\": " << sq.numZombies()
            << ", \"food\": " << sq.numFood << ", \"survivors\": " << sq.numQuenlos
            << ", \"items\": " << sq.numEquipment << ", \"reclaimed\": " << jsonBool(sq.isFortified())
            << ", \"scouted\": " << jsonBool(sq.isScouted()) << ", \"fog\": " << jsonBool(sq.hiddenUnderFog())
            << ", \"mob\": " << jsonBool(sq.hasZombieMob()) << ", \"safeUntilDay\": " << sq.safeUntilDay
            << ", \"distance\": " << sq.distanceFromFort() << "}";
    }
    // missionsJson supplies finished JSON, so it is not quoted again.
    out << "\n  ],\n  \"missions\": " << missionsJson() << "\n}\n";
    return out.str();
}

// The five starting items the new-game screen offers, by their short names.
const std::vector<std::string> STARTING_ITEMS = {"dog", "wrench", "cowboy hat", "pistol", "binoculars"};

// Works in stages, each of which writes its reason and returns false on failure: parse, validate,
// reach the main menu, fill in the screens, wait for the map. The game in progress is dropped only
// after the arguments have passed.
bool newGame(Harness& harness, const std::string& rest, std::ostream& out) {
    using namespace haldrune;
    std::map<std::string, std::string> a;
    std::string error;
    if (!parseKeyValues(rest, a, error)) {
        out << "error: " << error << "\n";
        return false;
    }
    // A misspelt key such as "sead=5" fails here instead of silently starting a game with the
    // default seed.
    for (auto& [key, value] : a)
        if (key != "seed" && key != "difficulty" && key != "size" && key != "season" && key != "item" &&
            key != "leader" && key != "gender" && key != "city") {
            out << "error: newgame knows no " << key << "\n";
            return false;
        }
    // The fallback stands in for a missing key only. A key given with an empty value returns the
    // empty text.
    auto get = [&](const std::string& key, const std::string& fallback) {
        auto it = a.find(key);
        return it == a.end() ? fallback : it->second;
    };
    long seed = 0;
    {
        std::string s = get("seed", "0");
        // The number must use up the whole text: for "12x" the end pointer stops at the x and the
        // seed is refused. std::from_chars also takes no leading blank or plus sign, and empty
        // text gives an error code. The upper limit itself is excluded.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
        if (ec != std::errc() || end != s.data() + s.size() || seed < 0 || seed >= Utils::MAX_ORIGINAL_SEED) {
            out << "error: the seed is a whole number from 0 to " << Utils::MAX_ORIGINAL_SEED - 1 << "\n";
            return false;
        }
    }
    std::string wanted = get("difficulty", "Pretty Easy");
    const auto& all = DifficultyManager::DIFFICULTIES;
    // Case is ignored in the search, but *d below passes on the spelling of the table, so "pretty
    // easy" becomes "Pretty Easy".
    auto d = std::find_if(all.begin(), all.end(),
                          [&](const std::string& x) { return platform::equalsNoCase(x, wanted); });
    std::string size = platform::toLower(get("size", "typical"));
    std::string season = platform::toLower(get("season", "spring"));
    std::string item = platform::toLower(get("item", "pistol"));
    std::string gender = platform::toLower(get("gender", "male"));
    // Size, season, item and gender were lower-cased above, so these comparisons are exact. The
    // leader and city names are taken as given.
    if (d == all.end() || !Utils::vectorContains(Map::MAPSIZES, size) ||
        (season != "spring" && season != "winter") || !Utils::vectorContains(STARTING_ITEMS, item) ||
        (gender != "male" && gender != "female")) {
        out << "error: difficulty is one of Pretty Easy, Kind of Tough, Challenging, Seriously Hard, "
               "Impossible; "
               "size one of small, typical, big, huge; season spring or winter; item one of dog, wrench, "
               "\"cowboy hat\", pistol, binoculars; gender male or female\n";
        return false;
    }

    // The game runs up to the main menu, as a player would meet it.
    if (!Context::gui) harness.startGame();
    // A second newgame in one session comes through here: the gui already exists, and the old game
    // has to go before the main menu is awaited.
    if (Context::fort) Context::resetGame();
    // The ending of the game left behind is not this game's.
    EndMenu::reset();
    // Gives up after the default 1200 frames, so a menu that does not appear ends in an error and
    // not in an endless loop.
    if (!stepUntil(harness, mainMenuShowing)) {
        out << "error: the main menu never showed\n";
        return false;
    }

    // Through the new-game screen, with the generator restarted at the seed.
    bool male = gender == "male";
    // The default leader name depends on the gender, which is why that is settled first.
    NewGameChoices choices{.seed = static_cast<uint32_t>(seed),
                           .difficulty = *d,
                           .size = size,
                           .season = season,
                           .item = item,
                           .male = male,
                           .leader = get("leader", male ? "Robin Hale" : "Morgan Hale"),
                           .city = std::nullopt};
    // The count tells a missing city from an empty one: "city=" sets an empty name, while no key
    // at all leaves the optional unset.
    if (a.count("city")) choices.city = a["city"];
    if (!newGameOnScreen(choices, out)) return false;
    // The fort and map pointers alone are not enough, as the map may still be loading behind the
    // fadeout. The order of the tests also guards the reads: doneLoading is looked at once the map
    // is known to exist.
    bool built = stepUntil(harness, [] {
        return Context::fort && Context::map && Context::map->doneLoading && Context::gui &&
               !Context::gui->fadeoutMenu->showing();
    });
    if (!built) {
        out << "error: the new game was not built\n";
        return false;
    }
    auto& fort = *Context::fort;
    out << "new game in " << fort.cityName << ": " << fort.mapsize << ", " << fort.difficulty << ", seed "
        << seed << ", " << dateText(fort.getDate()) << ", " << Context::quenloManager->numLivingQuenlos()
        << " survivors, " << Context::map->allSquares.size() << " squares\n";
    return true;
}

}  // namespace

// Adds the other layers' groups first, then the four commands defined here. newgame captures the
// driver by reference; the handler is stored in that same driver, which therefore has to stay
// where it is.
void registerGameCommands(Driver& driver) {
    registerMissionCommands(driver);
    registerEndscreensCommands(driver);
    registerAttackCommands(driver);
    registerSavesCommands(driver);
    registerQuenlosCommands(driver);
    registerStrategyCommands(driver);
    registerStoryCommands(driver);
    driver.registerCommand(
        "difficulty-table", "difficulty-table DIFFICULTY MAPSIZE",
        [](const Driver::Args& a, const std::string&, std::ostream& out) {
            if (a.size() < 2) {
                out << "error: difficulty-table takes a difficulty and a map size\n";
                return false;
            }
            // The difficulty may hold spaces, bare or quoted as newgame takes
            // it; the map size is the last word.
            std::string wanted;
            // Joins the words but the last with single spaces: "Kind of Tough typical" gives "Kind
            // of Tough", and a.back() is the size.
            for (size_t i = 0; i + 1 < a.size(); ++i) {
                if (i) wanted += ' ';
                wanted += a[i];
            }
            // A quoted name arrives split, as "Kind, of and Tough", and has its two quotes again
            // once joined. The length test keeps a lone quote from counting as both ends, which
            // would make size() - 2 wrap around.
            if (wanted.size() >= 2 && wanted.front() == '"' && wanted.back() == '"')
                wanted = wanted.substr(1, wanted.size() - 2);
            const auto& all = DifficultyManager::DIFFICULTIES;
            auto d = std::find_if(all.begin(), all.end(),
                                  [&](const std::string& x) { return platform::equalsNoCase(x, wanted); });
            const auto& sizes = DifficultyManager::MAPSIZES;
            const std::string size = platform::toLower(a.back());
            // Both names are checked before init runs, so a bad argument leaves the table alone.
            if (d == all.end() || std::find(sizes.begin(), sizes.end(), size) == sizes.end()) {
                out << "error: the difficulty is one of Pretty Easy, Kind of Tough, Challenging, Seriously "
                       "Hard, "
                       "Impossible and the map size one of small, typical, big, huge\n";
                return false;
            }
            // Printing leaves the table of the game in progress as it was.
            const bool wasSet = !DifficultyManager::difficultyAndSize.empty();
            // These are copies, not references, because init overwrites the static fields they
            // come from.
            const std::string before = DifficultyManager::difficulty, beforeSize = DifficultyManager::mapsize;
            DifficultyManager::init(*d, size);
            out << difficultyJson();
            // The earlier table is rebuilt from its two names by running init again. If none was
            // set, reset clears what was filled in for printing.
            if (wasSet)
                DifficultyManager::init(before, beforeSize);
            else
                DifficultyManager::reset();
            return true;
        });
    driver.registerCommand(
        "newgame",
        "newgame [seed=N] [difficulty=NAME] [size=SIZE] [season=spring|winter] [item=ITEM] [leader=NAME] "
        "[gender=male|female] [city=NAME]",
        [&driver](const Driver::Args&, const std::string& rest, std::ostream& out) {
            // Passes the unsplit rest of the line, since parseKeyValues has to see quoted values
            // with their blanks intact.
            return newGame(driver.harness(), rest, out);
        });
    driver.registerCommand("digest", "digest",
                           [](const Driver::Args&, const std::string&, std::ostream& out) {
                               out << digestLine(gameDigest()) << "\n";
                               return true;
                           });
    driver.registerCommand("state", "state", [](const Driver::Args&, const std::string&, std::ostream& out) {
        // stateJson dereferences these three without testing them, so this check has to cover each
        // one.
        if (!haldrune::Context::fort || !haldrune::Context::map || !haldrune::Context::quenloManager) {
            out << "error: no game in progress\n";
            return false;
        }
        out << stateJson();
        return true;
    });
}

}  // namespace testkit
