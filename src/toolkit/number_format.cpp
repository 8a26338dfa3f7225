/*
 * Turns doubles into display text using plain double arithmetic. formatNum rounds the amount,
 * splits it into whole and fraction, groups the whole part with commas, and adds prefix and sign
 * last. The helpers switch to fixed notation and fall back to the unrounded value when scaling
 * overflows.
 */
#include "toolkit/number_format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game::numbers {

// Halves go towards positive infinity, also below zero: 2.5 gives 3 but -2.5 gives -2.
double round(double value, std::optional<int> decimals) {
    if (!decimals) return std::floor(value + 0.5);
    double mult = std::pow(10.0, *decimals);
    return std::floor(value * mult + 0.5) / mult;
}

namespace {
std::string groupThousands(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in when the digits left are a multiple of three, so 1234567 breaks before
        // the 2 and the 5. The input must be bare digits, since a sign would be counted as one.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed notation, never the exponent form, with that many digits after the point.
std::string fixedText(double value, int precision) {
    // The first call only measures. The buffer has one extra byte for the terminator, which the
    // final resize drops.
    int n = std::snprintf(nullptr, 0, "%.*f", precision, value);
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), "%.*f", precision, value);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Rounding past what a double can hold changes nothing; it would only overflow.
double roundedAt(double value, int decimals) {
    double rounded = round(value, decimals);
    return std::isfinite(rounded) ? rounded : value;
}

// The digits a double carries: 14 significant ones counted from the fraction's first.
constexpr int kSignificantDigits = 14;
}  // namespace

std::string formatNum(double amount, int decimals, const std::string& prefix,
                      const std::string& negPrefix) {
    // Rounding before truncating lets a carry reach the whole part: 1.999 to two places gives
    // whole 2, and the leftover -0.001 rounds to a fraction of 0.
    double whole = std::trunc(std::fabs(roundedAt(amount, decimals)));
    double fraction = roundedAt(std::fabs(amount) - whole, decimals);
    std::string text = groupThousands(fixedText(whole, 0));
    if (decimals > 0) {
        std::string digits;
        if (fraction > 0) {
            // Position of the first non-zero decimal: 0.05 has a log10 of about -1.3, floored to
            // -2, so first is 2 and at most 15 places are printed.
            int first = -static_cast<int>(std::floor(std::log10(fraction)));
            std::string fixed =
                fixedText(fraction, std::min(decimals, first + kSignificantDigits - 1));
            digits = fixed.substr(fixed.find('.') + 1);
        }
        // Fills with zeros up to the requested count, including when the fraction is zero and
        // digits is still empty.
        digits.resize(static_cast<size_t>(decimals), '0');
        text += "." + digits;
    }
    text = prefix + text;
    // The sign goes outside the prefix: -5 with "$" reads "-$5.00", or "($5.00)" with "()".
    if (amount < 0) text = negPrefix == "()" ? "(" + text + ")" : negPrefix + text;
    return text;
}

// The power is taken of the magnitude because pow gives NaN for a negative base with a fractional
// exponent; -4 to the 0.5 gives -2.
double powRetainingSign(double x, double p) {
    double magnitude = std::pow(std::fabs(x), p);
    return x < 0 ? -magnitude : magnitude;
}

}  // namespace game::numbers
