/*
 * Checks convertCsv, which turns a split CsvTable and a detected ImportLayout into an
 * ImportResult. Each row holds a transaction, a checked flag, a note, the file line and the
 * account; the result also carries source names, the accounts seen, security names and file-level
 * messages. Cases run from broker fixtures to inline CSV text. They cover position snapshots and
 * their cost fallbacks, prices worked out from trade amounts, account title and footer rows, and
 * messages about the whole file. They also cover decimal commas with day-first dates, and long
 * files whose rows are gathered in blocks.
 */
#include "expect_rows.h"
#include "import/csv_convert.h"
#include "model/text_decode.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using T = TransactionType;

// Splits the text, detects the layout with an empty second argument, then overrides
// skipMoneyMarket before converting. That flag defaults to true here, as it does in most tests.
ImportResult convertText(const std::string& text, bool skipMoneyMarket = true) {
  const CsvTable table = splitCsv(text);
  ImportLayout layout = detectLayout(table, "");
  layout.skipMoneyMarket = skipMoneyMarket;
  return convertCsv(table, layout);
}

// Decodes the fixture's bytes to text first, so encoded files reach splitCsv as plain text.
ImportResult convertFixture(const std::string& name) {
  return convertText(decodeTextFile(test::readFile(test::testDataPath("import/" + name))));
}

using test::expectRows;

TEST(ConvertCsv, FidelityHistory) {
  const ImportResult r = convertFixture("fidelity_history.csv");
  EXPECT_EQ(r.source, "Fidelity account history (CSV)");
  // Each expected row lists type, symbol, shares, price, fees, amount, checked and note. The SPAXX
  // dividend becomes interest on cash with no symbol and a note naming the fund.
  expectRows(r, {{T::buy, "AAPL", 10, 185.5, 0.05, 0, true, ""},
                 {T::interest, "", 0, 0, 0, 12.34, true, "Money market income (SPAXX)"},
                 {T::shortsell, "TSLA", 5, 240, 0.02, 0, true, ""}});
  EXPECT_EQ(r.transactionSource, "Fidelity account history");
  EXPECT_EQ(formatDate(r.rows[0].transaction.date), "2024-01-03");
  EXPECT_EQ(r.rows[0].line, 6);
  EXPECT_EQ(r.rows[0].account, "Joint WROS X12345");
  EXPECT_EQ(r.accounts, std::vector<std::string>{"Joint WROS X12345"});
  EXPECT_EQ(r.names.at("AAPL"), "APPLE INC");
  // The money market dividend was imported rather than dropped, so the message counts it as
  // interest instead of as a skipped row.
  EXPECT_EQ(r.messages, std::vector<std::string>{"1 money market dividends were imported as interest on cash."});
}

// With the skip turned off the SPAXX row keeps its own type and symbol and no message is added.
// This test reads the file through readCsv instead of decodeTextFile and splitCsv.
TEST(ConvertCsv, MoneyMarketDividendIsOrdinaryWhenNotSkipped) {
  const CsvTable table = readCsv(test::readFile(test::testDataPath("import/fidelity_history.csv")));
  ImportLayout layout = detectLayout(table, "");
  layout.skipMoneyMarket = false;
  const ImportResult r = convertCsv(table, layout);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[1].transaction.type, T::dividend);
  EXPECT_EQ(r.rows[1].transaction.symbol, "SPAXX");
  EXPECT_TRUE(r.messages.empty());
}

TEST(ConvertCsv, PositionFiles) {
  const ImportResult fidelity = convertFixture("fidelity_positions.csv");
  EXPECT_TRUE(fidelity.holdsPositions);
  EXPECT_EQ(fidelity.source, "Fidelity positions (positions CSV)");
  expectRows(fidelity, {{T::sharesin, "MSFT", 20, 300, 0, 6000, true, "Opening position"},
                        {T::sharesin, "VTI", 10, 200, 0, 2000, true, "Opening position"}});
  EXPECT_EQ(fidelity.messages, std::vector<std::string>{"1 money market / cash sweep rows were skipped."});

  const ImportResult schwab = convertFixture("schwab_positions.csv");
  expectRows(schwab, {{T::sharesin, "AAPL", 15, 140, 0, 2100, true, "Opening position"}});
  EXPECT_EQ(formatDate(schwab.rows[0].transaction.date), "2024-02-01");

  const ImportResult vanguard = convertFixture("vanguard_holdings.csv");
  expectRows(vanguard, {{T::sharesin, "VFIAX", 40, 450, 0, 18000, true,
                         "No cost basis in the file: the market value was used"}});
}

