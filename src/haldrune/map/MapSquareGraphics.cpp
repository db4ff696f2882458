/*
 * Draws one map square as a stack of flat pictures on the square's gfx container. updateGraphics()
 * drives it: the add functions push bitmaps onto layers_, bottom first, and show() compares that
 * stack with what the square already displays and swaps only what differs. The bitmaps come from
 * caches shared by all painters, which a look enters the first time a square needs it. The cache
 * keys leave out the season and the map scale, so disposeCache() has to run before a change of
 * either can show. Vector sources drawn on the way are listed in bakedSources(), which trims their
 * rasters to a budget.
 */
#include "haldrune/map/MapSquareGraphics.h"

#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/SquareMenu.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/VanticBitmap.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/Mission.h"
#include "platform/art/art_library.h"
#include "platform/display/clip.h"
#include "platform/display/shape.h"
#include "platform/display/text_field.h"
#include "platform/services/random.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

using platform::BitmapPtr;
using platform::ColorTransform;
using platform::Container;
using platform::ContainerPtr;
using platform::DisplayObjectPtr;

namespace {

using Picture = std::shared_ptr<VanticBitmap>;

// The class-wide caches, by look. Transforms are part of a look: a darkened
// or tinted picture is rasterised once with its colours, so that drawing a
// frame of the city never recolours pixels.
struct Caches {
    // Fog has a single look and so no key; while this is null, the next square that needs fog
    // tries to make it again.
    Picture fog;
    // A null picture is a valid entry in these maps. It records that the look could not be made,
    // so the attempt is not repeated at each redraw until the cache is emptied.
    std::map<std::string, Picture> bases;  // "none" and "darken" are the plain and the darkened ground
    std::map<std::string, Picture> walls;
    std::map<std::string, Picture> types;
    std::map<std::string, Picture> icons;
};

// A function-local static is built on first use, so the caches exist whenever they are asked for,
// whatever the order of static initialisation.
Caches& caches() {
    static Caches c;
    return c;
}

ContainerPtr asContainer(const DisplayObjectPtr& o) {
    return std::dynamic_pointer_cast<Container>(o);
}

// The vector sources of art baked into the caches since the last release,
// the one used last first. A frame that makes many looks at once (the first
// of a loaded game) would otherwise hold the rasters of all the art it drew
// until its end; past a bound, those used longest ago go first.

struct BakedSources {
    using Source = std::shared_ptr<const platform::VectorSource>;
    std::list<Source> used;
    // The raw keys stay valid because the list holds a shared pointer to the same source; an entry
    // must leave both containers together.
    std::map<const platform::VectorSource*, std::list<Source>::iterator> where;

