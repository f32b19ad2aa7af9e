#pragma once
#include <string>

namespace pv {

// "%.*f" without trailing zeros or a trailing "."; "-0" becomes "0"; not finite gives "0".
std::string formatTrimmed(double value, int decimals);
// "%.*f" with "," between thousands; "-" only when the rounded value is not zero.
std::string formatGrouped(double value, int decimals);
std::string formatMoney(double value);
// Two decimals for whole cents or values of 1000 and more, else four.
std::string formatPrice(double value);
std::string formatShares(double value);
std::string formatPercent(double value);
// As formatMoney / formatPercent with a "+" for values of 0.005 and more.
std::string formatSignedMoney(double value);
std::string formatSignedPercent(double value);
// part / |base| * 100, or 0 when the base is zero.
double percentOf(double part, double base);
bool isZero(double value);

}  // namespace pv
