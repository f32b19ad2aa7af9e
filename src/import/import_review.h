#pragma once
#include "import/import_commit.h"
#include "import/import_result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pv {

// What the import review shows and changes between conversions: plain logic under the dialog.

// The review lists no more rows than this; the others are imported as they are checked.
constexpr size_t kReviewListedRows = 5000;

enum class ReviewColumn { date, type, symbol, security, shares, price, fees, amount, account, inFile, note };
constexpr int kReviewColumnCount = 11;

// A row of a type that needs a symbol but has none: it can be neither checked nor imported.
bool lacksSymbol(const ImportRow& row);
// Whether the row passes the account filter (an empty filter passes every row).
bool inAccount(const ImportRow& row, const std::string& accountFilter);

// Symbol -> security name pairs the user typed survive every conversion: after each one they
// fill the rows of those names that have no symbol.
using SymbolAssignments = std::map<std::string, std::string>;  // security name -> symbol
void applySymbolAssignments(ImportResult& result, const SymbolAssignments& assignments);
// Rows with a security name but no symbol get the symbol `symbolForName` finds for their name
// ("" when none), each name asked once. The user's own assignments come first.
void completeSymbolsByName(ImportResult& result,
                           const std::function<std::string(const std::string& securityName)>& symbolForName);
// Set Symbol on one row: with a security name every row of that name gets the symbol and the
// assignment is remembered; without one only that row does. The symbol is already normalised.
void assignSymbol(ImportResult& result, size_t row, const std::string& symbol, SymbolAssignments& assignments);
// Check All leaves rows without a needed symbol unchecked; Check None unchecks everything.
void checkAllRows(ImportResult& result, bool checked);

std::string reviewCellText(const ImportRow& row, ReviewColumn column);
// The status line under the rows list; listedCandidates counts the rows that pass the filter.
std::string reviewStatusText(const ImportResult& result, size_t listedCandidates);

// The name proposed for a new portfolio: the chosen account, else the file's only account,
// else the file name without its extension.
std::string proposedPortfolioName(const ImportResult& result, const std::string& accountFilter,
                                  const std::filesystem::path& path);
// A new portfolio tracks cash when the file moves money in or out and is no holdings snapshot.
bool wantsCashTracking(const ImportResult& result);

struct ImportTarget {
  std::int64_t id = 0;
  std::string label;  // its groups' names and its own, joined with " / "
};
// Every portfolio under the root, in tree order.
std::vector<ImportTarget> importTargets(const Node& portfoliosRoot);

// The commit message followed by the first warnings of the position engine, if any.
std::string importReport(const CommitCounts& counts, const std::string& portfolioName,
                         const std::vector<std::string>& warnings);

}  // namespace pv
