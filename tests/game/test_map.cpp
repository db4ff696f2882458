// The city grid: sizes, lookups, overlapping squares, finishing the map,
// the filters of the rules; and the map view: taps, drags, momentum,
// sliding, the drag limits and the hit test.

#include <algorithm>
#include <cmath>
#include <sstream>

#include "haldrune/Utils.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/SquareMenu.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/map/MapCreator.h"
#include "test_fort_fixture.h"
#include "test_tutorial_window.h"
#include "testkit/driver.h"

namespace {

using namespace haldrune;
using platform::Point;
using T = MapSquareType;

// Works on a map without a screen, built square by square. at() gives null for an empty cell as
// well as for one off the grid, so a null alone does not tell which.
class MapTest : public fortfixture::FortTest {
protected:
    Map& map() { return *Context::map; }
    MapSquarePtr at(int x, int y) { return map().getMapsquare(x, y); }
    // Fills only the empty cells from 1 to the width, so a test places its special squares first
    // and then calls this. The forest ring at 0 and at width + 1 is left to loadComplete.
    void fillWith(const MapSquareTypePtr& type) {
        int w = Map::squaresWide();
        for (int y = 1; y <= w; ++y)
            for (int x = 1; x <= w; ++x)
                if (!at(x, y)) square(x, y, type);
    }
};

TEST_F(MapTest, EachMapSizeHasItsGridRingAndCentre) {
    struct Row {
        const char* size;
        int w;
        size_t forest;
    };
    // The forest count is 4 * w + 4, the four sides and the corners: 4 * 8 + 4 = 36 for the small
    // map, 4 * 16 + 4 = 68 for the huge one.
    for (auto row : {Row{"small", 8, 36}, Row{"typical", 10, 44}, Row{"big", 12, 52}, Row{"huge", 16, 68}}) {
        newGame("Kind of Tough");
        // The size has to be on the fort before the map is created, because Map::squaresWide takes
        // the width from there.
        fort().mapsize = row.size;
        DifficultyManager::init("Kind of Tough", row.size);
        MapCreator::createRandomMap();
        map().loadComplete();
        int w = row.w;
        EXPECT_EQ(Map::squaresWide(), w);
        EXPECT_EQ(map().centerPoint(), (std::pair{w / 2 + 1, w / 2 + 1})) << row.size;
        EXPECT_EQ(map().firstPoliceStation()->type(), T::police);
        size_t forest = 0, cityCells = 0;
        int fortifyable = 0;
        // A two-cell square stands once in allSquares but fills two cells, so squares and cells
        // are counted apart. The cells must come to w * w, 64 on the small map, while
        // numFortifyableSquares counts squares.
        for (auto& sq : map().allSquares) {
            if (sq->type() == T::outside)
                ++forest;
            else {
                ++fortifyable;
                cityCells += sq->doubleSize() ? 2 : 1;
            }
        }
        EXPECT_EQ(forest, row.forest) << row.size;
        EXPECT_EQ(cityCells, static_cast<size_t>(w * w)) << row.size;
        EXPECT_EQ(map().numFortifyableSquares, fortifyable);
        EXPECT_EQ(at(0, 0)->type(), T::outside);
        EXPECT_EQ(at(w + 1, w + 1)->type(), T::outside);
        // Valid indices run from 0 to w + 1, ring included. One step beyond on either axis gives
        // null instead of reading outside the grid.
        EXPECT_FALSE(at(-1, 3));
        EXPECT_FALSE(at(w + 2, 0));
        EXPECT_FALSE(at(3, w + 2));
        for (auto& sq : map().allSquares)
            if (sq->doubleSize()) {
                // Looking up the second cell must give the same object as the first, or a two-cell
                // square would answer for only half its area.
                auto [x2, y2] = sq->secondCoords();
                EXPECT_EQ(at(x2, y2), sq);
            }
    }
}

TEST_F(MapTest, TheGridTakesItsSizeFromTheFortWhenTheFirstSquareArrives) {
    // Looked up before the fort knows its size: a grid of the fallback width.
    Context::map = std::make_shared<Map>();
    // Keeps the fort alive while Context::fort is empty, so that the same fort can be put back
    // afterwards.
    auto saved = Context::fort;
    Context::fort.reset();
    EXPECT_FALSE(map().getMapsquare(3, 3));
    EXPECT_TRUE(logHas("can't get squares wide before fort is set."));
    Context::fort = saved;
    fort().mapsize = "huge";
    // This first square makes the grid take the fort's size: 16 city cells a side plus the ring,
    // so 17 is the last valid index. The fallback grid of the early lookup must not stick, or (16,
    // 16) would not fit.
    square(16, 16, T::field);
    square(17, 9, T::outside);
    EXPECT_TRUE(at(16, 16));
    EXPECT_TRUE(at(17, 9));
    // Every access is checked against the grid there is.
    EXPECT_FALSE(at(18, 1));
    EXPECT_FALSE(at(1, 400));
    // Refused with a log line, and not added to allSquares either, which is why the count below
    // stays at 2.
    square(40, 2, T::field);
    EXPECT_TRUE(logHas("Square is outside the map: 40,2"));
    EXPECT_EQ(map().allSquares.size(), 2u);
}

TEST_F(MapTest, OverlappingSquaresAreRefusedOrPushedOutOfEveryCell) {
    auto first = square(3, 3, T::field);
    // Both squares start in the same cell: here the newcomer loses, and it must not linger in
    // allSquares without a cell.
    auto late = square(3, 3, T::park);
    EXPECT_EQ(at(3, 3), first);
    EXPECT_TRUE(logHas("there is already a square at 3,3"));
    EXPECT_FALSE(Utils::vectorContains(map().allSquares, late));

    // The city is 8 wide here, so the second cell would be (9, 2), in the ring. This is logged,
    // but the square keeps its first cell.
    auto hanging = square(8, 2, T::allmart);
    EXPECT_TRUE(logHas("Doublewide square is hanging off the edge: "));
    EXPECT_EQ(at(8, 2), hanging);

    // A tall square holding the horde, then a wide one over its second cell.
    auto tall = square(5, 5, T::mall);  // (5, 5) and (5, 6)
    tall->setHasZombieMob(true);
    // Taken while the tall square still counts, so the swap below has to leave the number as it
    // was.
    int before = map().numFortifyableSquares;
    // Here the clash is with the second cell of an older square, and the older one gives way. It
    // has to leave both of its cells, allSquares and the count, or lookups and loops would
    // disagree about what is on the map.
    auto wide = square(4, 6, T::allmart);  // (4, 6) and (5, 6)
    EXPECT_TRUE(logHas("there is already a square at 5,5, removing it"));
    EXPECT_EQ(at(5, 6), wide);
    EXPECT_EQ(at(5, 5), nullptr);  // not left behind in its first cell
    // The horde goes with its square; otherwise the fort would go on pointing at a square that is
    // no longer on the map.
    EXPECT_FALSE(tall->hasZombieMob());
    EXPECT_FALSE(fort().zombieMobSquare);
    EXPECT_FALSE(Utils::vectorContains(map().allSquares, tall));
    EXPECT_EQ(map().numFortifyableSquares, before);  // one in, one out
}

TEST_F(MapTest, FinishingAddsTheRingReadsEveryNeighbourAndDrawsWithoutDrawing) {
    square(3, 2, T::farmTall);  // (3, 2) and (3, 3)
    fillWith(T::field);
    // The ring's squares take the ids that follow the city's. On this map of width 8 there are 4 *
    // 8 + 4 = 36 of them, from (0, 0) at lastCityId + 1 to the last at lastCityId + 36.
    int lastCityId = fort().maxSquareId;
    // drawsOf counts the random draws made while the function runs. Loading is where the
    // neighbours are put in order, so the draws belong here and not in later queries or redraws,
    // which could otherwise change the random sequence of the game.
    uint64_t atLoad = drawsOf([&] { map().loadComplete(); });
    EXPECT_GT(atLoad, 0u);  // the neighbour shuffles happen here
    EXPECT_TRUE(map().doneLoading);
    EXPECT_EQ(map().allSquares.back()->squareId, lastCityId + 36);
    EXPECT_EQ(at(0, 0)->squareId, lastCityId + 1);
    // Nothing drawn later takes a draw: neighbours are already known.
    EXPECT_EQ(drawsOf([&] {
                  map().forceUpdateGraphics();
                  for (auto& sq : map().allSquares) {
                      sq->adjacentSquares();
                      sq->surroundedByFort();
                  }
              }),
              0u);
    // Drawing order: a tall square is raised at each of its cells, and the
    // squares after its second cell in that row are raised above it again.
    auto& layer = *map().squaresLayer();
    // A higher child index is drawn later and so lies on top.
    auto index = [&](int x, int y) { return layer.getChildIndex(at(x, y)->gfx().get()); };
    // Column 9 is the ring, so the whole rest of the row is checked. The tall square must cover
    // its neighbours in row 2 and be covered by those in row 3.
    for (int x = 4; x <= 9; ++x) {
        EXPECT_GT(index(3, 2), index(x, 2)) << x;
        EXPECT_GT(index(x, 3), index(3, 2)) << x;
    }
    // Raising a square moves its picture within the layer and must not add a second one.
    EXPECT_EQ(layer.numChildren(), static_cast<int>(map().allSquares.size()));
}

TEST_F(MapTest, TheRulesFiltersPickTheirSquares) {
    // Sets the cap that spawnSquares compares with; the square named full holds exactly 20, so
    // reaching the cap is enough to be left out.
    DifficultyManager::maxZombiesPerSquare = 20;
    auto police = square(4, 4, T::police, true);
    auto hall = square(5, 3, T::cityHall, false, 30);  // (5, 3) and (6, 3), next to (5, 4)
    auto attacker = square(4, 5, T::field, false, 3);
    auto full = square(2, 2, T::field, false, 20);
    auto walker = square(7, 7, T::field, false, 2);
    fillWith(T::field);
    map().loadComplete();
    square(5, 4, T::field);  // already there: ignored
    // Extends the fort to (5, 4), which makes the city hall at (5, 3) a neighbour. Its 30 zombies
    // still do not make it an attacker.
    at(5, 4)->setFortified(true);
    EXPECT_TRUE(Utils::vectorContains(map().fortAdjacentSquares(), hall));
    auto attacking = map().attackingSquares();
    EXPECT_TRUE(Utils::vectorContains(attacking, attacker));
    EXPECT_FALSE(Utils::vectorContains(attacking, hall));  // a story square
    // Squares that touch the fort attack, so they are not among those whose zombies move; walker,
    // at (7, 7), is far enough away.
    auto moving = map().zombifiedSquares();
    EXPECT_TRUE(Utils::vectorContains(moving, walker));
    EXPECT_FALSE(Utils::vectorContains(moving, attacker));  // next to the fort

    auto spawn = map().spawnSquares();
    EXPECT_FALSE(Utils::vectorContains(spawn, full));  // at the cap
    EXPECT_FALSE(Utils::vectorContains(spawn, hall));
    EXPECT_FALSE(Utils::vectorContains(spawn, police));
    EXPECT_TRUE(Utils::vectorContains(map().spawnSquares(0, 0, true), full));
    // The first two arguments bound the distance from the fort, both ends included. The third
    // lifts the cap, as full showed above, but does not let the forest in.
    for (auto& sq : map().spawnSquares(2, 3, true)) {
        EXPECT_GE(sq->distanceFromFort(), 2);
        EXPECT_LE(sq->distanceFromFort(), 3);
        EXPECT_NE(sq->type(), T::outside);
    }
    // Safety lasts through the named day, so a square safe until today is still left out today.
    walker->safeUntilDay = fort().day;
    EXPECT_FALSE(Utils::vectorContains(map().spawnSquares(), walker));

    // The first argument filters on being fortified, given as text, with nullopt for either; the
    // second filters on the type. No match gives null.
    EXPECT_EQ(map().randomSquare("true", T::police), police);
    EXPECT_EQ(map().randomSquare("false", T::cityHall), hall);
    EXPECT_EQ(map().randomSquare(std::nullopt, T::bank), nullptr);
    // A pick costs one random draw, whichever fortified square it lands on.
    EXPECT_EQ(drawsOf([&] { EXPECT_EQ(map().randomSquare("true")->isFortified(), true); }), 1u);
}

TEST_F(MapTest, SortingByDangerPutsTheFinalDefenceLastAndSafeSquaresAfterTheRest) {
    auto police = square(4, 4, T::police, true);
    auto quiet = square(2, 2, T::field, true);
    auto threatened = square(6, 6, T::field, true);
    auto safe = square(7, 2, T::field, true);
    fillWith(T::field);
    map().loadComplete();
    // (6, 7) borders threatened and (2, 3) borders quiet, so their dangers are 9 against 1. The
    // police square comes last as the final defence, even behind the one marked permanently safe.
    at(6, 7)->setNumZombies(9);
    at(2, 3)->setNumZombies(1);
    safe->setPermasafe(true);
    std::vector<MapSquarePtr> list = {police, safe, quiet, threatened};
    Map::sortSquaresByDanger(list);
    EXPECT_EQ(list, (std::vector<MapSquarePtr>{threatened, quiet, safe, police}));
}

TEST_F(MapTest, MapSizesAreReadIgnoringCase) {
    EXPECT_EQ(Map::getMapsize("HUGE"), "huge");
    EXPECT_EQ(Map::getMapsize("Small"), "small");
    // No size at all falls back to "typical" just as an unknown name does.
    EXPECT_EQ(Map::getMapsize(std::nullopt), "typical");
    EXPECT_EQ(Map::getMapsize("gigantic"), "typical");
    EXPECT_TRUE(logHas("unknown size: gigantic, returning average."));
    // An unknown name on the fort itself is not corrected; squaresWide logs it and answers 10, the
    // width of a typical map.
    fort().mapsize = "enormous";
    EXPECT_EQ(Map::squaresWide(), 10);
    EXPECT_TRUE(logHas("Unknown mapsize: enormous"));
}

// ---- the view, on a new game on the screen ---------------------------------------------------------

class MapViewTest : public ::testing::Test {
protected:
    // The fixed seed gives the same map on each run, which the coordinates used below depend on.
    // The tutorial window is closed last, since a new game may open with it over the map.
    void SetUp() override {
        std::ostringstream out;
        ASSERT_TRUE(driver.runLine("newgame seed=11 size=small difficulty=\"Kind of Tough\"", out))
            << out.str();
        ASSERT_TRUE(Context::map && Context::map->onStage());
        closeTutorial();
    }
    // The tutorial window covers the map while it shows.
    static void closeTutorial() { testtutorial::closeTutorialWindow(); }
    Map& map() { return *Context::map; }
    platform::Stage& stage() { return harness.stage(); }
    MapSquarePtr at(int x, int y) { return map().getMapsquare(x, y); }
    SquareMenu& panel() { return *Context::gui->squareMenu; }
    // Presses at `from`, moves through `to` and lifts there.
    void touch(Point from, Point to) {
        // No frame is stepped between press and release, so this touch tests taps and drags
        // without letting time pass. A tap may open a tutorial window, which is closed at the end
        // so that the next touch reaches the map.
        stage().pointerMove(from);
        stage().pointerDown(from);
        stage().pointerMove(to);
        stage().pointerUp(to);
        closeTutorial();
    }
    void tap(const MapSquarePtr& sq) {
        // Asked afresh for each tap, because the square's place on the screen changes whenever the
        // map moves.
        Point p = sq->globalCoords();
        touch(p, p);
    }
    // A square of the ring the fort starts with: scouted, not reclaimed.
    MapSquarePtr ringSquare() {
        // On the small map the centre is (5, 5), so this is (4, 6).
        auto [cx, cy] = map().centerPoint();
        return at(cx - 1, cy + 1);
    }

