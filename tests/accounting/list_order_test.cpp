/*
 * Tests sortRows, withoutCollapsed and the column-width text helpers on rows built by hand. row()
 * sets one value into both the gain and day percent columns, so a single number drives any sort
 * case. groupedHoldings() gives two category sections, lots under BBB, a tie between AAA and BBB,
 * and trailing Cash and Total rows. The sort cases show that rows move only inside their own
 * section, lots stay under their holding, and Cash and Total always stay last.
 */
#include "accounting/list_cells.h"
#include "accounting/list_sort.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

// Column numbers as sortRows reads them in each mode. The cases below also pass −1, which leaves
// the rows in their given order.
constexpr int kNameColumn = 1, kPortfolioGainPct = 11, kWatchDayPct = 5;

// Symbol, name and category all get the same text. Only watch rows are marked as non-positions.
ListRow row(RowKind kind, const char* symbol, double value = 0, bool quoted = true) {
  ListRow r;
  r.kind = kind;
  r.symbol = symbol;
  r.name = symbol;
  r.category = symbol;
  r.hasQuote = quoted;
  r.isPosition = kind != RowKind::watch;
  r.gainPct = r.dayPct = value;
  return r;
}

ListRow lot(const char* symbol, std::int64_t id) {
  ListRow r = row(RowKind::lot, symbol);
  r.lotTxnId = id;
  return r;
}

std::vector<std::string> order(const std::vector<ListRow>& rows) {
  std::vector<std::string> out;
  // Lot rows are shown as symbol#transaction id, so their order under a holding can be checked.
  for (const ListRow& r : rows) out.push_back(r.kind == RowKind::lot ? r.symbol + "#" + std::to_string(r.lotTxnId) : r.symbol);
  return out;
}

// Two categories, lots under BBB, a tie between AAA and BBB, Cash and Total.
std::vector<ListRow> groupedHoldings() {
  return {row(RowKind::header, "Tech"), row(RowKind::holding, "BBB", 10), lot("BBB", 1), lot("BBB", 2),
          row(RowKind::holding, "CCC", -5), row(RowKind::holding, "AAA", 10), row(RowKind::header, "Others"),
          row(RowKind::holding, "EEE", 3), row(RowKind::holding, "DDD", 7), row(RowKind::cash, "Cash", 0),
          row(RowKind::total, "Total", 1)};
}

// Descending by gain, AAA and BBB tie at 10 and stay in ascending symbol order, then comes CCC at
// −5. In Others, DDD at 7 comes before EEE at 3.
TEST(ListOrder, SortsBlocksInsideTheirSectionsAndKeepsCashAndTotalLast) {
  const struct {
    int column;
    bool ascending;
    std::vector<std::string> expected;
  } cases[] = {
      // Equal values go by ascending symbol in both directions; lots travel with their holding.
      {kPortfolioGainPct, false, {"Tech", "AAA", "BBB", "BBB#1", "BBB#2", "CCC", "Others", "DDD", "EEE", "Cash", "Total"}},
      {kPortfolioGainPct, true, {"Tech", "CCC", "AAA", "BBB", "BBB#1", "BBB#2", "Others", "EEE", "DDD", "Cash", "Total"}},
      {kNameColumn, false, {"Tech", "CCC", "BBB", "BBB#1", "BBB#2", "AAA", "Others", "EEE", "DDD", "Cash", "Total"}},
      {-1, true, {"Tech", "BBB", "BBB#1", "BBB#2", "CCC", "AAA", "Others", "EEE", "DDD", "Cash", "Total"}},
  };
  for (const auto& c : cases) {
    std::vector<ListRow> rows = groupedHoldings();
    sortRows(rows, ListMode::portfolio, c.column, c.ascending);
    EXPECT_EQ(order(rows), c.expected) << c.column << (c.ascending ? " ascending" : " descending");
  }
}