    void touch(const Source& s) {
        if (auto it = where.find(s.get()); it != where.end()) {
            // Splicing moves the list node without copying it, so the iterator stored in `where`
            // still points to it and needs no update.
            used.splice(used.begin(), used, it->second);
        } else {
            used.push_front(s);
            where[s.get()] = used.begin();
        }
    }
    // Summed afresh at each call, since a listed source can gain rasters when it is drawn again.
    size_t bytes() const {
        size_t n = 0;
        for (auto& s : used)
            n += s->rasterBytes();
        return n;
    }
    // Lets go of the rasters of the sources used longest ago while they
    // keep more than the bound, sparing the `fresh` used last.
    void bound(size_t fresh) {
        size_t bytes = this->bytes();
        // With the budget of 4 MiB, five sources of 1 MiB each and `fresh` 2, the oldest goes, the
        // total falls to exactly 4 MiB and the loop stops. With `fresh` 5 nothing would go, even
        // over the budget.
        while (bytes > MapSquareGraphics::kArtRasterBudget && used.size() > fresh) {
            const Source& old = used.back();
            // The minimum keeps the unsigned total from wrapping round below zero.
            bytes -= std::min(bytes, old->rasterBytes());
            old->clearRasters();
            where.erase(old.get());
            // `old` refers into the list, so the node goes last: clearing the rasters and erasing
            // the key both still need it.
            used.pop_back();
        }
    }
    // Only forgets the sources. Their rasters stay as they are unless the caller clears them
    // first, as releaseArtRasters() does.
    void clear() {
        used.clear();
        where.clear();
    }
};

BakedSources& bakedSources() {
    static BakedSources s;
    return s;
}

// Walks the art to its leaves and moves each source to the front of the list once, however many
// shapes share it. That makes seen.size() the number of front entries belonging to this art, which
// is what bound() must spare.
void touchSources(const DisplayObjectPtr& o, std::set<const platform::VectorSource*>& seen) {
    if (auto shape = std::dynamic_pointer_cast<platform::Shape>(o)) {
        if (shape->source() && seen.insert(shape->source().get()).second)
            bakedSources().touch(shape->source());
    } else if (auto c = asContainer(o)) {
        for (auto& child : c->children())
            touchSources(child, seen);
    }
}

void collectSources(const DisplayObjectPtr& o) {
    std::set<const platform::VectorSource*> seen;
    touchSources(o, seen);
    bakedSources().bound(seen.size());
}

int& rasterCounter() {
    static int n = 0;
    return n;
}

// Art classes reported missing, each once.
std::set<std::string>& missingArt() {
    static std::set<std::string> s;
    return s;
}

// Returns null for art that cannot be made, and callers pass that null on. The insert succeeds
// only the first time a class fails, so a redraw does not fill the log.
DisplayObjectPtr makeArt(const std::string& cls) {
    auto art = platform::ArtLibrary::instance().create(cls);
    if (!art && missingArt().insert(cls).second) Utils::logError("No art for " + cls);
    return art;
}

// Takes away every child of a container but the one named `keep`.
void keepOnly(const ContainerPtr& parent, const std::string& keep) {
    // Callers hand in the result of a child lookup directly, so null has to be accepted.
    if (!parent) return;
    // Walks a copy of the child list, because removeChild() changes the original during the loop.
    for (auto& child : std::vector<DisplayObjectPtr>(parent->children()))
        if (child->name() != keep) parent->removeChild(child.get());
}

// Looks at direct children only and removes each one with that name, not just the first.
void removeNamed(const ContainerPtr& parent, const std::string& name) {
    if (!parent) return;
    for (auto& child : std::vector<DisplayObjectPtr>(parent->children()))
        if (child->name() == name) parent->removeChild(child.get());
}

// Outside winter the art loses its snow, at every depth.
void removeSnow(const DisplayObjectPtr& art) {
    // The season is read when a look is made, not when it is shown: a picture cached in winter
    // keeps its snow until the cache is emptied.
    if (MapSquareGraphics::isWinter) return;
    auto c = asContainer(art);
    if (!c) return;
    for (auto& child : std::vector<DisplayObjectPtr>(c->children())) {
        const auto& n = child->name();
        if (n == "snow" || n == "snow2" || n == "snow3")
            c->removeChild(child.get());
        else
            removeSnow(child);
    }
}

// A rasterisation of the art at the map's scale, with a colour transform
// baked into its pixels.
Picture createVanticBitmap(const DisplayObjectPtr& art, double gutter = 1,
                           const std::string& transform = "none") {
    if (!art) return nullptr;
    auto holder = std::make_shared<Container>();
    // The transform is set on the art itself and stays there, so the same art drawn again would
    // still carry it.
    if (transform != "none") art->setColorTransform(MapSquareGraphics::COLOR_TRANSFORMS().at(transform));
    holder->addChild(art);
    if (Config::mapScale != 1) holder->setScale(Config::mapScale);
    ++rasterCounter();
    auto picture = std::make_shared<VanticBitmap>(holder, gutter);
    // Taking the art out again lets the caller put it into another holder; addBase() draws one
    // piece of art twice.
    holder->removeChild(art.get());
    // Comes after the drawing, because the drawing is what fills the rasters counted against the
    // budget.
    collectSources(art);
    return picture;
}

// Each call makes a new bitmap to place, over the pixels of the cached picture. Null stands for no
// picture or one without pixels, and callers then add no layer.
BitmapPtr pictureOf(const Picture& p) {
    if (!p || !p->bitmapData()) return nullptr;
    return p->makeBitmap();
}

// Mixes 70% of the picture with 30% of the colour. For red, the red offset is 0.3 * 255 = 76.5,
// rounded to 77, while green and blue get no offset and are only dimmed to 0.7.
ColorTransform tint(uint32_t rgb) {
    auto offset = [](uint32_t channel) { return Utils::roundHalfUp(0.3 * channel); };
    return {0.7, 0.7, 0.7, 1, offset((rgb >> 16) & 0xFF), offset((rgb >> 8) & 0xFF), offset(rgb & 0xFF), 0};
}

}  // namespace

