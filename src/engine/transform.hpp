// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty). Content y grows downwards, so a
// positive angle turns clockwise on screen.
#pragma once

#include <cmath>

namespace eng {

struct Point {
    float x = 0, y = 0;
};

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Translate to (x, y), then rotate by degrees, then scale: the local frame of a display object.
    static Affine place(float x, float y, float degrees, float sx, float sy) {
        float cs = 1, sn = 0;
        if (degrees != 0) {
            const float rad = degrees * 3.14159265358979f / 180.0f;
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    static Affine scaleThenShift(float s, float dx, float dy) { return {s, 0, 0, s, dx, dy}; }

    Point apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point apply(Point p) const { return apply(p.x, p.y); }

    // this after other: (this * other)(p) = this(other(p)).
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    float determinant() const { return a * d - b * c; }

    // False when the map squashes the plane to a line (a scale of 0): nothing can be hit then.
    bool invertible() const { return std::fabs(determinant()) > 1e-12f; }
    Affine inverse() const {
        const float det = determinant();
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace eng
