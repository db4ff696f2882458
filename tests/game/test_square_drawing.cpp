// Square drawing with the game's own art: one rasterisation per look,
// pictures sharing pixels, the season, the fog's rim, walls, the overlay,
// mission icons, the horde marker and the highlight.

#include <filesystem>
#include <functional>
#include <set>

#include "haldrune/fort/FortUtils.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/SquareMenu.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "platform/art/art_library.h"
#include "platform/display/bitmap.h"
#include "platform/display/clip.h"
#include "platform/display/shape.h"
#include "platform/display/text_field.h"
#include "platform/render/renderer.h"
#include "platform/services/runtime.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using platform::BitmapDataPtr;
using T = MapSquareType;
using G = MapSquareGraphics;

void loadMapArt() {
    auto& lib = platform::ArtLibrary::instance();
    const std::filesystem::path dir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";
    if (lib.classNames().empty()) lib.loadDirectory(dir);
    if (!lib.has("GfxSquareBase")) lib.loadFile(dir / "map.svg");
    if (!lib.has("GfxSquareMall")) lib.loadFile(dir / "squares.svg");
}

class SquareDrawingTest : public fortfixture::FortTest {
protected:
    void SetUp() override {
        ASSERT_NO_THROW(loadMapArt());
        FortTest::SetUp();
        Context::gui = std::make_shared<Gui>();
    }
    Map& map() { return *Context::map; }
    MapSquarePtr at(int x, int y) { return map().getMapsquare(x, y); }
    void finishCity(const MapSquareTypePtr& filler = T::field) {
        int w = Map::squaresWide();
        for (int y = 1; y <= w; ++y)
            for (int x = 1; x <= w; ++x)
                if (!at(x, y)) square(x, y, filler);
        map().loadComplete();
    }
    // Every picture's pixels on the map, the fog layer included.
    std::set<platform::BitmapData*> pixelsOnMap() {
        std::set<platform::BitmapData*> out;
        auto collect = [&](const platform::Container& c) {
            for (auto& child : c.children())
                if (auto b = platform::as<platform::Bitmap>(child); b && b->bitmapData())
                    out.insert(b->bitmapData().get());
        };
        for (auto& sq : map().allSquares)
            collect(*sq->gfx());
        collect(*map().fogOfWarContainer());
        return out;
    }
    static std::vector<BitmapDataPtr> picturesOf(const MapSquarePtr& sq) {
        std::vector<BitmapDataPtr> out;
        for (auto& child : sq->gfx()->children())
            if (auto b = platform::as<platform::Bitmap>(child)) out.push_back(b->bitmapData());
        return out;
    }
    static bool cached(const std::string& look) {
        auto looks = G::cachedLooks();
        return std::find(looks.begin(), looks.end(), look) != looks.end();
    }
};

// Every class, child and field of the map art that the drawing asks for.
TEST_F(SquareDrawingTest, TheMapArtHasEverythingTheDrawingAsksFor) {
    auto& lib = platform::ArtLibrary::instance();
    for (auto& t : T::types)
        EXPECT_TRUE(lib.has(t->gfxClass)) << t->gfxClass;
    auto part = [&](const char* cls, const std::string& path) {
        auto art = platform::as<platform::Container>(lib.create(cls));
        return art ? art->byPath(path) : nullptr;
    };
    EXPECT_TRUE(lib.has("GfxFogmask"));
    EXPECT_TRUE(lib.has("GfxMobIndicatorGraphics"));
    EXPECT_TRUE(part("GfxSquareBase", "base"));
    EXPECT_TRUE(part("GfxFortwalls", "wallNortheast"));
    EXPECT_TRUE(part("GfxFortwalls", "wallNorthwest"));
    for (const char* icon : {"quenlosAndFood", "food", "quenlos"})
        EXPECT_TRUE(part("GfxIcons", std::string("stats.statusIcons.icons.") + icon)) << icon;
    for (auto& icon : {Mission::ICON_BUILD, Mission::ICON_KILL, Mission::ICON_SCIENCE, Mission::ICON_SCAVENGE,
                       Mission::ICON_SCOUT, Mission::ICON_RECRUIT, Mission::ICON_RECOVER})
        EXPECT_TRUE(part("GfxIcons", "mission.iconHolder.icons." + icon)) << icon;
    EXPECT_TRUE(platform::as<platform::TextField>(part("GfxIcons", "mission.days")));
    auto forest = platform::as<platform::Clip>(lib.create("GfxSquareOutside"));
    ASSERT_TRUE(forest);
    EXPECT_EQ(forest->totalFrames(), 2);
}