const std::map<std::string, ColorTransform>& MapSquareGraphics::COLOR_TRANSFORMS() {
    static const std::map<std::string, ColorTransform> table = [] {
        std::map<std::string, ColorTransform> t;
        ColorTransform darken{0.5, 0.5, 0.5, 1, 0, 0, 0, 0};
        t["none"] = {};
        t["darken"] = darken;
        t["brighter"] = {1.15, 1.15, 1.15, 1, 0, 0, 0, 0};
        for (auto [name, rgb] : {std::pair{"red", 0xFF0000u}, {"yellow", 0xFFFF00u}, {"green", 0x00FF00u}}) {
            t[std::string(name) + "_hl"] = tint(rgb);
            // The plain name is the tint with the darkening on top, for ordinary squares; the
            // "_hl" name is the tint alone, for highlighted ones. overlayColor() builds these
            // names, so the two must agree.
            t[name] = darken.after(tint(rgb));
        }
        return t;
    }();
    return table;
}

MapSquareGraphics::MapSquareGraphics(std::shared_ptr<MapSquare> square) : mapsquare(std::move(square)) {
    // The first painter makes the marker and later ones reuse it. If the art could not be made,
    // the next painter tries again.
    if (!MOB_INDICATOR_BITMAP) {
        if (auto art = makeArt("GfxMobIndicatorGraphics")) {
            ++rasterCounter();
            MOB_INDICATOR_BITMAP = Utils::bitmapize(art, 0);
            MOB_INDICATOR_BITMAP->setName("mobIndicator");
            // Kept because addMobIndicator() moves the shared marker about and needs its own
            // offset to start from.
            MOB_INDICATOR_POSITION = {MOB_INDICATOR_BITMAP->x(), MOB_INDICATOR_BITMAP->y()};
        }
    }
}

// ---- tests -------------------------------------------------------------------------------------

bool MapSquareGraphics::isDarkened() const {
    return !mapsquare->isFortified();
}

bool MapSquareGraphics::showingOverlayColor() const {
    bool overlay = Context::gui && Context::gui->topControls->showingOverlay;
    return !mapsquare->isFortified() && overlay && (mapsquare->isScouted() || Config::DISABLE_FOGOFWAR);
}

// A square is highlighted while it has an instant mission, is open in the square menu, or belongs
// to the result being shown. The gui may not exist yet, hence the null test.
bool MapSquareGraphics::isHighlighted() const {
    if (mapsquare->missionInstant()) return true;
    if (Context::gui && Context::gui->squareMenu->square() == mapsquare) return true;
    auto shown = ResultsMenu::result();
    return shown && Utils::vectorContains(shown->squares, mapsquare);
}

// True when the square and all its neighbours are hidden, so the rim is the hidden squares with at
// least one uncovered neighbour. A hidden square without neighbours counts as beyond.
bool MapSquareGraphics::isBeyondFog() const {
    if (!mapsquare->hiddenUnderFog()) return false;
    for (auto& sq : mapsquare->adjacentSquares())
        if (!sq->hiddenUnderFog()) return false;
    return true;
}

std::string MapSquareGraphics::overlayColor() const {
    if (mapsquare->type() == MapSquareType::outside || !showingOverlayColor()) return "";
    // Yellow covers 1 to 14 zombies: 14 stays yellow and 15 turns red. A horde makes the square
    // red at any number, and is tested first so that it also wins over the green for zero.
    std::string color = "yellow";
    if (mapsquare->hasZombieMob() || mapsquare->numZombies() >= 15)
        color = "red";
    else if (mapsquare->numZombies() == 0)
        color = "green";
    return isHighlighted() ? color + "_hl" : color;
}

// ---- painting ----------------------------------------------------------------------------------

