/*
 * Converts a parsed CSV table into import rows under a column layout. convertCsv builds a fresh
 * converter per call. run checks the needed mappings and calls prepare to read the header and the
 * title lines above it. It then walks the data lines, skipping comments, totals, repeated headers
 * and title lines, and stops at a footer or at the start of a new section. Each remaining line
 * goes through fillRow, which fetches shared texts and cached facts for its account, symbol and
 * action, then hands the row to the option, money-market, position or transaction rules. Rows that
 * survive pass through list, which records their accounts and security names in the result.
 */
#include "import/csv_convert.h"

#include "import/action_cache.h"
#include "import/builtin_layouts.h"
#include "import/cash_side_row.h"
#include "import/import_date.h"
#include "import/security_rules.h"
#include "import/symbol_cache.h"
#include "import/text_words.h"
#include "model/text_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace pv {
namespace {

using T = TransactionType;
using R = ColumnRole;

// Longer single-cell lines are not taken as account titles.
constexpr size_t kMaxTitleLength = 60;
const char* const kNoSymbolNote = "No symbol: type one in the Symbol column";

bool isZero(double x) { return std::fabs(x) < 1e-9; }
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The text a row keeps of a cell: one shared copy for every row with the same cell text.
const SharedText& shared(RememberedLookups<SharedText>& texts, std::string_view cell) {
  // Empty cells all share one static empty text and never enter the lookup.
  static const SharedText kNone;
  if (cell.empty()) return kNone;
  return texts.get(cell, [cell] { return SharedText(cell); });
}

bool isIncome(T type) { return type == T::dividend || type == T::distribution || type == T::interest; }

// A line such as an account title: only the first cell has text.
bool onlyFirstCellFilled(const CsvRow& row) {
  // True only when the first cell has text and every other cell is empty.
  if (row.empty() || row.front().empty()) return false;
  for (size_t i = 1; i < row.size(); ++i)
    if (!row[i].empty()) return false;
  return true;
}

// The numbers of one data row as the file gives them.
struct RowNumbers {
  // Signed as the file gives it; the conversions take its magnitude where they need one.
  double shares = 0;
  double price = 0;
  double fees = 0;
  std::optional<double> amount;
  std::optional<double> costBasis, averageCost, marketValue;
  bool pricePresent = false;
};

class CsvConverter {
 public:
  CsvConverter(const CsvTable& table, const ImportLayout& layout);

  ImportResult run();

 private:
  // Like cellFor, with the column looked up once per file instead of once per cell.
  std::string_view cellOf(const CsvRow& row, R role) const {
    // A role without a column holds size_t(-1), which is past any row, so its cell reads as empty.
    const size_t column = m_columns[static_cast<size_t>(role)];
    return column < row.size() ? row[column] : std::string_view();
  }
  std::optional<double> number(const CsvRow& row, R role) const {
    const std::string_view cell = cellOf(row, role);
    if (cell.empty()) return std::nullopt;
    // An empty or missing cell gives no value, so optional fields can tell "absent" from 0.
    return parseNumber(cell, m_layout.decimalComma);
  }
  DayNumber dateIn(std::string_view cell);
  DayNumber dateOf(const CsvRow& row) { return dateIn(cellOf(row, R::date)); }
  bool isDate(std::string_view cell) { return dateIn(cell) != 0; }
  bool isNumber(std::string_view cell) const { return parseNumber(cell, m_layout.decimalComma).has_value(); }

  void prepare();
  bool startsNewSection(const CsvRow& row);
  bool isCancelledOrder(const CsvRow& row) const;
  void convertRow(const CsvRow& row, int index);
  void fillRow(ImportRow& ir, const CsvRow& row, int index);
  void convertOption(ImportRow& ir, const CsvRow& row, std::string_view rawSymbol, const RowNumbers& n);
  // True when the row was consumed by the money-market rules.
  bool handleMoneyMarket(ImportRow& ir, const CsvRow& row, const RowNumbers& n);
  void convertPosition(ImportRow& ir, const CsvRow& row, const RowNumbers& n);
  void convertTransaction(ImportRow& ir, const CsvRow& row, const RowNumbers& n);
  void applyTypeFields(ImportRow& ir, const RowNumbers& n, const ActionClass& cls);
  void finish(ImportRow& ir, const RowNumbers& n, bool unrecognized);
  void list(ImportRow&& row);
  void addSummary();

