#pragma once
// Pieces shared by the portfolio rows, the watch rows and the status-bar summary.
#include "accounting/list_row.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace pv {

class DataStore;
struct Quote;

// The alert flags of every symbol with an enabled alert, gathered once per rebuild.
struct AlertFlags {
  bool any = false;
  bool fired = false;
};
std::map<std::string, AlertFlags> alertFlagsBySymbol(const DataStore& store);

// The stored company name, without any directory fallback.
std::string storedName(const DataStore& store, const std::string& symbol);

// Copies the quote's fields into the row; a null quote leaves the row unquoted.
void applyQuote(ListRow& row, const Quote* quote);
void applyAlertFlags(ListRow& row, const std::map<std::string, AlertFlags>& flags);

// Sums the holding rows among `rows` into `total` and derives its percents.
void sumHoldings(ListRow& total, std::span<const ListRow> rows);
// Recomputes the total return and the percents of a header or Total row from its sums.
void deriveTotalPercents(ListRow& total);

// Puts the rows into category groups, each led by a header row; "Others" last.
std::vector<ListRow> groupByCategory(std::vector<ListRow> rows, bool portfolioRows);
bool anyCategory(const std::vector<ListRow>& rows);

}  // namespace pv