// Worked fallbacks. XYZ has only a quoted market value "15,000", which is read as 15000, so the
// price is 15000 / 100 = 150. ABC has only a price, so the cost is 10 × 20 = 200, and DEF has
// neither, so it counts 0. SHT's -5 turns into a short sale of 5. BND's price comes out as 9850 /
// 10000 = 0.985, not the listed 98.5. The row without a symbol and the SPAXX row give no result
// row.
TEST(ConvertCsv, PositionCostFallbacksAndShorts) {
  const ImportResult r = convertText(
      "Symbol,Quantity,Price,Market Value\n"
      "XYZ,100,,\"15,000\"\n"
      "ABC,10,20,\n"
      "DEF,10,,\n"
      "SHT,-5,30,\n"
      "BND,10000,98.5,9850\n"
      ",7,1,\n"
      "SPAXX,3,1,3\n");
  expectRows(r, {{T::sharesin, "XYZ", 100, 150, 0, 15000, true, "No cost basis in the file: the market value was used"},
                 {T::sharesin, "ABC", 10, 20, 0, 200, true, "No cost basis in the file: the current price was used"},
                 {T::sharesin, "DEF", 10, 0, 0, 0, true, "No cost basis or price in the file: the cost counts as 0"},
                 {T::shortsell, "SHT", 5, 30, 0, 0, true, "No cost basis in the file: the current price was used"},
                 {T::sharesin, "BND", 10000, 0.985, 0, 9850, true,
                  "No cost basis in the file: the market value was used"}});
}

TEST(ConvertCsv, SchwabVanguardRobinhoodAndQuicken) {
  expectRows(convertFixture("schwab_transactions.csv"),
             {{T::buy, "VOO", 3, 440, 0, 0, true, ""},
              {T::dividend, "VOO", 0, 0, 0, 5.10, true, ""},
              {T::distribution, "XYZ", 0, 0, 0, 3.25, true, ""}});
  const ImportResult schwab = convertFixture("schwab_transactions.csv");
  EXPECT_EQ(formatDate(schwab.rows[0].transaction.date), "2024-01-19");
  EXPECT_EQ(schwab.rows[2].transaction.dist, DistributionKind::roc);

  const ImportResult vanguard = convertFixture("vanguard_transactions.csv");
  expectRows(vanguard, {{T::buy, "VTSAX", 10, 105, 0, 0, true, ""}, {T::buy, "VTSAX", 0.5, 106, 0, 0, true, ""}});
  EXPECT_EQ(vanguard.messages, std::vector<std::string>{"1 money market / cash sweep rows were skipped."});

  const ImportResult robinhood = convertFixture("robinhood_activity.csv");
  expectRows(robinhood, {{T::buy, "AMD", 4, 170, 0, 0, true, ""},
                         {T::dividend, "AMD", 0, 0, 0, 0.40, true, ""},
                         {T::deposit, "", 0, 0, 0, 1000, true, ""},
                         {T::buy, "", 1, 2.5, 0, 0, false, "Options aren't supported: not imported"}});
  EXPECT_EQ(robinhood.messages,
            std::vector<std::string>{"1 option rows are listed but not imported: options aren't supported."});

  const ImportResult quicken = convertFixture("quicken_investment.csv");
  expectRows(quicken, {{T::buy, "INTC", 10, 20, 5, 0, true, ""},
                       {T::deposit, "", 0, 0, 0, 205, true, "Cash from another account (BuyX)"},
                       {T::split, "INTC", 0, 0, 0, 0, true, ""},
                       {T::dividend, "INTC", 0, 0, 0, 3.5, true, ""}});
  EXPECT_DOUBLE_EQ(quicken.rows[2].transaction.ratio, 0.5);
  EXPECT_EQ(quicken.rows[1].line, 2);
}

