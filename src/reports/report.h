#pragma once
#include "model/day_number.h"

#include <string>
#include <utility>
#include <vector>

namespace pv {

enum class ReportKind { transactions = 0, gainLoss = 1, allocation = 2 };
enum class AllocationGrouping { symbol = 0, category = 1, portfolio = 2 };

// rowKind values.
constexpr int kRowOrdinary = 0;
constexpr int kRowHeading = 1;
constexpr int kRowTotal = 2;

// rowFlags bits.
constexpr int kFlagShort = 1;
constexpr int kFlagAlert = 2;
constexpr int kFlagCachedQuote = 4;
constexpr int kFlagInactive = 8;

// A finished report: cell texts already formatted, with what a view needs to paint each row.
struct Report {
  std::string title;
  std::string subtitle;
  std::vector<std::string> columns;
  std::vector<bool> rightAligned;
  std::vector<int> signColumns;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> rowKind;
  std::vector<int> rowSign;  // -1, 0 or +1
  std::vector<int> rowFlags;

  void addRow(std::vector<std::string> cells, int kind, double signOf, int flags);
  void reserve(size_t rowCount);
};

// A row's cells, moved in: a braced list would copy every text.
template <typename... Texts>
std::vector<std::string> cellsOf(Texts&&... texts) {
  std::vector<std::string> cells;
  cells.reserve(sizeof...(texts));
  (cells.emplace_back(std::forward<Texts>(texts)), ...);
  return cells;
}

// The chooser texts.
const char* reportKindText(ReportKind kind);
const char* groupingText(AllocationGrouping grouping);

// "All dates", "Through D", "From D" or "D1 to D2"; 0 leaves that side open.
std::string rangeText(DayNumber from, DayNumber to);
// True when the date lies within [from, to], a 0 bound being open.
bool inRange(DayNumber date, DayNumber from, DayNumber to);

// The CSV export: byte-order mark, header and rows, CR LF, numbers of right-aligned columns
// without grouping.
std::string reportCsv(const Report& report);
// Header and rows as shown, tab-separated, CR LF after every line.
std::string reportClipboardText(const Report& report);
// The export's default file name: the title without " / " and characters no file name may hold.
std::string reportFileName(const Report& report);

}  // namespace pv
