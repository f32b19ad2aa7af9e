/*
 * Tests how a CSV table is matched to an import layout. Built-in broker layouts are recognised
 * from fixture files, and the generic layout is built from header synonyms with a guessed date
 * order and decimal comma. Header normalisation is checked, along with the user overrides for
 * header line and column roles. detectLayout takes a table and an optional layout name, while
 * chooseLayout wraps it, keeping the user's current settings and filling a notice when the
 * requested layout does not fit. Each test checks the resulting ImportLayout fields directly.
 */
#include "import/csv_table.h"
#include "import/import_layout.h"
#include "import/layout_overrides.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using R = ColumnRole;

// Reads a fixture from the import test data folder with readCsv. The generic cases below use
// splitCsv on literal text instead.
CsvTable fixture(const std::string& name) { return readCsv(test::readFile(test::testDataPath("import/" + name))); }

// A headerLine of -1 means no header row, as in the headerless Quicken case where data starts at
// row 0. asOfDate is compared as formatted text and is empty when the layout has none.
struct LayoutCase {
  const char* file;
  const char* name;
  bool holdsPositions;
  int headerLine;
  int firstDataRow;
  std::vector<std::pair<size_t, ColumnRole>> roles;  // spot checks
  const char* asOfDate;
};

// Every built-in layout is expected to default to month/day/year and a decimal point. Only Schwab
// positions yields an as-of date.
TEST(DetectLayout, RecognisesEveryBuiltInExport) {
  const LayoutCase cases[] = {
      {"fidelity_history.csv", "Fidelity account history", false, 4, 5,
       {{0, R::date}, {1, R::account}, {2, R::action}, {4, R::securityName}, {8, R::fees}, {9, R::fees2},
        {11, R::amount}, {12, R::ignore}},
       ""},
      {"fidelity_positions.csv", "Fidelity positions", true, 0, 1,
       {{0, R::account}, {1, R::ignore}, {5, R::price}, {7, R::marketValue}, {8, R::costBasis}, {9, R::averageCost}},
       ""},
      {"schwab_transactions.csv", "Schwab transactions", false, 1, 2, {{0, R::date}, {6, R::fees}, {7, R::amount}}, ""},
      {"schwab_positions.csv", "Schwab positions", true, 2, 3,
       {{2, R::shares}, {4, R::costBasis}, {5, R::marketValue}, {6, R::ignore}}, "2024-02-01"},
      {"vanguard_transactions.csv", "Vanguard transactions", false, 5, 6,
       {{1, R::date}, {3, R::action}, {4, R::ignore}, {10, R::fees}, {11, R::amount}}, ""},
      {"vanguard_holdings.csv", "Vanguard holdings", true, 0, 1, {{1, R::securityName}, {5, R::marketValue}}, ""},
      {"robinhood_activity.csv", "Robinhood activity", false, 0, 1,
       {{0, R::date}, {1, R::ignore}, {3, R::symbol}, {5, R::action}, {8, R::amount}}, ""},
      {"quicken_investment.csv", "Quicken investment CSV", false, 0, 1,
       {{0, R::action}, {3, R::securityName}, {4, R::symbol}, {8, R::fees}}, ""},
      {"quicken_headerless.csv", "Quicken investment CSV", false, -1, 0,
       {{0, R::action}, {1, R::date}, {7, R::amount}, {8, R::fees}}, ""},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.file);
    const ImportLayout layout = detectLayout(fixture(c.file), "");
    EXPECT_EQ(layout.name, c.name);
    EXPECT_EQ(layout.holdsPositions, c.holdsPositions);
    EXPECT_EQ(layout.headerLine, c.headerLine);
    EXPECT_EQ(layout.firstDataRow, c.firstDataRow);
    for (const auto& [column, role] : c.roles) {
      ASSERT_LT(column, layout.columnRoles.size());
      EXPECT_EQ(layout.columnRoles[column], role) << "column " << column;
    }
    EXPECT_EQ(formatDate(layout.asOfDate), c.asOfDate);
    EXPECT_EQ(layout.dateOrder, DateOrder::monthDayYear);
    EXPECT_FALSE(layout.decimalComma);
  }
}

