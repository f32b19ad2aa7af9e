#pragma once
// Splits and dividends in a symbol's chart data that a portfolio never recorded, and recorded
// splits the data does not confirm.
#include "model/day_number.h"
#include "model/quote_series.h"
#include "model/records.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pv {

// A symbol's events on the exchange's calendar, with dividends in the money of their own day.
struct ActionEvents {
  struct Split {
    DayNumber date = 0;
    double ratio = 0;  // new shares for each old share
  };
  struct Dividend {
    DayNumber date = 0;  // the ex-date
    double perShare = 0;
  };
  std::vector<Split> splits;        // ascending by date
  std::vector<Dividend> dividends;  // ascending by date
  DayNumber knownFrom = 0;          // the data says nothing about earlier days; 0 when it covers all
};

// The chart service states a dividend per share of today's share count; an older dividend is
// multiplied back by the ratios of the splits after it, as the daily closes are.
ActionEvents actionEventsFromSeries(const QuoteSeries& series);

struct ActionProposal {
  std::int64_t portfolioId = 0;
  std::string portfolio;      // its name
  Transaction transaction;    // a split or a dividend, id 0
  double sharesHeld = 0;      // at the close before the event's day
  double amountPerShare = 0;  // dividends only
  std::string reason;
};

struct ActionQuestion {
  std::int64_t portfolioId = 0;
  std::string portfolio;
  std::string symbol;
  std::int64_t txnId = 0;
  std::string reason;
};

struct ActionCheck {
  std::vector<ActionProposal> proposals;  // by portfolio, symbol, date
  std::vector<ActionQuestion> questions;
};

inline constexpr int kSplitMatchDays = 5;
inline constexpr int kDividendMatchDays = 45;
inline constexpr const char* kEstimatedDividendNote = "estimated: the pay date follows the ex-date";

// The symbols the portfolios under `node` (or the node itself) have ever held, sorted.
std::vector<std::string> actionSymbols(const Node& node);

// Checks every portfolio under `node` (or the portfolio itself) against the events of each
// symbol in `events`; symbols without an entry are passed over. Shares held come from the
// position engine over the portfolio with the earlier proposals already added, as if accepted.
ActionCheck checkCorporateActions(const Node& node, const std::map<std::string, ActionEvents>& events);

}  // namespace pv