  const CsvTable& m_table;
  const ImportLayout& m_layout;
  std::array<size_t, kColumnRoleCount> m_columns;  // the first column of each role; past any row when none
  ImportResult m_result;
  const CsvRow* m_header = nullptr;
  int m_statusColumn = -1;
  int m_accountTypeColumn = -1;
  bool m_hasAction = false;
  bool m_hasAccount = false;
  std::string m_accountTitle;
  DayNumber m_positionsDate = 0;
  // The section check and the conversion both read a row's date; the cell read last is
  // remembered by where it stands, as the table's cells never move.
  const char* m_lastDateCell = nullptr;
  size_t m_lastDateSize = 0;
  DayNumber m_lastDate = 0;
  ActionCache m_actions;
  SymbolCache m_symbols;
  // The texts rows keep of their account, security name and CUSIP cells, one per distinct text.
  struct AccountText {
    SharedText text;
    bool listed = false;  // in the result's accounts
  };
  RememberedLookups<AccountText> m_accounts;
  RememberedLookups<SharedText> m_names, m_cusips;
  // What the account, symbol and action cells of the row being converted say.
  AccountText* m_rowAccount = nullptr;
  SymbolCache::Facts* m_rowSymbol = nullptr;
  ActionCache::Action* m_rowAction = nullptr;
  // The row being converted stands already at the end of the list: moving a finished row
  // there would cost about as much as building it. While it is built, nothing else joins the
  // list, so the reference to it stays valid whatever the list's capacity: rows its line yields
  // besides it (a cash side) wait here and follow it.
  const ImportRow* m_building = nullptr;
  bool m_buildingListed = false;
  std::vector<ImportRow> m_followingBuilding;

