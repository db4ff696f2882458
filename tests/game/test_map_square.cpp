// A map square: reclaiming and the horde, gauges, neighbours of two-cell
// squares, distances to the fort, danger, enclosure and the fog.

#include <algorithm>

#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using T = MapSquareType;

// Tests place the squares they care about first and then call finishCity, since neighbours, and
// whatever depends on them, can only be asked for once the map has loaded.
class MapSquareTest : public fortfixture::FortTest {
protected:
    // Every empty city cell becomes a field, then the map finishes as a new
    // game's does: forest ring, neighbours, fog, pictures.
    void finishCity() {
        int w = Map::squaresWide();
        for (int y = 1; y <= w; ++y)
            for (int x = 1; x <= w; ++x)
                if (!Context::map->getMapsquare(x, y)) square(x, y, T::field);
        Context::map->loadComplete();
    }
    MapSquarePtr at(int x, int y) { return Context::map->getMapsquare(x, y); }
    // Names each square by its first cell, so a two-cell square appears once. The sorting is
    // needed because the neighbours are shuffled when the map loads.
    static std::vector<std::pair<int, int>> cellsOf(const std::vector<MapSquarePtr>& squares) {
        std::vector<std::pair<int, int>> out;
        for (auto& sq : squares)
            out.push_back(sq->coords());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(MapSquareTest, ReclaimingEmptiesTheSquareAndGrowsTheFort) {
    auto sq = square(4, 4, T::motel);
    finishCity();
    sq->setNumZombies(12);
    sq->numQuenlos = 2;
    sq->numFood = 10;
    sq->numEquipment = 1;
    // Reclaiming clears the zombies, the people and the food, but the equipment stays on the
    // square.
    sq->setFortified(true);
    EXPECT_EQ(sq->numZombies(), 0);
    EXPECT_EQ(sq->numQuenlos, 0);
    EXPECT_EQ(sq->numFood, 0);
    EXPECT_EQ(sq->numEquipment, 1);
    EXPECT_TRUE(sq->isScouted());
    EXPECT_EQ(fort().fortifiedSquares.back(), sq);
    EXPECT_EQ(fort().getScore(Fort::SCORE_MAX_FORTIFIED), 1);
    // The second square takes the record to 2, and giving one up must not lower it.
    at(4, 5)->setFortified(true);
    sq->setFortified(false);
    EXPECT_EQ(fort().getScore(Fort::SCORE_MAX_FORTIFIED), 2);  // the best size stays
    EXPECT_TRUE(sq->isScouted());                              // losing it leaves it scouted
}

TEST_F(MapSquareTest, TheHordeIsOneAndNeverOnTheFort) {
    finishCity();
    auto a = at(2, 2), b = at(3, 3), fortSquare = at(5, 5);
    fortSquare->setFortified(true);
    a->setHasZombieMob(true);
    EXPECT_EQ(fort().zombieMobSquare, a);

    // Cleared before each refusal, so that the message found belongs to the call just made.
    clearLog();
    b->setHasZombieMob(true);
    EXPECT_FALSE(b->hasZombieMob());
    EXPECT_TRUE(logHas("but already one on"));
    // The old horde has to be taken off before another can be placed, and this clears the fort's
    // pointer as well.
    a->setHasZombieMob(false);
    EXPECT_FALSE(fort().zombieMobSquare);
    clearLog();
    // No horde is about at this point, so the refusal can only come from the square being
    // fortified.
    fortSquare->setHasZombieMob(true);
    EXPECT_FALSE(fortSquare->hasZombieMob());
    EXPECT_TRUE(logHas("Can't add a zombie mob to a fortified square."));

    b->setHasZombieMob(true);
    clearLog();
    // Reclaiming the horde's square works the other way round: the fort wins, and both the
    // square's flag and the fort's pointer are cleared.
    b->setFortified(true);
    EXPECT_FALSE(b->hasZombieMob());
    EXPECT_FALSE(fort().zombieMobSquare);
    EXPECT_TRUE(logHas("Destroyed zombie mob by being fortified over"));
}

TEST_F(MapSquareTest, GaugesFollowZombiesAndFood) {
    auto sq = square(2, 2, T::field);
    // The pairs sit on the edges of the bands: up to 3 is level1, 4 to 6 level2, 7 to 14 level3,
    // 15 to 39 level4, and 40 or more level5.
    const std::vector<std::pair<int, std::string>> threat = {{3, "level1"},  {4, "level2"},  {6, "level2"},
                                                             {7, "level3"},  {14, "level3"}, {15, "level4"},
                                                             {39, "level4"}, {40, "level5"}};
    for (auto& [zombies, level] : threat) {
        sq->setNumZombies(zombies);
        EXPECT_EQ(sq->threatLevelCategory(), level) << zombies;
    }
    for (auto [food, level] : {std::pair{0, "none"}, {1, "some"}, {14, "some"}, {15, "lots"}}) {
        sq->numFood = food;
        EXPECT_EQ(sq->foodLevelText(), level) << food;
    }
    // A negative count is raised to 0, so subtracting too many zombies cannot leave a square in
    // debt.
    sq->setNumZombies(-4);
    EXPECT_EQ(sq->numZombies(), 0);
    // The square has 0 zombies here, yet the horde decides the category, ahead of the count.
    sq->setHasZombieMob(true);
    EXPECT_EQ(sq->threatLevelCategory(), "mob");
    sq->setHasZombieMob(false);
    sq->setFortified(true);
    EXPECT_EQ(sq->threatLevelCategory(), "fortified");
}

TEST_F(MapSquareTest, ATwoWideSquareHasTheNeighboursOfBothCells) {
    auto wide = square(3, 4, T::allmart);
    auto far = square(6, 4, T::field);
    EXPECT_TRUE(wide->adjacentSquares().empty());  // refused before the map has loaded
    EXPECT_TRUE(logHas("Can't get adjacentSquares before the map is done loading."));
    finishCity();
    EXPECT_EQ(at(4, 4), wide);
    EXPECT_EQ(wide->secondCoords(), (std::pair{4, 4}));
    // The cells (3, 4) and (4, 4) have six neighbours together; neither counts the other, since
    // they are one square.
    auto edge = cellsOf(wide->adjacentSquares());
    EXPECT_EQ(edge, (std::vector<std::pair<int, int>>{{2, 4}, {3, 3}, {3, 5}, {4, 3}, {4, 5}, {5, 4}}));
    // (3, 3) is diagonal to the second cell and at the same time directly above the first, so it
    // belongs to both lists.
    auto diagonal = cellsOf(wide->kittycornerSquares());
    EXPECT_NE(std::find(diagonal.begin(), diagonal.end(), std::pair{3, 3}), diagonal.end());
    EXPECT_TRUE(wide->adjacentTo(at(3, 3)) && wide->kittycornerTo(at(3, 3)));
    // Measured from the nearer cell: (4, 4) to (6, 4) is 2, where the first cell would give 3.
    EXPECT_EQ(wide->distanceTo(far), 2);
    EXPECT_EQ(far->distanceTo(wide), 2);
    EXPECT_EQ(wide->distanceTo(wide), 0);
    // 99 stands for no distance; distanceFromFort gives the same value while there is no fort.
    EXPECT_EQ(wide->distanceTo(nullptr), 99);
}

TEST_F(MapSquareTest, DistancesToTheFortFollowEveryReclaimAndLoss) {
    auto tall = square(2, 2, T::farmTall);  // (2, 2) and (2, 3)
    finishCity();
    auto near = at(2, 5), next = at(2, 4);
    EXPECT_EQ(near->distanceFromFort(), 99);
    EXPECT_EQ(near->closestFortSquare(), nullptr);

    next->setFortified(true);
    EXPECT_EQ(near->distanceFromFort(), 1);
    EXPECT_EQ(tall->distanceFromFort(), 1);  // through its second cell
    EXPECT_EQ(near->closestFortSquare(), next);

    // A square reclaimed just now is at 0 at once, not at its old distance.
    near->setFortified(true);
    EXPECT_EQ(near->distanceFromFort(), 0);
    EXPECT_EQ(near->closestFortSquare(), near);
    EXPECT_EQ(at(2, 6)->distanceFromFort(), 1);

    next->setFortified(false);
    // The fort is now only (2, 5). The square just lost is one step away, and the tall one is two,
    // counted from its second cell at (2, 3).
    EXPECT_EQ(next->distanceFromFort(), 1);
    EXPECT_EQ(tall->distanceFromFort(), 2);
    // With the last fort square gone the distances must return to 99 and not keep the nearest one
    // they knew.
    near->setFortified(false);
    EXPECT_EQ(tall->distanceFromFort(), 99);
}

// Distances known before a reclaim are brought up to date, not computed
// afresh: they must be what computing them afresh gives, the nearest of
// equally near fort squares (the first reclaimed) included.
TEST_F(MapSquareTest, KnownDistancesFollowAReclaimAsAFreshComputationWould) {
    // Two-cell squares of both shapes are included because their distance may run through either
    // cell.
    square(2, 2, T::farmTall);
    square(5, 6, T::allmart);
    finishCity();
    // Notes the distance and the nearest fort square of the whole map first, and only then clears
    // the caches one by one and asks again. Reading and clearing in one loop could mix fresh
    // answers into those being tested.
    auto expectFresh = [&](const char* when) {
        std::vector<std::pair<int, MapSquarePtr>> known;
        for (auto& sq : Context::map->allSquares)
            known.emplace_back(sq->distanceFromFort(), sq->closestFortSquare());
        for (size_t i = 0; i < known.size(); ++i) {
            auto& sq = Context::map->allSquares[i];
            sq->clearDistanceCache();
            EXPECT_EQ(sq->distanceFromFort(), known[i].first) << when << " " << sq->toString();
            EXPECT_EQ(sq->closestFortSquare(), known[i].second) << when << " " << sq->toString();
        }
    };
    // The final (4, 4) is already part of the fort, so reclaiming a square twice must leave the
    // answers right too.
    for (auto [x, y] : {std::pair{4, 4}, {6, 4}, {2, 5}, {5, 6}, {3, 8}, {7, 7}, {1, 1}, {4, 4}}) {
        // Fills the caches before the reclaim; without known distances there would be nothing to
        // bring up to date.
        for (auto& sq : Context::map->allSquares)
            sq->distanceFromFort();
        at(x, y)->setFortified(true);
        expectFresh("after reclaiming");
    }
    at(6, 4)->setFortified(false);
    expectFresh("after a loss");
}

TEST_F(MapSquareTest, ThreatCountsZombiesTheHordeAndTheDefences) {
    auto police = square(4, 4, T::police, true);
    square(3, 4, T::field, false, 5);
    square(5, 4, T::field, false, 7);
    square(4, 3, T::bank, true);
    square(4, 5, T::field, true);
    finishCity();
    // The neighbours hold 5 + 7 = 12 zombies, and the two fortified ones take off 35 together,
    // which leaves -23. A well defended square can therefore have a negative danger.
    EXPECT_EQ(police->surroundingThreatDanger(), 12 - 25 - 10);
    // The horde next door, whose nearest fort square is this one.
    at(3, 4)->setHasZombieMob(true);
    EXPECT_EQ(at(3, 4)->closestFortSquare(), police);
    // The horde adds 50 to the earlier -23, which makes 27; the 5 zombies already on its square
    // still count.
    EXPECT_EQ(police->surroundingThreatDanger(), -23 + 50);
}

TEST_F(MapSquareTest, FinalDefencesAreTheLastDefenceSquareOfItsKind) {
    auto police = square(4, 4, T::police, true);
    auto bank = square(6, 6, T::bank, true);
    finishCity();
    EXPECT_FALSE(police->isFinalDefenses());
    EXPECT_FALSE(bank->isFinalDefenses());
    // Once the bank is lost the police station stands alone and becomes the final defence.
    bank->setFortified(false);
    EXPECT_TRUE(police->isFinalDefenses());
    police->setFortified(false);
    bank->setFortified(true);
    // The bank is now just as alone as the police station was, but being the only one left is not
    // enough for its type.
    EXPECT_FALSE(bank->isFinalDefenses());
}

TEST_F(MapSquareTest, AnEnclosedSquareTouchesTheFortOnAllSidesOfItsPocket) {
    // (3, 3) ringed by the fort; a 3 x 3 pocket inside a ring of fort
    // squares from (4, 4) to (8, 8).
    for (auto [x, y] : {std::pair{2, 3}, {4, 3}, {3, 2}, {3, 4}})
        square(x, y, T::field, true);
    // Squares placed earlier are skipped. The last argument is true only on the outline, so the
    // nine cells from (5, 5) to (7, 7) stay outside the fort.
    for (int x = 4; x <= 8; ++x)
        for (int y = 4; y <= 8; ++y)
            if (!at(x, y)) square(x, y, T::field, x == 4 || x == 8 || y == 4 || y == 8);
    finishCity();
    EXPECT_TRUE(at(3, 3)->surroundedByFort());
    EXPECT_FALSE(at(5, 5)->surroundedByFort());  // the pocket's middle touches no fort square
    EXPECT_FALSE(at(6, 6)->surroundedByFort());
    EXPECT_FALSE(at(1, 5)->surroundedByFort());  // next to the forest
    // These three are all the city neighbours of (1, 5); the fourth, (0, 5), is forest and can't
    // be closed off.
    at(1, 4)->setFortified(true);
    at(1, 6)->setFortified(true);
    at(2, 5)->setFortified(true);
    EXPECT_FALSE(at(1, 5)->surroundedByFort());  // still next to the forest
}

TEST_F(MapSquareTest, ScoutingAfterLoadingLiftsTheFogAround) {
    finishCity();
    auto sq = at(4, 4);
    for (auto [x, y] : {std::pair{4, 4}, {3, 4}, {3, 3}, {5, 5}, {6, 4}})
        EXPECT_TRUE(at(x, y)->hiddenUnderFog()) << x << "," << y;
    // Scouting clears the square and those touching it, diagonals included. (6, 4) is two steps
    // away and stays hidden.
    sq->setScouted(true);
    for (auto [x, y] : {std::pair{4, 4}, {3, 4}, {3, 3}, {5, 5}})
        EXPECT_FALSE(at(x, y)->hiddenUnderFog()) << x << "," << y;
    EXPECT_TRUE(at(6, 4)->hiddenUnderFog());
    // The switch works at the moment of asking: nothing is scouted or loaded again, yet the same
    // square is no longer hidden.
    Config::DISABLE_FOGOFWAR = true;
    EXPECT_FALSE(at(6, 4)->hiddenUnderFog());
}

TEST_F(MapSquareTest, SafetyAndNearbySquares) {
    finishCity();
    auto sq = at(2, 2);
    fort().day = 7;
    // Passing false does not end the safety at once: it sets the last safe day to today, so the
    // square is safe through day 7 and open again on day 8.
    sq->setPermasafe(false);
    EXPECT_EQ(sq->safeUntilDay, 7);
    EXPECT_TRUE(sq->isSafe());
    fort().day = 8;
    EXPECT_FALSE(sq->isSafe());
    sq->setPermasafe(true);
    EXPECT_TRUE(sq->isPermasafe());
    // Cells from 0 to W only: the ring's last row and column are left out.
    EXPECT_EQ(sq->getNearbySquares(1).size(), 4u);
    // 24 cells within 3 steps, of which (-1, 2) and (2, -1) are off the grid.
    EXPECT_EQ(sq->getNearbySquares(3).size(), 22u);
    // From the last city cell the ring at 9 is only one step away, so a search that let it in
    // would show up here.
    auto corner = at(8, 8);
    for (auto& n : corner->getNearbySquares(2)) {
        EXPECT_LE(n->xIndex, 8);
        EXPECT_LE(n->yIndex, 8);
    }
}

}  // namespace