TEST_F(SquareDrawingTest, EachDistinctLookIsRasterisedOnceAndSharedByEveryPicture) {
    square(3, 3, T::police, true);
    square(3, 4, T::apartment, true);
    square(6, 6, T::mall);
    finishCity();
    int made = G::rasterisations();
    EXPECT_EQ(made, static_cast<int>(G::cachedLooks().size()) + 1);  // and the horde marker
    // Dozens of squares, a handful of pixel buffers.
    EXPECT_EQ(static_cast<int>(pixelsOnMap().size()), made - 1);
    EXPECT_TRUE(cached("type:GfxSquareField,darken"));
    EXPECT_TRUE(cached("type:GfxSquarePolice"));
    EXPECT_TRUE(cached("base:darken"));
    map().forceUpdateGraphics();
    EXPECT_EQ(G::rasterisations(), made);  // redrawing takes pictures from the caches
}

TEST_F(SquareDrawingTest, ANewSeasonRedrawsEverySquareFromFreshCachesAndOldPicturesStayValid) {
    square(4, 4, T::burbs, true);
    finishCity();
    auto home = at(4, 4);
    auto summer = picturesOf(home);
    ASSERT_FALSE(summer.empty());
    auto summerLooks = G::cachedLooks();
    int made = G::rasterisations();

    fort().startDay = 275;  // December
    FortUtils::calculateIsWinter();
    ASSERT_TRUE(G::isWinter);
    auto winter = picturesOf(home);
    ASSERT_EQ(winter.size(), summer.size());
    for (size_t i = 0; i < winter.size(); ++i)
        EXPECT_NE(winter[i], summer[i]) << i;
    // Every look again, but the fog: squares under it keep their fog
    // pictures, which wear no snow.
    auto winterLooks = G::cachedLooks();
    std::erase(summerLooks, "fog");
    EXPECT_EQ(winterLooks, summerLooks);
    EXPECT_EQ(G::rasterisations(), made + static_cast<int>(summerLooks.size()));
    // The ground wears its snow now; the summer pixels were never freed.
    auto& base = winter[0];
    int cx = base->width() / 2, cy = base->height() / 2;
    EXPECT_FALSE(summer[0]->disposed());
    EXPECT_NE(base->getPixel32(cx, cy), summer[0]->getPixel32(cx, cy));
    G::disposeCache();
    for (auto& data : winter)
        EXPECT_FALSE(data->disposed());
    EXPECT_TRUE(G::cachedLooks().empty());
}

TEST_F(SquareDrawingTest, OnlyTheRimOfTheFogHasPictures) {
    square(3, 4, T::allmart);  // (3, 4) and (4, 4)
    finishCity();
    auto& fog = *map().fogOfWarContainer();
    // Nothing is scouted: every square is beyond the fog and draws nothing.
    EXPECT_EQ(fog.numChildren(), 0);
    EXPECT_EQ(at(5, 5)->gfx()->numChildren(), 0);

    at(2, 6)->setScouted(true);  // (1..3, 5..7) come out; (3, 4) is now at the rim
    auto wide = at(3, 4);
    ASSERT_TRUE(wide->hiddenUnderFog());
    ASSERT_TRUE(wide->fogBitmap && wide->fogBitmap2);
    EXPECT_EQ(wide->fogBitmap->parent().get(), &fog);
    EXPECT_FALSE(at(7, 2)->fogBitmap);  // deep in the fog
    EXPECT_EQ(at(7, 2)->gfx()->numChildren(), 0);
    auto first = wide->fogBitmap, second = wide->fogBitmap2;
    at(2, 4)->setScouted(true);
    EXPECT_FALSE(wide->hiddenUnderFog());
    EXPECT_FALSE(wide->fogBitmap);
    EXPECT_FALSE(first->parent());
    EXPECT_FALSE(second->parent());
    EXPECT_GT(wide->gfx()->numChildren(), 0);
}

