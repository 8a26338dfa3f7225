// Easing curves: each maps the elapsed fraction of an animation (0..1) to the fraction of the
// change that is applied. Some overshoot (the "back" and "elastic" curves go beyond 1 before
// settling).
#pragma once

#include <string>

namespace eng {

using Easing = double (*)(double progress);

namespace easing {

double linear(double p);
double inQuad(double p);
double outQuad(double p);
double inOutQuad(double p);
double outQuart(double p);
double inExpo(double p);
double outExpo(double p);
double outBack(double p);
double inOutBack(double p);
double outElastic(double p);

// The curve of that name ("outBack", ...), or nullptr for an unknown name.
Easing byName(const std::string& name);

}  // namespace easing
}  // namespace eng
