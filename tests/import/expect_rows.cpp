/*
 * Compares an import's rows with a table of expected rows, index by index, as a shared check for
 * the reader tests. Each row's failures are tagged with its index.
 */
#include "expect_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace pv::test {

void expectRows(const ImportResult& result, const std::vector<ExpectedRow>& expected) {
  // ASSERT_EQ returns from the function on a size mismatch, so the loop below never indexes past
  // either vector.
  ASSERT_EQ(result.rows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const ImportRow& row = result.rows[i];
    const ExpectedRow& e = expected[i];
    EXPECT_EQ(row.transaction.type, e.type);
    EXPECT_EQ(row.transaction.symbol, e.symbol);
    EXPECT_NEAR(row.transaction.shares, e.shares, 1e-9);
    EXPECT_NEAR(row.transaction.price, e.price, 1e-9);
    EXPECT_NEAR(row.transaction.fees, e.fees, 1e-9);
    EXPECT_NEAR(row.transaction.amount, e.amount, 1e-9);
    EXPECT_EQ(row.checked, e.checked);
    EXPECT_EQ(row.importNote.empty() ? row.transaction.note : row.importNote, e.note);
  }
}

}  // namespace pv::test