TEST_F(SquareDrawingTest, EachWallIsDrawnOnceByTheSquareBelowIt) {
    square(4, 4, T::police, true);
    square(6, 2, T::mall, true);  // (6, 2) and (6, 3)
    square(6, 7, T::allmart);     // (6, 7) and (7, 7), under a reclaimed (7, 6)
    square(7, 6, T::field, true);
    finishCity();
    auto label = [&](int x, int y) { return G(at(x, y)).wallLabel(); };
    EXPECT_EQ(label(4, 4), "-ne--nw-");  // its upper edges face unreclaimed squares
    EXPECT_EQ(label(5, 4), "-ne-");      // lower edges: the squares below draw them
    EXPECT_EQ(label(4, 5), "-nw-");
    EXPECT_EQ(label(3, 4), "");
    EXPECT_EQ(label(4, 3), "");
    EXPECT_EQ(label(6, 2), "-ne--nw--ene-");  // the tall mall's second cell too
    EXPECT_EQ(label(6, 7), "-wnw-");          // the wide one's second cell under (7, 6)
    EXPECT_TRUE(cached("wall:-ne--nw-"));
    EXPECT_TRUE(cached("wall:-wnw-"));
}

TEST_F(SquareDrawingTest, TheOverlayTintsScoutedUnreclaimedSquaresByDanger) {
    finishCity();
    Context::gui->topControls->showingOverlay = true;
    auto tint = [&](int x, int y) { return G(at(x, y)).overlayColor(); };
    for (auto [x, y] : {std::pair{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}})
        at(x, y)->setScouted(true);
    at(3, 3)->setNumZombies(1);
    at(4, 4)->setNumZombies(14);
    at(5, 5)->setNumZombies(15);
    at(6, 6)->setHasZombieMob(true);
    EXPECT_EQ(tint(2, 2), "green");
    EXPECT_EQ(tint(3, 3), "yellow");
    EXPECT_EQ(tint(4, 4), "yellow");
    EXPECT_EQ(tint(5, 5), "red");
    EXPECT_EQ(tint(6, 6), "red");
    EXPECT_EQ(tint(7, 7), "");  // not scouted
    Context::gui->squareMenu->setSquare(at(2, 2));
    EXPECT_EQ(tint(2, 2), "green_hl");
    at(3, 3)->setFortified(true);
    EXPECT_EQ(tint(3, 3), "");  // a reclaimed square is never tinted
    map().refreshAllDataOverlays();
    EXPECT_TRUE(cached("type:GfxSquareField,red"));
    EXPECT_TRUE(cached("base:yellow"));
    Context::gui->topControls->showingOverlay = false;
    EXPECT_EQ(tint(5, 5), "");
}

TEST_F(SquareDrawingTest, ShortMissionCountdownsArePicturedOnceLongOnesEachTime) {
    finishCity();
    auto sq = at(4, 4);
    sq->setScouted(true);
    auto mission = std::make_shared<Mission>(sq);
    mission->icon = Mission::ICON_BUILD;
    fort().missions.push_back(mission);
    size_t before = sq->gfx()->numChildren();
    for (int days : {5, 4}) {
        mission->maxDaysRequired = days;
        int made = G::rasterisations();
        sq->updateGraphics();
        sq->updateGraphics();
        EXPECT_EQ(cached("icon:build," + std::to_string(days)), days <= 4);
        EXPECT_EQ(G::rasterisations() - made, days <= 4 ? 1 : 2) << days;
    }
    EXPECT_EQ(sq->gfx()->numChildren(), before + 1);
    mission->isFinishable = false;  // a post: "99", and always kept
    mission->maxDaysRequired = 9;
    sq->updateGraphics();
    EXPECT_TRUE(cached("icon:build,9"));
}

