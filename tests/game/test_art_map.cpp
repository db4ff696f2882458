// The art of the city map: the 39 buildings, the ground, the walls, the fog,
// the icons and the horde marker, with every name the square painter takes
// apart and the registration on the square's diamond that the layout relies on.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/art/art_library.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"

using namespace platform;

namespace {

const std::filesystem::path kArtDir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";

// A square's picture is 242 x 132 at map scale 1, registered on the centre of
// its first cell's diamond. The second cell of a 2-high kind, (x, y + 1), lies
// down-right at (121, 66); that of a 2-wide kind, (x + 1, y), down-left.
constexpr double kHalfW = 121, kHalfH = 66;
// Strokes, bleed and small overhangs may pass the diamond by this much.
constexpr double kSlack = 8;
// Buildings rise at most this far above the top corner of their diamond.
constexpr double kMaxRise = 200;

// As the game does: an empty library gets the whole directory, otherwise only
// the files it misses.
void loadMapArt() {
    struct File {
        const char* name;
        const char* cls;
    };
    auto& lib = ArtLibrary::instance();
    if (lib.classNames().empty()) lib.loadDirectory(kArtDir);
    for (File f : {File{"map.svg", "GfxSquareBase"}, File{"squares.svg", "GfxSquareMall"}}) {
        auto path = kArtDir / f.name;
        if (!lib.has(f.cls)) lib.loadFile(path);
        std::error_code ec;
        ASSERT_TRUE(std::filesystem::equivalent(lib.fileOf(f.cls), path, ec))
            << f.cls << " comes from somewhere else than " << path;
    }
}

class MapArt : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            loadMapArt();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    static ClipPtr make(const std::string& cls) { return as<Clip>(ArtLibrary::instance().create(cls)); }
};

// Code strips these at every depth outside winter.
bool isSnow(const std::string& n) {
    return n == "snow" || n == "snow2" || n == "snow3";
}

bool hasSnow(const DisplayObject& o) {
    auto c = dynamic_cast<const Container*>(&o);
    if (!c) return false;
    for (auto& ch : c->children())
        if (isSnow(ch->name()) || hasSnow(*ch)) return true;
    return false;
}

std::vector<std::string> childNames(const Container& c) {
    std::vector<std::string> names;
    for (auto& ch : c.children())
        names.push_back(ch->name());
    return names;
}

// Drawn pixels at a point of the art's own coordinates.
bool drawnAt(const DisplayObject& o, Point p) {
    return o.hitTestPoint(p);
}

enum class Cells { One, High, Wide };

struct Kind {
    const char* cls;
    Cells cells;
};

// Every kind's art class, in the order of the kinds, with its cells.
const Kind kKinds[] = {
    {"GfxSquareMall", Cells::High},
    {"GfxSquareAllmart", Cells::Wide},
    {"GfxSquareHospital", Cells::One},
    {"GfxSquareLaboratory", Cells::One},
    {"GfxSquarePolice", Cells::One},
    {"GfxSquareChurch", Cells::One},
    {"GfxSquareApartment", Cells::One},
    {"GfxSquareBurbs", Cells::One},
    {"GfxSquareConvenience", Cells::One},
    {"GfxSquareGas", Cells::One},
    {"GfxSquareMcnoodles", Cells::One},
    {"GfxSquareMotel", Cells::One},
    {"GfxSquareOffice", Cells::One},
    {"GfxSquareTrailerpark", Cells::One},
    {"GfxSquareWarehouse", Cells::One},
    {"GfxSquareGraveyard", Cells::One},
    {"GfxSquarePark", Cells::One},
    {"GfxSquareField", Cells::One},
    {"GfxSquareFarm", Cells::One},
    {"GfxSquareFarmTall", Cells::High},
    {"GfxSquareRubble", Cells::One},
    {"GfxSquareParking", Cells::One},
    {"GfxSquareSchool", Cells::One},
    {"GfxSquareBar", Cells::One},
    {"GfxSquarePawnshop", Cells::One},
    {"GfxSquareGrocery", Cells::One},
    {"GfxSquareDrivein", Cells::One},
    {"GfxSquareMallDefenses", Cells::High},
    {"GfxSquareAllmartDefenses", Cells::Wide},
    {"GfxSquareSubway", Cells::One},
    {"GfxSquareBank", Cells::One},
    {"GfxSquareTower", Cells::One},
    {"GfxSquareTowerBunker", Cells::One},
    {"GfxSquareTowerTurret", Cells::One},
    {"GfxSquareCityhall", Cells::Wide},
    {"GfxSquarePortal", Cells::Wide},
    {"GfxSquareAirportFixed", Cells::High},
    {"GfxSquareAirport", Cells::High},
    {"GfxSquareOutside", Cells::One},
};