// Trade prices are worked out from the amount and commission. AAA: (1005 − 5) / 10 = 100 for the
// buy; BBB: (995 + 5) / 10 = 100 for the sell; BND: 9850 / 10000 = 0.985. A symbol can come from a
// description ending in "(AAPL)". Rows that need a hand edit stay unchecked with a note. The Sweep
// row, the Buy with neither symbol nor description and the row with a bad date give no row, so
// sixteen lines yield thirteen rows. The negative dividend and the wire keep their size as a
// positive amount.
TEST(ConvertCsv, TradeRowsFillInPricesAndFlagWhatIsMissing) {
  const ImportResult r = convertText(
      "Date,Action,Symbol,Description,Quantity,Price,Commission,Amount\n"
      "01/02/2024,Buy,AAA,,10,,5,-1005\n"
      "01/02/2024,Sell,BBB,,10,,5,995\n"
      "01/02/2024,Buy,BND,,10000,98.5,0,-9850\n"
      "01/02/2024,Buy,CCC,,10,,,\n"
      "01/02/2024,Buy,,Some Fund,10,5,,\n"
      "01/02/2024,Buy,,APPLE INC (AAPL),1,5,,\n"
      "01/02/2024,Dividend,DDD,,,,,-5\n"
      "01/02/2024,Stock Split,EEE,,100,,,\n"
      "01/02/2024,Symbol Change,FFF,,,,,\n"
      "01/02/2024,Merger,GGG,,,,,5\n"
      "01/02/2024,Frobnicate,HHH,,,,,5\n"
      "01/02/2024,Sweep,III,,,,,5\n"
      "01/02/2024,Buy,,,1,1,,\n"
      "not a date,Buy,JJJ,,1,1,,\n"
      "01/02/2024,Wire Funds,,,,,,-500\n"
      "01/02/2024,Shares In,KKK,,5,,,\n");
  expectRows(r, {{T::buy, "AAA", 10, 100, 5, 0, true, ""},
                 {T::sell, "BBB", 10, 100, 5, 0, true, ""},
                 {T::buy, "BND", 10000, 0.985, 0, 0, true, ""},
                 {T::buy, "CCC", 10, 0, 0, 0, false, "No price or amount in the file: enter the price"},
                 {T::buy, "", 10, 5, 0, 0, false, "No symbol: type one in the Symbol column"},
                 {T::buy, "AAPL", 1, 5, 0, 0, true, ""},
                 {T::dividend, "DDD", 0, 0, 0, 5, false, "Negative income (adjustment): not imported"},
                 {T::split, "EEE", 0, 0, 0, 0, true, ""},
                 {T::buy, "FFF", 0, 0, 0, 0, false, "Name / symbol change: not imported (add the new symbol by hand)"},
                 {T::buy, "GGG", 0, 0, 0, 0, false, "Cash merger payout: enter it as a Sell of the old shares"},
                 {T::buy, "HHH", 0, 0, 0, 0, false, "Unknown action"},
                 {T::withdrawal, "", 0, 0, 0, 500, true, ""},
                 {T::sharesin, "KKK", 5, 0, 0, 0, true,
                  "No cost basis in the file: the cost counts as 0 (edit it after the import)"}});
  // Row 7 is the EEE split: its Quantity of 100 is kept as shares added by the split, and the
  // shares column of the row stays 0.
  EXPECT_DOUBLE_EQ(r.rows[7].splitSharesAdded, 100);
}

// A Type of "Short" turns a buy into buytocover and a sale into shortsell, while the same sale
// with Type "Cash" stays a sell.
TEST(ConvertCsv, FidelityShortAccountTypeTurnsTradesAround) {
  const ImportResult r = convertText(
      "Run Date,Action,Symbol,Quantity,Price,Amount,Type\n"
      "01/02/2024,YOU BOUGHT,XYZ,10,5,-50,Short\n"
      "01/03/2024,YOU SOLD,XYZ,-10,5,50,Short\n"
      "01/03/2024,YOU SOLD,XYZ,-10,5,50,Cash\n");
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].transaction.type, T::buytocover);
  EXPECT_EQ(r.rows[1].transaction.type, T::shortsell);
  EXPECT_EQ(r.rows[2].transaction.type, T::sell);
}

// Single-cell lines name the account for the rows under them. The repeated header, the COMMENT and
// Total lines, and the cancelled and rejected orders give no rows; the two skipped orders are
// counted in one message. After the line with different column names the BBB row isn't read as a
// trade either, so only the filled buy and the IRA sell remain.
TEST(ConvertCsv, StructureRowsTitlesFootersAndStatus) {
  const ImportResult r = convertText(
      "Date,Action,Symbol,Quantity,Price,Status\n"
      "Brokerage ...123\n"
      "01/02/2024,Buy,AAA,1,10,Filled\n"
      "01/02/2024,Buy,AAA,1,10,Cancelled\n"
      "01/02/2024,Buy,AAA,1,10,Partially Filled - Rejected\n"
      "Date,Action,Symbol,Quantity,Price,Status\n"
      "COMMENT,x,y\n"
      "Total,,,,,\n"
      "IRA\n"
      "01/03/2024,Sell,AAA,1,11,Filled\n"
      "Symbol,Description,Quantity,Price,Foo\n"
      "01/04/2024,Buy,BBB,1,10,Filled\n");
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].account, "Brokerage ...123");
  EXPECT_EQ(r.rows[1].account, "IRA");
  EXPECT_EQ(r.accounts, (std::vector<std::string>{"Brokerage ...123", "IRA"}));
  EXPECT_EQ(r.messages, std::vector<std::string>{"2 cancelled, rejected or open orders were skipped."});
}

// The disclaimer sentence ends the data, so the BBB row after it isn't read.
TEST(ConvertCsv, DisclaimerEndsTheData) {
  const ImportResult r = convertText(
      "Date,Action,Symbol,Quantity,Price\n"
      "01/02/2024,Buy,AAA,1,10\n"
      "Brokerage services are provided by someone\n"
      "01/02/2024,Buy,BBB,1,10\n");
  EXPECT_EQ(r.rows.size(), 1u);
}

