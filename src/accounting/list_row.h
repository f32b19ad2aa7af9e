#pragma once
#include "model/day_number.h"

#include <cstdint>
#include <set>
#include <string>

namespace pv {

struct AppSettings;

enum class RowKind { header = 0, holding = 1, lot = 2, cash = 3, watch = 4, total = 5 };

// One computed row of the holdings or watch list; the list only draws these values.
struct ListRow {
  RowKind kind = RowKind::holding;
  int level = 0;
  std::string symbol;
  std::string name;
  std::string category;
  std::string note;
  bool hasQuote = false;
  bool isClosed = false;
  bool isShort = false;
  bool isPosition = false;
  bool fromCache = false;
  bool hasAlert = false;
  bool alertFired = false;
  std::int64_t lotTxnId = 0;
  std::int64_t lotPortfolioId = 0;
  DayNumber date = 0;
  double last = 0, change = 0, dayPct = 0;
  double open = 0, high = 0, low = 0, volume = 0;
  bool hasOpen = false, hasHigh = false, hasLow = false, hasVolume = false;
  double prevClose = 0;
  std::int64_t quoteTime = 0;
  double watchStart = 0, watchChange = 0, watchPct = 0;
  bool hasWatch = false;
  DayNumber watchStartDate = 0;
  int lotCount = 0;
  bool hasLots = false;
  bool expanded = false;
  double shares = 0;
  double basis = 0;
  double buyPrice = 0;
  double value = 0;
  double gain = 0, gainPct = 0;
  double dayGain = 0;
  double realized = 0, income = 0;
  double weight = 0;
  double totalReturn = 0, totalReturnPct = 0;
  double absBasis = 0;   // base of the percents of header and Total rows
  double prevValue = 0;  // base of the day percent of header and Total rows
};

// What shapes the rows besides the data: the list's options and the holdings opened to lots.
struct RowOptions {
  bool showClosed = false;
  bool groupByCategory = true;
  std::set<std::string> expanded;

  static RowOptions fromSettings(const AppSettings& settings, std::set<std::string> expanded = {});
};

// The status-bar numbers of a node. Watchlist nodes fill the first block, portfolio nodes the rest.
struct NodeSummary {
  bool isWatch = false;
  int symbols = 0;
  int quoted = 0;
  int unquoted = 0;
  int watchCount = 0;
  double avgDayPct = 0;
  double avgWatchPct = 0;
  double value = 0;
  double basis = 0;
  double absBasis = 0;
  double prevValue = 0;
  double unrealized = 0;
  double dayGain = 0;
  double realized = 0;
  double income = 0;
  double cash = 0;
  double dayPct = 0;   // dayGain / prevValue
  double gainPct = 0;  // unrealized / absBasis
};

}  // namespace pv
