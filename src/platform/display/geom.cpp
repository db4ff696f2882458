/*
 * Inverts affine matrices, bounds transformed rectangles and formats rectangles as text.
 */
#include "platform/display/geom.h"

#include <sstream>

namespace platform {

std::string Rect::toString() const {
    std::ostringstream s;
    s << "(x=" << x << ", y=" << y << ", w=" << width << ", h=" << height << ")";
    return s.str();
}

Matrix Matrix::inverted() const {
    double det = determinant();
    // With no inverse, the linear part is zero, so the result maps every point to (-tx, -ty).
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Matrix::mapRect(const Rect& r) const {
    // Rotation can make any corner extreme: a quarter turn (a=0, b=1, c=-1, d=0) maps {0, 0, 2, 1}
    // to {-1, 0, 1, 2}.
    Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                  apply({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

}  // namespace platform