void MapSquareGraphics::updateGraphics() {
    auto& map = Context::map;
    if (!map || !map->doneLoading) return;
    layers_.clear();
    if (mapsquare->hiddenUnderFog()) {
        // Beyond the rim addFog() leaves fogBitmap null, so each redraw asks again and fog appears
        // once a neighbour is uncovered.
        if (!mapsquare->fogBitmap) addFog();
        addMobIndicator();
    } else {
        for (auto* fog : {&mapsquare->fogBitmap, &mapsquare->fogBitmap2})
            if (*fog) {
                (*fog)->removeFromParent();
                fog->reset();
            }
        // The overlay's tint is part of the ground's and the building's look.
        overlay_ = overlayColor();
        // These calls run from the bottom of the stack to the top, so their order decides which
        // picture covers which.
        addBase();
        addWalls();
        addBuilding();
        addResourceIcons();
        addMissionIcon();
        addMobIndicator();
        if (mapsquare->type() != MapSquareType::outside && isHighlighted()) {
            // The glow goes on this drawing's own building, flattened with the rest.
            show(true);
            // The show(true) before this is needed because a plain show() could keep an older,
            // equal bitmap, and the glow would then be set on a building that is not on the
            // square. It also empties layers_, so the flattened picture becomes the only layer.
            addHighlight();
        }
    }
    // Added after the highlight, so the text is not flattened into the glowing picture.
    if (Config::SHOW_SQUARE_INFO) addSquareInfo();
    show();
}

namespace {
// Whether a picture already on the square shows what a new one would: then
// it stays, and the map's cached pictures of the square with it.
bool sameLayer(const DisplayObjectPtr& shown, const DisplayObjectPtr& wanted) {
    if (shown == wanted) return true;
    auto a = std::dynamic_pointer_cast<platform::Bitmap>(shown);
    auto b = std::dynamic_pointer_cast<platform::Bitmap>(wanted);
    // Text fields fail the cast and are replaced at each redraw. Bitmaps with filters never match
    // either, so a picture still carrying a glow is not kept by mistake.
    return a && b && a->bitmapData() == b->bitmapData() && a->x() == b->x() && a->y() == b->y() &&
           a->scaleX() == b->scaleX() && a->scaleY() == b->scaleY() && a->rotation() == b->rotation() &&
           a->alpha() == b->alpha() && a->visible() == b->visible() && a->filters().empty() &&
           b->filters().empty() && a->colorTransform() == b->colorTransform() && a->name() == b->name();
}
}  // namespace

// Puts the layers gathered so far on the square. A picture it shows already
// stays, so that the map's cached picture is drawn again only where a layer
// changed (a mission icon's countdown, a wall), not over the whole square.
void MapSquareGraphics::show(bool replace) {
    auto& gfx = mapsquare->gfx();
    if (replace) gfx->removeChildren();
    std::vector<DisplayObjectPtr> shown = gfx->children();
    // Say the square shows ground, wall, building and a "5 days" icon, and wants ground, building
    // and a "4 days" icon. Ground and building are kept, the wall and old icon are removed, and
    // the new icon goes in at index 2.
    std::vector<DisplayObjectPtr> next;
    next.reserve(layers_.size());
    size_t from = 0;
    for (auto& wanted : layers_) {
        size_t at = from;
        while (at < shown.size() && !sameLayer(shown[at], wanted))
            ++at;
        if (at < shown.size()) {
            next.push_back(shown[at]);
            // The search only moves forward, so kept pictures never have to change places with
            // each other. A layer that finds no match leaves `from` alone, and the next one
            // searches from the same spot.
            from = at + 1;
        } else {
            next.push_back(wanted);
        }
    }
    for (auto& old : shown)
        if (std::find(next.begin(), next.end(), old) == next.end()) gfx->removeChild(old.get());
    // What stays keeps its order: only the new layers go in between.
    for (size_t i = 0; i < next.size(); ++i)
        if (static_cast<int>(i) >= gfx->numChildren() || gfx->getChildAt(static_cast<int>(i)) != next[i])
            gfx->addChildAt(next[i], static_cast<int>(i));
    layers_.clear();
}

void MapSquareGraphics::addFog() {
    if (isBeyondFog()) return;
    if (mapsquare->fogBitmap) {
        Utils::logError("Square already has fog " + std::to_string(mapsquare->xIndex) + "," +
                        std::to_string(mapsquare->yIndex));
        return;
    }
    auto& c = caches();
    if (!c.fog) c.fog = createVanticBitmap(makeArt("GfxFogmask"), 50);
    auto& layer = Context::map->fogOfWarContainer();
    auto place = [&](platform::Point at) {
        auto bmp = pictureOf(c.fog);
        if (bmp) {
            // The bitmap comes with an offset of its own, so the location is added to it rather
            // than set. Fog lies on the map's fog layer, hence map coordinates, unlike the other
            // layers, which are relative to the square.
            bmp->setPosition(bmp->x() + at.x, bmp->y() + at.y);
            layer->addChild(bmp);
        }
        return bmp;
    };
    mapsquare->fogBitmap = place(mapsquare->location());
    if (mapsquare->doubleSize()) mapsquare->fogBitmap2 = place(mapsquare->secondLocation());
}