// Names compare without case, so "Alpha" sorts first and "beta" ties with "BETA". In ascending
// order the tie goes XXX then ZZZ, and in descending order ZZZ then XXX.
TEST(ListOrder, NamesCompareWithoutCaseAndTiesGoBySymbol) {
  std::vector<ListRow> rows = {row(RowKind::watch, "ZZZ"), row(RowKind::watch, "YYY"), row(RowKind::watch, "XXX")};
  rows[0].name = "beta";
  rows[1].name = "Alpha";
  rows[2].name = "BETA";
  sortRows(rows, ListMode::watchlist, kNameColumn, true);
  EXPECT_EQ(order(rows), (std::vector<std::string>{"YYY", "XXX", "ZZZ"}));
  sortRows(rows, ListMode::watchlist, kNameColumn, false);
  EXPECT_EQ(order(rows), (std::vector<std::string>{"ZZZ", "XXX", "YYY"}));
}

// The unquoted ANQ and NOQ come after every quoted row in both directions, in ascending symbol
// order. HIGH and TIE tie at 4.
TEST(ListOrder, UnquotedWatchRowsGoLastInBothDirections) {
  const std::vector<ListRow> watched = {row(RowKind::watch, "NOQ", 0, false), row(RowKind::watch, "LOW", -2),
                                        row(RowKind::watch, "TIE", 4), row(RowKind::watch, "HIGH", 4),
                                        row(RowKind::watch, "ANQ", 0, false)};
  std::vector<ListRow> rows = watched;
  sortRows(rows, ListMode::watchlist, kWatchDayPct, false);
  EXPECT_EQ(order(rows), (std::vector<std::string>{"HIGH", "TIE", "LOW", "ANQ", "NOQ"}));
  rows = watched;
  sortRows(rows, ListMode::watchlist, kWatchDayPct, true);
  EXPECT_EQ(order(rows), (std::vector<std::string>{"LOW", "HIGH", "TIE", "ANQ", "NOQ"}));
}

// A collapsed header keeps its own row with expanded false and hides only its members. Cash and
// Total stay visible.
TEST(ListOrder, CollapsedCategoryHidesItsRowsButNotCashAndTotal) {
  const auto shown = withoutCollapsed(groupedHoldings(), {"Others"});
  EXPECT_EQ(order(shown), (std::vector<std::string>{"Tech", "BBB", "BBB#1", "BBB#2", "CCC", "AAA", "Others", "Cash",
                                                    "Total"}));
  EXPECT_TRUE(shown[0].expanded);
  EXPECT_FALSE(shown[6].expanded);
  EXPECT_EQ(order(withoutCollapsed(groupedHoldings(), {"Tech", "Others"})),
            (std::vector<std::string>{"Tech", "Others", "Cash", "Total"}));
}

// Each stored entry is kept only if it parses as a whole number from 20 to 1200. Otherwise the
// default at that position is used, and so are the defaults past the last stored entry. In the
// last case 1 to 5 all fall below 20, and 600 and 700 go past the five defaults, so neither
// appears.
TEST(ColumnWidths, StoredWidthsOutside20To1200FallBackOneByOne) {
  const std::vector<int> defaults = {120, 170, 80, 70, 64};
  const struct {
    const char* stored;
    std::vector<int> widths;
  } cases[] = {
      {"", {120, 170, 80, 70, 64}},
      {"20,1200,19,1201,300", {20, 1200, 80, 70, 300}},
      {"100,abc,,-5,50x", {100, 170, 80, 70, 64}},
      {"90", {90, 170, 80, 70, 64}},
      {"1,2,3,4,5,600,700", {120, 170, 80, 70, 64}},
  };
  for (const auto& c : cases) EXPECT_EQ(columnWidthsFrom(c.stored, defaults), c.widths) << c.stored;
  // Widths are written back joined by commas.
  EXPECT_EQ(columnWidthsText({120, 20}), "120,20");
}

}  // namespace
}  // namespace pv
