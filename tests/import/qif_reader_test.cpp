/*
 * Tests convertQif, which turns decoded QIF text into import rows under a chosen day/month order.
 * It tracks the current !Account name and the source line for each row. The fixture covers a buy
 * with linked cash, a reinvestment and splits, plus records the reader can't finish, which stay
 * unchecked with a note. File-level problems come back as messages.
 */
#include "import/qif_reader.h"
#include "model/text_decode.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using T = TransactionType;

// The fixture bytes go through decodeTextFile first, since convertQif takes text.
ImportResult readFixture() {
  return convertQif(decodeTextFile(test::readFile(test::testDataPath("import/investments.qif"))),
                    DateOrder::monthDayYear);
}

TEST(ConvertQif, InvestmentRecordsBecomeRows) {
  const ImportResult r = readFixture();
  EXPECT_EQ(r.source, "Quicken QIF");
  EXPECT_EQ(r.transactionSource, "QIF");
  EXPECT_FALSE(r.holdsPositions);
  ASSERT_EQ(r.rows.size(), 8u);
  for (const ImportRow& row : r.rows) EXPECT_EQ(row.account, "Brokerage");
  const Transaction& buy = r.rows[0].transaction;
  EXPECT_EQ(buy.type, T::buy);
  EXPECT_EQ(buy.symbol, "AAPL");
  EXPECT_EQ(formatDate(buy.date), "2024-01-04");
  EXPECT_DOUBLE_EQ(buy.shares, 10);
  EXPECT_DOUBLE_EQ(buy.price, 100);
  EXPECT_DOUBLE_EQ(buy.fees, 5);
  EXPECT_EQ(buy.note, "first buy");
  EXPECT_EQ(r.rows[0].line, 17);
  EXPECT_TRUE(r.rows[0].checked);

  const ImportRow& cash = r.rows[1];
  EXPECT_EQ(cash.transaction.type, T::deposit);
  EXPECT_DOUBLE_EQ(cash.transaction.amount, 1005);
  EXPECT_EQ(cash.transaction.note, "Cash from another account (BuyX)");
  EXPECT_EQ(cash.line, 17);

  const Transaction& reinvest = r.rows[2].transaction;
  EXPECT_EQ(reinvest.type, T::reinvest);
  EXPECT_EQ(reinvest.symbol, "VTSAX");
  EXPECT_DOUBLE_EQ(reinvest.shares, 2);
  EXPECT_DOUBLE_EQ(reinvest.price, 25);
  EXPECT_DOUBLE_EQ(reinvest.amount, 50);

  const Transaction& split = r.rows[3].transaction;
  EXPECT_EQ(split.type, T::split);
  EXPECT_EQ(formatDate(split.date), "2024-01-06");  // the first of two D lines
  EXPECT_DOUBLE_EQ(split.ratio, 2);
  EXPECT_DOUBLE_EQ(split.shares, 0);

  EXPECT_FALSE(r.rows[4].checked);
  EXPECT_EQ(r.rows[4].importNote, "No symbol: type one in the Symbol column");
  EXPECT_EQ(r.rows[5].transaction.type, T::buy);
  EXPECT_FALSE(r.rows[5].checked);
  EXPECT_EQ(r.rows[5].importNote, "Unknown action");
  EXPECT_EQ(r.rows[6].transaction.type, T::deposit);
  EXPECT_EQ(r.rows[6].transaction.symbol, "");
  EXPECT_DOUBLE_EQ(r.rows[6].transaction.amount, 500);
  EXPECT_FALSE(r.rows[7].checked);
  EXPECT_EQ(r.rows[7].importNote, "Split without a ratio");

  EXPECT_EQ(r.names, (std::map<std::string, std::string>{{"AAPL", "Apple Inc"}}));
  EXPECT_EQ(r.accounts, std::vector<std::string>{"Brokerage"});
  EXPECT_TRUE(r.messages.empty());
}

TEST(ConvertQif, HeadersAndAccounts) {
  // Header lines match regardless of case and surrounding spaces. An !Account block names the
  // account for the records after it, until an !Account without a name resets it to empty.
  const ImportResult r = convertQif(
      "!TYPE:INVST \n  !Type:Invst\nD1/2/2024\nNDiv\nYXYZ\nT5\n^\n"
      "!Account\nNIRA\n^\n!Type:Invst\nD1/3/2024\nNDiv\nYXYZ\nT6\n^\n"
      "!Account\n!Type:Invst\nD1/4/2024\nNDiv\nYXYZ\nT7\n^\n",
      DateOrder::monthDayYear);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].account, "");
  EXPECT_EQ(r.rows[1].account, "IRA");
  EXPECT_EQ(r.rows[2].account, "");
  EXPECT_EQ(r.rows[0].line, 3);
}

TEST(ConvertQif, DayFirstDatesWhenChosen) {
  const ImportResult r = convertQif("!Type:Invst\nD05/01/2024\nNDiv\nYXYZ\nT5\n^\n", DateOrder::dayMonthYear);
  ASSERT_EQ(r.rows.size(), 1u);
  // Under day-first order, 05/01 is 5 January.
  EXPECT_EQ(formatDate(r.rows[0].transaction.date), "2024-01-05");
}

TEST(ConvertQif, FileMessages) {
  // A file with only bank records, and an empty file, both report no investment section. An
  // investment record with an unreadable date and no symbol yields no row and a different message.
  EXPECT_EQ(convertQif("!Type:Bank\nD1/2/24\nT5\n^\n", DateOrder::monthDayYear).messages,
            std::vector<std::string>{"The file has no investment (!Type:Invst) transactions."});
  EXPECT_EQ(convertQif("!Type:Invst\nDsoon\nNBuy\n^\n", DateOrder::monthDayYear).messages,
            std::vector<std::string>{"No usable transactions were found."});
  EXPECT_EQ(convertQif("", DateOrder::monthDayYear).messages,
            std::vector<std::string>{"The file has no investment (!Type:Invst) transactions."});
}

}  // namespace
}  // namespace pv