TEST_F(MapArt, EveryBuildingStandsOnItsCellsAndCarriesSnow) {
    ASSERT_EQ(std::size(kKinds), 39u);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.cls);
        auto art = make(k.cls);
        ASSERT_NE(art, nullptr);
        EXPECT_TRUE(hasSnow(*art)) << "no snow, snow2 or snow3 for winter";

        Rect r = art->getBounds(art.get());
        ASSERT_FALSE(r.empty());
        EXPECT_GE(r.y, -kHalfH - kMaxRise) << r.toString();
        EXPECT_LE(r.bottom(), (k.cells == Cells::One ? 1 : 2) * kHalfH + kSlack) << r.toString();
        if (k.cells == Cells::One) {
            EXPECT_GE(r.x, -kHalfW - kSlack) << r.toString();
            EXPECT_LE(r.right(), kHalfW + kSlack) << r.toString();
            continue;
        }
        // Over the second cell, and never over the cell on the other side.
        const double dir = k.cells == Cells::High ? 1 : -1;
        EXPECT_GE(r.bottom(), 1.5 * kHalfH) << r.toString();
        if (dir > 0) {
            EXPECT_GE(r.right(), 1.6 * kHalfW) << r.toString();
            EXPECT_GE(r.x, -kHalfW - kSlack) << r.toString();
        } else {
            EXPECT_LE(r.x, -1.6 * kHalfW) << r.toString();
            EXPECT_LE(r.right(), kHalfW + kSlack) << r.toString();
        }
        // The building covers the middle of its second cell, and the road
        // between its two cells, which the two ground pictures would show.
        EXPECT_TRUE(drawnAt(*art, {dir * kHalfW, kHalfH})) << "second cell's centre";
        EXPECT_TRUE(drawnAt(*art, {dir * kHalfW / 2, kHalfH / 2})) << "the seam between the cells";
    }
}

TEST_F(MapArt, ForestHasTwoLooksAndRestsOnTheFirst) {
    auto forest = make("GfxSquareOutside");
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->totalFrames(), 2);
    EXPECT_EQ(forest->currentFrame(), 1);
    EXPECT_FALSE(forest->isPlaying());
    forest->advanceFrame();
    EXPECT_EQ(forest->currentFrame(), 1);

    // No ground is drawn under the forest: it covers its whole diamond itself,
    // on both looks, and keeps its snow on both.
    const Point probes[] = {{0, 0}, {0, 2 - kHalfH}, {kHalfW - 4, 0}, {0, kHalfH - 2}, {4 - kHalfW, 0}};
    auto look = [&] {
        std::vector<const DisplayObject*> parts;
        for (auto& ch : forest->children())
            parts.push_back(ch.get());
        EXPECT_TRUE(hasSnow(*forest));
        for (Point p : probes)
            EXPECT_TRUE(drawnAt(*forest, p)) << p.x << "," << p.y;
        return parts;
    };
    auto first = look();

    // Whichever way code turns it, it rests on the second look.
    forest->gotoAndPlay(2);
    forest->advanceFrame();
    EXPECT_EQ(forest->currentFrame(), 2);
    EXPECT_FALSE(forest->isPlaying());
    EXPECT_NE(look(), first) << "the second look shows the same trees";
}

TEST_F(MapArt, GroundCoversTheDiamondUnderItsSnow) {
    auto ground = make("GfxSquareBase");
    ASSERT_NE(ground, nullptr);
    auto base = ground->getChildByName("base");
    auto snow = ground->getChildByName("snow");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(snow, nullptr);
    EXPECT_LT(ground->getChildIndex(base.get()), ground->getChildIndex(snow.get()));

    // Neighbours tile without gaps: the darkened part reaches every corner.
    const Point inside[] = {{0, 0}, {0, 1 - kHalfH}, {kHalfW - 2, 0}, {0, kHalfH - 1}, {2 - kHalfW, 0}};
    for (Point p : inside)
        EXPECT_TRUE(drawnAt(*base, p)) << p.x << "," << p.y;
    Rect r = ground->getBounds(ground.get());
    EXPECT_NEAR(r.x + r.width / 2, 0, 1);
    EXPECT_NEAR(r.y + r.height / 2, 0, 1);
    EXPECT_LE(r.width, 2 * kHalfW + 4);
    EXPECT_LE(r.height, 2 * kHalfH + 4);
}

