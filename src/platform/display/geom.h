/*
 * Value types for double-precision 2D geometry: points, rectangles by corner and size, and affine
 * matrices that map the first two.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // The right and bottom edges are excluded, so of two rectangles side by side, {0, 0, 10, 10}
    // and {10, 0, 10, 10}, just the second contains (10, 5).
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    // Union that treats an empty rectangle as "nothing".
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch give the all-zero Rect, not one with a zero or negative
        // side and a position.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
    std::string toString() const;
};

// 2x3 affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for distances and directions rather than positions.
    Point applyDelta(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // this * other: apply `other` first, then this.
    Matrix operator*(const Matrix& o) const {
        // The translation of `other` goes through this matrix's linear part: translation(10, 0) *
        // scaling(2, 2) maps (1, 1) to (12, 2), the reverse order to (22, 2).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    double determinant() const { return a * d - b * c; }
    Matrix inverted() const;
    // Axis-aligned bounds of a transformed rectangle.
    Rect mapRect(const Rect& r) const;
    // A quarter turn gives false too, as its b and c are nonzero.
    bool isAxisAligned() const { return b == 0 && c == 0; }
    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    bool operator==(const Matrix&) const = default;
};

}  // namespace platform