void MapSquareGraphics::addBase() {
    if (mapsquare->type() == MapSquareType::outside) return;
    auto& bases = caches().bases;
    if (!bases.count("none")) {
        auto art = makeArt("GfxSquareBase");
        removeSnow(art);
        bases["none"] = createVanticBitmap(art);
        // For the darkened look only the child named "base" is dimmed, and the rest of the art
        // keeps its colours. This has to follow the plain drawing, since both use the same art.
        if (auto c = asContainer(art))
            if (auto ground = c->getChildByName("base"))
                ground->setColorTransform(COLOR_TRANSFORMS().at("darken"));
        bases["darken"] = createVanticBitmap(art);
    }
    std::string look = !overlay_.empty() ? overlay_ : isDarkened() ? "darken" : "none";
    if (!bases.count(look)) {
        auto art = makeArt("GfxSquareBase");
        removeSnow(art);
        bases[look] = createVanticBitmap(art, 1, look);
    }
    auto place = [&](platform::Point offset) {
        auto bmp = pictureOf(bases[look]);
        if (!bmp) return;
        bmp->setPosition(bmp->x() + offset.x, bmp->y() + offset.y);
        layers_.push_back(bmp);
        baseBitmaps.push_back(bmp);
    };
    place({0, 0});
    if (mapsquare->doubleSize()) {
        auto a = mapsquare->location(), b = mapsquare->secondLocation();
        // The stack stands at the first cell, so the second ground needs only the distance between
        // the two.
        place({b.x - a.x, b.y - a.y});
    }
}

// A wall stands wherever the fort's border runs, seen from either side, and not at the edge of the
// map. A square that joins or leaves the fort therefore changes its neighbours' walls too, and
// they need a redraw.
bool MapSquareGraphics::needsWall(int x, int y) const {
    auto other = Context::map->getMapsquare(x, y);
    return other && other->isFortified() != mapsquare->isFortified();
}

std::string MapSquareGraphics::wallLabel() const {
    int x = mapsquare->xIndex, y = mapsquare->yIndex;
    auto& type = *mapsquare->type();
    std::string label;
    if (needsWall(x - 1, y)) label += "-ne-";
    if (needsWall(x, y - 1)) label += "-nw-";
    // The second cell of a tall square is (x, y + 1), so its neighbour on this side is (x - 1, y +
    // 1); for a wide square at (4, 7) the extra test below looks at (5, 6).
    if (type.squaresHigh == 2 && needsWall(x - 1, y + 1)) label += "-ene-";
    if (type.squaresWide == 2 && needsWall(x + 1, y - 1)) label += "-wnw-";
    return label;
}

void MapSquareGraphics::addWalls() {
    std::string label = wallLabel();
    if (label.empty()) return;
    auto& walls = caches().walls;
    if (!walls.count(label)) {
        // The dashes on both sides keep the parts apart: without the leading one, "ne-" would also
        // be found inside "-ene-".
        auto has = [&](const char* part) { return label.find(part) != std::string::npos; };
        auto composition = std::make_shared<Container>();
        auto pieces = [&](bool northeast, bool northwest) {
            auto art = asContainer(makeArt("GfxFortwalls"));
            if (!art) return art;
            if (!northeast) removeNamed(art, "wallNortheast");
            if (!northwest) removeNamed(art, "wallNorthwest");
            composition->addChild(art);
            return art;
        };
        if (has("-ne-") || has("-nw-")) pieces(has("-ne-"), has("-nw-"));
        if (has("-ene-") || has("-wnw-")) {
            if (auto second = pieces(has("-ene-"), has("-wnw-"))) {
                auto a = mapsquare->location(), b = mapsquare->secondLocation();
                // createVanticBitmap() scales the whole composition by mapScale, so the distance
                // is divided by it first. At a scale of 0.5, a gap of 30 becomes 60 here and is
                // drawn as 30 again.
                second->setPosition((b.x - a.x) / Config::mapScale, (b.y - a.y) / Config::mapScale);
            }
        }
        removeSnow(composition);
        walls[label] = composition->numChildren() ? createVanticBitmap(composition) : nullptr;
    }
    if (auto bmp = pictureOf(walls[label])) layers_.push_back(bmp);
}

