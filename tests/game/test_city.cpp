// City generation: the start block, the landmarks in their zones, the fill
// rules, the adjusted totals, and the same city from the same draws.

#include <set>

#include "haldrune/map/MapCreator.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using T = MapSquareType;

class CityTest : public fortfixture::FortTest {
protected:
    // The order matters. The new game comes first, then the settings that the map depends on, and
    // the seed is set last, directly before the map is created. Draws made while the game is set
    // up can then not shift the city, and a size, a seed and the light flag are enough to
    // reproduce it.
    void generate(const std::string& size, uint32_t seed, bool light = false) {
        const std::string difficulty = "Kind of Tough";
        newGame(difficulty);
        Config::LIGHT_BITMAPS = light;
        DifficultyManager::init(difficulty, size);
        fort().mapsize = size;
        platform::Random::setCurrentSeed(seed);
        MapCreator::createRandomMap();
    }
    Map& map() { return *Context::map; }
    MapSquarePtr at(int x, int y) { return map().getMapsquare(x, y); }
    // The city as text: kind, cell and contents of every square, in order.
    std::string fingerprint() {
        // The squares are joined in the order of allSquares, so two cities with equal squares made
        // in a different order give different texts.
        std::string s;
        for (auto& sq : map().allSquares)
            s += sq->type()->gfxClass + "@" + std::to_string(sq->xIndex) + "," + std::to_string(sq->yIndex) +
                 ":" + std::to_string(sq->numZombies()) + "/" + std::to_string(sq->numFood) + "/" +
                 std::to_string(sq->numQuenlos) + "/" + std::to_string(sq->numEquipment) + " ";
        return s;
    }
};

bool oneOf(int v, std::initializer_list<int> choices) {
    for (int c : choices)
        if (v == c) return true;
    return false;
}

