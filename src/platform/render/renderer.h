#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/display/display_object.h"
#include "platform/display/stage.h"

namespace platform {

// Draws display trees with cairo. Vector leaves are blitted from their cached
// rasterisation at the device scale (snapped to whole pixels) when their
// transform is a plain scale and translation; text fields keep their drawn
// text as a picture until they change.
class Renderer {
public:
    // Draws the stage (background first) into an ARGB32 surface of any size.
    static void renderStage(const Stage& stage, cairo_surface_t* target);
    // Draws one object, with `m` from its own coordinates to the context's
    // current user space, and an extra colour transform applied on top.
    static void renderObject(const DisplayObject& obj, cairo_t* cr, const Matrix& m,
                             const ColorTransform* ct = nullptr);
    // Renders the stage at its size and writes a PNG. False on failure.
    static bool writePng(const Stage& stage, const std::string& path);
};

// A surface the size of the stage that is redrawn only when the display tree
// changed since the last frame.
class FrameBuffer {
public:
    FrameBuffer() = default;
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;
    ~FrameBuffer();

    // Redraws when the tree or the size changed. Returns true when it drew.
    bool render(const Stage& stage);
    void forceRedraw() { drawnRevision_ = 0; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Start of the pixels, row stride in bytes.
    const unsigned char* pixels() const;
    int stride() const;

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    uint64_t drawnRevision_ = 0;
};

}  // namespace platform
