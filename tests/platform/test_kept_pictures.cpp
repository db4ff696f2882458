#include <gtest/gtest.h>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/art/svg_vector.h"
#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/services/runtime.h"

using namespace platform;

namespace {

constexpr int kRounds = 3, kRoundsLarge = 1;

std::shared_ptr<Graphics> square(double side) {
    auto g = std::make_shared<Graphics>();
    g->beginFill(0xFF0000);
    g->drawRect(0, 0, side, side);
    return g;
}

ShapePtr showing(const std::shared_ptr<const VectorSource>& source) {
    auto s = std::make_shared<Shape>();
    s->setSource(source);
    return s;
}

void trim(int rounds) {
    for (int i = 0; i < rounds; ++i)
        VectorSource::trimRasters(kRounds, kRoundsLarge);
}

// The rasters of the sources of this test, against a stage of its own.
class KeptPicturesTest : public ::testing::Test {
protected:
    Runtime rt;
    Stage& stage = *rt.stage();
};

TEST_F(KeptPicturesTest, ARasterOnStageStaysAndOneOffStageGoesAfterItsRounds) {
    auto small = square(10), large = square(600);  // 1.4 MB of pixels
    auto smallShape = showing(small), largeShape = showing(large);
    stage.addChild(smallShape);
    stage.addChild(largeShape);
    auto kept = small->raster(1, 1);
    large->raster(1, 1);

    trim(kRounds + 2);
    EXPECT_EQ(small->raster(1, 1), kept) << "a shown source keeps the raster it is drawn from";
    EXPECT_EQ(large->rasterCount(), 1u);

    stage.removeChild(smallShape.get());
    stage.removeChild(largeShape.get());
    trim(kRoundsLarge + 1);
    EXPECT_EQ(large->rasterCount(), 0u) << "a backdrop out of sight goes first";
    EXPECT_EQ(small->rasterCount(), 1u);
    trim(kRounds - kRoundsLarge);
    EXPECT_EQ(small->rasterCount(), 0u);

    // Made again, the same pixels.
    auto again = small->raster(1, 1);
    ASSERT_TRUE(again);
    EXPECT_NE(again, kept);
    EXPECT_EQ(cairo_image_surface_get_width(again->surface), cairo_image_surface_get_width(kept->surface));
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(again->surface) +
                                                 5 * cairo_image_surface_get_stride(again->surface) + 5 * 4),
              *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(kept->surface) +
                                                 5 * cairo_image_surface_get_stride(kept->surface) + 5 * 4));
}

TEST_F(KeptPicturesTest, AShownSourceKeepsOnlyTheScaleDrawnLast) {
    auto art = square(10);
    auto shape = showing(art);
    stage.addChild(shape);
    art->raster(1, 1);
    trim(1);
    art->raster(2, 2);
    EXPECT_EQ(art->rasterCount(), 2u);
    trim(kRounds + 1);
    EXPECT_EQ(art->rasterCount(), 1u);
    ASSERT_TRUE(art->raster(2, 2));
    EXPECT_EQ(art->rasterCount(), 1u) << "the scale drawn last is the one kept";
}

TEST_F(KeptPicturesTest, ASourceCountsAsShownWhileAnyShapeOnAStageShowsIt) {
    auto a = square(10), b = square(12);
    auto first = showing(a), second = showing(a);
    auto holder = std::make_shared<Container>();
    holder->addChild(first);
    holder->addChild(second);
    stage.addChild(holder);
    a->raster(1, 1);

    holder->removeChild(first.get());
    trim(kRounds + 1);
    EXPECT_EQ(a->rasterCount(), 1u) << "one shape still shows it";

    // A shape that takes another source leaves the old one unshown.
    second->setSource(b);
    b->raster(1, 1);
    trim(kRounds + 1);
    EXPECT_EQ(a->rasterCount(), 0u);
    EXPECT_EQ(b->rasterCount(), 1u);

    // Its own graphics replace a shared source the same way.
    second->graphics().beginFill(0x00FF00);
    trim(kRounds + 1);
    EXPECT_EQ(b->rasterCount(), 0u);

    // Taken off with its container, and put back.
    second->setSource(a);
    a->raster(1, 1);
    stage.removeChild(holder.get());
    trim(kRounds + 1);
    EXPECT_EQ(a->rasterCount(), 0u);
    stage.addChild(holder);
    a->raster(1, 1);
    trim(kRounds + 1);
    EXPECT_EQ(a->rasterCount(), 1u);
}

TEST_F(KeptPicturesTest, WithoutTrimmingEveryRasterIsKept) {
    auto art = square(10);
    art->raster(1, 1);
    art->raster(2, 2);
    EXPECT_EQ(art->rasterCount(), 2u);
    EXPECT_GE(VectorSource::keptRasterBytes(), 12u * 12u * 4u + 22u * 22u * 4u);
}

