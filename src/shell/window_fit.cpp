/*
 * Works out where the desktop window and its picture go, using plain numbers and no window calls.
 * Opening size and letterboxing both rest on one scale-to-fit helper, and the pointer mapping
 * undoes the placement that letterboxing yields. Nothing is stored between calls.
 */
#include "shell/window_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace shell {

namespace {

constexpr int kMaxSide = 16384;

// The largest size of `shape` that fits `room`.
Size fitShape(Size shape, Size room) {
    // An empty shape or room gives 1 x 1, which also keeps the divisions below from dividing by
    // zero.
    if (shape.width <= 0 || shape.height <= 0 || room.width <= 0 || room.height <= 0) return {1, 1};
    const double s = std::min(double(room.width) / shape.width, double(room.height) / shape.height);
    // A very flat shape can round to nothing: 1000x1 in 100x100 scales by 0.1, and the height of
    // 0.1 is raised to 1.
    return {std::clamp(static_cast<int>(std::lround(shape.width * s)), 1, room.width),
            std::clamp(static_cast<int>(std::lround(shape.height * s)), 1, room.height)};
}

}  // namespace

std::optional<Size> parseSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    auto number = [](const std::string& s) -> int {
        // Zero marks a bad number. Five digits at most keep atoi in range, and "800x600x2" fails
        // because "600x2" is not all digits.
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
        return std::atoi(s.c_str());
    };
    const int w = number(text.substr(0, x)), h = number(text.substr(x + 1));
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    return Size{w, h};
}

Size openingSize(const Box& usable, const std::optional<Size>& wished, Size design) {
    const Size all{std::max(1, usable.width), std::max(1, usable.height)};
    // A twentieth at the sides, a tenth (at least a title bar's height) in
    // height: the frame that the window manager adds stays on the screen too.
    const Size room{std::max(1, all.width - std::max(16, all.width / 20)),
                    std::max(1, all.height - std::max(48, all.height / 10))};
    // The design is enlarged as well as shrunk: 800x600 on a usable 1920x1080 has room for
    // 1824x972 and opens at 1296x972.
    if (!wished) return fitShape(design, room);
    if (wished->width <= room.width && wished->height <= room.height) return *wished;
    return fitShape(*wished, room);
}

Box centredIn(const Box& usable, Size size) {
    return {usable.x + std::max(0, (usable.width - size.width) / 2),
            usable.y + std::max(0, (usable.height - size.height) / 2), size.width, size.height};
}

Box letterbox(Size frame, Size out) {
    const Size fitted = fitShape(frame, out);
    return {(out.width - fitted.width) / 2, (out.height - fitted.height) / 2, fitted.width, fitted.height};
}

PointD outputToFrame(const Box& picture, Size frame, double x, double y) {
    if (picture.width <= 0 || picture.height <= 0) return {x, y};
    // Not clamped, so a point on the bars maps outside the frame.
    return {(x - picture.x) * frame.width / picture.width, (y - picture.y) * frame.height / picture.height};
}

}  // namespace shell