void MapSquareGraphics::addBuilding() {
    const std::string& cls = mapsquare->type()->gfxClass;
    // The overlay's tint wins over darkening, and a highlighted building is shown in full colour.
    // Unlike here, addBase() keeps the ground darkened under a highlight.
    std::string look = !overlay_.empty() ? overlay_ : isDarkened() && !isHighlighted() ? "darken" : "none";
    std::string key = look == "none" ? cls : cls + "," + look;
    auto& types = caches().types;
    if (!types.count(key)) {
        auto art = makeArt(cls);
        if (auto clip = std::dynamic_pointer_cast<platform::Clip>(art)) {
            // The frame is chosen when the look is made, so all forest squares sharing that look
            // show the same one until the cache is emptied.
            clip->gotoAndStop(1);
            // The forest's second look comes from outside the game's
            // generator: it is a picture, not a rule.
            if (mapsquare->type() == MapSquareType::outside && clip->totalFrames() > 1 &&
                platform::Random::unseeded() < 0.5)
                clip->gotoAndStop(2);
        }
        removeSnow(art);
        types[key] = createVanticBitmap(art, 1, look);
    }
    // After show() this need not be the object on the square, because an equal bitmap already
    // there is kept instead.
    buildingBitmap = pictureOf(types[key]);
    if (buildingBitmap) layers_.push_back(buildingBitmap);
}

BitmapPtr MapSquareGraphics::addIcon(const std::shared_ptr<VanticBitmap>& picture) {
    auto bmp = pictureOf(picture);
    if (!bmp) return nullptr;
    // The offsets for two-cell squares are in unscaled art units: at a scale of 0.5, the shift of
    // 60 and 20 becomes 30 and 10.
    double s = Config::mapScale;
    if (mapsquare->type()->squaresHigh == 2)
        bmp->setPosition(bmp->x() + 60 * s, bmp->y() + 20 * s);
    else if (mapsquare->type()->squaresWide == 2)
        bmp->setPosition(bmp->x() - 60 * s, bmp->y() + 20 * s);
    layers_.push_back(bmp);
    return bmp;
}

void MapSquareGraphics::addResourceIcons() {
    auto& sq = *mapsquare;
    if (Config::HIDE_MAP_EXTRAS || sq.type() == MapSquareType::outside || sq.isFortified() || !sq.isScouted())
        return;
    std::string label;
    if (sq.numFood > 0 && sq.numQuenlos > 0)
        label = "quenlosAndFood";
    else if (sq.numFood > 0)
        label = "food";
    else if (sq.numQuenlos > 0)
        label = "quenlos";
    else
        return;
    auto& icons = caches().icons;
    if (!icons.count(label)) {
        auto art = asContainer(makeArt("GfxIcons"));
        if (art) {
            removeNamed(art, "mission");
            // The label is both the cache key and the name of the child to keep, so it must match
            // the name used in the art.
            keepOnly(art->child<Container>("stats.statusIcons.icons"), label);
        }
        icons[label] = createVanticBitmap(art);
    }
    addIcon(icons[label]);
}

void MapSquareGraphics::addMissionIcon() {
    auto& sq = *mapsquare;
    if (Config::HIDE_MAP_EXTRAS || sq.type() == MapSquareType::outside) return;
    auto mission = sq.mission();
    if (!mission) return;
    int days = mission->daysToGo();
    // The picture contains the number of days, so the same icon has one entry for each countdown
    // value.
    std::string key = mission->icon + "," + std::to_string(days);
    auto& icons = caches().icons;
    auto it = icons.find(key);
    Picture picture = it != icons.end() ? it->second : nullptr;
    if (it == icons.end()) {
        auto art = asContainer(makeArt("GfxIcons"));
        if (art) {
            if (auto field = art->child<platform::TextField>("mission.days"))
                field->setText(mission->daysToGoDisplay());
            keepOnly(art->child<Container>("mission.iconHolder.icons"), mission->icon);
            removeNamed(art, "stats");
        }
        // An unfinished mission with 10 days left is drawn anew at each redraw, and show() then
        // replaces its icon; at 4 days or fewer the cached picture is found and can stay.
        picture = createVanticBitmap(art);
        // Long countdowns change every day: only short ones and posts are kept.
        if (!mission->isFinishable || days <= 4) icons[key] = picture;
    }
    addIcon(picture);
}