TEST_F(MapArt, WallsStandOnTheTwoUpperEdges) {
    auto walls = make("GfxFortwalls");
    ASSERT_NE(walls, nullptr);
    auto ne = walls->getChildByName("wallNortheast");
    auto nw = walls->getChildByName("wallNorthwest");
    ASSERT_NE(ne, nullptr);
    ASSERT_NE(nw, nullptr);

    // Just above the middle of each edge: (0,-66)-(121,0) and (-121,0)-(0,-66).
    const Point neMid{kHalfW / 2, -kHalfH / 2 - 8}, nwMid{-kHalfW / 2, -kHalfH / 2 - 8};
    EXPECT_TRUE(drawnAt(*ne, neMid));
    EXPECT_FALSE(drawnAt(*ne, nwMid));
    EXPECT_TRUE(drawnAt(*nw, nwMid));
    EXPECT_FALSE(drawnAt(*nw, neMid));
    for (auto& w : {ne, nw}) {
        SCOPED_TRACE(w->name());
        Rect r = w->getBounds(walls.get());
        EXPECT_GE(r.x, -kHalfW - kSlack);
        EXPECT_LE(r.right(), kHalfW + kSlack);
        EXPECT_LE(r.bottom(), kSlack) << "a wall lies on the upper half of the diamond";
    }
}

TEST_F(MapArt, IconsHaveTheStructureThePainterTakesApart) {
    auto icons = make("GfxIcons");
    ASSERT_NE(icons, nullptr);
    struct Group {
        const char* path;
        std::vector<std::string> names;
    };
    const Group groups[] = {
        {"stats.statusIcons.icons", {"quenlosAndFood", "food", "quenlos"}},
        {"mission.iconHolder.icons", {"build", "kill", "science", "scavenge", "scout", "recruit", "recover"}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.path);
        auto holder = icons->child<Container>(g.path);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(childNames(*holder), g.names);
        for (auto& icon : holder->children()) {
            SCOPED_TRACE(icon->name());
            // Shown alone over the square, a little above its centre.
            Rect r = icon->getBounds(icons.get());
            ASSERT_FALSE(r.empty());
            EXPECT_LT(r.y + r.height / 2, 0);
            EXPECT_GT(r.y + r.height / 2, -kHalfH);
            EXPECT_GE(r.x, -0.6 * kHalfW);
            EXPECT_LE(r.right(), 0.6 * kHalfW);
        }
    }
    auto days = icons->child<TextField>("mission.days");
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->type(), TextField::Type::Dynamic);
    EXPECT_FALSE(days->multiline());
    // Wide enough for "99" (a post), and on the mission icon.
    Rect box = days->getBounds(icons.get());
    EXPECT_GE(box.width, 20) << box.toString();
    EXPECT_FALSE(box.intersected(icons->byPath("mission.iconHolder")->getBounds(icons.get())).empty());
}

TEST_F(MapArt, FogAndHordeMarkerAreDrawn) {
    auto fog = make("GfxFogmask");
    ASSERT_NE(fog, nullptr);
    // The fog hides its whole diamond; soft edges may spill into the gutter.
    for (Point p : {Point{0, 0}, Point{kHalfW - 2, 0}, Point{2 - kHalfW, 0}, Point{0, kHalfH - 2},
                    Point{0, 2 - kHalfH}})
        EXPECT_TRUE(drawnAt(*fog, p)) << p.x << "," << p.y;

    auto horde = make("GfxMobIndicatorGraphics");
    ASSERT_NE(horde, nullptr);
    Rect r = horde->getBounds(horde.get());
    EXPECT_NEAR(r.x + r.width / 2, 0, 2);
    EXPECT_NEAR(r.y + r.height / 2, 0, 2);
    EXPECT_GE(r.width, 80);
    EXPECT_LE(r.width, 130);
    EXPECT_TRUE(drawnAt(*horde, {0, 0}));
}

}  // namespace
