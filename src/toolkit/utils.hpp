// Drawing and animation helpers that screens share, plus number formatting and geometry tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class App;

struct Point {
    double x = 0, y = 0;
};

class Utils {
  public:
    explicit Utils(App& app);

    // Numbers and geometry.
    // Half up: floor(value * 10^decimals + 0.5) / 10^decimals, in plain double arithmetic, so
    // 1.005 to two places gives 1 (1.005 * 100 is just below 100.5).
    static double round(double value, std::optional<int> decimals = std::nullopt);
    // 1234567.891 -> "1,234,567.89"; a negative prefix of "()" wraps negatives in parentheses.
    static std::string format_num(double amount, int decimals = 2, const std::string& prefix = "",
                                  const std::string& negPrefix = "-");
    static double bigger(double a, double b) { return a > b ? a : b; }
    static double powRetainingSign(double x, double p);
    static double distance(double x1, double y1, double x2, double y2);
    // The crossing point of segments p1-p2 and p3-p4; nothing for parallel segments or when the
    // lines cross outside either segment.
    static std::optional<Point> intersection(Point p1, Point p2, Point p3, Point p4);
    // Overlapping or touching rectangles; false when either left edge is absent.
    static bool intersectRect(std::optional<double> left1, double right1, double top1,
                              double bottom1, std::optional<double> left2, double right2,
                              double top2, double bottom2);
    static bool intersectCircle(double x1, double y1, double r1, double x2, double y2, double r2);
    // The infinite line through the two points.
    static bool lineIntersectsCircle(double x1, double y1, double x2, double y2, double cx,
                                     double cy, double r);
    // The segment, sampled at its ends, midpoint and quarter points.
    static bool lineIntersectsCircle2(double x1, double y1, double x2, double y2, double cx,
                                      double cy, double r);
    // The lines of a word-wrapped text: each line tries all remaining words and drops the last
    // until it fits (a single word too wide stands alone). No words give one empty line.
    static std::vector<std::string> wrapLines(
        const std::string& text, float maxWidth,
        const std::function<float(const std::string&)>& width);
    // How long a type-out takes, with the slack each interval needs in practice.
    static double typeOutDuration(double intervalMs, size_t characters);

  private:
    App& app_;
};

}  // namespace game
