// Finding the header row and the meaning of each column of a broker CSV file.
#include "import/builtin_layouts.h"
#include "import/import_date.h"
#include "import/import_layout.h"
#include "import/layout_guess.h"
#include "model/text_utils.h"

#include <algorithm>
#include <array>
#include <set>

namespace pv {
namespace {

// A required header counts as found when it occurs anywhere inside one of the normalised cells,
// not only as a whole cell, and every one of them must be found; a layout with no required headers
// passes any row.
bool passesRequiredHeaders(const CsvRow& row, const BuiltInLayout& layout) {
  std::vector<std::string> cells;
  cells.reserve(row.size());
  for (std::string_view cell : row) cells.push_back(normalizeHeader(cell));
  for (std::string_view required : layout.requiredHeaders) {
    const bool found = std::any_of(cells.begin(), cells.end(), [&](const std::string& cell) {
      return cell.find(required) != std::string::npos;
    });
    if (!found) return false;
  }
  return true;
}

// Each cell is matched exactly against the map keys and only the first entry with that key is
// used. A role is given to the leftmost column that asks for it; a later column asking for the
// same role stays ignored, as does any column whose key maps to ignore.
std::vector<ColumnRole> mapBuiltInColumns(const CsvRow& header, const BuiltInLayout& layout) {
  std::vector<ColumnRole> roles(header.size(), ColumnRole::ignore);
  std::set<ColumnRole> taken;
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string key = normalizeHeader(header[i]);
    for (const auto& [mapKey, role] : layout.columnMap) {
      if (mapKey != key) continue;
      if (role != ColumnRole::ignore && taken.insert(role).second) roles[i] = role;
      break;
    }
  }
  return roles;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The first date of 8 or more characters written in the title lines above the header.
DayNumber findAsOfDate(const CsvTable& table, int headerLine) {
  for (int r = 0; r < headerLine; ++r) {
    for (std::string_view cell : table.rows[static_cast<size_t>(r)]) {
      size_t i = 0;
      while (i < cell.size()) {
        if (!isDigit(cell[i])) {
          ++i;
          continue;
        }
        const size_t start = i;
        while (i < cell.size() && (isDigit(cell[i]) || cell[i] == '/' || cell[i] == '-')) ++i;
        // The index already points past the short run, so continuing resumes the scan after it
        // instead of re-reading it.
        if (i - start < 8) continue;
        if (const DayNumber date = parseImportDate(cell.substr(start, i - start), DateOrder::monthDayYear))
          return date;
      }
    }
  }
  return 0;
}

bool tryBuiltIn(const CsvTable& table, const BuiltInLayout& builtIn, ImportLayout& layout) {
  // The Vanguard transactions layout searches every row of the file for its header; the other
  // built-in layouts look only at the first kLayoutDetectRows rows.
  const bool allRows = builtIn.name == kVanguardTransactionsLayoutName;
  const size_t limit = allRows ? table.rows.size() : std::min(table.rows.size(), kLayoutDetectRows);
  for (size_t r = 0; r < limit; ++r) {
    const CsvRow& row = table.rows[r];
    // Rows with fewer than 3 cells and comment rows can never be the header. The first row that
    // passes becomes the header, and the data starts right after it.
    if (row.size() < 3 || isCommentRow(row) || !passesRequiredHeaders(row, builtIn)) continue;
    layout.name = std::string(builtIn.name);
    layout.holdsPositions = builtIn.holdsPositions;
    layout.headerLine = static_cast<int>(r);
    layout.firstDataRow = layout.headerLine + 1;
    layout.columnRoles = mapBuiltInColumns(row, builtIn);
    // Only layouts that hold positions read an as-of date from the title lines above the header.
    if (builtIn.holdsPositions) layout.asOfDate = findAsOfDate(table, layout.headerLine);
    return true;
  }
  return false;
}

bool isQuickenActionWord(std::string_view cell) {
  static const std::set<std::string, std::less<>> kWords = {
      "added",    "bought",   "boughtx",  "cash",     "cglong",   "cglongx",  "cgmid",   "cgmidx",  "cgshort",
      "cgshortx", "contribx", "cvrshrt",  "cvrshrtx", "cvtshrtx", "div",      "divx",    "intinc",  "intincx",
      "margint",  "margintx", "miscexp",  "miscexpx", "miscinc",  "miscincx", "reinvdiv", "reinvint", "reinvlg",
      "reinvmd",  "reinvsh",  "reminder", "removed",  "reprice",  "rtrncap",  "rtrncapx", "shtsell", "shtsellx",
      "sold",     "soldx",    "stksplit", "withdrwx", "xin",      "xout"};
  // The lookup is case-insensitive because the cell is lower-cased before it is searched for.
  return kWords.count(lowerAscii(cell)) > 0;
}

bool tryHeaderlessQuicken(const CsvTable& table, ImportLayout& layout) {
  const size_t limit = std::min(table.rows.size(), kLayoutDetectRows);
  for (size_t r = 0; r < limit; ++r) {
    const CsvRow& row = table.rows[r];
    // A row is taken as the first data row of a headerless Quicken export when its first cell is
    // an action word and its second cell parses as a month-day-year date; rows of fewer than 3
    // cells are skipped.
    if (row.size() < 3 || !isQuickenActionWord(row[0]) || parseImportDate(row[1], DateOrder::monthDayYear) == 0)
      continue;
    using R = ColumnRole;
    layout.name = kQuickenCsvLayoutName;
    layout.headerLine = -1;
    layout.firstDataRow = static_cast<int>(r);
    layout.holdsPositions = false;
    // The nine column roles are fixed by position, since the file has no header to read them from.
    layout.columnRoles = {R::action, R::date, R::account, R::securityName, R::symbol,
                          R::shares, R::price, R::amount, R::fees};
    return true;
  }
  return false;
}

// Each role goes to the column of highest priority (leftmost on ties); the losers are
// re-assigned left to right.
std::vector<ColumnRole> mapGenericColumns(const CsvRow& header) {
  std::vector<HeaderRole> found;
  found.reserve(header.size());
  for (std::string_view cell : header) found.push_back(headerRole(cell));
  std::vector<ColumnRole> roles(header.size(), ColumnRole::ignore);
  // winner[role] holds the index of the column that currently wins that role, or -1. Slot 0 is the
  // ignore role and is skipped, both here and when the winners are written out.
  std::array<int, kColumnRoleCount> winner;
  winner.fill(-1);
  for (size_t i = 0; i < found.size(); ++i) {
    const auto role = static_cast<size_t>(found[i].role);
    if (role == 0) continue;
    if (winner[role] < 0 || found[i].priority > found[static_cast<size_t>(winner[role])].priority)
      winner[role] = static_cast<int>(i);
  }
  for (size_t role = 1; role < winner.size(); ++role)
    if (winner[role] >= 0) roles[static_cast<size_t>(winner[role])] = static_cast<ColumnRole>(role);
  // Example: two columns recognised as fees, with priorities 1 at column 3 and 2 at column 5.
  // Column 5 wins fees, and column 3, as the first loser, becomes fees2. A losing symbol column
  // becomes the security name only while no column holds that role; every other loser stays
  // ignored.
  bool secondFeesGiven = false;
  for (size_t i = 0; i < found.size(); ++i) {
    const ColumnRole role = found[i].role;
    if (role == ColumnRole::ignore || winner[static_cast<size_t>(role)] == static_cast<int>(i)) continue;
    if (role == ColumnRole::fees && !secondFeesGiven) {
      roles[i] = ColumnRole::fees2;
      secondFeesGiven = true;
    } else if (role == ColumnRole::symbol && std::find(roles.begin(), roles.end(), ColumnRole::securityName) == roles.end()) {
      roles[i] = ColumnRole::securityName;
    }
  }
  return roles;
}

bool tryGenericHeader(const CsvTable& table, ImportLayout& layout) {
  const size_t limit = std::min(table.rows.size(), kLayoutDetectRows);
  for (size_t r = 0; r < limit; ++r) {
    const CsvRow& row = table.rows[r];
    // The header is the first row, within the detection limit, that has at least two cells naming
    // a known role. Single-cell rows and comment rows are skipped.
    if (row.size() <= 1 || isCommentRow(row)) continue;
    const auto named = std::count_if(row.begin(), row.end(), [](std::string_view cell) {
      return headerRole(cell).role != ColumnRole::ignore;
    });
    if (named < 2) continue;
    layout.headerLine = static_cast<int>(r);
    layout.firstDataRow = layout.headerLine + 1;
    layout.columnRoles = mapGenericColumns(row);
    // The file is read as a holdings snapshot when it has no action column and either shows a cost
    // basis or average cost, or has no date column.
    layout.holdsPositions = !hasRole(layout, ColumnRole::action) &&
                            (hasRole(layout, ColumnRole::costBasis) || hasRole(layout, ColumnRole::averageCost) ||
                             !hasRole(layout, ColumnRole::date));
    return true;
  }
  return false;
}

void useNoHeader(const CsvTable& table, ImportLayout& layout) {
  // The columns are sized to the widest of the first rows, so that every column has a role slot
  // the user can set later.
  size_t widest = 0;
  const size_t limit = std::min(table.rows.size(), kLayoutDetectRows);
  for (size_t r = 0; r < limit; ++r) widest = std::max(widest, table.rows[r].size());
  layout.headerLine = -1;
  layout.firstDataRow = 0;
  layout.columnRoles.assign(widest, ColumnRole::ignore);
  layout.holdsPositions = false;
}

}  // namespace

ImportLayout detectLayout(const CsvTable& table, std::string_view requestedName) {
  ImportLayout layout;
  // An empty name tries every built-in layout in order and then headerless Quicken. A built-in
  // name tries only that layout, and the generic name skips straight to header guessing. A failed
  // request also falls through to the generic path.
  if (requestedName != kGenericLayoutName) {
    for (const BuiltInLayout& builtIn : builtInLayouts()) {
      if (!requestedName.empty() && builtIn.name != requestedName) continue;
      if (tryBuiltIn(table, builtIn, layout)) return layout;
    }
    const bool quickenAllowed = requestedName.empty() || requestedName == kQuickenCsvLayoutName;
    if (quickenAllowed && tryHeaderlessQuicken(table, layout)) return layout;
  }
  layout.name = kGenericLayoutName;
  if (!tryGenericHeader(table, layout)) useNoHeader(table, layout);
  // Only the generic and headerless paths guess the date order and decimal style here; a built-in
  // or Quicken match returns before this line.
  guessNumberStyle(table, layout);
  return layout;
}

}  // namespace pv
