/*
 * Plain calculations without shared state. Touching counts as meeting for segments, rectangles and
 * the sampled segment test, but not for two circles or for the infinite line.
 */
#include "toolkit/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace game::geometry {

double distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

std::optional<eng::Point> intersection(eng::Point p1, eng::Point p2, eng::Point p3, eng::Point p4) {
    // d is 0 when the directions are parallel, which includes segments lying on top of each other.
    // Otherwise t is the crossing's position along p1-p2 and u along p3-p4, from 0 to 1. For
    // (0,0)-(4,4) and (0,4)-(4,0), d is -32, t and u are 0.5, and the point is (2,2).
    double d = (p2.y - p1.y) * (p3.x - p4.x) - (p3.y - p4.y) * (p2.x - p1.x);
    if (d == 0) return std::nullopt;
    double u = ((p2.y - p1.y) * (p3.x - p1.x) - (p3.y - p1.y) * (p2.x - p1.x)) / d;
    double t = ((p3.y - p1.y) * (p3.x - p4.x) - (p3.y - p4.y) * (p3.x - p1.x)) / d;
    if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
    return eng::Point{float(p1.x + t * (p2.x - p1.x)), float(p1.y + t * (p2.y - p1.y))};
}

bool intersectRect(std::optional<double> left1, double right1, double top1, double bottom1,
                   std::optional<double> left2, double right2, double top2, double bottom2) {
    if (!left1 || !left2) return false;
    return !(*left1 > right2 || right1 < *left2 || top1 > bottom2 || bottom1 < top2);
}

bool intersectCircle(double x1, double y1, double r1, double x2, double y2, double r2) {
    return distance(x1, y1, x2, y2) < r1 + r2;
}

bool lineIntersectsCircle(double x1, double y1, double x2, double y2, double cx, double cy,
                          double r) {
    double length = distance(x1, y1, x2, y2);
    // Two equal points give no line; measure from the point itself.
    if (length == 0) return distance(x1, y1, cx, cy) < r;
    // The cross product divided by the length is the centre's height above the line: for
    // (0,0)-(10,0) and centre (5,3) it is 30 / 10 = 3.
    double dist = std::fabs((x2 - x1) * (cy - y1) - (cx - x1) * (y2 - y1)) / length;
    return dist < r;
}

bool lineIntersectsCircle2(double x1, double y1, double x2, double y2, double cx, double cy,
                           double r) {
    if (!intersectRect(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2),
                       cx - r, cx + r, cy - r, cy + r))
        return false;
    // Samples lie a quarter of the length apart, so a circle centred on the segment is found when
    // r is at least an eighth of it: 10 for a length of 80.
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        if (distance(x1 + t * (x2 - x1), y1 + t * (y2 - y1), cx, cy) <= r) return true;
    }
    return false;
}

}  // namespace game::geometry
