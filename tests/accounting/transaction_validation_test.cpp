/*
 * Checks that validateTransaction returns exactly the expected message for each row of a table,
 * where an empty message means the transaction passes. Rows that break several rules at once fix
 * the order of the checks: a buy with no date, symbol or shares and with negative price and fees
 * still gets the date message. Other rows fix the edges: a 1e-10 amount counts as none, and a
 * zero-price buy and a negative distribution both pass. Lot picks of 3 and 1.9999995, which add up
 * to 4.9999995, are accepted for a sale of 5 shares.
 */
#include "accounting/transaction_validation.h"
#include "transaction_builder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using test::txn;
using T = TransactionType;

// The message is compared as text, so an expected "" demands no message at all.
struct ValidationCase {
  Transaction transaction;
  const char* message;
};

TEST(ValidateTransaction, FirstFailingCheckGivesTheMessage) {
  const ValidationCase cases[] = {
      {txn(1, "2024-01-01", T::buy, "XYZ", 10, 0), ""},
      {txn(1, "", T::buy, "XYZ", 10, 5), "Enter a valid date."},
      {txn(1, "", T::buy, "", 0, -1, -1), "Enter a valid date."},
      {txn(1, "2024-01-01", T::sharesout, "", 1), "Enter a symbol."},
      {txn(1, "2024-01-01", T::interest, "", 0, 0, 0, 2), ""},
      {txn(1, "2024-01-01", T::fee, "", 0, 0, 0, -2), ""},
      {txn(1, "2024-01-01", T::sell, "XYZ", 0, 5), "Enter the number of shares (more than 0)."},
      {txn(1, "2024-01-01", T::sharesin, "XYZ", -1, 0, 0, 10), "Enter the number of shares (more than 0)."},
      {txn(1, "2024-01-01", T::buytocover, "XYZ", 1, -0.01), "The price can't be negative."},
      {txn(1, "2024-01-01", T::reinvest, "XYZ", 1, -5, 0, 10), ""},
      {txn(1, "2024-01-01", T::buy, "XYZ", 1, 5, -1), "Fees can't be negative."},
      {txn(1, "2024-01-01", T::dividend, "XYZ", 0, 0, -1, 10), "Fees can't be negative."},
      {txn(1, "2024-01-01", T::dividend, "XYZ", 0, 0, 0, 1e-10), "Enter the amount."},
      {txn(1, "2024-01-01", T::withdrawal, "", 0, 0, 0, 0), "Enter the amount."},
      {txn(1, "2024-01-01", T::distribution, "XYZ", 0, 0, 0, -3), ""},
      {txn(1, "2024-01-01", T::reinvest, "XYZ", 2, 0, 0, 0), "Enter the amount reinvested or the price."},
      {txn(1, "2024-01-01", T::split, "XYZ"), "Enter the split ratio (new shares for each old share, e.g. 2 for a 2-for-1 split)."},
      {test::splitTxn(1, "2024-01-01", "XYZ", 0.1), ""},
      {test::withPicks(txn(1, "2024-01-01", T::sell, "XYZ", 5, 1), {{7, 5}, {8, 0}}),
       "Lot share counts must be more than 0."},
      {test::withPicks(txn(1, "2024-01-01", T::sell, "XYZ", 5, 1), {{7, 3}, {8, 1.9999995}}), ""},
      {test::withPicks(txn(1, "2024-01-01", T::sharesout, "XYZ", 5), {{7, 3}}),
       "The shares taken from the selected lots must add up to the shares sold."},
      {test::withPicks(txn(1, "2024-01-01", T::buytocover, "XYZ", 5, 1), {{7, 6}}),
       "The shares taken from the selected short lots must add up to the shares covered."},
  };
  // Every row uses id 1, so the numeric type and the symbol are streamed on failure to show which
  // row broke.
  for (const ValidationCase& c : cases)
    EXPECT_EQ(validateTransaction(c.transaction), c.message)
        << static_cast<int>(c.transaction.type) << " " << c.transaction.symbol;
}

}  // namespace
}  // namespace pv