// Naming a layout tries only that one. Schwab positions does not fit this Fidelity file, so the
// result is Generic rather than the layout that would fit.
TEST(DetectLayout, ARequestedLayoutIsTheOnlyOneTried) {
  const CsvTable table = fixture("fidelity_history.csv");
  EXPECT_EQ(detectLayout(table, "Schwab positions").name, "Generic");
  EXPECT_EQ(detectLayout(table, "Generic").name, "Generic");
  std::string notice;
  ImportLayout current;
  current.dateOrder = DateOrder::dayMonthYear;
  current.skipMoneyMarket = false;
  // On fallback, chooseLayout keeps the dateOrder and skipMoneyMarket from current and explains
  // the change in notice. A fitting request leaves the notice empty.
  const ImportLayout chosen = chooseLayout(table, current, "Schwab positions", notice);
  EXPECT_EQ(notice, "This file doesn't have the Schwab positions columns. Using Generic.");
  EXPECT_EQ(chosen.dateOrder, DateOrder::dayMonthYear);
  EXPECT_FALSE(chosen.skipMoneyMarket);
  chooseLayout(table, current, "Fidelity account history", notice);
  EXPECT_EQ(notice, "");
}

struct GenericCase {
  const char* header;
  std::vector<ColumnRole> roles;
  bool holdsPositions;
};

TEST(DetectLayout, GenericHeadersMapBySynonymAndPriority) {
  // Avg Price takes the price role over the earlier Price column, which is then ignored. A second
  // fee column becomes fees2 and a third is ignored, and a later symbol synonym becomes
  // securityName or is ignored. Trade Date becomes the date, while Time is ignored.
  const GenericCase cases[] = {
      {"Date,Symbol,Price,Avg Price,Qty", {R::date, R::symbol, R::ignore, R::price, R::shares}, false},
      {"Date,Action,Symbol,Commission,Fees,Fee", {R::date, R::action, R::symbol, R::fees, R::fees2, R::ignore}, false},
      {"Date,Type,Symbol,Ticker,Ticker Symbol", {R::date, R::action, R::symbol, R::securityName, R::ignore}, false},
      {"Ticker,Name,Symbol", {R::symbol, R::securityName, R::ignore}, true},
      {"Time,Trade Date,Side,Code", {R::ignore, R::date, R::action, R::symbol}, false},
      {"Symbol,Quantity,Cost Basis,Date", {R::symbol, R::shares, R::costBasis, R::date}, true},
      {"Date,Symbol,Quantity", {R::date, R::symbol, R::shares}, false},
  };
  for (const GenericCase& c : cases) {
    SCOPED_TRACE(c.header);
    const ImportLayout layout = detectLayout(splitCsv(std::string(c.header) + "\n"), "");
    EXPECT_EQ(layout.name, "Generic");
    EXPECT_EQ(layout.headerLine, 0);
    EXPECT_EQ(layout.columnRoles, c.roles);
    EXPECT_EQ(layout.holdsPositions, c.holdsPositions);
  }
}

// With no header every column is ignored. The role list is as wide as the widest row: three here,
// though the first row has two.
TEST(DetectLayout, WithoutAHeaderEveryColumnIsIgnored) {
  const ImportLayout layout = detectLayout(splitCsv("1,2\n3,4,5\nCOMMENT,x\n"), "");
  EXPECT_EQ(layout.name, "Generic");
  EXPECT_EQ(layout.headerLine, -1);
  EXPECT_EQ(layout.firstDataRow, 0);
  EXPECT_EQ(layout.columnRoles, std::vector<ColumnRole>(3, R::ignore));
}

struct GuessCase {
  const char* data;
  DateOrder order;
  bool decimalComma;
};

