#pragma once
#include "accounting/list_row.h"

#include <optional>
#include <string>
#include <vector>

namespace pv {

enum class ListMode { portfolio, watchlist };

// The sort key a column compares by.
enum class SortKey { symbol, name, number, none };

struct ListColumn {
  const char* title;
  int width;  // at 96 DPI
  bool rightAligned;
  SortKey key;
};

const std::vector<ListColumn>& listColumns(ListMode mode);

// The text of a cell, exactly as the list shows, exports and prints it.
std::string cellText(const ListRow& row, ListMode mode, int column);
// The number a numeric column sorts by.
double sortValue(const ListRow& row, ListMode mode, int column);
// The signed value that colours a gain-like cell green or red; none for other cells.
std::optional<double> colouredValue(const ListRow& row, ListMode mode, int column);
// Cells of a cached quote, and the Last cell of a row without quote, are drawn as stale.
bool isStaleCell(const ListRow& row, ListMode mode, int column);
// Holding, lot and watch rows with a quote.
bool isQuoted(const ListRow& row);

// Widths stored as "w0,w1,...": a missing or out-of-range entry (below 20, above 1200) gives
// the column's default.
std::vector<int> columnWidthsFrom(const std::string& stored, const std::vector<int>& defaults);
std::vector<int> columnWidthsFrom(const std::string& stored, ListMode mode);
std::string columnWidthsText(const std::vector<int>& widths);

}  // namespace pv