TEST_F(SquareDrawingTest, ResourceIconsOnlyOnScoutedUnreclaimedSquares) {
    finishCity();
    auto withFood = [&](int x, int y) {
        auto sq = at(x, y);
        sq->numFood = 5;
        sq->updateGraphics();
        return sq->gfx()->numChildren();
    };
    at(4, 4)->setScouted(true);
    int scoutedEmpty = at(4, 4)->gfx()->numChildren();
    EXPECT_EQ(withFood(4, 4), scoutedEmpty + 1);
    EXPECT_TRUE(cached("icon:food"));
    auto diagonal = at(5, 5);  // out of the fog, not scouted
    int unscouted = diagonal->gfx()->numChildren();
    EXPECT_EQ(withFood(5, 5), unscouted);
    at(3, 4)->setFortified(true);
    int reclaimed = at(3, 4)->gfx()->numChildren();
    EXPECT_EQ(withFood(3, 4), reclaimed);
}

TEST_F(SquareDrawingTest, TheHordeMarkerStandsAboveTheFogAndThereIsOnlyOne) {
    finishCity();
    at(2, 2)->setScouted(true);
    auto hidden = at(4, 2);  // at the rim: hidden, with its fog picture
    ASSERT_TRUE(hidden->hiddenUnderFog() && hidden->fogBitmap);
    hidden->setHasZombieMob(true);
    auto& marker = G::MOB_INDICATOR_BITMAP;
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->parent().get(), &map());
    EXPECT_GT(map().getChildIndex(marker.get()), map().getChildIndex(map().fogOfWarContainer().get()));
    hidden->setHasZombieMob(false);
    auto visible = at(2, 3);
    visible->setHasZombieMob(true);
    EXPECT_EQ(marker->parent(), visible->gfx());
    G::clearMobIndicator();
    EXPECT_FALSE(marker->parent());
}

TEST_F(SquareDrawingTest, AHighlightedSquareIsOnePicture) {
    square(4, 4, T::police, true);
    finishCity();
    auto sq = at(4, 4);
    EXPECT_GT(sq->gfx()->numChildren(), 1);
    Context::gui->squareMenu->setSquare(sq);
    EXPECT_TRUE(G(sq).isHighlighted());
    EXPECT_EQ(sq->gfx()->numChildren(), 1);
    Context::gui->squareMenu->setSquare(nullptr);
    EXPECT_GT(sq->gfx()->numChildren(), 1);
}

// With a runtime, as in the game: a square asks to be drawn and is drawn
// once, before the stage is next drawn, hit-tested or looked at.
class SquareDrawingInFramesTest : public SquareDrawingTest {
protected:
    platform::Runtime rt;
    void frame() { rt.tick(); }
    static uint64_t checksum(const BitmapDataPtr& data) {
        uint64_t sum = 0;
        for (int y = 0; y < data->height(); ++y)
            for (int x = 0; x < data->width(); ++x)
                sum = sum * 31 + data->getPixel32(x, y);
        return sum;
    }
};

TEST_F(SquareDrawingInFramesTest, ASquareChangedSeveralTimesBeforeAFrameIsDrawnOnceAsItsLastState) {
    finishCity();
    frame();
    auto sq = at(4, 4);
    sq->setScouted(true);
    sq->numFood = 5;
    sq->updateGraphics();
    EXPECT_EQ(sq->gfx()->numChildren(), 0);  // not yet: it was deep in the fog
    sq->setFortified(true);
    EXPECT_EQ(sq->gfx()->numChildren(), 0);
    frame();
    EXPECT_FALSE(cached("icon:food"));  // the state with food was never drawn
    EXPECT_TRUE(cached("type:GfxSquareField"));
    EXPECT_TRUE(cached("wall:-ne--nw-"));
    auto shown = picturesOf(sq);
    EXPECT_EQ(shown.size(), 3u);  // ground, walls, building
    EXPECT_FALSE(G(at(5, 4)).wallLabel().empty());
    EXPECT_GT(at(5, 4)->gfx()->numChildren(), 0);  // the neighbour below shows its wall
}

