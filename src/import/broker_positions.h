#pragma once
#include "accounting/reconcile.h"
#include "model/status.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pv {

// The positions a broker's holdings file states, one per symbol.
struct BrokerPositions {
  DayNumber asOf = 0;                     // the file's as-of date, else today
  std::vector<BrokerHolding> holdings;
  std::vector<std::string> messages;      // what was left out, in the user's words
};

// Reads a positions CSV (any holdings layout the import knows) or an OFX / QFX file's holdings.
// A file of transactions, or one without positions, is refused with a reason.
Status readBrokerPositions(const std::filesystem::path& path, BrokerPositions& out);

}  // namespace pv