// Every rule of the layout, over many seeds, every size, with and without
// light graphics.
TEST_F(CityTest, EveryCityKeepsTheLayoutRules) {
    for (bool light : {false, true})
        for (const char* size : {"small", "typical", "big", "huge"})
            for (uint32_t seed = 1; seed <= 30; ++seed) {
                // Each round replaces the whole game, so the 240 combinations of light flag, size
                // and seed do not build on each other.
                generate(size, seed * 7919, light);
                SCOPED_TRACE(std::string(size) + " seed " + std::to_string(seed) + (light ? " light" : ""));
                // The start block has its lower right cell at c. On the small city w is 8 and c is
                // 5, so the block covers columns and rows 4 and 5.
                const int w = Map::squaresWide(), c = w / 2 + 1;
                // Every cell exactly once; nothing outside the city yet.
                int cells = 0;
                // A double square counts for two cells, so the small city must sum to 64. The sum
                // alone could hide a gap made up for by an overlap, which is why each cell is also
                // looked up below.
                for (auto& sq : map().allSquares)
                    cells += sq->doubleSize() ? 2 : 1;
                ASSERT_EQ(cells, w * w);
                for (int y = 1; y <= w; ++y)
                    for (int x = 1; x <= w; ++x)
                        ASSERT_TRUE(at(x, y)) << x << "," << y;
                // This counts squares, not cells: a double square adds one.
                EXPECT_EQ(map().numFortifyableSquares, static_cast<int>(map().allSquares.size()));

                // The start block, then the landmarks, in the order they are made.
                auto& all = map().allSquares;
                EXPECT_EQ(at(c, c)->type(), T::police);
                EXPECT_EQ(at(c - 1, c)->type(), T::burbs);
                EXPECT_EQ(at(c, c - 1)->type(), T::apartment);
                EXPECT_EQ(at(c - 1, c - 1)->type(), T::farm);
                // These positions rest on allSquares keeping the order of creation: 0 to 3 are the
                // start block and 4 to 9 the landmarks. A change in the order of placement breaks
                // the indices here and in the small city test, even if every landmark is still in
                // its zone.
                auto hall = all[4], graveyard = all[5], heliport = all[6], subway1 = all[7], subway2 = all[8],
                     bank = all[9];
                ASSERT_EQ(hall->type(), T::cityHall);
                ASSERT_EQ(graveyard->type(), T::bigGraveyard);
                ASSERT_EQ(heliport->type(), T::airport);
                ASSERT_EQ(subway1->type(), T::subway);
                ASSERT_EQ(subway2->type(), T::subway);
                ASSERT_EQ(bank->type(), T::bank);
                // The hall stands in column w - 1 at any height, or further in on the two top and
                // two bottom rows. With w = 8 both w - 1 and w / 2 + 3 are 7, so the small city
                // leaves it one column.
                EXPECT_TRUE(hall->xIndex == w - 1 || (hall->xIndex >= w / 2 + 3 && hall->xIndex <= w - 1 &&
                                                      oneOf(hall->yIndex, {1, 2, w - 1, w})));
                EXPECT_TRUE(graveyard->xIndex == 1 ||
                            (graveyard->xIndex <= w / 2 - 1 && oneOf(graveyard->yIndex, {1, 2, w - 1, w})));
                // The last row is left out in both branches, unlike for the graveyard: with w = 8
                // the rows away from column 1 are 1, 2, 6 and 7.
                EXPECT_TRUE((heliport->xIndex == 1 && heliport->yIndex >= 2 && heliport->yIndex <= w - 1) ||
                            (heliport->xIndex <= w / 2 - 1 && oneOf(heliport->yIndex, {1, 2, w - 2, w - 1})));
                EXPECT_TRUE(subway1->xIndex >= c - 3 && subway1->xIndex <= c + 2 &&
                            oneOf(subway1->yIndex, {c - 3, c - 4}));
                EXPECT_TRUE(oneOf(subway2->xIndex, {2, 3, w - 1, w - 2}) &&
                            oneOf(subway2->yIndex, {w - 1, w}));
                EXPECT_TRUE(bank->xIndex == c + 3 && bank->yIndex >= c - 3 && bank->yIndex <= c + 3);

                // These ten are placed by rule and not drawn, so the checks on the fill skip them.
                // They still count as neighbours of the squares that were drawn.
                std::set<MapSquarePtr> placedFirst(all.begin(), all.begin() + 10);
                for (auto& sq : all) {
                    auto& type = sq->type();
                    int x = sq->xIndex, y = sq->yIndex;
                    // A square is indexed by its top left cell, so a tall one starting in the last
                    // row or a wide one starting in the last column would reach outside the city.
                    EXPECT_FALSE(type->squaresHigh == 2 && y == w) << type->typeName;
                    EXPECT_FALSE(type->squaresWide == 2 && x == w) << type->typeName;
                    if (placedFirst.count(sq)) continue;
                    // Drawn by the fill: no story kind, none of the zero weights.
                    EXPECT_GT(type->rarityUrban + type->rarityRural, 0) << type->typeName;
                    if (light) {
                        EXPECT_FALSE(type == T::park || type == T::warehouse || type == T::office ||
                                     type == T::parking);
                    }
                    // The lines are the columns and rows next to the start block. With c = 5 they
                    // are 3 and 6, around the block's 4 and 5.
                    bool line = x == c - 2 || x == c + 1 || y == c - 2 || y == c + 1;
                    if (line) {
                        EXPECT_TRUE(type->isStartingZone()) << type->typeName << " at " << x << "," << y;
                    }
                    if (type == T::park || type == T::burbs || type == T::farm) continue;
                    // Looking left and at the three cells above is enough for a pair of drawn
                    // single squares, since the one further right or down sees the other. In the
                    // first row or column some of these cells lie outside the city, so the result
                    // is tested for null before use.
                    for (auto [nx, ny] : {std::pair{x - 1, y}, {x, y - 1}, {x - 1, y - 1}, {x + 1, y - 1}}) {
                        auto n = at(nx, ny);
                        EXPECT_FALSE(n && n != sq && n->type() == type)
                            << type->typeName << " at " << x << "," << y << " beside " << nx << "," << ny;
                    }
                }
                // Cells on the starting-zone lines hold starting-zone kinds or landmarks.
                for (int i = 1; i <= w; ++i)
                    for (auto [x, y] : {std::pair{c - 2, i}, {c + 1, i}, {i, c - 2}, {i, c + 1}}) {
                        // Looking up by cell also catches the second cell of a double square that
                        // starts beside a line, which the loop over the squares tests only by its
                        // first cell.
                        auto sq = at(x, y);
                        EXPECT_TRUE(sq->type()->isStartingZone() || placedFirst.count(sq)) << x << "," << y;
                    }
            }
}

TEST_F(CityTest, OnASmallCityTheCityHallAndTheBankStandInTheLastColumns) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        generate("small", seed);
        auto& all = map().allSquares;
        // With w = 8 the zones shrink to a single column each: the hall to w - 1 = 7, the bank to
        // c + 3 = 8.
        EXPECT_EQ(all[4]->xIndex, 7);  // covering columns 7 and 8
        EXPECT_EQ(all[9]->xIndex, 8);
    }
}

