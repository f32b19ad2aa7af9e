#pragma once
#include "model/day_number.h"
#include "model/status.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The texts of rows that a report makes only when they are asked for: a long history closes tens
// of thousands of lots, and a window shows a screenful of them. Shared by copies of a report, so
// it holds everything it needs and never changes once built.
class ReportRowTexts {
 public:
  virtual ~ReportRowTexts() = default;
  virtual std::string cell(std::size_t index, std::size_t column) const = 0;
};

// A finished report: its rows' texts, given or made on demand, with what a view needs to paint
// each row.
class Report {
 public:
  std::string title;
  std::string subtitle;
  std::vector<std::string> columns;
  std::vector<bool> rightAligned;
  std::vector<int> signColumns;

  std::size_t rowCount() const { return m_rows.size(); }
  // Empty past the row's cells.
  std::string cell(std::size_t row, std::size_t column) const;
  std::vector<std::string> rowCells(std::size_t row) const;
  int rowKind(std::size_t row) const { return m_rows[row].kind; }
  int rowSign(std::size_t row) const { return m_rows[row].sign; }  // -1, 0 or +1
  int rowFlags(std::size_t row) const { return m_rows[row].flags; }

  void addRow(std::vector<std::string> cells, int kind, double signOf, int flags);
  // Hands over rows whose texts `texts` makes; addMadeRow then adds them one by one by the
  // handle returned and their index in `texts`.
  std::uint32_t addRowTexts(std::shared_ptr<const ReportRowTexts> texts);
  void addMadeRow(std::uint32_t texts, std::uint32_t index, int kind, double signOf, int flags);
  void reserve(std::size_t rowCount);

 private:
  static constexpr std::uint32_t kGivenTexts = 0;
  struct Row {
    std::uint32_t texts;  // kGivenTexts, or 1 + the index of the row texts in m_made
    std::uint32_t index;
    int kind;
    int sign;
    int flags;
  };
  void push(std::uint32_t texts, std::uint32_t index, int kind, double signOf, int flags);

  std::vector<Row> m_rows;
  std::vector<std::vector<std::string>> m_given;
  std::vector<std::shared_ptr<const ReportRowTexts>> m_made;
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
// Whether a report can cover the range: a From date after the To date covers no day at all, which
// an empty report would not say.
Status checkReportRange(DayNumber from, DayNumber to);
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
