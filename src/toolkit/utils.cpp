#include "toolkit/utils.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace game {

Utils::Utils(App& app) : app_(app) {}

double Utils::round(double value, std::optional<int> decimals) {
    if (!decimals) return std::floor(value + 0.5);
    double mult = std::pow(10.0, *decimals);
    return std::floor(value * mult + 0.5) / mult;
}

namespace {
std::string groupThousands(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
}  // namespace

std::string Utils::format_num(double amount, int decimals, const std::string& prefix,
                              const std::string& negPrefix) {
    double whole = std::trunc(std::fabs(round(amount, decimals)));
    double fraction = round(std::fabs(amount) - whole, decimals);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    std::string text = groupThousands(buf);
    if (decimals > 0) {
        std::string digits;
        if (fraction > 0) {
            std::snprintf(buf, sizeof buf, "%.14g", fraction);
            const char* dot = std::strchr(buf, '.');
            if (dot) digits = dot + 1;
        }
        digits.resize(static_cast<size_t>(decimals), '0');
        text += "." + digits;
    }
    text = prefix + text;
    if (amount < 0) text = negPrefix == "()" ? "(" + text + ")" : negPrefix + text;
    return text;
}

double Utils::powRetainingSign(double x, double p) {
    double magnitude = std::pow(std::fabs(x), p);
    return x < 0 ? -magnitude : magnitude;
}

double Utils::distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

std::optional<Point> Utils::intersection(Point p1, Point p2, Point p3, Point p4) {
    double d = (p2.y - p1.y) * (p3.x - p4.x) - (p3.y - p4.y) * (p2.x - p1.x);
    if (d == 0) return std::nullopt;
    double u = ((p2.y - p1.y) * (p3.x - p1.x) - (p3.y - p1.y) * (p2.x - p1.x)) / d;
    double t = ((p3.y - p1.y) * (p3.x - p4.x) - (p3.y - p4.y) * (p3.x - p1.x)) / d;
    if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
    return Point{p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
}

bool Utils::intersectRect(std::optional<double> left1, double right1, double top1, double bottom1,
                          std::optional<double> left2, double right2, double top2, double bottom2) {
    if (!left1 || !left2) return false;
    return !(*left1 > right2 || right1 < *left2 || top1 > bottom2 || bottom1 < top2);
}

bool Utils::intersectCircle(double x1, double y1, double r1, double x2, double y2, double r2) {
    return distance(x1, y1, x2, y2) < r1 + r2;
}

bool Utils::lineIntersectsCircle(double x1, double y1, double x2, double y2, double cx, double cy,
                                 double r) {
    double length = distance(x1, y1, x2, y2);
    // Two equal points give no line; measure from the point itself.
    if (length == 0) return distance(x1, y1, cx, cy) < r;
    double dist = std::fabs((x2 - x1) * (cy - y1) - (cx - x1) * (y2 - y1)) / length;
    return dist < r;
}

bool Utils::lineIntersectsCircle2(double x1, double y1, double x2, double y2, double cx, double cy,
                                  double r) {
    if (!intersectRect(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2),
                       cx - r, cx + r, cy - r, cy + r))
        return false;
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        if (distance(x1 + t * (x2 - x1), y1 + t * (y2 - y1), cx, cy) <= r) return true;
    }
    return false;
}

std::vector<std::string> Utils::wrapLines(const std::string& text, float maxWidth,
                                          const std::function<float(const std::string&)>& width) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    if (words.empty()) return {""};
    std::vector<std::string> lines;
    size_t first = 0;
    while (first < words.size()) {
        size_t last = words.size() - 1;
        std::string line;
        for (;;) {
            line = words[first];
            for (size_t i = first + 1; i <= last; ++i) line += " " + words[i];
            if (last == first || width(line) <= maxWidth) break;
            --last;
        }
        lines.push_back(line);
        first = last + 1;
    }
    return lines;
}

double Utils::typeOutDuration(double intervalMs, size_t characters) {
    double factor = 1.2;
    if (intervalMs == 25) factor = 1.3;
    if (intervalMs == 30) factor = 1.15;
    if (intervalMs == 33) factor = 1.5;
    return intervalMs * static_cast<double>(characters) * factor;
}

}  // namespace game