// A drawing whose text is padded out, so that a few of them pass what stays parsed.
std::unique_ptr<SvgVector> drawing(uint32_t rgb, size_t padding = 80 << 10) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06X", rgb);
    std::string doc =
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"0\" y=\"0\" width=\"10\" "
        "height=\"10\" fill=\"" +
        std::string(colour) + "\"/><!-- " + std::string(padding, 'x') + " --></svg>";
    return std::make_unique<SvgVector>(doc, 10, 10);
}

uint32_t pixel(const RasterImage& r, int x, int y) {
    return *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(r.surface) +
                                              y * cairo_image_surface_get_stride(r.surface) + x * 4) &
           0xFFFFFF;
}

TEST(ParsedDrawingsTest, OnlyTheDrawingsUsedLastStayParsedAndTheOthersAreParsedAgain) {
    std::vector<std::unique_ptr<SvgVector>> drawings;
    for (uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x00FFFFu, 0xFF00FFu})
        drawings.push_back(drawing(rgb));
    EXPECT_FALSE(drawings.front()->parsed()) << "the first is let go for the later ones";
    EXPECT_TRUE(drawings.back()->parsed());

    // Drawn or hit-tested again, it is parsed again and the same.
    auto r = drawings.front()->raster(1, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(pixel(*r, 6, 6), 0xFF0000u);
    EXPECT_TRUE(drawings.front()->parsed());
    EXPECT_TRUE(drawings[2]->hitTest({5, 5}));
    EXPECT_EQ(drawings[2]->bounds().width, 10);
    drawings.clear();  // no dangling entries when drawings go
    auto late = drawing(0x123456);
    EXPECT_TRUE(late->parsed());
}

// The window lets go, now and then, of what stays parsed but was not used
// for a while: the oldest first, down to what it keeps; a drawing used since
// the last trims, and the one used last, stay.
TEST(ParsedDrawingsTest, TrimmingLetsGoOfTheDrawingsNotUsedForAWhileOldestFirst) {
    auto a = drawing(0xFF0000u, 20 << 10), b = drawing(0x00FF00u, 20 << 10), c = drawing(0x0000FFu, 20 << 10);
    SvgVector::trimParsed(0, 1);
    EXPECT_TRUE(a->parsed() && b->parsed() && c->parsed()) << "all were used since the last trim";

    EXPECT_TRUE(b->hitTest({5, 5}));
    SvgVector::trimParsed(0, 1);
    EXPECT_FALSE(a->parsed());
    EXPECT_TRUE(b->parsed()) << "used since the last trim";
    EXPECT_FALSE(c->parsed());

    // Down to what is kept, the oldest going first.
    for (auto* d : {a.get(), b.get(), c.get()})
        EXPECT_TRUE(d->hitTest({5, 5}));
    SvgVector::trimParsed(30 << 10, 0);
    EXPECT_FALSE(a->parsed());
    EXPECT_FALSE(b->parsed());
    EXPECT_TRUE(c->parsed());
    SvgVector::trimParsed(0, 0);
    EXPECT_TRUE(c->parsed()) << "the one used last stays";

    // Let go, a drawing is parsed again when drawn, and the same.
    auto r = a->raster(1, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(pixel(*r, 6, 6), 0xFF0000u);
}

}  // namespace

namespace {

std::string leaf(const std::string& group, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><defs/><g" +
           group + ">" + body + "</g></svg>";
}

TEST(SolidFillTest, APlainRectangleOfOneColourIsFilledInsteadOfRasterised) {
    SvgVector veil(leaf("",
                        "<rect x=\"-128\" y=\"-64\" width=\"1280\" height=\"728\" fill=\"#336699\" "
                        "opacity=\"0.5\"/>"),
                   1024, 600);
    auto f = veil.solidFill();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->rect.x, -128);
    EXPECT_EQ(f->rect.y, -64);
    EXPECT_EQ(f->rect.width, 1280);
    EXPECT_EQ(f->rect.height, 728);
    EXPECT_NEAR(f->red, 0x33 / 255.0, 1e-9);
    EXPECT_NEAR(f->green, 0x66 / 255.0, 1e-9);
    EXPECT_NEAR(f->blue, 0x99 / 255.0, 1e-9);
    EXPECT_NEAR(f->alpha, 0.5, 1e-9);

    auto inherited = SvgVector(leaf(" fill=\"#fff\" fill-opacity=\"0.5\"",
                                    "<rect width=\"10\" height=\"10\" opacity=\"0.5\"/>"),
                               10, 10)
                         .solidFill();
    ASSERT_TRUE(inherited);
    EXPECT_EQ(inherited->red, 1);
    EXPECT_NEAR(inherited->alpha, 0.25, 1e-9);