// Each case is a whole file and its full list of messages: no symbol column, no row with a valid
// date, every row being money market, a bank-like file, and a BuyX into a money market fund. That
// last one is skipped but still counted as cash moved from another account.
TEST(ConvertCsv, FileLevelMessages) {
  struct Case {
    std::string text;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"Date,Amount\n01/02/2024,5\n", {"Map a column to Symbol (or Security name) to import."}},
      {"Date,Symbol,Quantity\nnot a date,AAA,5\n", {"No transactions or positions were found with this column mapping."}},
      {"Date,Action,Symbol,Amount\n01/02/2024,Dividend,SPAXX,0\n01/02/2024,Sweep,VMFXX,5\n",
       {"2 money market / cash sweep rows were skipped.",
        "Every row is a money market / cash sweep row: clear \"Skip money market\" to import them."}},
      {"Date,Transaction,Name,Amount\n01/02/2024,GROCERY STORE,GROCERY STORE,-4.50\n"
       "01/03/2024,GAS STATION,GAS STATION,-40\n",
       {"None of the actions were recognized and no row has a share count: this looks like a bank or card "
        "statement, not a brokerage file."}},
      {"Action,Date,Account,Security,Optional Symbol,Shares,Price,Amount,Commission/Fee\n"
       "BuyX,1/4/2024,Brokerage,Fidelity Cash Reserves,FDRXX,100,1,100,\n",
       {"1 money market / cash sweep rows were skipped (1 of them moved cash to or from another account: those "
        "are listed as deposits / withdrawals).",
        }},
  };
  for (const Case& c : cases) EXPECT_EQ(convertText(c.text).messages, c.messages) << c.text;

  // A positions-style table is forced to be read as transactions, which then needs a Date column.
  const CsvTable table = splitCsv("Symbol,Quantity\nAAA,5\n");
  ImportLayout layout = detectLayout(table, "");
  layout.holdsPositions = false;
  EXPECT_EQ(convertCsv(table, layout).messages,
            std::vector<std::string>{"Map a column to Date to import transactions."});
}

// Semicolon-separated with a translated header line above the English one. The date 13.01.2024 can
// only be day-first, so it becomes 2024-01-13, and the decimal commas give 150.5 and 1.25.
TEST(ConvertCsv, DecimalCommaAndDayFirstFiles) {
  const ImportResult r = convertText(
      "Datum;Typ;Symbol;Anzahl;Kurs;Gebühren\n"
      "Date;Type;Symbol;Shares;Price;Fees\n"
      "13.01.2024;Buy;SAP;10;150,5;1,25\n");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(formatDate(r.rows[0].transaction.date), "2024-01-13");
  EXPECT_DOUBLE_EQ(r.rows[0].transaction.price, 150.5);
  EXPECT_DOUBLE_EQ(r.rows[0].transaction.fees, 1.25);
}

// Long files are collected in blocks before the result list is filled: order, line numbers
// and the cash rows that follow their trade survive the block boundaries.
TEST(ConvertCsv, LongFilesKeepEveryRowInOrder) {
  // Each line is a buy of i + 1 shares at 2. Every third line (i % 3 == 0) uses BuyX, which adds a
  // deposit row right after its buy.
  std::string text = "Action,Date,Account,Security,Optional Symbol,Shares,Price,Amount,Commission/Fee\n";
  constexpr int kTrades = 700;
  for (int i = 0; i < kTrades; ++i)
    text += (i % 3 == 0 ? "BuyX,1/4/2024,Brokerage,Widget Corp,WDGT," : "Buy,1/4/2024,Brokerage,Widget Corp,WDGT,") +
            std::to_string(i + 1) + ",2,,\n";
  const ImportResult r = convertText(text);
  // 700 buys plus one deposit for each i with i % 3 == 0, that is (700 + 2) / 3 = 234 deposits,
  // make 934 rows.
  ASSERT_EQ(r.rows.size(), static_cast<size_t>(kTrades + (kTrades + 2) / 3));
  size_t k = 0;
  for (int i = 0; i < kTrades; ++i) {
    ASSERT_EQ(r.rows[k].line, i + 2);
    EXPECT_DOUBLE_EQ(r.rows[k].transaction.shares, i + 1);
    ++k;
    if (i % 3 != 0) continue;
    // The deposit shares its trade's line number and must directly follow it, even across a block
    // boundary.
    EXPECT_EQ(r.rows[k].line, i + 2);
    EXPECT_EQ(r.rows[k].transaction.type, T::deposit);
    ++k;
  }
}

}  // namespace
}  // namespace pv
