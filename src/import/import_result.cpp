/*
 * Counts the checked rows, keeps the account list free of repeats, and validates rows whose split
 * is given as shares added.
 */
#include "import/import_result.h"

#include "accounting/transaction_validation.h"

#include <algorithm>

namespace pv {

int ImportResult::checkedCount() const {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const ImportRow& r) { return r.checked; }));
}

void ImportResult::addAccount(const std::string& account) {
  // Accounts stay in the order they were first added; the search is linear.
  if (account.empty() || std::find(accounts.begin(), accounts.end(), account) != accounts.end()) return;
  accounts.push_back(account);
}

std::string validateImportRow(const ImportRow& row) {
  // A split row with shares added is validated on a copy whose ratio is set to 1, and the row
  // itself is left unchanged.
  if (row.splitSharesAdded == 0 || row.transaction.type != TransactionType::split)
    return validateTransaction(row.transaction);
  Transaction asRatio = row.transaction;
  asRatio.ratio = 1;
  return validateTransaction(asRatio);
}

}  // namespace pv
