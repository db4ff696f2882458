#pragma once

// The arithmetic of the desktop window, kept apart from SDL so that it can be
// tested: the size the window opens at, where the composed frame sits in the
// window once the window has another shape, and the way back for the pointer.

#include <optional>
#include <string>

namespace shell {

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

// "WIDTHxHEIGHT" with both at least 1 and at most 16384; nothing otherwise.
std::optional<Size> parseSize(const std::string& text);

// The window's size on opening: the largest size of the design's shape that
// fits `usable` less a margin (room for the window's frame and title bar). A
// wished size is kept when it fits there, else shrunk to fit with its shape
// kept. Never below 1 x 1.
Size openingSize(const Box& usable, const std::optional<Size>& wished, Size design);

// A window of `size` centred on `usable`, its top-left corner kept inside it.
Box centredIn(const Box& usable, Size size);

// Where a frame of `frame` pixels is drawn in an output of `out` pixels:
// scaled to fit with its shape kept, centred, bars where the shapes differ.
Box letterbox(Size frame, Size out);

struct PointD {
    double x = 0, y = 0;
};

// The frame pixel under output pixel (x, y) when the frame is drawn at `picture`.
PointD outputToFrame(const Box& picture, Size frame, double x, double y);

}  // namespace shell