  int m_skippedMoneyMarket = 0, m_movedCash = 0, m_moneyMarketIncome = 0, m_cancelled = 0, m_options = 0;
  int m_listedUnrecognized = 0;
  bool m_anyShareCount = false;
};

CsvConverter::CsvConverter(const CsvTable& table, const ImportLayout& layout) : m_table(table), m_layout(layout) {
  // Every role starts with no column. Columns are then visited from last to first, so the earliest
  // column of a role wins: roles [shares, price, shares] map shares to column 0.
  m_columns.fill(static_cast<size_t>(-1));
  for (size_t c = layout.columnRoles.size(); c-- > 0;) m_columns[static_cast<size_t>(layout.columnRoles[c])] = c;
}

void CsvConverter::prepare() {
  m_hasAction = hasRole(m_layout, R::action);
  m_hasAccount = hasRole(m_layout, R::account);
  const int headerLine = m_layout.headerLine;
  if (headerLine >= 0 && static_cast<size_t>(headerLine) < m_table.rows.size())
    m_header = &m_table.rows[static_cast<size_t>(headerLine)];
  if (m_header) {
    for (size_t c = 0; c < m_header->size(); ++c) {
      const std::string key = normalizeHeader((*m_header)[c]);
      if (key == "status" || key == "orderstatus") m_statusColumn = static_cast<int>(c);
      // A "type" column is read as the long/short marker only in the Fidelity history layout.
      if (key == "type" && m_layout.name == kFidelityHistoryLayoutName) m_accountTypeColumn = static_cast<int>(c);
    }
  }
  if (!m_hasAccount) {
    // Scans the lines above the header, and the last line that qualifies becomes the account
    // title. Lines naming positions or transactions, and date lines, are passed over.
    for (int r = 0; r < headerLine && static_cast<size_t>(r) < m_table.rows.size(); ++r) {
      const CsvRow& row = m_table.rows[static_cast<size_t>(r)];
      if (!onlyFirstCellFilled(row) || row.front().size() > kMaxTitleLength) continue;
      const std::string upper = upperAscii(row.front());
      if (startsWith(upper, "POSITIONS FOR") || startsWith(upper, "TRANSACTIONS") || isDate(row.front())) continue;
      m_accountTitle = row.front();
    }
  }
  // Position rows without a date of their own use the layout's as-of date, else today.
  m_positionsDate = m_layout.asOfDate != 0 ? m_layout.asOfDate : todayDate();
}

DayNumber CsvConverter::dateIn(std::string_view cell) {
  // Keyed by the cell's address and size, so reading the same cell twice parses it once. A
  // different cell with equal text is parsed again.
  if (cell.data() != m_lastDateCell || cell.size() != m_lastDateSize) {
    m_lastDateCell = cell.data();
    m_lastDateSize = cell.size();
    m_lastDate = parseImportDate(cell, m_layout.dateOrder);
  }
  return m_lastDate;
}

bool CsvConverter::startsNewSection(const CsvRow& row) {
  // A row counts as a new section when it has more than 3 filled cells, more than 2 of them header
  // words, and no date or number in any of them. "Symbol, Description, Quantity, Price" qualifies.
  int filled = 0, known = 0;
  for (std::string_view cell : row) {
    if (cell.empty()) continue;
    // A data row mostly starts with its date, which the conversion reads next anyway.
    if (isDate(cell) || isNumber(cell)) return false;
    ++filled;
    if (headerRole(cell).role != R::ignore) ++known;
  }
  return filled > 3 && known > 2;
}

bool CsvConverter::isCancelledOrder(const CsvRow& row) const {
  // Without a status column, no row is cancelled.
  if (m_statusColumn < 0 || static_cast<size_t>(m_statusColumn) >= row.size()) return false;
  const std::string status = upperAscii(row[static_cast<size_t>(m_statusColumn)]);
  if (status.find("CANCEL") != std::string::npos || status.find("REJECT") != std::string::npos ||
      status.find("FAIL") != std::string::npos)
    return true;
  // These three must match exactly; the failure words above match anywhere in the status.
  return status == "EXPIRED" || status == "PENDING" || status == "WORKING";
}

ImportResult CsvConverter::run() {
  m_result.source = m_layout.name + (m_layout.holdsPositions ? " (positions CSV)" : " (CSV)");
  m_result.transactionSource = m_layout.name;
  m_result.holdsPositions = m_layout.holdsPositions;
  // A file needs a symbol, security name or CUSIP column. Positions files need no date column.
  if (!hasRole(m_layout, R::symbol) && !hasRole(m_layout, R::securityName) && !hasRole(m_layout, R::cusip)) {
    m_result.messages.emplace_back("Map a column to Symbol (or Security name) to import.");
    return std::move(m_result);
  }
  if (!m_layout.holdsPositions && !hasRole(m_layout, R::date)) {
    m_result.messages.emplace_back("Map a column to Date to import transactions.");
    return std::move(m_result);
  }
  prepare();
  // A negative first data row counts as 0.
  const size_t first = static_cast<size_t>(std::max(m_layout.firstDataRow, 0));
  // Most data lines give one row; reserving for all of them spares moving the rows as the list
  // grows, and pages of the reserve that stay unused are never touched.
  if (first < m_table.rows.size()) m_result.rows.reserve(m_table.rows.size() - first);
  for (size_t r = first; r < m_table.rows.size(); ++r) {
    const CsvRow& row = m_table.rows[r];
    if (row.empty() || isCommentRow(row)) continue;
    // A total line is skipped and the scan goes on; any other footer line ends the table.
    if (isFooterRow(row)) {
      if (isTotalRow(row)) continue;
      break;
    }
    // Header lines repeated inside the data are skipped; rows of two cells or fewer are never
    // taken as repeats.
    if (m_header && row.size() > 2 && std::ranges::equal(row, *m_header)) continue;
    // A title line inside the data is always skipped. It sets the account only when there is no
    // account column and the text is not a number.
    if (onlyFirstCellFilled(row) && row.front().size() <= kMaxTitleLength && !isDate(row.front())) {
      if (!m_hasAccount && !isNumber(row.front())) m_accountTitle = row.front();
      continue;
    }
    // The first data line is never taken as the start of a new section.
    if (m_header && r > first && startsNewSection(row)) break;
    if (isCancelledOrder(row)) {
      ++m_cancelled;
      continue;
    }
    convertRow(row, static_cast<int>(r));
  }
  addSummary();
  return std::move(m_result);
}

void CsvConverter::convertRow(const CsvRow& row, int index) {
  // The row is built in place at the end of the list and is removed again if nothing lists it.
  ImportRow& ir = m_result.rows.emplace_back();
  m_building = &ir;
  m_buildingListed = false;
  fillRow(ir, row, index);
  // A row that yields nothing is taken out again; rows its line yields besides it stay.
  if (!m_buildingListed) m_result.rows.pop_back();
  m_building = nullptr;
  // Queued rows, such as a cash side, are appended after the row from their own line.
  for (ImportRow& following : m_followingBuilding) m_result.rows.push_back(std::move(following));
  m_followingBuilding.clear();
}

void CsvConverter::fillRow(ImportRow& ir, const CsvRow& row, int index) {
  // Lines are numbered from 1.
  ir.line = index + 1;
  std::string_view account = cellOf(row, R::account);
  // Without an account cell, the latest title line names the account.
  if (account.empty()) account = m_accountTitle;
  m_rowAccount = &m_accounts.get(account, [account] { return AccountText{SharedText(account)}; });
  ir.account = m_rowAccount->text;
  ir.cusip = shared(m_cusips, cellOf(row, R::cusip));
  const std::string_view rawSymbol = cellOf(row, R::symbol);
  m_rowSymbol = &m_symbols.facts(rawSymbol);
  ir.transaction.symbol = m_rowSymbol->symbol;
  const std::string_view name = cellOf(row, R::securityName);
  // The name is remembered per symbol and replaced only when the cell's text differs, so repeated
  // rows share one text.
  if (!sameText(m_rowSymbol->lastName, name)) m_rowSymbol->lastName = shared(m_names, name);
  ir.securityName = m_rowSymbol->lastName;
  m_rowAction = &m_actions.action(cellOf(row, R::action));
  ir.inFile = m_rowAction->text();
  // The action marks a row as an option only in transaction files.
  const bool option = m_rowSymbol->option || (!m_layout.holdsPositions && m_rowAction->isOption());
  std::string& symbol = ir.transaction.symbol;
  // Without a symbol cell, a symbol is derived from the name, except for options.
  if (symbol.empty() && !option) symbol = symbolFromName(ir.securityName);
  // With neither a symbol nor a name, the CUSIP is used as the security name.
  if (symbol.empty() && ir.securityName.empty()) ir.securityName = ir.cusip;

  RowNumbers n;
  n.shares = number(row, R::shares).value_or(0);
  const auto price = number(row, R::price);
  n.pricePresent = price.has_value();
  // The price is taken as a magnitude. pricePresent records that a price cell parsed, even when it
  // holds 0.
  n.price = std::fabs(price.value_or(0));
  // Both fee columns are summed as magnitudes: a commission of -1 and fees of 0.5 give 1.5.
  n.fees = std::fabs(number(row, R::fees).value_or(0)) + std::fabs(number(row, R::fees2).value_or(0));
  n.amount = number(row, R::amount);
  n.costBasis = number(row, R::costBasis);
  n.averageCost = number(row, R::averageCost);
  n.marketValue = number(row, R::marketValue);
  if (!isZero(n.shares)) m_anyShareCount = true;

  // A row with nothing identifying it is dropped from positions files and from files without
  // actions. Transaction files with actions keep it, since cash rows need no security.
  if (symbol.empty() && ir.securityName.empty() && !option && (m_layout.holdsPositions || !m_hasAction)) return;
  if (option) return convertOption(ir, row, rawSymbol, n);
  if (handleMoneyMarket(ir, row, n)) return;
  if (m_layout.holdsPositions) convertPosition(ir, row, n);
  else convertTransaction(ir, row, n);
}

void CsvConverter::convertOption(ImportRow& ir, const CsvRow& row, std::string_view rawSymbol, const RowNumbers& n) {
  // Option positions of zero shares are dropped.
  if (m_layout.holdsPositions && isZero(n.shares)) return;
  Transaction& t = ir.transaction;
  t.date = m_layout.holdsPositions ? m_positionsDate : dateOf(row);
  if (t.date == 0) return;
  // The sign of the shares picks sale or purchase, and the count is stored as a magnitude.
  t.type = n.shares < 0 ? T::sell : T::buy;
  t.shares = std::fabs(n.shares);
  t.price = n.price;
  // The option symbol is cleared and kept as the name, and the row is listed unchecked, so it
  // shows but is not imported.
  t.symbol.clear();
  if (ir.securityName.empty()) ir.securityName = trimText(rawSymbol);
  ir.checked = false;
  ir.importNote = "Options aren't supported: not imported";
  ++m_options;
  list(std::move(ir));
}

bool CsvConverter::handleMoneyMarket(ImportRow& ir, const CsvRow& row, const RowNumbers& n) {
  Transaction& t = ir.transaction;
  // Without a symbol in its cell, the row's symbol (if any) was taken from the security name.
  const bool fromCell = !m_rowSymbol->symbol.empty();
  // A symbol from a cell uses the cached flag. A symbol derived from the name is tested directly,
  // and a row with no symbol is tested by its name.
  const bool moneyMarket = (fromCell ? m_rowSymbol->moneyMarket : isMoneyMarketSymbol(t.symbol)) ||
                           (t.symbol.empty() && isMoneyMarketName(ir.securityName));
  if (!m_layout.skipMoneyMarket || !moneyMarket) return false;
  const double amount = n.amount.value_or(0);
  const bool transfer = m_rowAction->isTransfer();
  // In transaction files with actions, positive income on the fund becomes interest on cash. A
  // deposit or withdrawal loses the fund and goes on as an ordinary cash row, which is why this
  // returns false.
  if (!m_layout.holdsPositions && m_hasAction && !transfer) {
    const ActionClass& cls = m_rowAction->classify(n.shares, amount);
    if (cls.recognized && isIncome(cls.type) && amount > 0) {
      t.date = dateOf(row);
      // A row with an unreadable date is consumed without being listed or counted.
      if (t.date == 0) return true;
      // The fund's symbol or name is taken before both are cleared, for the note.
      const std::string fund = t.symbol.empty() ? ir.securityName.str() : t.symbol;
      t.type = T::interest;
      t.amount = std::fabs(amount);
      t.symbol.clear();
      ir.securityName.clear();
      t.note = "Money market income (" + fund + ")";
      ++m_moneyMarketIncome;
      list(std::move(ir));
      return true;
    }
    if (cls.recognized && (cls.type == T::deposit || cls.type == T::withdrawal)) {
      t.symbol.clear();
      ir.securityName.clear();
      return false;
    }
  }
  ++m_skippedMoneyMarket;
  // Only Quicken transfer actions in transaction files go on. The fund row itself is not listed;
  // its fields are filled only so the cash side can be computed.
  if (!transfer || !m_hasAction || m_layout.holdsPositions) return true;
  const ActionClass& cls = m_rowAction->classify(n.shares, amount);
  t.date = dateOf(row);
  if (!cls.recognized || t.date == 0) return true;
  t.type = cls.type;
  t.shares = std::fabs(n.shares);
  t.price = n.price;
  t.fees = n.fees;
  t.amount = std::fabs(amount);
  // For example, a BuyX of the fund for 500 lists a deposit of 500 and nothing for the fund.
  if (auto cash = makeCashSideRow(ir, amount)) {
    ++m_movedCash;
    list(std::move(*cash));
  }
  return true;
}

void CsvConverter::convertPosition(ImportRow& ir, const CsvRow& row, const RowNumbers& n) {
  // Zero-share positions are dropped.
  if (isZero(n.shares)) return;
  Transaction& t = ir.transaction;
  t.type = T::sharesin;
  t.shares = std::fabs(n.shares);
  const DayNumber parsed = hasRole(m_layout, R::date) ? dateOf(row) : 0;
  t.date = parsed != 0 ? parsed : m_positionsDate;
  double price = n.price;
  const double value = n.marketValue.value_or(0);
  // Treats a price quoted in cents. If shares × price is over 50 times the market value and a
  // hundredth of it lies within 5% + 1 of it, the price is divided by 100. 10 shares at 2500 with
  // a value of 250 gives a price of 25.
  if (n.pricePresent && n.marketValue && value > 0 && t.shares * price > 50 * value &&
      std::fabs(t.shares * price / 100 - value) <= 0.05 * value + 1)
    price /= 100;
  // Cost comes from the first of: the cost basis, average cost × shares, the market value, price ×
  // shares; otherwise it is 0.
  if (n.costBasis && *n.costBasis > 0) {
    t.amount = *n.costBasis;
    ir.costFromFile = true;
  } else if (n.averageCost && *n.averageCost * t.shares > 0) {
    t.amount = *n.averageCost * t.shares;
    ir.costFromFile = true;
  } else if (n.marketValue && value > 0) {
    t.amount = value;
    ir.importNote = "No cost basis in the file: the market value was used";
  } else if (n.pricePresent && price > 0) {
    t.amount = t.shares * price;
    ir.importNote = "No cost basis in the file: the current price was used";
  } else {
    ir.importNote = "No cost basis or price in the file: the cost counts as 0";
  }
  // The price becomes cost per share, not the file's price.
  t.price = t.shares > 0 ? t.amount / t.shares : 0;
  t.note = "Opening position";
  // A short position carries no cost.
  if (n.shares < 0) {
    t.type = T::shortsell;
    t.amount = 0;
    t.note = "Opening short position";
  }
  if (t.symbol.empty()) {
    ir.checked = false;
    ir.importNote = kNoSymbolNote;
  }
  finish(ir, n, false);
}

void CsvConverter::convertTransaction(ImportRow& ir, const CsvRow& row, const RowNumbers& n) {
  Transaction& t = ir.transaction;
  t.date = dateOf(row);
  if (t.date == 0) return;
  ActionClass cls;
  bool unrecognized = false;
  if (m_hasAction) {
    cls = m_rowAction->classify(n.shares, n.amount.value_or(0));
    if (!cls.recognized) {
      // Unrecognized actions marked as ignored are dropped without a trace.
      if (m_rowAction->isIgnored()) return;
      unrecognized = true;
      ir.checked = false;
      const std::string upper = upperAscii(ir.inFile);
      if (upper.find("NAME CHANGE") != std::string::npos || upper.find("SYMBOL CHANGE") != std::string::npos)
        ir.importNote = "Name / symbol change: not imported (add the new symbol by hand)";
      else if (upper.find("MERGER") != std::string::npos && isZero(n.shares))
        ir.importNote = "Cash merger payout: enter it as a Sell of the old shares";
      else
        ir.importNote = "Unknown action";
      // Other unrecognized rows take the layout's default type and are listed unchecked with a
      // note.
      cls.type = m_layout.defaultType;
    }
  } else {
    // Without an action column, negative shares mean a sale and anything else the layout's default
    // type.
    cls.type = n.shares < 0 ? T::sell : m_layout.defaultType;
  }
  t.type = cls.type;
  // In Fidelity history, a SHORT account type turns a sale into a short sale and a buy into a buy
  // to cover.
  if (m_accountTypeColumn >= 0 && static_cast<size_t>(m_accountTypeColumn) < row.size() &&
      equalsNoCase(row[static_cast<size_t>(m_accountTypeColumn)], "SHORT")) {
    if (t.type == T::sell) t.type = T::shortsell;
    else if (t.type == T::buy) t.type = T::buytocover;
  }
  applyTypeFields(ir, n, cls);
  // A security row without a symbol is dropped if it also has no name. Otherwise it is unchecked,
  // and the no-symbol note replaces an earlier note only if the row was still checked.
  if (isSecurityType(t.type) && t.symbol.empty()) {
    if (ir.securityName.empty()) return;
    if (ir.importNote.empty() || ir.checked) ir.importNote = kNoSymbolNote;
    ir.checked = false;
  }
  if (t.type == T::deposit || t.type == T::withdrawal) t.symbol.clear();
  finish(ir, n, unrecognized);
}

void CsvConverter::applyTypeFields(ImportRow& ir, const RowNumbers& n, const ActionClass& cls) {
  Transaction& t = ir.transaction;
  const double amount = n.amount.value_or(0);
  t.fees = n.fees;
  t.dist = cls.dist;
  switch (t.type) {
    case T::dividend:
    case T::distribution:
    case T::interest:
      t.amount = std::fabs(amount);
      // Negative income is listed but unchecked.
      if (amount < 0) {
        ir.checked = false;
        ir.importNote = "Negative income (adjustment): not imported";
      }
      break;
    case T::reinvest:
      t.shares = std::fabs(n.shares);
      t.price = n.price;
      // Price × shares is used only when there is no amount cell; an amount cell holding 0 keeps
      // 0.
      t.amount = n.amount ? std::fabs(amount) : t.price * t.shares;
      break;
    case T::split:
      if (cls.splitAsShares) {
        ir.splitSharesAdded = n.shares;
      } else {
        // The ratio is the share count's magnitude, and the Quicken CSV layout gives its inverse:
        // 0.5 becomes 2.
        t.ratio = std::fabs(n.shares);
        if (m_layout.name == kQuickenCsvLayoutName && t.ratio > 0) t.ratio = 1 / t.ratio;
      }
      break;
    case T::sharesin:
      t.shares = std::fabs(n.shares);
      t.price = n.price;
      // A zero amount falls back to price × shares, unlike a reinvestment.
      t.amount = n.amount && !isZero(amount) ? std::fabs(amount) : t.price * t.shares;
      if (isZero(t.amount) && ir.importNote.empty())
        ir.importNote = "No cost basis in the file: the cost counts as 0 (edit it after the import)";
      break;
    case T::sharesout:
      t.shares = std::fabs(n.shares);
      t.price = n.price;
      break;
    case T::fee:
    case T::deposit:
    case T::withdrawal:
      t.amount = std::fabs(amount);
      break;
    case T::buy:
    case T::sell:
    case T::shortsell:
    case T::buytocover: {
      t.shares = std::fabs(n.shares);
      t.price = n.price;
      const double paid = std::fabs(amount);
      // The same cents test as for positions, but fees widen the tolerance. 10 shares at 1500 with
      // 151 paid and a fee of 1: 15000 > 7550 and |150 - 151| ≤ 9.55, so the price becomes 15.
      if (t.price > 0 && n.amount && t.shares > 0 && paid > 0 && t.price * t.shares > 50 * paid &&
          std::fabs(t.price * t.shares / 100 - paid) <= 0.05 * paid + t.fees + 1)
        t.price /= 100;
      if (t.price <= 0 && n.amount && t.shares > 0) {
        const bool paying = t.type == T::buy || t.type == T::buytocover;
        // For a buy the fees are part of what was paid, and for a sale they were taken out. Buying
        // 10 shares for 101 with a fee of 1 gives a price of 10. The price is clamped at 0.
        t.price = std::max(0.0, (paying ? paid - t.fees : paid + t.fees) / t.shares);
      }
      // Only rows still checked get this note, so an earlier note is kept.
      if (t.price == 0 && t.shares > 0 && ir.checked) {
        ir.checked = false;
        ir.importNote = "No price or amount in the file: enter the price";
      }
      break;
    }
  }
}

void CsvConverter::finish(ImportRow& ir, const RowNumbers& n, bool unrecognized) {
  // Only checked rows are validated; a failure unchecks the row and its reason becomes the note.
  if (ir.checked) {
    std::string problem = validateImportRow(ir);
    if (!problem.empty()) {
      ir.checked = false;
      ir.importNote = std::move(problem);
    }
  }
  if (unrecognized) ++m_listedUnrecognized;
  const bool transfer = m_rowAction->isTransfer();
  std::optional<ImportRow> cash;
  // The cash side is computed before the row is moved away.
  if (transfer) cash = makeCashSideRow(ir, n.amount.value_or(0));
  list(std::move(ir));
  if (cash) list(std::move(*cash));
}

void CsvConverter::list(ImportRow&& row) {
  // Rows mostly carry their own cells' account and symbol, whose entries tell whether the
  // result knows them already.
  const bool ownAccount = m_rowAccount && row.account == m_rowAccount->text;
  if (!ownAccount || !m_rowAccount->listed) m_result.addAccount(row.account);
  if (ownAccount) m_rowAccount->listed = true;
  const std::string& symbol = row.transaction.symbol;
  if (!symbol.empty() && !row.securityName.empty()) {
    const bool ownSymbol = m_rowSymbol && sameText(symbol, m_rowSymbol->symbol);
    // try_emplace keeps the first name listed for each symbol.
    if (!ownSymbol || !m_rowSymbol->named) m_result.names.try_emplace(symbol, row.securityName);
    if (ownSymbol) m_rowSymbol->named = true;
  }
  // The row being built already sits in the list and is only marked. Other rows wait until it is
  // done.
  if (&row == m_building) m_buildingListed = true;
  else m_followingBuilding.push_back(std::move(row));
}

void CsvConverter::addSummary() {
  auto& messages = m_result.messages;
  if (m_skippedMoneyMarket > 0) {
    std::string text = std::to_string(m_skippedMoneyMarket) + " money market / cash sweep rows were skipped";
    if (m_movedCash > 0)
      text += " (" + std::to_string(m_movedCash) +
              " of them moved cash to or from another account: those are listed as deposits / withdrawals)";
    messages.push_back(text + ".");
  }
  if (m_moneyMarketIncome > 0)
    messages.push_back(std::to_string(m_moneyMarketIncome) + " money market dividends were imported as interest on cash.");
  if (m_cancelled > 0)
    messages.push_back(std::to_string(m_cancelled) + " cancelled, rejected or open orders were skipped.");
  if (m_options > 0)
    messages.push_back(std::to_string(m_options) + " option rows are listed but not imported: options aren't supported.");
  const int listed = static_cast<int>(m_result.rows.size());
  // Fires only when every listed row was unrecognized and no row of the file had a share count.
  if (listed > 0 && m_listedUnrecognized == listed && !m_anyShareCount)
    messages.emplace_back(
        "None of the actions were recognized and no row has a share count: this looks like a bank or card "
        "statement, not a brokerage file.");
  if (listed == 0) {
    messages.emplace_back(m_skippedMoneyMarket > 0
                              ? "Every row is a money market / cash sweep row: clear \"Skip money market\" to import them."
                              : "No transactions or positions were found with this column mapping.");
  }
}

}  // namespace

// A fresh converter per call, so no cache or count carries over between files.
ImportResult convertCsv(const CsvTable& table, const ImportLayout& layout) { return CsvConverter(table, layout).run(); }

}  // namespace pv