TEST_F(SquareDrawingInFramesTest, HitTestsDrawingsAndLookupsSeeAChangeAtOnce) {
    finishCity();
    frame();
    at(4, 4)->setScouted(true);
    rt.stage()->hitTarget({1, 1});
    EXPECT_GT(at(4, 4)->gfx()->numChildren(), 0);
    at(7, 7)->setScouted(true);
    auto* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    platform::Renderer::renderStage(*rt.stage(), target);
    cairo_surface_destroy(target);
    EXPECT_GT(at(7, 7)->gfx()->numChildren(), 0);
    at(2, 7)->setScouted(true);
    rt.stage()->prepare();
    EXPECT_GT(at(2, 7)->gfx()->numChildren(), 0);
}

TEST_F(SquareDrawingInFramesTest, ARedrawThatShowsTheSameKeepsThePicturesOnlyChangedSquaresGetNewOnes) {
    square(4, 4, T::police, true);
    finishCity();
    frame();
    auto police = at(4, 4), below = at(5, 4);
    auto kept = police->gfx()->children();
    auto revision = police->gfx()->subtreeRevision();
    auto before = below->gfx()->children();
    ASSERT_FALSE(kept.empty());
    // Reclaiming the square below redraws its neighbours; the police
    // station's own upper walls do not change.
    below->setFortified(true);
    frame();
    EXPECT_EQ(police->gfx()->children(), kept);
    EXPECT_EQ(police->gfx()->subtreeRevision(), revision);
    EXPECT_NE(below->gfx()->children(), before);
}

// The map's picture is drawn again only where a square's layers changed: a
// countdown that moves on, or a mission that ends, swaps its icon alone.
TEST_F(SquareDrawingInFramesTest, AChangedLayerIsSwappedAloneTheOthersStayInPlace) {
    square(4, 4, T::police, true);
    finishCity();
    auto sq = at(4, 4);
    auto mission = std::make_shared<Mission>(sq);
    mission->icon = Mission::ICON_BUILD;
    mission->maxDaysRequired = 7;
    fort().missions.push_back(mission);
    sq->updateGraphics();
    frame();
    auto before = sq->gfx()->children();
    ASSERT_GE(before.size(), 3u);
    auto icon = before.back();
    mission->maxDaysRequired = 6;
    sq->updateGraphics();
    frame();
    auto after = sq->gfx()->children();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, after.begin()));
    EXPECT_NE(after.back(), icon);
    fort().missions.clear();
    sq->updateGraphics();
    frame();
    EXPECT_EQ(sq->gfx()->children(),
              std::vector<platform::DisplayObjectPtr>(before.begin(), before.end() - 1));
}

TEST_F(SquareDrawingInFramesTest, AHighlightIsDrawnOnPixelsOfItsOwnNeverOnTheSharedOnes) {
    square(3, 3, T::police, true);
    square(3, 6, T::police, true);
    finishCity();
    frame();
    auto lit = at(3, 3), other = at(3, 6);
    auto shared = picturesOf(other);
    ASSERT_EQ(picturesOf(lit), shared);  // the same look shares its pixels
    std::vector<uint64_t> sums;
    for (auto& data : shared)
        sums.push_back(checksum(data));
    auto otherPictures = other->gfx()->children();
    Context::gui->squareMenu->setSquare(lit);
    frame();
    ASSERT_EQ(lit->gfx()->numChildren(), 1);
    auto flat = picturesOf(lit)[0];
    EXPECT_EQ(std::find(shared.begin(), shared.end(), flat), shared.end());
    EXPECT_EQ(other->gfx()->children(), otherPictures);
    for (auto& child : other->gfx()->children())
        EXPECT_TRUE(child->filters().empty());
    for (size_t i = 0; i < shared.size(); ++i)
        EXPECT_EQ(checksum(shared[i]), sums[i]) << i;
    Context::gui->squareMenu->setSquare(nullptr);
    frame();
    EXPECT_EQ(picturesOf(lit), shared);
}