    // The driver keeps a reference to the harness, so the harness must be declared first: it is
    // then built before the driver and destroyed after it.
    testkit::Harness harness;
    testkit::Driver driver{harness};
};

TEST_F(MapViewTest, ATouchIsATapUntilItTravelsOver25Pixels) {
    auto sq = ringSquare();
    Point p = sq->globalCoords();
    double x0 = map().x();
    touch(p, {p.x + 20, p.y});
    EXPECT_FALSE(map().draggingNotClicking);
    EXPECT_EQ(map().x(), x0);
    EXPECT_EQ(panel().square(), sq);
    EXPECT_TRUE(panel().showing());

    // Lets the square's tap lock run out, so that only the distance travelled can keep the next
    // touch from being a tap.
    harness.advance(MapSquare::TAP_LOCK_MS);
    touch(p, {p.x + 30, p.y});
    EXPECT_TRUE(map().draggingNotClicking);
    // The drag moves the map by all 30 pixels; the 25 that decide between tap and drag are not
    // taken off.
    EXPECT_EQ(map().x(), x0 + 30);
    EXPECT_EQ(panel().square(), sq);  // the drag was no tap: the panel stays
    // The flag outlives the touch, until the next one.
    EXPECT_TRUE(map().draggingNotClicking);
    stage().pointerDown(p);
    EXPECT_FALSE(map().draggingNotClicking);
    stage().pointerUp(p);
}

TEST_F(MapViewTest, ASquareAnswersOncePer500Milliseconds) {
    auto sq = ringSquare();
    tap(sq);
    EXPECT_EQ(panel().square(), sq);
    tap(sq);  // within the lock: ignored, the panel stays open
    EXPECT_EQ(panel().square(), sq);
    EXPECT_TRUE(sq->tapLocked());
    // Checks both sides of the limit: one millisecond before the end the lock holds, and at the
    // end it is gone.
    harness.advance(MapSquare::TAP_LOCK_MS - 1);
    EXPECT_TRUE(sq->tapLocked());
    harness.advance(1);
    EXPECT_FALSE(sq->tapLocked());
    tap(sq);  // the panel's own square: it closes
    EXPECT_FALSE(panel().square());
    EXPECT_FALSE(panel().showing());
}

TEST_F(MapViewTest, FogForestAndWaitingTowerActionsTakeTapsFirst) {
    auto [cx, cy] = map().centerPoint();
    auto fogged = at(1, cy);
    ASSERT_TRUE(fogged->hiddenUnderFog());
    fogged->clicked();
    // A square of the forest ring: like the fogged one, it takes the click without opening the
    // panel.
    at(0, 2)->clicked();
    EXPECT_FALSE(panel().square());

    struct Target : MapSquare::InstantTarget {
        std::vector<MapSquarePtr> picked;
        void squareClicked(const MapSquarePtr& sq) override { picked.push_back(sq); }
    };
    auto target = std::make_shared<Target>();
    auto sq = ringSquare();
    sq->setMissionInstant(target);
    tap(sq);
    // The waiting target gets the square once, in place of the panel.
    EXPECT_EQ(target->picked, std::vector<MapSquarePtr>{sq});
    EXPECT_FALSE(panel().square());
    target->picked.clear();  // the target and the square hold each other
}

TEST_F(MapViewTest, ATapAsksForAtMostOneTutorialMessage) {
    // A reference to the fort's own list, so it grows as messages are shown.
    auto& seen = Context::fort->seenTutorialMessages;
    auto [cx, cy] = map().centerPoint();
    auto farm = at(cx - 1, cy - 1);
    auto ring = ringSquare();
    auto unscouted = at(cx + 1, cy + 1);  // diagonal to the core: out of the fog, not scouted
    ASSERT_FALSE(unscouted->isScouted());
    ASSERT_FALSE(unscouted->hiddenUnderFog());
    // With both people and food on it, the square could ask for two messages; recruiting goes
    // first and food has to wait.
    ring->numQuenlos = 1;
    ring->numFood = 4;
    for (auto& sq : {farm, unscouted, ring}) {
        size_t before = seen.size();
        sq->clicked();
        EXPECT_EQ(seen.size(), before + 1);
        closeTutorial();
    }
    EXPECT_EQ(std::vector<std::string>(seen.end() - 3, seen.end()),
              (std::vector<std::string>{"Farms", "Scouting", "Recruiting"}));
    harness.advance(MapSquare::TAP_LOCK_MS);
    ring->clicked();  // closes the panel: no message
    // With nobody left to recruit, the food on the square gets its turn.
    ring->numQuenlos = 0;
    harness.advance(MapSquare::TAP_LOCK_MS);
    ring->clicked();
    EXPECT_EQ(seen.back(), "Scavenging");
}

TEST_F(MapViewTest, ADragReleasedWithSpeedGlidesAndSlowsDown) {
    Point p{500, 300};
    stage().pointerMove(p);
    stage().pointerDown(p);
    // Frames are stepped between the moves so that the drag has a speed when it is released.
    harness.step();
    stage().pointerMove({p.x + 10, p.y});
    harness.step();
    stage().pointerMove({p.x + 30, p.y});
    harness.step();
    stage().pointerUp({p.x + 30, p.y});
    EXPECT_NEAR(map().momentum().x, 40.0 / 3, 1e-9);
    std::vector<double> steps;
    for (int i = 0; i < 9; ++i) {
        double before = map().x();
        harness.step();
        steps.push_back(map().x() - before);
    }
    // Each step is about 0.74 of the one before: 13.33, 9.88, 7.32 and so on. After 2.20 the next
    // would be about 1.63, but the glide stops dead instead of creeping on.
    const std::vector<double> expected = {13.33, 9.88, 7.32, 5.42, 4.01, 2.97, 2.20, 0, 0};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(steps[i], expected[i], 0.01) << i;
}

TEST_F(MapViewTest, SlidingSpeedsUpTo45AndLandsExactly) {
    auto target = map().firstPoliceStation();
    Point anchor = target->location();
    // Puts the target exactly 300 pixels to the right of its centred place, the distance the slide
    // has to cover.
    map().setPosition(Map::CENTERED_SQUARE_POS_BASE.x + 300 - anchor.x,
                      Map::CENTERED_SQUARE_POS_BASE.y - anchor.y);
    map().centerMap(target);
    std::vector<double> steps;
    // The limit of 20 frames keeps a slide that never ends from hanging the test.
    while (map().sliding() && steps.size() < 20) {
        double before = map().x();
        harness.step();
        steps.push_back(before - map().x());
    }
    // The speed rises by 5 a frame up to 45. The first nine steps cover 225 pixels, a tenth brings
    // 270, and the last is cut to the remaining 30 so that the slide does not overshoot.
    const std::vector<double> expected = {5, 10, 15, 20, 25, 30, 35, 40, 45, 45, 30};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(steps[i], expected[i], 1e-9) << i;
    EXPECT_EQ(map().screenPosition(*target), Map::CENTERED_SQUARE_POS_BASE);

    // With light animations the same call puts the map in place at once, with no slide.
    Config::LIGHT_ANIMATIONS = true;
    map().setPosition(map().x() + 300, map().y());
    map().centerMap(target);
    EXPECT_FALSE(map().sliding());
    EXPECT_EQ(map().screenPosition(*target), Map::CENTERED_SQUARE_POS_BASE);
    map().centerMap(nullptr);
    EXPECT_NE(Config::debugTextString.find("Tried to center map on a null square"), std::string::npos);
}

TEST_F(MapViewTest, ADragMayNotLoseTheCityButMayAlwaysComeBack) {
    map().setPosition(map().x() + 1000, map().y());
    // setPosition is not held to the drag limits, so the map really starts out of reach of the
    // city.
    double far = map().x();
    // The 40 pixels are enough to count as a drag, so it is the limit that refuses the move, and
    // it refuses it whole.
    touch({500, 300}, {540, 300});  // farther away: nothing visible stays inside
    EXPECT_EQ(map().x(), far);
    // A drag towards the city is let through even though the city is still out of view; otherwise
    // a map that had got lost could not be brought back.
    touch({500, 300}, {460, 300});  // back towards the fort
    EXPECT_EQ(map().x(), far - 40);
    // Near the city any step that leaves a visible square inside stands.
    map().centerMap(map().firstPoliceStation(), false);
    double x0 = map().x();
    touch({500, 300}, {560, 300});
    EXPECT_EQ(map().x(), x0 + 60);
}

TEST_F(MapViewTest, TheCellUnderTheFingerWinsAndOutsideTheGridNothingDoes) {
    for (auto& sq : map().allSquares)
        EXPECT_EQ(map().getSquareUnderPoint(sq->globalCoords()), sq) << sq->xIndex << "," << sq->yIndex;
    // Halfway from (3, 4) to (4, 4): the farther cell.
    Point a = at(3, 4)->globalCoords(), b = at(4, 4)->globalCoords();
    EXPECT_EQ(map().getSquareUnderPoint({(a.x + b.x) / 2, (a.y + b.y) / 2}), at(4, 4));
    // Beyond the forest ring, where cell (-2, 3) would be: nobody's square.
    double w = MapSquare::WIDTH(), h = MapSquare::HEIGHT();
    Point origin = map().squaresLayer()->localToGlobal({0, 0});
    // Cell (x, y) lies at ((y - x) * w / 2, (x + y) * h / 2) from the layer's origin. For (-2, 3)
    // that is 2.5 widths across and half a height down.
    Point beyond{origin.x + (3 - -2) * w / 2, origin.y + (-2 + 3) * h / 2};
    EXPECT_EQ(map().getSquareUnderPoint(beyond), nullptr);
    // The number of tutorial messages shows that the touch did nothing at all, not just that no
    // panel opened.
    int before = static_cast<int>(Context::fort->seenTutorialMessages.size());
    touch(beyond, beyond);
    EXPECT_FALSE(panel().square());
    EXPECT_EQ(static_cast<int>(Context::fort->seenTutorialMessages.size()), before);
}

}  // namespace
