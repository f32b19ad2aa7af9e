/*
 * Replays all transactions of the node's portfolios in date and id order to build a daily value
 * history and a chained time-weighted return. computePerformance walks the days from historyDays,
 * applies each day's transactions to a Replay and values what is held at that day's close. It then
 * links the day's return using that day's outside inflows and outflows. Portfolios that track cash
 * and have a deposit are valued with their cash, and their trades only move cash. Other portfolios
 * count each trade as money paid in from outside or taken out. Days must be valued in increasing
 * order, because the price cursors only move forward.
 */
#include "reports/performance.h"

#include "model/records.h"
#include "reports/report_symbols.h"

#include <algorithm>
#include <map>
#include <set>

namespace pv {
namespace {

using T = TransactionType;

bool tradesShares(T type) {
  switch (type) {
    case T::buy:
    case T::sell:
    case T::reinvest:
    case T::sharesin:
    case T::sharesout:
    case T::shortsell:
    case T::buytocover: return true;
    default: return false;
  }
}

// A cash-tracking portfolio without any deposit is valued as if paid from outside.
bool hasDeposit(const Node& portfolio) {
  return std::any_of(portfolio.transactions.begin(), portfolio.transactions.end(),
                     [](const Transaction& t) { return t.type == T::deposit; });
}

struct Entry {
  const Transaction* txn;
  bool cashValued;
};

// The transactions of all the node's portfolios in (date, id) order, each knowing whether its
// portfolio keeps the cash (tracks it and was paid into) or is valued as if paid from outside.
std::vector<Entry> replayOrder(const Node& node) {
  std::vector<Entry> entries;
  for (const Node* portfolio : reportPortfolios(node)) {
    const bool cashValued = portfolio->trackCash && hasDeposit(*portfolio);
    for (const Transaction& t : portfolio->transactions) entries.push_back({&t, cashValued});
  }
  // A stable sort keeps portfolio order for transactions that transactionBefore ranks as equal.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return transactionBefore(*a.txn, *b.txn); });
  return entries;
}

// One traded symbol's state while the days are replayed.
struct Holding {
  const std::vector<PricePoint>* history = nullptr;  // null or empty: no price history
  size_t cursor = 0;                                 // points before it are on or before the day being valued
  double held = 0;                                   // long shares
  double lastPrice = 0;                              // the last positive transaction price
  double cashShares = 0;                             // short shares in cash-valued portfolios
  double shortShares = 0;                            // short shares elsewhere
  double proceeds = 0;                               // their open short proceeds
};

// Cash, net invested and income add up across all days. Inflow and outflow hold one day's outside
// flows only.
class Replay {
 public:
  Replay(const Node& node, const PriceHistories& histories) {
    for (const std::string& symbol : performanceSymbols(node)) {
      Holding& h = m_holdings[symbol];
      if (const auto it = histories.find(symbol); it != histories.end()) h.history = &it->second;
    }
  }

  // This must be called before each day's transactions, or the flows of earlier days leak into
  // this day's return.
  void startDay() { m_inflow = m_outflow = 0; }
  double inflow() const { return m_inflow; }
  double outflow() const { return m_outflow; }
  double netInvested() const { return m_netInvested; }
  double income() const { return m_income; }

