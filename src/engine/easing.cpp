/*
 * Maps animation progress to applied change with closed formulas, and looks the curves up by name.
 * The curves keep no state and do not clamp p, so a caller passes 0 to 1.
 */
#include "engine/easing.hpp"

#include <cmath>
#include <utility>

namespace eng::easing {

namespace {
constexpr double kBack = 1.70158;  // gives about 10 % overshoot
constexpr double kPi = 3.14159265358979323846;
}  // namespace

double linear(double p) {
    return p;
}

double inQuad(double p) {
    return p * p;
}

double outQuad(double p) {
    return 1 - (1 - p) * (1 - p);
}

double inOutQuad(double p) {
    return p < 0.5 ? 2 * p * p : 1 - std::pow(-2 * p + 2, 2) / 2;
}

double outQuart(double p) {
    return 1 - std::pow(1 - p, 4);
}

double inExpo(double p) {
    // The formula alone would give 2^-10, about 0.001, at p = 0, so the start is pinned to 0.
    return p <= 0 ? 0 : std::pow(2, 10 * (p - 1));
}

double outExpo(double p) {
    return p >= 1 ? 1 : 1 - std::pow(2, -10 * p);
}

double outBack(double p) {
    double q = p - 1;
    return 1 + q * q * ((kBack + 1) * q + kBack);
}

double inOutBack(double p) {
    // The larger constant makes each half swing about a tenth outside the range: p = 0.25 gives
    // about -0.1, p = 0.75 about 1.1.
    constexpr double s = kBack * 1.525;
    if (p < 0.5) return (std::pow(2 * p, 2) * ((s + 1) * 2 * p - s)) / 2;
    return (std::pow(2 * p - 2, 2) * ((s + 1) * (p * 2 - 2) + s) + 2) / 2;
}

double outElastic(double p) {
    if (p <= 0) return 0;
    // Without this the sine term would leave the end at about 1.0005.
    if (p >= 1) return 1;
    return std::pow(2, -10 * p) * std::sin((p * 10 - 0.75) * (2 * kPi / 3)) + 1;
}

Easing byName(const std::string& name) {
    static const std::pair<const char*, Easing> table[] = {
        {"linear", linear},         {"inQuad", inQuad},     {"outQuad", outQuad},
        {"inOutQuad", inOutQuad},   {"outQuart", outQuart}, {"inExpo", inExpo},
        {"outExpo", outExpo},       {"outBack", outBack},   {"inOutBack", inOutBack},
        {"outElastic", outElastic},
    };
    // Names match exactly, case included.
    for (const auto& [n, fn] : table)
        if (name == n) return fn;
    return nullptr;
}

}  // namespace eng::easing
