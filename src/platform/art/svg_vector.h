#pragma once

#include <list>
#include <mutex>
#include <string>

#include "platform/display/shape.h"

// librsvg's handle type, kept out of this header.
struct _RsvgHandle;

namespace platform {

// A vector leaf of the art: a standalone SVG document drawn by librsvg in its
// own user units (1 unit = 1 design unit). One source is made at load and
// shared by every shape that shows it; drawing follows the cairo context's
// transform, so it is crisp at any scale.
//
// librsvg's parsed form of a drawing takes many times its text, and a
// drawing is mostly drawn once into a raster that is kept: only the drawings
// used last stay parsed (160 kB of their text, a little more than the largest
// art file, so that a file is not parsed twice at its first use), the others
// are parsed again from their text when they are drawn or hit-tested again.
class SvgVector : public VectorSource {
public:
    // Parses the document. Percentages in it resolve against a viewport of
    // viewportWidth x viewportHeight at the origin (the art file's own size),
    // as they do in a browser. Throws std::runtime_error when librsvg
    // refuses the document.
    SvgVector(std::string document, double viewportWidth, double viewportHeight);
    SvgVector(const SvgVector&) = delete;
    SvgVector& operator=(const SvgVector&) = delete;
    ~SvgVector() override;

    // Ink bounds (strokes included) in the leaf's coordinates.
    Rect bounds() const override { return bounds_; }
    Rect inkBounds() const override;
    void draw(cairo_t* cr) const override;
    // True where the drawing covers the point (not just its bounds).
    bool hitTest(Point p) const override;
    std::optional<SolidFill> solidFill() const override { return solid_; }

    // Lets go of the parsed drawings beyond keptText bytes of their text that
    // were not used since the last keptRounds calls, the one used longest
    // ago first. The window calls it now and then.
    static void trimParsed(size_t keptText, int keptRounds);

    const std::string& document() const { return document_; }
    // Whether librsvg holds the drawing parsed now (tests).
    bool parsed() const;

private:
    friend struct ParsedDrawings;
    void render(cairo_t* cr) const;
    bool renderMoved(cairo_t* cr) const;
    // The handle, parsed again if it was let go; under mutex_.
    _RsvgHandle* handle() const;

    std::string document_;
    double viewportWidth_, viewportHeight_;
    // The viewport the drawing is rendered in: the art file's, cut to where
    // the ink ends (see render()).
    double renderWidth_, renderHeight_;
    Rect bounds_;
    // Found once, when librsvg's bounds may reach past the ink.
    mutable std::once_flag inkFound_;
    mutable Rect ink_;
    std::optional<SolidFill> solid_;
    // Whether some group of it has an opacity, a mask or a filter.
    bool layered_ = false;
    mutable _RsvgHandle* handle_ = nullptr;
    // librsvg handles may not be used from two threads at once.
    mutable std::mutex mutex_;
    // In ParsedDrawings' list, and where (under its lock).
    mutable bool listed_ = false;
    mutable std::list<const SvgVector*>::iterator entry_;
    mutable uint64_t touchedRound_ = 0;
};

}  // namespace platform
