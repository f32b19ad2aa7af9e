#pragma once
#include "import/import_result.h"

#include <vector>

namespace pv::test {

// One expected import row: what the review list shows of it.
struct ExpectedRow {
  TransactionType type;
  const char* symbol;
  double shares, price, fees, amount;
  bool checked;
  const char* note;  // the import note, else the transaction's own note
};

void expectRows(const ImportResult& result, const std::vector<ExpectedRow>& expected);

}  // namespace pv::test
