// Rounding and formatting of the numbers the game shows.
#pragma once

#include <optional>
#include <string>

namespace game::numbers {

// Half up: floor(value * 10^decimals + 0.5) / 10^decimals, in plain double arithmetic, so 1.005 to
// two places gives 1 (1.005 * 100 is just below 100.5).
double round(double value, std::optional<int> decimals = std::nullopt);
// 1234567.891 -> "1,234,567.89"; a negative prefix of "()" wraps negatives in parentheses.
std::string formatNum(double amount, int decimals = 2, const std::string& prefix = "",
                      const std::string& negPrefix = "-");
inline double bigger(double a, double b) {
    return a > b ? a : b;
}
double powRetainingSign(double x, double p);

}  // namespace game::numbers