    // What draws more than one plain fill is rasterised as before.
    for (const std::string& body : {
             std::string("<rect width=\"10\" height=\"10\" stroke=\"#000\"/>"),
             std::string("<rect width=\"10\" height=\"10\" rx=\"2\"/>"),
             std::string("<rect width=\"10\" height=\"10\" transform=\"rotate(10)\"/>"),
             std::string("<rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>"),
             std::string("<rect width=\"10\" height=\"10\"/><rect width=\"5\" height=\"5\"/>"),
             std::string("<circle r=\"5\"/>"),
             std::string("<rect width=\"10%\" height=\"10\"/>"),
         })
        EXPECT_FALSE(SvgVector(leaf("", body), 10, 10).solidFill()) << body;
    EXPECT_FALSE(
        SvgVector(leaf(" transform=\"scale(2)\"", "<rect width=\"10\" height=\"10\"/>"), 10, 10).solidFill());
}

}  // namespace

namespace {

// The pixels of a raster as they land on a surface of `w` x `h` at the
// device origin.
std::vector<uint32_t> landed(const RasterImage& r, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, r.surface, r.originX, r.originY);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                      y * cairo_image_surface_get_stride(s));
        out.insert(out.end(), row, row + w);
    }
    cairo_surface_destroy(s);
    return out;
}

std::vector<uint32_t> drawnStraight(const VectorSource& v, double scale, int w, int h) {
    RasterImage direct;
    direct.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(direct.surface);
    cairo_scale(cr, scale, scale);
    v.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(direct.surface);
    return landed(direct, w, h);
}

// librsvg stretches the ink bounds of a straight line to the origin: the
// raster keeps only the pixels that hold ink, and lands them where they were.
TEST(RasterInkTest, ARasterWithAWideBlankBorderKeepsOnlyItsInk) {
    SvgVector rule(leaf("",
                        "<path d=\"M300 330h400\" stroke=\"#336699\" stroke-width=\"4\"/>"
                        "<rect x=\"650\" y=\"300\" width=\"40\" height=\"20\" fill=\"#993333\" "
                        "opacity=\"0.5\"/>"),
                   1024, 600);
    for (double scale : {1.0, 1.62}) {
        auto r = rule.raster(scale, scale);
        ASSERT_TRUE(r);
        EXPECT_GE(r->originX, std::floor(298 * scale) - 1) << scale;
        EXPECT_LE(cairo_image_surface_get_width(r->surface), std::ceil(404 * scale) + 2) << scale;
        EXPECT_LE(cairo_image_surface_get_height(r->surface), std::ceil(34 * scale) + 2) << scale;
        const int w = int(std::ceil(720 * scale)), h = int(std::ceil(340 * scale));
        EXPECT_EQ(landed(*r, w, h), drawnStraight(rule, scale, w, h)) << scale;
    }
}

// The document drawn by librsvg as it comes, in the art file's viewport.
std::vector<uint32_t> drawnByLibrsvg(const std::string& doc, double scale, int w, int h) {
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), nullptr);
    EXPECT_TRUE(handle);
    RasterImage direct;
    direct.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(direct.surface);
    cairo_scale(cr, scale, scale);
    RsvgRectangle viewport{0, 0, 1024, 600};
    if (handle) rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(direct.surface);
    if (handle) g_object_unref(handle);
    return landed(direct, w, h);
}

// Groups with an opacity are drawn on surfaces of their own, which are made
// only as large as the ink needs: the pixels are librsvg's own, near the far
// edges of the drawing and far from its origin.
TEST(RasterInkTest, GroupsWithAnOpacityAreDrawnAsLibrsvgDrawsThem) {
    const std::string doc =
        leaf("",
             "<g opacity=\"0.5\"><rect x=\"960\" y=\"540\" width=\"60\" height=\"50\" fill=\"#ff0000\"/>"
             "<circle cx=\"990\" cy=\"560\" r=\"20\" fill=\"#00ff00\"/></g>"
             "<rect x=\"700\" y=\"300\" width=\"200\" height=\"100\" rx=\"4\" opacity=\"0.3\"/>"
             "<path d=\"M700 420h300\" stroke=\"#336699\" stroke-width=\"3\"/>");
    SvgVector far(doc, 1024, 600);
    for (double scale : {1.0, 1.5, 1.62}) {
        auto r = far.raster(scale, scale);
        ASSERT_TRUE(r);
        const int w = int(std::ceil(1024 * scale)), h = int(std::ceil(600 * scale));
        EXPECT_EQ(landed(*r, w, h), drawnByLibrsvg(doc, scale, w, h)) << scale;
    }
    auto r = far.raster(1.5, 1.5);
    const int w = 1536, h = 900;
    auto pixels = landed(*r, w, h);
    // Inside the rectangle, beside the circle: half-transparent red.
    uint32_t p = pixels[size_t(std::lround(580 * 1.5)) * w + size_t(std::lround(1015 * 1.5))];
    EXPECT_NEAR(int(p >> 24), 128, 1);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 1);
}

}  // namespace
