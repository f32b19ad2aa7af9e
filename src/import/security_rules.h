#pragma once
#include <string>
#include <string_view>

namespace pv {

// Core and sweep funds brokers hold uninvested cash in (SPAXX, VMFXX, FCASH, ...).
bool isMoneyMarketSymbol(std::string_view symbol);
bool isMoneyMarketName(std::string_view name);
// OCC-style symbols (AAPL240119C150) and spelled-out ones ("AAPL 01/19/2024 150.00 C").
bool isOptionSymbol(std::string_view rawSymbol);
// A plausible ticker: short, upper-case letters, digits and points, not a common word.
bool looksLikeTicker(std::string_view text);
// The ticker a security name carries, as in "APPLE INC (AAPL)" or "AAPL(APPLE INC)"; "" when none.
std::string symbolFromName(std::string_view name);

}  // namespace pv
