#pragma once
// Repeatable synthetic trading histories for the accounting benchmarks and the ledger comparison.
#include "model/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pv::bench {

struct HistoryShape {
  size_t transactions = 10000;
  size_t symbols = 500;
  std::uint64_t seed = 42;
  std::int64_t firstId = 1000;
  // Only buys and sells at whole-cent prices without fees (what the ledger comparison can mirror).
  bool tradesOnly = false;
};

std::string symbolName(size_t index);
// Transactions in (date, id) order spread over about twenty years; sales never exceed holdings.
std::vector<Transaction> generateHistory(const HistoryShape& shape);

}  // namespace pv::bench
