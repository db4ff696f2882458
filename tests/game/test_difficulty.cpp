/*
 * Holds DifficultyManager to its numbers: the values that init sets for each difficulty and map
 * size, and the functions that combine them with the day, the season and random draws. The values
 * are static, so a test calls init before it reads them, and puts a new Fort into Context where
 * the day counts. With no fort the day is taken as 30. Functions that draw are run over many seeds
 * and checked for their range, with the generator seeded again before each call.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "platform/services/random.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

using namespace haldrune;
using DM = DifficultyManager;

namespace {

class DifficultyTest : public ::testing::Test {
protected:
    testkit::Harness harness;
    bool logHas(const std::string& s) { return Config::debugTextString.find(s) != std::string::npos; }
    // A bare fort with only its day set. Replacing the whole object also drops the tech progress
    // that an earlier step may have given it.
    void startFort(int day) {
        Context::fort = std::make_shared<Fort>();
        Context::fort->day = day;
    }
};

// Every value of the table, for each difficulty (the first table) and each
// map size (the second and the combined ones).
TEST_F(DifficultyTest, EveryValueOfTheTable) {
    // The arrays at the end hold one value for each map size, in the order small, typical, big,
    // huge. The single values do not change with the size.
    struct ByDifficulty {
        const char* name;
        int food, morale, baseHouses, housesPerSquare, baseFoodPerFarm;
        std::vector<std::string> events;
        int moraleBonus, maxZombies, baseDangerous;
        double zombieMult;
        int extraZombies, mobFrequency;
        double attackChance, mobStrength, loss, injury, recruit, score, foundSkill;
        int foodPerBody;
        int quenlos[4], squareFood[4], zombies[4];
        double spawn[4];
        int rank;
    };
    // The three lists shift one entry at a time from good to bad. The two easiest difficulties
    // share the first and the two hardest the last.
    const std::vector<std::string> easy{"good", "good", "good", "bad", "", "", ""};
    const std::vector<std::string> hard{"good", "good", "bad", "bad", "", "", ""};
    const std::vector<std::string> harder{"good", "bad", "bad", "bad", "", "", ""};
    // The zombie counts are 365 times the zombie multiplier times the size multiplier, rounded
    // once at the end. For "Seriously Hard" on huge, 365 x 1.25 x 2.56 = 1168; rounding 456.25 to
    // 456 first would give 1167. Survivors and food follow from their typical value in the same
    // way: 55 x 0.64 = 35.2, so 35.
    const ByDifficulty rows[] = {
        {"Pretty Easy",
         75,
         60,
         8,
         3,
         3,
         easy,
         45,
         40,
         20,
         0.6,
         0,
         10,
         100.0 / 6,
         0.5,
         0.3,
         50,
         1.3,
         0.75,
         1.25,
         30,
         {35, 55, 79, 141},
         {416, 650, 936, 1664},
         {140, 219, 315, 561},
         {0.32, 0.5, 0.72, 1.28},
         1},
        {"Kind of Tough",
         50,
         50,
         8,
         2,
         3,
         easy,
         30,
         50,
         20,
         0.8,
         0,
         10,
         100.0 / 6,
         0.75,
         0.5,
         33,
         1.15,
         1,
         1,
         20,
         {32, 50, 72, 128},
         {352, 550, 792, 1408},
         {187, 292, 420, 748},
         {0.48, 0.75, 1.08, 1.92},
         2},
        {"Challenging",
         50,
         50,
         6,
         2,
         3,
         hard,
         15,
         50,
         20,
         1,
         1,
         8,
         20,
         1,
         0.7,
         33,
         1,
         1.25,
         0.75,
         15,
         {29, 45, 65, 115},
         {288, 450, 648, 1152},
         {234, 365, 526, 934},
         {0.64, 1, 1.44, 2.56},
         3},
        {"Seriously Hard",
         25,
         35,
         5,
         2,
         2,
         harder,
         0,
         60,
         20,
         1.25,
         2,
         7,
         25,
         1.25,
         0.9,
         20,
         1,
         1.5,
         0.75,
         15,
         {26, 40, 58, 102},
         {256, 400, 576, 1024},
         {292, 456, 657, 1168},
         {0.8, 1.25, 1.8, 3.2},
         4},
        {"Impossible",
         25,
         25,
         5,
         2,
         2,
         harder,
         0,
         75,
         20,
         1.5,
         4,
         6,
         25,
         1.25,
         1,
         15,
         1,
         2,
         0.5,
         15,
         {22, 35, 50, 90},
         {224, 350, 504, 896},
         {350, 548, 788, 1402},
         {0.96, 1.5, 2.16, 3.84},
         5},
    };
    const char* sizes[] = {"small", "typical", "big", "huge"};
    const double multipliers[] = {0.64, 1, 1.44, 2.56};
    // Kept as a list of its own because these do not follow the multipliers: 30 x 0.64 would be
    // about 19, not 25.
    const int needed[] = {25, 30, 50, 75};
    for (const auto& r : rows) {
        for (int m = 0; m < 4; ++m) {
            SCOPED_TRACE(std::string(r.name) + " / " + sizes[m]);
            // Each init has to overwrite everything the previous one set, since the values are
            // shared by all twenty combinations.
            DM::init(r.name, sizes[m]);
            EXPECT_EQ(DM::difficulty, r.name);
            EXPECT_EQ(DM::mapsize, sizes[m]);
            EXPECT_EQ(DM::startingFood, r.food);
            EXPECT_EQ(DM::startingMorale, r.morale);
            EXPECT_EQ(DM::baseHouses, r.baseHouses);
            EXPECT_EQ(DM::housesPerSquare, r.housesPerSquare);
            EXPECT_EQ(DM::baseFoodPerFarm, r.baseFoodPerFarm);
            EXPECT_EQ(DM::eventOptions, r.events);
            EXPECT_EQ(DM::moraleCheckBonus, r.moraleBonus);
            EXPECT_EQ(DM::maxZombiesPerSquare, r.maxZombies);
            EXPECT_EQ(DM::baseMaxDangerousZombies, r.baseDangerous);
            EXPECT_EQ(DM::startingZombieMultiplier, r.zombieMult);
            EXPECT_EQ(DM::extraStartingZombies, r.extraZombies);
            EXPECT_EQ(DM::mobSpawnFrequency, r.mobFrequency);
            EXPECT_EQ(DM::zombieAttackChance, r.attackChance);
            EXPECT_EQ(DM::mobStrengthMultiplier, r.mobStrength);
            EXPECT_EQ(DM::lossMultiplier, r.loss);
            EXPECT_EQ(DM::injuryChanceBase, r.injury);
            EXPECT_EQ(DM::recruitmentChanceMultiplier, r.recruit);
            EXPECT_EQ(DM::scoreMultiplier, r.score);
            EXPECT_EQ(DM::baseFoundQuenloSkillMultiplier, r.foundSkill);
            EXPECT_EQ(DM::foodPerBody, r.foodPerBody);
            EXPECT_EQ(DM::mapsizeMultiplier, multipliers[m]);
            EXPECT_EQ(DM::neededSquares, needed[m]);
            EXPECT_EQ(DM::numStartingSquareQuenlos, r.quenlos[m]);
            EXPECT_EQ(DM::numStartingSquareFood, r.squareFood[m]);
            EXPECT_EQ(DM::numStartingSquareZombies, r.zombies[m]);
            // Compared with a tolerance because it is a product of fractions that have no exact
            // binary form, such as 0.75 x 1.44 = 1.08.
            EXPECT_NEAR(DM::zombieSpawnMultiplier, r.spawn[m], 1e-12);
            // The rank of the difficulty, then that of the size, both counted from 1: "Kind of
            // Tough" on typical is "2-2". A 0 is left for texts that are not known.
            EXPECT_EQ(DM::difficultyAndSize, std::to_string(r.rank) + "-" + std::to_string(m + 1));
        }
    }
}

TEST_F(DifficultyTest, UnknownTextsTakeTheFallbacksSilently) {
    // An unknown difficulty gets the numbers of "Impossible", 1402 zombies on huge included, and
    // only its rank of 0 tells the two apart.
    DM::init("Nightmare", "huge");
    EXPECT_EQ(DM::difficultyAndSize, "0-4");
    EXPECT_EQ(DM::startingFood, 25);
    EXPECT_EQ(DM::maxZombiesPerSquare, 75);
    EXPECT_EQ(DM::neededSquares, 75);
    EXPECT_EQ(DM::numStartingSquareZombies, 1402);

    // An unknown size takes the multiplier of typical but the needed squares of big, 50 and not
    // 30. Whoever changes the fallback has to keep this mix in mind.
    DM::init("Challenging", "enormous");
    EXPECT_EQ(DM::difficultyAndSize, "3-0");
    EXPECT_EQ(DM::mapsizeMultiplier, 1);
    EXPECT_EQ(DM::neededSquares, 50);
    EXPECT_EQ(DM::numStartingSquareZombies, 365);
    EXPECT_EQ(Config::debugTextString, "");
}

TEST_F(DifficultyTest, BeforeTheFirstInit) {
    EXPECT_EQ(DM::difficulty, "Kind of Tough");
    EXPECT_EQ(DM::mapsize, "typical");
    EXPECT_EQ(DM::day(), 30);
    // Nothing has filled in the table yet, so a caller that needs the squares must run init first;
    // the two names above have usable defaults, this number does not.
    EXPECT_EQ(DM::neededSquares, 0);
}

TEST_F(DifficultyTest, ParsingDifficulties) {
    struct Case {
        // A missing text and an unknown one both give "Kind of Tough" but log different messages.
        // The unknown text is logged as it was compared, trimmed and in lower case, so " Hard Core
        // " appears as "hard core".
        std::optional<std::string> text;
        const char* parsed;
        const char* logged;  // "" for nothing
    } cases[] = {
        {"  IMPOSSIBLE ", "Impossible", ""},
        {"seriously hard", "Seriously Hard", ""},
        {"Pretty Easy", "Pretty Easy", ""},
        {"\tchallenging\n", "Challenging", ""},
        {"", "Kind of Tough", "unknown difficulty: , returning normal."},
        {" Hard Core ", "Kind of Tough", "unknown difficulty: hard core, returning normal."},
        {std::nullopt, "Kind of Tough", "null targetDifficulty, returning normal."},
    };
    for (const auto& c : cases) {
        // Cleared for each case, because the whole log is compared below and a line left over from
        // the case before would fail it.
        Config::debugTextString.clear();
        SCOPED_TRACE(c.text.value_or("(none)"));
        EXPECT_EQ(DM::parseDifficulty(c.text), c.parsed);
        if (*c.logged)
            EXPECT_EQ(Config::debugTextString, std::string(c.logged) + "\n");
        else
            EXPECT_EQ(Config::debugTextString, "");
    }
}

TEST_F(DifficultyTest, SteppingWrapsToTheSecondDifficulty) {
    // Stepping on from the last difficulty goes to the second, so "Pretty Easy" is never reached
    // this way. Unknown and missing texts are first read as "Kind of Tough", which makes
    // "Challenging" their next step.
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {"Pretty Easy", "Kind of Tough"}, {"Kind of Tough", "Challenging"}, {"Challenging", "Seriously Hard"},
        {"Seriously Hard", "Impossible"}, {"impossible", "Kind of Tough"},  {"Easy Peasy", "Challenging"},
        {std::nullopt, "Challenging"},
    };
    for (const auto& [given, next] : cases)
        EXPECT_EQ(DM::getNextDifficulty(given), next) << given.value_or("(none)");
}

TEST_F(DifficultyTest, LateGameCapOnDangerousZombies) {
    DM::init("Kind of Tough", "typical");
    // The rows fit 20 plus half of the days past 65, rounded down, up to the 50 zombies a square
    // may hold. Day 67 gives 21, day 124 gives 20 + 29.5 and so 49, and from day 125 the limit
    // holds.
    const std::pair<int, int> cases[] = {{1, 20},  {65, 20},  {66, 20},  {67, 21},
                                         {68, 21}, {124, 49}, {125, 50}, {500, 50}};
    for (auto [day, cap] : cases) {
        startFort(day);
        EXPECT_EQ(DM::maxDangerousZombies(), cap) << "day " << day;
    }
    // Without a game the default day 30 stands.
    Context::fort.reset();
    // On day 30 the growth has not begun, so the base of 20 is returned.
    EXPECT_EQ(DM::maxDangerousZombies(), 20);
}

TEST_F(DifficultyTest, FoundSkillValueOnDayOne) {
    // Day 1: 0.5 plus a draw in [-5, 10), scaled, rounded and clamped to 10.
    for (const auto& d : DM::DIFFICULTIES) {
        DM::init(d, "typical");
        startFort(1);
        std::set<int> seen;
        // Enough seeds to meet both ends of the range, since the test asks for the exact lowest
        // and highest value and not just for bounds.
        for (uint32_t seed = 0; seed < 400; ++seed) {
            platform::Random::setCurrentSeed(seed);
            seen.insert(DM::pickFoundQuenloSkillValue());
        }
        if (d == "Pretty Easy") {
            EXPECT_EQ(*seen.begin(), 10);
            // The top comes from just under 10.5 x 1.25 = 13.125. With a multiplier of 1 or less
            // the same draw cannot round above 10, so the other difficulties show a single value.
            EXPECT_EQ(*seen.rbegin(), 13);
        } else {
            EXPECT_EQ(seen, std::set<int>{10}) << d;
        }
    }
}

TEST_F(DifficultyTest, FoundSkillValueIsCappedAndNeedsNoGame) {
    DM::init("Pretty Easy", "typical");
    startFort(400);
    for (uint32_t seed = 0; seed < 50; ++seed) {
        platform::Random::setCurrentSeed(seed);
        // At half a point a day, day 400 gives 200. Even the lowest draw leaves 195 x 1.25, far
        // above the cap, so the seed makes no difference.
        EXPECT_EQ(DM::pickFoundQuenloSkillValue(), 70);
    }
    // With no game in progress the default day gives 15 + [-5, 10) on "Kind of Tough".
    Context::fort.reset();
    DM::init("Kind of Tough", "typical");
    for (uint32_t seed = 0; seed < 50; ++seed) {
        platform::Random::setCurrentSeed(seed);
        int v = DM::pickFoundQuenloSkillValue();
        EXPECT_GE(v, 10);
        EXPECT_LE(v, 25);
    }
}

TEST_F(DifficultyTest, FoundSkillDrawsOnlyOnTheEasyDifficulties) {
    struct Case {
        // On the two easy difficulties the first draw may settle on "Soldiering" at once, and
        // otherwise a second draw picks the skill. The harder ones go straight to the pick. The
        // number of draws matters because it shifts every later result from the same seed.
        const char* difficulty;
        uint64_t minDraws, maxDraws;
    } cases[] = {{"Pretty Easy", 1, 2}, {"Kind of Tough", 1, 2}, {"Challenging", 1, 1}, {"Impossible", 1, 1}};
    for (const auto& c : cases) {
        DM::init(c.difficulty, "typical");
        std::set<std::string> skills;
        for (uint32_t seed = 0; seed < 200; ++seed) {
            platform::Random::setCurrentSeed(seed);
            uint64_t before = platform::Random::drawCount();
            std::string skill = DM::pickFoundQuenloSkill();
            uint64_t draws = platform::Random::drawCount() - before;
            EXPECT_GE(draws, c.minDraws);
            EXPECT_LE(draws, c.maxDraws);
            // The second condition keeps the harder difficulties out, where a single draw can give
            // any of the skills.
            if (draws == 1 && c.maxDraws == 2) {
                EXPECT_EQ(skill, "Soldiering");
            }
            skills.insert(skill);
        }
        // All five skills must turn up within the 200 seeds, so the head start for "Soldiering"
        // does not shut out the others.
        EXPECT_EQ(skills.size(), 5u) << c.difficulty;
    }
}

TEST_F(DifficultyTest, FoodPerFarm) {
    DM::init("Seriously Hard", "typical");
    startFort(10);
    EXPECT_EQ(DM::foodPerFarm(), 2);
    // One point short of complete counts for nothing: the extra food comes at 100, not in
    // proportion.
    Context::fort->techProgress["Fertilizer"] = 99;
    EXPECT_EQ(DM::foodPerFarm(), 2);
    Context::fort->techProgress["Fertilizer"] = 100;
    EXPECT_EQ(DM::foodPerFarm(), 3);
    // Winter overrides the finished tech and gives 0. The flag is set directly, with no season
    // calculation, and has to be put back because it is static and would reach later tests.
    MapSquareGraphics::isWinter = true;
    EXPECT_EQ(DM::foodPerFarm(), 0);
    MapSquareGraphics::isWinter = false;
}

TEST_F(DifficultyTest, ExtraStartingSurvivors) {
    struct Case {
        const char* difficulty;
        bool crazyEasy;
        size_t added;
    } cases[] = {{"Pretty Easy", false, 3},    {"Kind of Tough", false, 2}, {"Challenging", false, 1},
                 {"Seriously Hard", false, 0}, {"Impossible", false, 0},    {"Impossible", true, 50}};
    for (const auto& c : cases) {
        Config::CRAZY_EASY = c.crazyEasy;
        DM::init(c.difficulty, "typical");
        startFort(1);
        // The counts are exact for each case and do not add up over the loop, so the roster has to
        // be empty again at this point.
        DM::addStartingQuenlos();
        // The last two rows share a difficulty that adds nobody, so all 50 come from the flag.
        EXPECT_EQ(Context::quenloManager->allQuenlos.size(), c.added) << c.difficulty;
    }
    Config::CRAZY_EASY = false;
}

TEST_F(DifficultyTest, DriverPrintsTheTableAsJson) {
    testkit::Driver driver(harness);
    std::ostringstream out;
    ASSERT_TRUE(driver.runLine("difficulty-table Impossible typical", out)) << out.str();
    const std::string json = out.str();
    EXPECT_NE(json.find("\"difficulty\": \"Impossible\""), std::string::npos) << json;
    // 365 x 1.5 = 547.5, with the half rounded up.
    EXPECT_NE(json.find("\"numStartingSquareZombies\": 548"), std::string::npos) << json;
    EXPECT_NE(json.find("\"zombieAttackChance\": 25"), std::string::npos) << json;
    EXPECT_NE(json.find("\"eventOptions\": [\"good\", \"bad\", \"bad\", \"bad\", \"\", \"\", \"\"]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"difficultyAndSize\": \"5-2\""), std::string::npos) << json;

    // Names with spaces and any letter case, as the game parses them.
    std::ostringstream spaced;
    // The difficulty may itself contain spaces, so the size is the last word. The 75 needed
    // squares show that "huge" was read as the size and not as part of the name.
    ASSERT_TRUE(driver.runLine("difficulty-table kind of tough huge", spaced)) << spaced.str();
    EXPECT_NE(spaced.str().find("\"difficulty\": \"Kind of Tough\""), std::string::npos);
    EXPECT_NE(spaced.str().find("\"neededSquares\": 75"), std::string::npos);

    std::ostringstream bad;
    // The driver refuses a size it does not know, where DifficultyManager::init would quietly use
    // its fallback.
    EXPECT_FALSE(driver.runLine("difficulty-table Impossible enormous", bad));
    // Searching backwards from position 0 finds the text only at the very start, so the output
    // must begin with "error:".
    EXPECT_EQ(bad.str().rfind("error:", 0), 0u) << bad.str();
}

}  // namespace