// A first field above 12 makes dates day-first. A comma followed by one or two digits reads as a
// decimal comma, while 1,234 reads as a thousands separator. In the three-row case, two rows read
// month-first and two use a point, and that is what is kept. In the bracketed amount, a dot before
// the comma means a decimal comma.
TEST(DetectLayout, GenericLayoutsGuessDatesAndDecimals) {
  using O = DateOrder;
  const GuessCase cases[] = {
      {"13/01/2024;1,5;x\n", O::dayMonthYear, true},
      {"31.12.2023;1,50;x\n", O::dayMonthYear, true},
      {"01/13/2024;1.5;x\n", O::monthDayYear, false},
      {"2024-01-13;1,234;x\n", O::monthDayYear, false},
      {"01/02/2024;1.234;x\n", O::monthDayYear, false},
      {"13/01/2024;1,234.56;x\n01/13/2024;2,5;x\n02/14/2024;3.5;x\n", O::monthDayYear, false},
      {"x;$(1.234,56);5,00\n", O::monthDayYear, true},
  };
  for (const GuessCase& c : cases) {
    SCOPED_TRACE(c.data);
    const ImportLayout layout = detectLayout(splitCsv(std::string("Date;Amount;Note\n") + c.data), "");
    EXPECT_EQ(layout.dateOrder, c.order);
    EXPECT_EQ(layout.decimalComma, c.decimalComma);
  }
}

// normalizeHeader lower-cases and drops spaces and punctuation such as parentheses and ampersands
// before the lookup. Unknown text maps to ignore with priority 1, while a header of only
// punctuation gets priority 0.
TEST(HeaderRole, NormalisesBeforeLookingUp) {
  EXPECT_EQ(normalizeHeader("Qty (Quantity)"), "qtyquantity");
  EXPECT_EQ(normalizeHeader("Fees & Comm"), "feescomm");
  EXPECT_EQ(headerRole("Fees & Comm").role, R::fees);
  EXPECT_EQ(headerRole("Avg. Price").priority, 2);
  EXPECT_EQ(headerRole("Whatever").role, R::ignore);
  EXPECT_EQ(headerRole("Whatever").priority, 1);
  EXPECT_EQ(headerRole("--").priority, 0);
}

TEST(LayoutOverrides, HeaderLineAndColumnRoles) {
  const CsvTable table = splitCsv("junk\nTicker,Shares,Whatever\nAAPL,5,x\n");
  ImportLayout layout = detectLayout(table, "");
  // setHeaderLine takes a 1-based line number. Here 2 picks the second row as header and maps its
  // columns again, while 0 later removes the header so data starts at row 0.
  setHeaderLine(table, layout, 2);
  EXPECT_EQ(layout.headerLine, 1);
  EXPECT_EQ(layout.firstDataRow, 2);
  EXPECT_EQ(layout.columnRoles, (std::vector<ColumnRole>{R::symbol, R::shares, R::ignore}));
  // Giving column 2 the symbol role takes it away from column 0, which drops back to ignore.
  setColumnRole(layout, 2, R::symbol);
  EXPECT_EQ(layout.columnRoles, (std::vector<ColumnRole>{R::ignore, R::shares, R::symbol}));
  // A column past the end grows the role list to fit, five entries here, and the layout name stays
  // Generic.
  setColumnRole(layout, 4, R::price);
  EXPECT_EQ(layout.columnRoles.size(), 5u);
  EXPECT_EQ(layout.name, "Generic");
  setHeaderLine(table, layout, 0);
  EXPECT_EQ(layout.headerLine, -1);
  EXPECT_EQ(layout.firstDataRow, 0);
}

TEST(LayoutLabels, AreTheChooserTexts) {
  EXPECT_EQ(columnRoleLabel(R::fees2), "Fees (2nd column)");
  EXPECT_EQ(columnRoleLabel(R::marketValue), "Market value");
  EXPECT_EQ(dateOrderLabel(DateOrder::yearMonthDay), "Year/Month/Day");
  // The chooser offers nine names, starting with Fidelity account history and ending with Generic.
  EXPECT_EQ(layoutNames().size(), 9u);
  EXPECT_EQ(layoutNames().front(), "Fidelity account history");
  EXPECT_EQ(layoutNames().back(), "Generic");
}

}  // namespace
}  // namespace pv
