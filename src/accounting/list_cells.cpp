/*
 * Turns a ListRow into per-column text, sort values, colour values and stale flags for the
 * portfolio and watchlist list modes. Column positions are the enum values below, and they must
 * follow the order of the tables in listColumns. cellText picks which rows show a value in each
 * column: money columns are mostly limited to open, quoted rows plus totals and headers. The width
 * helpers read and write a comma-separated list with one width per column, falling back to each
 * column's default width.
 */
#include "accounting/list_cells.h"

#include "model/day_number.h"
#include "model/number_format.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace pv {
namespace {

// Portfolio-mode column indices.
enum PortfolioColumn {
  // Each value must line up with the portfolio table in listColumns; both have 17 entries.
  // cellText, sortValue, colouredValue and isStaleCell all switch on these values.
  pSymbol, pName, pLast, pChange, pDayPct, pDayGain, pShares, pBuyPrice, pBasis, pValue, pGain, pGainPct,
  pRealized, pIncome, pTotalReturn, pTrPct, pWeight
};
// Watchlist-mode column indices.
enum WatchColumn {
  // Each value must line up with the watch table in listColumns; both have 15 entries.
  wSymbol, wName, wLastTime, wLast, wChange, wDayPct, wVolume, wClose, wOpen, wHigh, wLow, wWatchStart,
  wWatchChange, wWatchPct, wNote
};

bool isHeadingOrTotal(const ListRow& row) { return row.kind == RowKind::header || row.kind == RowKind::total; }
bool isOpen(const ListRow& row) { return row.isPosition && !row.isClosed; }
bool notZero(double v) { return !isZero(v); }

std::string quoteTimeText(std::int64_t unixSeconds) { return formatLocalTime(unixSeconds, "%Y-%m-%d %H:%M"); }

std::string firstColumn(const ListRow& row) {
  // A lot row shows its date in the first column and "Lot" as its name. Header and Total rows show
  // their name first and leave the name column blank.
  if (row.kind == RowKind::lot) return formatDate(row.date);
  if (isHeadingOrTotal(row)) return row.name;
  return row.symbol;
}

std::string nameColumn(const ListRow& row) {
  if (row.kind == RowKind::lot) return "Lot";
  if (isHeadingOrTotal(row)) return {};
  if (row.kind == RowKind::cash) return "Cash balance";
  return row.name;
}

std::string lastColumn(const ListRow& row) {
  if (isQuoted(row)) return formatPrice(row.last);
  // An open holding or a watch row without a quote shows "N/A". Closed holdings, cash, headers and
  // unquoted lots stay blank.
  if (row.kind == RowKind::watch || (row.kind == RowKind::holding && !row.isClosed)) return "N/A";
  return {};
}

std::string dayPercentColumn(const ListRow& row) {
  // Header and Total rows show a day percent only when hasQuote is set on them.
  return isQuoted(row) || (isHeadingOrTotal(row) && row.hasQuote) ? formatPercent(row.dayPct) : std::string();
}

std::string portfolioCell(const ListRow& row, int column) {
  // Market columns need a quoted, open row. Header and Total rows show most money columns
  // regardless of quote, while Realized, Income and Weight are left blank at zero.
  const bool quoted = isQuoted(row), open = isOpen(row), total = isHeadingOrTotal(row);
  const bool holdingOrLot = row.kind == RowKind::holding || row.kind == RowKind::lot;
  switch (column) {
    case pSymbol: return firstColumn(row);
    case pName: return nameColumn(row);
    case pLast: return lastColumn(row);
    case pChange: return quoted ? formatPrice(row.change) : std::string();
    case pDayPct: return dayPercentColumn(row);
    case pDayGain: return (quoted && open) || total ? formatMoney(row.dayGain) : std::string();
    case pShares: return holdingOrLot ? formatShares(row.shares) : std::string();
    case pBuyPrice: return holdingOrLot && open ? formatPrice(row.buyPrice) : std::string();
    case pBasis: return open || total || row.kind == RowKind::cash ? formatMoney(row.basis) : std::string();
    case pValue:
      return row.kind == RowKind::cash || total || (quoted && open) ? formatMoney(row.value) : std::string();
    case pGain: return (quoted && open) || total ? formatMoney(row.gain) : std::string();
    case pGainPct: return (quoted && open) || total ? formatPercent(row.gainPct) : std::string();
    case pRealized:
      return (row.kind == RowKind::holding || total) && notZero(row.realized) ? formatMoney(row.realized) : std::string();
    case pIncome:
      return (row.kind == RowKind::holding || total || row.kind == RowKind::cash) && notZero(row.income)
                 ? formatMoney(row.income)
                 : std::string();
    case pTotalReturn:
      // A closed holding shows its total return even without a quote, since realized gain and
      // income make it up.
      return (row.kind == RowKind::holding && (quoted || row.isClosed)) || total ? formatMoney(row.totalReturn)
                                                                                   : std::string();
    case pTrPct:
      // TR % is shown only for quoted, open holdings or for totals, and is blank when the basis is
      // zero.
      return ((row.kind == RowKind::holding && quoted && open) || total) && notZero(row.basis)
                 ? formatPercent(row.totalReturnPct)
                 : std::string();
    case pWeight:
      return (row.kind == RowKind::holding || row.kind == RowKind::cash || total) && notZero(row.weight)
                 ? formatPercent(row.weight)
                 : std::string();
    default: return {};
  }
}

std::string watchCell(const ListRow& row, int column) {
  const bool quoted = isQuoted(row);
  switch (column) {
    case wSymbol: return firstColumn(row);
    case wName: return nameColumn(row);
    case wLastTime: return quoted && row.quoteTime != 0 ? quoteTimeText(row.quoteTime) : std::string();
    case wLast: return lastColumn(row);
    case wChange: return quoted ? formatPrice(row.change) : std::string();
    case wDayPct: return dayPercentColumn(row);
    case wVolume: {
      // Volume shows the formatMoney text up to the first '.', which cuts off any decimals; with
      // no '.', the whole text is kept.
      if (!quoted || !row.hasVolume) return {};
      const std::string money = formatMoney(row.volume);
      return money.substr(0, money.find('.'));
    }
    case wClose: return quoted ? formatPrice(row.prevClose) : std::string();
    case wOpen: return quoted && row.hasOpen ? formatPrice(row.open) : std::string();
    case wHigh: return quoted && row.hasHigh ? formatPrice(row.high) : std::string();
    case wLow: return quoted && row.hasLow ? formatPrice(row.low) : std::string();
    case wWatchStart: return row.kind == RowKind::watch && row.watchStart > 0 ? formatPrice(row.watchStart) : std::string();
    case wWatchChange: return row.kind == RowKind::watch && row.hasWatch ? formatPrice(row.watchChange) : std::string();
    // This checks only hasWatch, which holding_rows sets only on watch rows.
    case wWatchPct: return row.hasWatch ? formatPercent(row.watchPct) : std::string();
    case wNote: return row.note;
    default: return {};
  }
}

}  // namespace