  void apply(const Transaction& t, bool cashValued) {
    Holding* h = nullptr;
    // Only trades and splits touch a holding; other types leave h null and work on cash or flows.
    if (tradesShares(t.type) || t.type == T::split) h = &m_holdings[t.symbol];
    const double s = t.shares, p = t.price, f = t.fees, a = t.amount;
    const auto notePrice = [&] {
      if (p > 0) h->lastPrice = p;
    };
    switch (t.type) {
      case T::buy:
        h->held += s;
        notePrice();
        // Paid from outside, buying 10 shares at 50 with a fee of 5 is an inflow of 505. Selling
        // them at 60 with the same fee is an outflow of 595.
        tradeFlow(t, cashValued, p * s + f);
        break;
      case T::sell:
        h->held = dropTiny(h->held - s);
        notePrice();
        tradeFlow(t, cashValued, -(p * s - f));
        break;
      case T::reinvest:
        h->held += s;
        if (p > 0)
          h->lastPrice = p;
        else if (s > 0 && a > 0)
          h->lastPrice = a / s;
        // Outside cash-valued portfolios a reinvestment adds shares with no flow, so its amount
        // shows up as gain.
        if (cashValued) m_cash += cashEffect(t);
        break;
      case T::split:
        if (t.ratio > 0) {
          h->held *= t.ratio;
          h->cashShares *= t.ratio;
          h->shortShares *= t.ratio;
        }
        break;
      case T::sharesin: {
        // The price is the close, else the last trade price, else (amount + fees) / shares. With
        // no prices, an amount of 1000, fees of 10 and 10 shares give 101 a share and a flow of
        // 1010. This flow counts in every portfolio.
        double q = priceOn(*h, t.date);
        if (q <= 0) q = s > 0 ? (a + f) / s : 0;
        h->held += s;
        flow(q * s);
        break;
      }
      case T::sharesout: {
        const double q = std::max(0.0, priceOn(*h, t.date));
        // No more shares leave than are held, and a missing price values them at 0.
        const double m = std::min(s, h->held);
        h->held = dropTiny(h->held - m);
        flow(-(m * q));
        break;
      }
      case T::dividend:
      case T::distribution:
      case T::interest:
        if (cashValued) {
          m_cash += a;
        } else {
          // Income paid from outside is money taken out, so it is a negative flow and is also kept
          // in m_income.
          m_income += a;
          flow(-a);
        }
        break;
      case T::fee:
        if (cashValued) m_cash -= std::abs(a);
        break;
      case T::deposit:
      case T::withdrawal:
        // In these portfolios deposits and withdrawals are the only outside flows, signed by
        // cashEffect.
        if (cashValued) {
          const double c = cashEffect(t);
          m_cash += c;
          flow(c);
        }
        break;
      case T::shortsell:
        notePrice();
        if (cashValued) {
          h->cashShares += s;
          m_cash += cashEffect(t);
        } else {
          h->shortShares += s;
          // Shorting 10 at 50 records proceeds of 500 as an inflow. At a price of 40, value then
          // counts 2 * 500 - 10 * 40 = 600, which is a gain of 100.
          h->proceeds += s * p - f;
          flow(s * p - f);
        }
        break;
      case T::buytocover:
        notePrice();
        if (cashValued) {
          h->cashShares -= std::min(s, h->cashShares);
          m_cash += cashEffect(t);
        } else if (const double m = std::min(s, h->shortShares); m > 0) {
          // Covering takes a share of the proceeds in proportion to the shares covered. Covering
          // all 10 at 40 gives part 500 and a flow of -(1000 - 400) = -600, which removes exactly
          // the value the short held.
          const double part = h->proceeds * m / h->shortShares;
          h->shortShares -= m;
          h->proceeds -= part;
          // Leftovers under 1e-9 shares are cleared together with their proceeds.
          if (h->shortShares < 1e-9) h->shortShares = h->proceeds = 0;
          flow(-(2 * part - (m * p + f)));
        }
        break;
    }
  }

  // The day's value; marks holdings and collects held symbols without any price history.
  double value(DayNumber day, bool& hasHoldings, std::set<std::string>& withoutHistory) {
    double total = m_cash;
    for (auto& [symbol, h] : m_holdings) {
      // Positions within 1e-9 shares count as closed.
      const bool longOpen = h.held > 1e-9, cashShort = h.cashShares > 1e-9, otherShort = h.shortShares > 1e-9;
      if (!longOpen && !cashShort && !otherShort) continue;
      hasHoldings = true;
      // Such symbols are listed even when the last trade price still values them.
      if (!h.history || h.history->empty()) withoutHistory.insert(symbol);
      const double price = priceAdvancing(h, day);
      // A holding with no price at all adds nothing to the total.
      if (price <= 0) continue;
      if (longOpen) total += price * h.held;
      if (cashShort) total -= price * h.cashShares;
      if (otherShort) total += 2 * h.proceeds - h.shortShares * price;
    }
    return total;
  }

 private:
  // Negative remainders also become 0.
  static double dropTiny(double shares) { return shares < 1e-9 ? 0 : shares; }

  // A cash-valued portfolio pays a trade from its cash; any other is paid from outside.
  void tradeFlow(const Transaction& t, bool cashValued, double outside) {
    if (cashValued)
      m_cash += cashEffect(t);
    else
      flow(outside);
  }

