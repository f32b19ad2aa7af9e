/*
 * Backs the import review. It fills in missing symbols, by names the user assigns or by a lookup
 * on each security name, and it sets the check boxes. It also builds the text of each review cell
 * and the status line, proposes a portfolio name, lists the portfolios that can receive the
 * import, and writes the final report. Every symbol reaches a row through giveSymbol, which also
 * records the security name and re-checks rows that were held back only for lacking a symbol.
 */
#include "import/import_review.h"

#include "model/day_number.h"
#include "model/number_format.h"
#include "model/path_text.h"
#include "model/record_codes.h"
#include "model/text_utils.h"

#include <algorithm>

namespace pv {
namespace {

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A symbol reached the row: a "No symbol" note no longer applies.
void giveSymbol(ImportRow& row, const std::string& symbol, ImportResult& result) {
  row.transaction.symbol = symbol;
  // A later row with the same symbol overwrites the name recorded by an earlier one.
  if (!row.securityName.empty()) result.names[symbol] = row.securityName;
  // Only a note that begins "No symbol" is cleared and the row re-checked; a row with any other
  // note stays as it is.
  if (startsWith(row.importNote, "No symbol")) {
    row.importNote.clear();
    row.checked = true;
  }
}

bool movesShares(TransactionType type) {
  using T = TransactionType;
  switch (type) {
    // Splits are not listed here; their shares column comes from splitSharesAdded instead.
    case T::buy: case T::sell: case T::reinvest: case T::sharesin:
    case T::sharesout: case T::shortsell: case T::buytocover: return true;
    default: return false;
  }
}

bool isTrade(TransactionType type) {
  using T = TransactionType;
  return type == T::buy || type == T::sell || type == T::shortsell || type == T::buytocover;
}

std::string sharesText(const ImportRow& row) {
  const Transaction& t = row.transaction;
  if (movesShares(t.type)) return formatShares(t.shares);
  if (t.type == TransactionType::split && row.splitSharesAdded != 0)
    return row.splitSharesAdded > 0 ? "+" + formatShares(row.splitSharesAdded) : formatShares(row.splitSharesAdded);
  return {};
}

std::string amountText(const Transaction& t) {
  // A split with ratio 2 shows "2 : 1". A trade with no amount shows shares × price, for example
  // 10 × 25.5 = 255.
  if (t.type == TransactionType::split && t.ratio > 0) return formatTrimmed(t.ratio, 6) + " : 1";
  if (!isZero(t.amount)) return formatMoney(t.amount);
  if (isTrade(t.type)) return formatMoney(t.shares * t.price);
  return {};
}

void collectTargets(const Node& node, const std::string& prefix, std::vector<ImportTarget>& targets) {
  for (const auto& child : node.children) {
    // Labels join the container names with " / ". Only portfolios become targets, containers are
    // searched recursively, and other kinds of child are skipped.
    const std::string label = prefix.empty() ? child->name : prefix + " / " + child->name;
    if (child->kind == NodeKind::portfolio) targets.push_back({child->id, label});
    else if (child->isContainer()) collectTargets(*child, label, targets);
  }
}

}  // namespace

bool lacksSymbol(const ImportRow& row) {
  return isSecurityType(row.transaction.type) && row.transaction.symbol.empty();
}

bool inAccount(const ImportRow& row, const std::string& accountFilter) {
  // An empty filter matches every row.
  return accountFilter.empty() || row.account == accountFilter;
}

void applySymbolAssignments(ImportResult& result, const SymbolAssignments& assignments) {
  if (assignments.empty()) return;
  for (ImportRow& row : result.rows) {
    // Only rows that have no symbol but do have a security name can be matched.
    if (!row.transaction.symbol.empty() || row.securityName.empty()) continue;
    const auto it = assignments.find(row.securityName);
    if (it != assignments.end() && !it->second.empty()) giveSymbol(row, it->second, result);
  }
}

void completeSymbolsByName(ImportResult& result,
                           const std::function<std::string(const std::string& securityName)>& symbolForName) {
  std::map<std::string, std::string> found;  // security name -> symbol, "" when none
  for (ImportRow& row : result.rows) {
    if (!row.transaction.symbol.empty() || row.securityName.empty()) continue;
    const std::string& name = row.securityName;
    auto it = found.find(name);
    // Each distinct name is looked up only once. The normalised answer is cached even when it is
    // empty, so a name with no symbol is not asked again.
    if (it == found.end()) it = found.emplace(name, normalizeSymbol(symbolForName(name))).first;
    if (!it->second.empty()) giveSymbol(row, it->second, result);
  }
}

void assignSymbol(ImportResult& result, size_t row, const std::string& symbol, SymbolAssignments& assignments) {
  // An out-of-range row or an empty symbol changes nothing.
  if (row >= result.rows.size() || symbol.empty()) return;
  const std::string name = result.rows[row].securityName;
  // A row without a security name gets the symbol alone, and nothing is recorded in assignments.
  if (name.empty()) {
    giveSymbol(result.rows[row], symbol, result);
    return;
  }
  // The symbol is remembered by name for applySymbolAssignments, and every row with the same name
  // gets it at once.
  assignments[name] = symbol;
  for (ImportRow& other : result.rows)
    if (other.securityName == name) giveSymbol(other, symbol, result);
}

void checkAllRows(ImportResult& result, bool checked) {
  // Checking all rows still leaves rows that lack a symbol, and question rows, unchecked;
  // unchecking clears every row.
  for (ImportRow& row : result.rows) row.checked = checked && !lacksSymbol(row) && !row.question;
}

std::string reviewCellText(const ImportRow& row, ReviewColumn column) {
  const Transaction& t = row.transaction;
  switch (column) {
    case ReviewColumn::date: return formatDate(t.date);
    case ReviewColumn::type: return transactionTypeDisplay(t);
    case ReviewColumn::symbol: return t.symbol;
    case ReviewColumn::security: return row.securityName;
    case ReviewColumn::shares: return sharesText(row);
    case ReviewColumn::price: return t.price > 0 ? formatPrice(t.price) : std::string();
    case ReviewColumn::fees: return t.fees > 0 ? formatMoney(t.fees) : std::string();
    case ReviewColumn::amount: return amountText(t);
    case ReviewColumn::account: return row.account;
    case ReviewColumn::inFile: return row.inFile;
    // The import note, when there is one, takes the place of the transaction's own note.
    case ReviewColumn::note: return row.importNote.empty() ? t.note : row.importNote;
  }
  return {};
}

std::string reviewStatusText(const ImportResult& result, size_t listedCandidates) {
  std::string text = result.source + ": " + std::to_string(result.rows.size()) + " rows, " +
                     std::to_string(result.checkedCount()) + " checked.";
  const auto missing = std::count_if(result.rows.begin(), result.rows.end(), lacksSymbol);
  if (missing > 0) text += " " + std::to_string(missing) + " without a symbol: select one and click Set Symbol.";
  // The extra sentence appears only when more rows qualify than the list shows.
  if (listedCandidates > kReviewListedRows)
    text += " Showing the first " + std::to_string(kReviewListedRows) + " rows; the others are imported as checked.";
  if (result.holdsPositions) text += " Positions are added as opening positions (Shares In) with their cost basis.";
  for (const std::string& message : result.messages) text += " " + message;
  return text;
}

std::string proposedPortfolioName(const ImportResult& result, const std::string& accountFilter,
                                  const std::filesystem::path& path) {
  // A chosen account comes first, then a file's single account, then the file name.
  if (!accountFilter.empty()) return accountFilter;
  if (result.accounts.size() == 1) return result.accounts.front();
  std::string name = pathText(path.filename());
  const size_t dot = name.rfind('.');
  // Only the last extension is removed, and a dot at position 0 is kept, so ".csv" stays ".csv".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

bool wantsCashTracking(const ImportResult& result) {
  // A positions file never proposes cash tracking; otherwise any deposit or withdrawal does.
  if (result.holdsPositions) return false;
  return std::any_of(result.rows.begin(), result.rows.end(), [](const ImportRow& row) {
    return row.transaction.type == TransactionType::deposit || row.transaction.type == TransactionType::withdrawal;
  });
}

std::vector<ImportTarget> importTargets(const Node& portfoliosRoot) {
  std::vector<ImportTarget> targets;
  collectTargets(portfoliosRoot, "", targets);
  return targets;
}

std::string importReport(const CommitCounts& counts, const std::string& portfolioName,
                         const std::vector<std::string>& warnings) {
  std::string text = commitMessage(counts, portfolioName);
  if (warnings.empty()) return text;
  text += "\n\nCheck these (the file may not go back far enough):";
  // At most the first five warnings are listed.
  for (size_t i = 0; i < warnings.size() && i < 5; ++i) text += "\n- " + warnings[i];
  return text;
}

}  // namespace pv