const std::vector<ListColumn>& listColumns(ListMode mode) {
  // These tables are built once, on the first call. Each entry's second field is the default width
  // that columnWidthsFrom falls back to.
  static const std::vector<ListColumn> portfolio = {
      {"Symbol", 120, false, SortKey::symbol},  {"Name", 170, false, SortKey::name},
      {"Last", 80, true, SortKey::number},      {"Change", 70, true, SortKey::number},
      {"Day %", 64, true, SortKey::number},     {"Day Gain", 84, true, SortKey::number},
      {"Shares", 84, true, SortKey::number},    {"Buy Price", 80, true, SortKey::number},
      {"Cost Basis", 96, true, SortKey::number}, {"Mkt Value", 100, true, SortKey::number},
      {"Gain", 92, true, SortKey::number},      {"Gain %", 70, true, SortKey::number},
      {"Realized", 84, true, SortKey::number},  {"Income", 76, true, SortKey::number},
      {"Total Return", 96, true, SortKey::number}, {"TR %", 70, true, SortKey::number},
      {"Weight", 64, true, SortKey::number}};
  static const std::vector<ListColumn> watch = {
      {"Symbol", 110, false, SortKey::symbol},   {"Name", 190, false, SortKey::name},
      {"Last Time", 115, false, SortKey::number}, {"Last", 80, true, SortKey::number},
      {"Change", 70, true, SortKey::number},     {"Day %", 64, true, SortKey::number},
      {"Volume", 100, true, SortKey::number},    {"Close", 76, true, SortKey::number},
      {"Open", 76, true, SortKey::number},       {"High", 76, true, SortKey::number},
      {"Low", 76, true, SortKey::number},        {"Watch Start", 84, true, SortKey::number},
      {"Watch Change", 92, true, SortKey::number}, {"Watch %", 70, true, SortKey::number},
      {"Note", 160, false, SortKey::none}};
  return mode == ListMode::portfolio ? portfolio : watch;
}

bool isQuoted(const ListRow& row) {
  // Cash and Total rows can have hasQuote set yet never count as quoted here, so the price columns
  // stay blank for them.
  return row.hasQuote && (row.kind == RowKind::holding || row.kind == RowKind::lot || row.kind == RowKind::watch);
}

