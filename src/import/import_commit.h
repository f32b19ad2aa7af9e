#pragma once
#include "import/import_result.h"

#include <functional>
#include <string>

namespace pv {

class DataStore;

struct CommitCounts {
  int imported = 0;
  int duplicates = 0;
  int notImported = 0;  // unchecked, without a needed symbol, or a split without shares held
};

// Shares of a symbol the portfolio holds at the end of a day.
using SharesHeldFn = std::function<double(const Node& portfolio, const std::string& symbol, DayNumber through)>;

// Adds the checked rows of the result (only the filter's account when one is given) to the
// portfolio: oldest first, rows the portfolio already has skipped, splits given as shares added
// turned into ratios from the shares held the day before. Marks the store changed; saving is
// the caller's step.
CommitCounts commitImport(DataStore& store, Node& portfolio, const ImportResult& result,
                          const std::string& accountFilter, const SharesHeldFn& sharesHeld);

// "Imported 3 transactions into "Brokerage"." with the lines about skipped rows.
std::string commitMessage(const CommitCounts& counts, const std::string& portfolioName);

}  // namespace pv
