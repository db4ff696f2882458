/*
 * Turns the chosen difficulty and map size into the numbers a game runs on. The tables hold one
 * column per difficulty or size; init finds both columns and copies or combines their values into
 * static fields that the rest of the game reads. The later functions mix those fields with the
 * state of the game in progress, such as its day, the season and its techs. Call init before
 * reading the fields: until then, and after reset, most of them are zero.
 */
#include "haldrune/game/DifficultyManager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "platform/services/reset_registry.h"
#include "platform/services/text_util.h"

namespace haldrune {

namespace {

// The column count of every difficulty table. A row with too many values won't compile, but one
// with too few is filled up with zeros silently, so count the values when editing.
constexpr size_t kLevels = 5;
template <class T>
using ByLevel = std::array<T, kLevels>;

// Columns easiest first; any text that is no difficulty takes the last.
const ByLevel<int> STARTING_FOOD{75, 50, 50, 25, 25};
const ByLevel<int> STARTING_MORALE{60, 50, 50, 35, 25};
const ByLevel<int> BASE_HOUSES{8, 8, 6, 5, 5};
const ByLevel<int> HOUSES_PER_SQUARE{3, 2, 2, 2, 2};
const ByLevel<int> BASE_FOOD_PER_FARM{3, 3, 3, 2, 2};
// Each list has seven entries, three of them blank. On an even draw good comes up 3 times in 7 on
// the two easiest levels, 2 in 7 on the middle one and 1 in 7 on the two hardest, while bad goes
// from 1 in 7 to 3 in 7.
const ByLevel<std::vector<std::string>> EVENT_OPTIONS{{
    {"good", "good", "good", "bad", "", "", ""},
    {"good", "good", "good", "bad", "", "", ""},
    {"good", "good", "bad", "bad", "", "", ""},
    {"good", "bad", "bad", "bad", "", "", ""},
    {"good", "bad", "bad", "bad", "", "", ""},
}};
const ByLevel<int> MORALE_CHECK_BONUS{45, 30, 15, 0, 0};
const ByLevel<int> MAX_ZOMBIES_PER_SQUARE{40, 50, 50, 60, 75};
const ByLevel<int> BASE_MAX_DANGEROUS_ZOMBIES{20, 20, 20, 20, 20};
const ByLevel<double> STARTING_ZOMBIE_MULTIPLIER{0.6, 0.8, 1, 1.25, 1.5};
const ByLevel<int> EXTRA_STARTING_ZOMBIES{0, 0, 1, 2, 4};
const ByLevel<int> MOB_SPAWN_FREQUENCY{10, 10, 8, 7, 6};
// Written as 1 in 6, 1 in 5 and 1 in 4 of a hundred: about 16.7, 20 and 25. The .0 matters, since
// 100 / 6 in whole numbers is 16.
const ByLevel<double> ZOMBIE_ATTACK_CHANCE{100.0 / 6, 100.0 / 6, 100.0 / 5, 100.0 / 4, 100.0 / 4};
const ByLevel<double> MOB_STRENGTH_MULTIPLIER{0.5, 0.75, 1, 1.25, 1.25};
const ByLevel<double> LOSS_MULTIPLIER{0.3, 0.5, 0.7, 0.9, 1};
const ByLevel<double> INJURY_CHANCE_BASE{50, 33, 33, 20, 15};
const ByLevel<double> RECRUITMENT_CHANCE_MULTIPLIER{1.3, 1.15, 1, 1, 1};
const ByLevel<double> SCORE_MULTIPLIER{0.75, 1, 1.25, 1.5, 2};
const ByLevel<double> BASE_FOUND_QUENLO_SKILL_MULTIPLIER{1.25, 1, 0.75, 0.75, 0.5};
const ByLevel<int> FOOD_PER_BODY{30, 20, 15, 15, 15};

// Bases of the values that combine both choices.
const ByLevel<double> SQUARE_QUENLOS_BASE{55, 50, 45, 40, 35};
const ByLevel<double> SQUARE_FOOD_BASE{650, 550, 450, 400, 350};
const ByLevel<double> ZOMBIE_SPAWN_BASE{0.5, 0.75, 1, 1.25, 1.5};
constexpr double SQUARE_ZOMBIES_BASE = 365;

// By map size, then the value of any other size text.
const std::array<double, 5> MAPSIZE_MULTIPLIER{0.64, 1, 1.44, 2.56, 1};
// Columns follow the order of MAPSIZES. The last one, for unknown sizes, needs 50 squares,
// although the second size has the same multiplier of 1 and needs 30.
const std::array<int, 5> NEEDED_SQUARES{25, 30, 50, 75, 50};

// The day from which the late-game rules apply (the day cycle's LATEGAME_START_DAY).
constexpr int LATEGAME_START_DAY = 65;

// Compares exactly, case included, and gives -1 when the text is missing from the list.
int indexIn(const std::vector<std::string>& list, const std::string& text) {
    auto it = std::find(list.begin(), list.end(), text);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Rounds before the cast, which alone would cut the fraction off: 35 x 2.56 is 89.6 and becomes
// 90, not 89.
int rounded(double x) {
    return static_cast<int>(Utils::roundHalfUp(x));
}

}  // namespace

// Keeps both texts as given, even unknown ones. An unknown difficulty gets the hardest column, but
// the functions below that compare the text itself won't match it to any mode.
void DifficultyManager::init(const std::string& newDifficulty, const std::string& newMapsize) {
    difficulty = newDifficulty;
    mapsize = newMapsize;
    const int rank = rankOf(difficulty);
    const int size = indexIn(MAPSIZES, mapsize);
    // Counts from 1, so 0 marks an unknown choice: the first difficulty on the second size gives
    // "1-2", two unknown texts give "0-0".
    difficultyAndSize = std::to_string(rank + 1) + "-" + std::to_string(size + 1);

    // The -1 must be replaced before the conversion, because as an unsigned index it would be a
    // huge number.
    const size_t d = rank < 0 ? kLevels - 1 : static_cast<size_t>(rank);
    const size_t m = size < 0 ? MAPSIZE_MULTIPLIER.size() - 1 : static_cast<size_t>(size);
    mapsizeMultiplier = MAPSIZE_MULTIPLIER[m];
    neededSquares = NEEDED_SQUARES[m];

    startingFood = STARTING_FOOD[d];
    startingMorale = STARTING_MORALE[d];
    baseHouses = BASE_HOUSES[d];
    housesPerSquare = HOUSES_PER_SQUARE[d];
    baseFoodPerFarm = BASE_FOOD_PER_FARM[d];
    eventOptions = EVENT_OPTIONS[d];
    moraleCheckBonus = MORALE_CHECK_BONUS[d];
    maxZombiesPerSquare = MAX_ZOMBIES_PER_SQUARE[d];
    baseMaxDangerousZombies = BASE_MAX_DANGEROUS_ZOMBIES[d];
    startingZombieMultiplier = STARTING_ZOMBIE_MULTIPLIER[d];
    extraStartingZombies = EXTRA_STARTING_ZOMBIES[d];
    mobSpawnFrequency = MOB_SPAWN_FREQUENCY[d];
    zombieAttackChance = ZOMBIE_ATTACK_CHANCE[d];
    mobStrengthMultiplier = MOB_STRENGTH_MULTIPLIER[d];
    lossMultiplier = LOSS_MULTIPLIER[d];
    injuryChanceBase = INJURY_CHANCE_BASE[d];
    recruitmentChanceMultiplier = RECRUITMENT_CHANCE_MULTIPLIER[d];
    scoreMultiplier = SCORE_MULTIPLIER[d];
    baseFoundQuenloSkillMultiplier = BASE_FOUND_QUENLO_SKILL_MULTIPLIER[d];
    foodPerBody = FOOD_PER_BODY[d];

    // Needs mapsizeMultiplier from above. On the hardest level and the third size, 35 x 1.44 is
    // 50.4, so 50 survivors, and 350 x 1.44 gives 504 food.
    numStartingSquareQuenlos = rounded(SQUARE_QUENLOS_BASE[d] * mapsizeMultiplier);
    numStartingSquareFood = rounded(SQUARE_FOOD_BASE[d] * mapsizeMultiplier);
    // In this order: 365 x 1.5 is 547.5 before the map size scales it.
    numStartingSquareZombies = rounded(SQUARE_ZOMBIES_BASE * startingZombieMultiplier * mapsizeMultiplier);
    // Stays a fraction because it is a factor, not a count: 1.25 x 1.44 gives 1.8.
    zombieSpawnMultiplier = ZOMBIE_SPAWN_BASE[d] * mapsizeMultiplier;
}

int DifficultyManager::rankOf(const std::string& text) {
    return indexIn(DIFFICULTIES, text);
}

int DifficultyManager::maxDangerousZombies() {
    int extra = 0;
    const int today = day();
    // Adds one for every two full days past day 65: nothing on day 66, 1 on day 67, and 30 from
    // day 125 on. With the base of 20 the total then stays at 50.
    if (today > LATEGAME_START_DAY) extra = std::clamp((today - LATEGAME_START_DAY) / 2, 0, 30);
    return baseMaxDangerousZombies + extra;
}

std::string DifficultyManager::parseDifficulty(const std::optional<std::string>& text) {
    if (!text) {
        Utils::logError("null targetDifficulty, returning normal.");
        return MODE_NORMAL;
    }
    // Spaces and case are forgiven here only. The loop returns the listed spelling, not the
    // caller's, so a recognized text can go straight to rankOf, which matches exactly.
    const std::string wanted = platform::toLower(Utils::trimSpaces(*text));
    for (const auto& d : DIFFICULTIES)
        if (platform::equalsNoCase(d, wanted)) return d;
    Utils::logError("unknown difficulty: " + wanted + ", returning normal.");
    return MODE_NORMAL;
}

std::string DifficultyManager::getNextDifficulty(const std::optional<std::string>& text) {
    // Unset or unknown text has already become normal, so it moves on from there. As rankOf never
    // gives less than -1, next can't be negative.
    const int next = rankOf(parseDifficulty(text)) + 1;
    // Past the hardest it wraps to the second, not the easiest.
    if (next >= static_cast<int>(DIFFICULTIES.size())) return MODE_NORMAL;
    return DIFFICULTIES[static_cast<size_t>(next)];
}

std::string DifficultyManager::pickFoundQuenloSkill() {
    if (difficulty == MODE_EASY || difficulty == MODE_NORMAL) {
        // On the two named levels one draw favors soldiering. If it fails, the skill comes from
        // the same full list as on the other levels.
        if (Utils::getRandChance(1, 2)) return Quenlo::SKILL_SOLDIERING;
    }
    return Utils::pickRandom(Quenlo::SKILLS).value_or(Quenlo::SKILL_SOLDIERING);
}

int DifficultyManager::pickFoundQuenloSkillValue() {
    // Divides as a double so that odd days keep their half. On day 31 with a draw of 4 the sum is
    // 19.5; the hardest level halves it to 9.75, giving 10, and the easiest makes it 24.375,
    // giving 24.
    double v = static_cast<double>(day()) / 2;
    v += Utils::getRandomNumber(-5, 10);
    v *= baseFoundQuenloSkillMultiplier;
    return std::clamp(rounded(v), 10, 70);
}

void DifficultyManager::reset() {
    difficulty = MODE_NORMAL;
    mapsize = "typical";
    // The day used while no fort exists; init leaves it alone.
    defaultDay = 30;
    startingFood = startingMorale = baseHouses = housesPerSquare = baseFoodPerFarm = 0;
    eventOptions.clear();
    moraleCheckBonus = maxZombiesPerSquare = baseMaxDangerousZombies = extraStartingZombies = 0;
    mobSpawnFrequency = foodPerBody = neededSquares = 0;
    startingZombieMultiplier = zombieAttackChance = mobStrengthMultiplier = lossMultiplier = 0;
    injuryChanceBase = recruitmentChanceMultiplier = scoreMultiplier = baseFoundQuenloSkillMultiplier = 0;
    mapsizeMultiplier = zombieSpawnMultiplier = 0;
    numStartingSquareQuenlos = numStartingSquareFood = numStartingSquareZombies = 0;
    difficultyAndSize.clear();
}

namespace {
const platform::ResetRegistrar registered("DifficultyManager", &DifficultyManager::reset);
}  // namespace

// ---- what the game in progress decides ------------------------------------------------

int DifficultyManager::day() {
    // Callers outside a game (a survivor made on the new-game screen) get the
    // default day rather than a missing fort.
    if (!Context::fort) return defaultDay;
    return Context::fort->day;
}

int DifficultyManager::foodPerFarm() {
    // Returns before the tech bonus, so Fertilizer adds nothing in winter.
    if (Fort::isWinter) return 0;
    int food = baseFoodPerFarm;
    if (Context::fort && Context::fort->hasTech("Fertilizer")) food += Fort::FERTILIZER_FOOD_BONUS;
    return food;
}

void DifficultyManager::addStartingQuenlos() {
    std::vector<std::string> skills;
    // Tests the text, not the column, so the harder levels and unknown texts leave the list empty
    // and nobody is added. Easy adds three survivors, normal two and hard one. The "none" is
    // passed on as a skill text, which is not the same as leaving the skill unset.
    if (difficulty == MODE_EASY)
        skills = {"Soldiering", "Soldiering", "none"};
    else if (difficulty == MODE_NORMAL)
        skills = {"Soldiering", "none"};
    else if (difficulty == MODE_HARD)
        skills = {"Soldiering"};
    for (const auto& skill : skills)
        QuenloManager::createAndAddQuenlo(skill);
    // With the flag on, 50 more survivors with random skills join at any difficulty, which makes
    // 53 on easy.
    if (!Config::CRAZY_EASY) return;
    for (int i = 0; i < 50; ++i)
        QuenloManager::createAndAddQuenlo(Utils::pickRandom(Quenlo::SKILLS).value_or("Soldiering"));
}

}  // namespace haldrune
