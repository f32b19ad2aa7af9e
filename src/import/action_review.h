#pragma once
// The corporate-action check's proposals and questions as rows of the import review.
#include "accounting/corporate_actions.h"
#include "import/import_commit.h"
#include "import/import_result.h"

#include <cstdint>
#include <map>
#include <string>

namespace pv {

class DataStore;

struct ActionReview {
  ImportResult result;                             // each row's account is its portfolio's label
  std::map<std::string, std::int64_t> portfolios;  // label -> portfolio id
};

// Proposals come checked with their reason as the note; questions come greyed with the split
// transaction they are about.
ActionReview actionReview(const Node& checked, const ActionCheck& check);

// Commits the checked rows into their portfolios, as an import commits into one; counts added
// up. Saving is the caller's step.
CommitCounts commitActionReview(DataStore& store, const ActionReview& review, const SharesHeldFn& sharesHeld);

}  // namespace pv