  // Net invested takes the signed sum, while inflow and outflow hold the two sides as positive
  // amounts.
  void flow(double x) {
    m_netInvested += x;
    if (x >= 0)
      m_inflow += x;
    else
      m_outflow -= x;
  }

  // The price of a transaction's day: its close on or before then, else the last trade price.
  static double priceOn(const Holding& h, DayNumber day) {
    // A close that is not positive falls back to the last trade price.
    const double close = h.history ? closeOnOrBefore(*h.history, day) : 0;
    return close > 0 ? close : h.lastPrice;
  }

  // The same for the days being valued, which only move forward.
  static double priceAdvancing(Holding& h, DayNumber day) {
    double close = 0;
    if (h.history) {
      const std::vector<PricePoint>& points = *h.history;
      while (h.cursor < points.size() && points[h.cursor].day <= day) ++h.cursor;
      if (h.cursor > 0) close = points[h.cursor - 1].close;
    }
    return close > 0 ? close : h.lastPrice;
  }

  std::map<std::string, Holding> m_holdings;
  double m_cash = 0;
  double m_netInvested = 0;
  double m_income = 0;
  double m_inflow = 0;
  double m_outflow = 0;
};

}  // namespace

// Only trading types with a symbol are used, giving sorted names without duplicates.
std::vector<std::string> performanceSymbols(const Node& node) {
  std::set<std::string> symbols;
  for (const Node* portfolio : reportPortfolios(node))
    for (const Transaction& t : portfolio->transactions)
      if (tradesShares(t.type) && !t.symbol.empty()) symbols.insert(t.symbol);
  return {symbols.begin(), symbols.end()};
}

DayNumber firstTransactionDay(const Node& node) {
  // Dates of 0 are ignored, and 0 comes back when no transaction has a date.
  DayNumber first = 0;
  for (const Node* portfolio : reportPortfolios(node))
    for (const Transaction& t : portfolio->transactions)
      if (t.date != 0 && (first == 0 || t.date < first)) first = t.date;
  return first;
}

// Every price day in [first, last] of any history is included. Transaction dates are used only
// when no history has a day in range. last is always the final day.
std::vector<DayNumber> historyDays(const Node& node, const PriceHistories& histories, DayNumber first, DayNumber last) {
  std::vector<DayNumber> days;
  for (const auto& [symbol, points] : histories)
    for (const PricePoint& p : points)
      if (p.day >= first && p.day <= last) days.push_back(p.day);
  if (days.empty())
    for (const Node* portfolio : reportPortfolios(node))
      for (const Transaction& t : portfolio->transactions)
        if (t.date >= first && t.date <= last) days.push_back(t.date);
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  if (days.empty() || days.back() < last) days.push_back(last);
  return days;
}

PerfResult computePerformance(const Node& node, const PriceHistories& histories, DayNumber first, DayNumber last) {
  const std::vector<Entry> entries = replayOrder(node);
  Replay replay(node, histories);
  std::set<std::string> withoutHistory;
  PerfResult result;
  double previous = 0;
  double twr = 1;
  size_t next = 0;
  for (const DayNumber day : historyDays(node, histories, first, last)) {
    replay.startDay();
    // next persists across days, so each transaction is applied once. Transactions dated before
    // the first day are all applied on the first day.
    for (; next < entries.size() && entries[next].txn->date <= day; ++next)
      replay.apply(*entries[next].txn, entries[next].cashValued);
    PerfPoint point;
    point.day = day;
    point.value = replay.value(day, point.hasHoldings, withoutHistory);
    // The day's return is (value + outflow) / (previous value + inflow). For example, a previous
    // value of 1000, an inflow of 200, a value of 1300 and no outflow give 1300 / 1200. Previous
    // values of 1e-9 or less count as 0.
    const double start = (previous > 1e-9 ? previous : 0) + replay.inflow();
    const double end = point.value + replay.outflow();
    if (start > 1e-9 && end > 1e-9)
      twr *= end / start;
    else
      point.skipped = start > 1e-9 || end > 1e-9;
    point.twr = twr;
    point.netInvested = replay.netInvested();
    point.income = replay.income();
    previous = point.value;
    result.points.push_back(point);
  }
  result.withoutHistory.assign(withoutHistory.begin(), withoutHistory.end());
  return result;
}

}  // namespace pv