void MapSquareGraphics::addMobIndicator() {
    if (!mapsquare->hasZombieMob() || !MOB_INDICATOR_BITMAP) return;
    auto& marker = MOB_INDICATOR_BITMAP;
    // The marker still stands where its last square put it, so it goes back to its own offset
    // before any location is added.
    marker->setPosition(MOB_INDICATOR_POSITION.x, MOB_INDICATOR_POSITION.y);
    if (mapsquare->hiddenUnderFog()) {
        // Above the fog: on the map itself, where the square would be.
        auto at = mapsquare->location();
        marker->setPosition(marker->x() + at.x, marker->y() + at.y);
        Context::map->addChild(marker);
    } else {
        layers_.push_back(marker);
    }
}

// The square's pictures, already on it, flattened into one with the glow.
void MapSquareGraphics::addHighlight() {
    if (buildingBitmap) {
        platform::GlowFilter glow;
        glow.color = 0xFFFFFF;
        glow.alpha = 1;
        glow.blurX = glow.blurY = 25;
        buildingBitmap->setFilters({glow});
        if (mapsquare->isFortified()) buildingBitmap->setColorTransform(COLOR_TRANSFORMS().at("brighter"));
    }
    auto& gfx = mapsquare->gfx();
    ++rasterCounter();
    // Made directly rather than through createVanticBitmap(), since the content is already at map
    // scale. The result is not cached, so each redraw of a highlighted square costs one
    // rasterisation.
    VanticBitmap flat(gfx, 10);
    gfx->removeChildren();
    if (!flat.bitmapData()) return;
    auto bmp = flat.makeBitmap();
    // The picture stands inside the square, where its content was.
    bmp->setPosition(flat.bounds().x, flat.bounds().y);
    layers_.push_back(bmp);
}

void MapSquareGraphics::addSquareInfo() {
    std::string text = std::to_string(mapsquare->xIndex) + "," + std::to_string(mapsquare->yIndex) + " (" +
                       std::to_string(mapsquare->numZombies()) + ")";
    // The black text goes in first, one pixel down and to the right, so the white text above it
    // appears to cast a shadow.
    for (auto [color, offset] : {std::pair{0x000000u, 1.0}, {0xFFFFFFu, 0.0}}) {
        auto label = std::make_shared<platform::TextField>();
        platform::TextFormat format;
        format.color = color;
        format.size = 14;
        label->setDefaultTextFormat(format);
        label->setText(text);
        label->setBoxSize(120, 20);
        label->setMouseEnabled(false);
        label->setPosition(-30 + offset, -10 + offset);
        layers_.push_back(label);
    }
}

// ---- the caches --------------------------------------------------------------------------------

void MapSquareGraphics::clearMobIndicator() {
    if (MOB_INDICATOR_BITMAP) MOB_INDICATOR_BITMAP->removeFromParent();
}

void MapSquareGraphics::releaseArtRasters() {
    for (auto& source : bakedSources().used)
        source->clearRasters();
    bakedSources().clear();
}

size_t MapSquareGraphics::artRasterBytes() {
    return bakedSources().bytes();
}

void MapSquareGraphics::disposeCache() {
    caches() = Caches{};
}

void MapSquareGraphics::reset() {
    isWinter = false;
    disposeCache();
    // Has to come before the pointer is dropped, or the marker would stay on its parent with
    // nothing left to remove it by.
    clearMobIndicator();
    MOB_INDICATOR_BITMAP.reset();
    MOB_INDICATOR_POSITION = {};
    rasterCounter() = 0;
    missingArt().clear();
    bakedSources().clear();
}

namespace {
const platform::ResetRegistrar registered("MapSquareGraphics", &MapSquareGraphics::reset);
}  // namespace

int MapSquareGraphics::rasterisations() {
    return rasterCounter();
}

// Fog is listed without a key. A look whose picture is null is listed too, because the entry
// exists.
std::vector<std::string> MapSquareGraphics::cachedLooks() {
    std::vector<std::string> out;
    auto& c = caches();
    if (c.fog) out.push_back("fog");
    const std::pair<const char*, const std::map<std::string, Picture>*> all[] = {
        {"base", &c.bases}, {"wall", &c.walls}, {"type", &c.types}, {"icon", &c.icons}};
    for (auto& [name, cache] : all)
        for (auto& entry : *cache)
            out.push_back(std::string(name) + ":" + entry.first);
    return out;
}

}  // namespace haldrune