TEST_F(CityTest, TheSameDrawsMakeTheSameCity) {
    generate("typical", 424242);
    std::string first = fingerprint();
    generate("typical", 424242);
    EXPECT_EQ(fingerprint(), first);
    // One more draw before generation: another city.
    newGame("Kind of Tough");
    // The steps of generate are written out here because the extra draw has to fall between the
    // seeding and the creation of the map, where generate leaves no gap.
    DifficultyManager::init("Kind of Tough", "typical");
    fort().mapsize = "typical";
    platform::Random::setCurrentSeed(424242);
    platform::Random::next();
    MapCreator::createRandomMap();
    EXPECT_NE(fingerprint(), first);
}

class StandardizeTest : public CityTest {
protected:
    // Four homes with 0, 1, 2 and 2 survivors, a field, a graveyard of 50.
    void SetUp() override {
        CityTest::SetUp();
        homes = {square(1, 1, T::burbs), square(2, 1, T::burbs), square(3, 1, T::motel),
                 square(4, 1, T::farm)};
        // The cap of 2 gives the fourth home the same count as the third, so two homes start at
        // the most that a home may gain to.
        for (size_t i = 0; i < homes.size(); ++i)
            homes[i]->numQuenlos = std::min<int>(static_cast<int>(i), 2);
        plain = square(5, 1, T::field, false, 4);
        plain->numFood = 15;
        big = square(6, 1, T::bigGraveyard, false, 50);
        homes[0]->setNumZombies(10);
        homes[0]->numFood = 5;
    }
    int survivors() {
        int n = 0;
        for (auto& sq : map().allSquares)
            n += sq->numQuenlos;
        return n;
    }
    std::vector<MapSquarePtr> homes;
    MapSquarePtr plain, big;
};

TEST_F(StandardizeTest, SurvivorsMoveByOneASquareInOnePass) {
    DifficultyManager::numStartingSquareQuenlos = 100;  // far above: each home gains one, to 2 at most
    // Both targets equal the present sums, 10 + 4 + 50 zombies and 5 + 15 food, so their factors
    // are 1 and only the survivors have to move.
    DifficultyManager::numStartingSquareZombies = 64;
    DifficultyManager::numStartingSquareFood = 20;
    MapCreator::standardizeValues();
    EXPECT_EQ(homes[0]->numQuenlos, 1);
    EXPECT_EQ(homes[1]->numQuenlos, 2);
    EXPECT_EQ(homes[2]->numQuenlos, 2);
    EXPECT_EQ(homes[3]->numQuenlos, 2);
    EXPECT_EQ(plain->numQuenlos, 0);

    // The homes now hold 1 + 2 + 2 + 2 = 7. One pass takes one from each of the four and leaves 3,
    // although the target is 0.
    DifficultyManager::numStartingSquareQuenlos = 0;  // far below: each loses one at most
    MapCreator::standardizeValues();
    EXPECT_EQ(survivors(), 3);
}

TEST_F(StandardizeTest, ZombiesAndFoodScaleByFactorsOfTheSums) {
    // With the target at the present count no survivor has a reason to move.
    DifficultyManager::numStartingSquareQuenlos = survivors();
    // Zombies 10 + 4 + 50 = 64 towards 128: factor 2. Food 5 + 15 = 20 towards 30: 1.5.
    DifficultyManager::numStartingSquareZombies = 128;
    DifficultyManager::numStartingSquareFood = 30;
    MapCreator::standardizeValues();
    EXPECT_EQ(homes[0]->numZombies(), 20);
    EXPECT_EQ(plain->numZombies(), 8);
    EXPECT_EQ(big->numZombies(), 50);  // 40 and more stay
    EXPECT_EQ(homes[0]->numFood, 8);   // 7.5, halves up
    // A square that would pass the cap keeps its old amount; it is not filled up to 20.
    EXPECT_EQ(plain->numFood, 15);     // 22.5 would reach the cap of 20
    // A factor below 1 scales every square with food.
    DifficultyManager::numStartingSquareFood = 10;  // 23 towards 10
    // The food sum is now 8 + 15 = 23. The field, left alone on the way up, does take part on the
    // way down. The zombies stand at 78 with a target of 128, so this call is not neutral for them
    // and only the food is checked.
    MapCreator::standardizeValues();
    EXPECT_EQ(homes[0]->numFood, 3);  // 8 x 10/23 = 3.48
    EXPECT_EQ(plain->numFood, 7);     // 15 x 10/23 = 6.52
}

}  // namespace