std::string cellText(const ListRow& row, ListMode mode, int column) {
  return mode == ListMode::portfolio ? portfolioCell(row, column) : watchCell(row, column);
}

double sortValue(const ListRow& row, ListMode mode, int column) {
  if (mode == ListMode::portfolio) {
    // Text columns (symbol, name and note) return 0, and their listColumns entries carry sort keys
    // other than number. Last Time sorts by the raw quote time.
    switch (column) {
      case pLast: return row.last;
      case pChange: return row.change;
      case pDayPct: return row.dayPct;
      case pDayGain: return row.dayGain;
      case pShares: return row.shares;
      case pBuyPrice: return row.buyPrice;
      case pBasis: return row.basis;
      case pValue: return row.value;
      case pGain: return row.gain;
      case pGainPct: return row.gainPct;
      case pRealized: return row.realized;
      case pIncome: return row.income;
      case pTotalReturn: return row.totalReturn;
      case pTrPct: return row.totalReturnPct;
      case pWeight: return row.weight;
      default: return 0;
    }
  }
  switch (column) {
    case wLastTime: return static_cast<double>(row.quoteTime);
    case wLast: return row.last;
    case wChange: return row.change;
    case wDayPct: return row.dayPct;
    case wVolume: return row.volume;
    case wClose: return row.prevClose;
    case wOpen: return row.open;
    case wHigh: return row.high;
    case wLow: return row.low;
    case wWatchStart: return row.watchStart;
    case wWatchChange: return row.watchChange;
    case wWatchPct: return row.watchPct;
    default: return 0;
  }
}

std::optional<double> colouredValue(const ListRow& row, ListMode mode, int column) {
  static const int portfolioColumns[] = {pChange, pDayPct, pDayGain, pGain, pGainPct, pRealized, pTotalReturn, pTrPct};
  static const int watchColumns[] = {wChange, wDayPct, wWatchChange, wWatchPct};
  const auto contains = [column](const auto& list) {
    for (int c : list)
      if (c == column) return true;
    return false;
  };
  // Only the change, gain and return columns get a colour value, and it is the same number they
  // sort by.
  if (mode == ListMode::portfolio ? !contains(portfolioColumns) : !contains(watchColumns)) return std::nullopt;
  return sortValue(row, mode, column);
}

bool isStaleCell(const ListRow& row, ListMode mode, int column) {
  // Closed rows, header rows, totals and cash are never stale.
  const bool candidate = (row.kind == RowKind::holding || row.kind == RowKind::lot || row.kind == RowKind::watch) && !row.isClosed;
  if (!candidate) return false;
  const int lastColumn = mode == ListMode::portfolio ? static_cast<int>(pLast) : static_cast<int>(wLast);
  // An unquoted Last cell is always stale. When the quote came from cache, every column is stale
  // except the ones that come from transactions, or the watch start.
  if (column == lastColumn && !row.hasQuote) return true;
  if (!row.fromCache) return false;
  if (mode == ListMode::portfolio)
    return column != pShares && column != pBuyPrice && column != pBasis && column != pRealized && column != pIncome;
  return column != wWatchStart;
}

std::vector<int> columnWidthsFrom(const std::string& stored, const std::vector<int>& defaults) {
  std::vector<int> widths;
  std::stringstream in(stored);
  std::string piece;
  // Each default consumes the next comma-separated piece. Missing, unparsable or out-of-range
  // pieces keep the default, and extra pieces are ignored. With defaults 120, 170, 80, the text
  // "90,abc,5" gives 90, 170, 80, since "abc" does not parse and 5 is below 20.
  for (const int fallback : defaults) {
    int width = fallback;
    if (std::getline(in, piece, ',')) {
      int value = 0;
      const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
      // from_chars must consume the whole piece, so leading spaces or signs after digits reject
      // it; accepted widths run from 20 to 1200.
      if (ec == std::errc() && end == piece.data() + piece.size() && value >= 20 && value <= 1200) width = value;
    }
    widths.push_back(width);
  }
  return widths;
}

std::vector<int> columnWidthsFrom(const std::string& stored, ListMode mode) {
  std::vector<int> defaults;
  for (const ListColumn& column : listColumns(mode)) defaults.push_back(column.width);
  return columnWidthsFrom(stored, defaults);
}

std::string columnWidthsText(const std::vector<int>& widths) {
  std::string text;
  // This is the inverse of columnWidthsFrom: 120 and 170 become "120,170". An empty list gives an
  // empty string, which reads back as all defaults.
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(widths[i]);
  }
  return text;
}

}  // namespace pv
