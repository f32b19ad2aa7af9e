#pragma once
#include "import/csv_table.h"
#include "model/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace pv {

// What one column of a CSV file holds; the numbers are the codes of the column-role chooser.
enum class ColumnRole {
  ignore = 0, date = 1, action = 2, symbol = 3, securityName = 4, shares = 5, price = 6, fees = 7,
  fees2 = 8, amount = 9, account = 10, cusip = 11, costBasis = 12, averageCost = 13, marketValue = 14
};
constexpr int kColumnRoleCount = 15;

// How all-numeric dates are read.
enum class DateOrder { monthDayYear = 0, dayMonthYear = 1, yearMonthDay = 2 };
constexpr int kDateOrderCount = 3;

std::string_view columnRoleLabel(ColumnRole role);
std::string_view dateOrderLabel(DateOrder order);
// "Transactions (history)" or "Positions (holdings snapshot)".
std::string_view fileHasLabel(bool holdsPositions);

// The decisions about one CSV file: which line is the header, what each column holds, and how
// its dates and numbers are written.
struct ImportLayout {
  std::string name;
  bool holdsPositions = false;
  int headerLine = -1;   // 0-based row index, -1 when the file has none
  int firstDataRow = 0;
  std::vector<ColumnRole> columnRoles;
  DateOrder dateOrder = DateOrder::monthDayYear;
  bool decimalComma = false;
  TransactionType defaultType = TransactionType::buy;
  DayNumber asOfDate = 0;
  bool skipMoneyMarket = true;
};

extern const char* const kGenericLayoutName;
// Detection looks at no more rows than this (except for one Vanguard export).
constexpr size_t kLayoutDetectRows = 60;

// The eight built-in layout names in detection order, then "Generic": the "Layout:" chooser.
const std::vector<std::string>& layoutNames();

// Lower-cases ASCII letters and drops everything that is not a-z or 0-9.
std::string normalizeHeader(std::string_view header);

struct HeaderRole {
  ColumnRole role = ColumnRole::ignore;
  int priority = 0;
};
// The generic synonym lookup for a header text.
HeaderRole headerRole(std::string_view header);

// The cell of the first column with the role; empty when there is none or the row is shorter.
std::string_view cellFor(const CsvRow& row, const ImportLayout& layout, ColumnRole role);
bool hasRole(const ImportLayout& layout, ColumnRole role);

// Rows whose first cell is "COMMENT" are never header or data rows.
bool isCommentRow(const CsvRow& row);
// Disclaimer and total lines that brokers append after the data.
bool isFooterRow(const CsvRow& row);
// Footer rows that only total the rows above them; the data goes on after them.
bool isTotalRow(const CsvRow& row);

// An empty name detects the layout; a built-in name tries only that layout; "Generic" skips
// the built-in layouts.
ImportLayout detectLayout(const CsvTable& table, std::string_view requestedName);

}  // namespace pv