// The art's own rasters, which the caches' pictures were made from, are let
// go after a round of drawing; a later new look draws them again.
TEST_F(SquareDrawingInFramesTest, TheArtsOwnRastersAreLetGoOnceTheLooksAreMade) {
    square(3, 3, T::police, true);
    finishCity();
    frame();
    auto police = platform::ArtLibrary::instance().create("GfxSquarePolice");
    std::vector<std::shared_ptr<const platform::VectorSource>> sources;
    std::function<void(const platform::DisplayObjectPtr&)> walk = [&](const platform::DisplayObjectPtr& o) {
        if (auto shape = platform::as<platform::Shape>(o); shape && shape->source())
            sources.push_back(shape->source());
        if (auto c = platform::as<platform::Container>(o))
            for (auto& child : c->children())
                walk(child);
    };
    walk(police);
    ASSERT_FALSE(sources.empty());
    auto rasters = [&] {
        size_t n = 0;
        for (auto& source : sources)
            n += source->rasterCount();
        return n;
    };
    EXPECT_EQ(rasters(), 0u);
    ASSERT_TRUE(cached("type:GfxSquarePolice"));
    EXPECT_FALSE(cached("type:GfxSquarePolice,darken"));
    at(3, 3)->setFortified(false);  // the darkened look, made from the art again
    frame();
    EXPECT_TRUE(cached("type:GfxSquarePolice,darken"));
    EXPECT_EQ(rasters(), 0u);
    auto darkened = picturesOf(at(3, 3));
    ASSERT_FALSE(darkened.empty());
    auto& building = darkened.back();
    EXPECT_NE(checksum(building), 0u);
}

// A round that makes many looks holds only so much of the art's rasters,
// the art used longest ago letting go first, and makes the same pixels as
// looks made one at a time from fresh rasters.
TEST_F(SquareDrawingInFramesTest, ARoundOfManyLooksKeepsBoundedRastersAndMakesTheSamePixels) {
    struct Scale {
        double was = Config::mapScale;
        Scale() { Config::mapScale = 2; }  // large rasters, as on a large screen
        ~Scale() { Config::mapScale = was; }
    } scale;
    int x = 1, y = 2;
    for (auto& t : T::types) {
        square(x, y, t, (x + y) % 4 == 0)->setScouted(true);
        if ((x += 2) > 9) x = 1, y += 2;
    }
    finishCity();
    frame();
    auto looks = [&](bool releaseEach, size_t& held, size_t& eachMost, size_t& eachSum) {
        G::disposeCache();
        std::vector<uint64_t> sums;
        for (auto& sq : map().allSquares) {
            sq->drawGraphics();
            held = std::max(held, G::artRasterBytes());
            if (releaseEach) {
                eachMost = std::max(eachMost, G::artRasterBytes());
                eachSum += G::artRasterBytes();
                G::releaseArtRasters();
            }
            if (sq->type() == T::outside) continue;  // the forest's look is picked at random
            for (auto& data : picturesOf(sq))
                sums.push_back(checksum(data));
        }
        G::releaseArtRasters();
        EXPECT_EQ(G::artRasterBytes(), 0u);
        return sums;
    };
    size_t held = 0, eachMost = 0, eachSum = 0, unused = 0;
    auto alone = looks(true, unused, eachMost, eachSum);
    ASSERT_GT(eachSum, 2 * G::kArtRasterBudget) << "the round must pass the bound";
    auto together = looks(false, held, unused, unused);
    EXPECT_LE(held, G::kArtRasterBudget + eachMost);
    EXPECT_EQ(together, alone);
}

}  // namespace
