// Distances and overlaps of points, segments, rectangles and circles.
#pragma once

#include <optional>

#include "engine/transform.hpp"

namespace game {
namespace geometry {

double distance(double x1, double y1, double x2, double y2);
// The crossing point of segments p1-p2 and p3-p4; nothing for parallel segments or when the lines
// cross outside either segment.
std::optional<eng::Point> intersection(eng::Point p1, eng::Point p2, eng::Point p3, eng::Point p4);
// Overlapping or touching rectangles; false when either left edge is absent.
bool intersectRect(std::optional<double> left1, double right1, double top1, double bottom1,
                   std::optional<double> left2, double right2, double top2, double bottom2);
bool intersectCircle(double x1, double y1, double r1, double x2, double y2, double r2);
// The infinite line through the two points.
bool lineIntersectsCircle(double x1, double y1, double x2, double y2, double cx, double cy,
                          double r);
// The segment, sampled at its ends, midpoint and quarter points.
bool lineIntersectsCircle2(double x1, double y1, double x2, double y2, double cx, double cy,
                           double r);

}  // namespace geometry
}  // namespace game
