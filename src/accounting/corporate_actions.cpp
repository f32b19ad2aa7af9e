/*
 * Compares the transactions recorded in each portfolio with the splits and dividends in a symbol's
 * chart data. actionEventsFromSeries turns a quote series into day-numbered events.
 * checkCorporateActions walks every portfolio under a node and, for each symbol the portfolio has
 * opened that also has events, runs proposeForSymbol and then questionSplits. proposeForSymbol
 * replays a private copy of that symbol's transactions through the position engine to size the
 * missing events. It inserts each proposed split into that copy, so later events count shares as
 * if the split were accepted. questionSplits lists recorded splits the data does not match, and
 * the user's nodes are only read.
 */
#include "accounting/corporate_actions.h"

#include "accounting/position_engine.h"
#include "model/number_format.h"
#include "model/series_offsets.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace pv {
namespace {

// Ratios match within one millionth of the larger ratio, or within one millionth absolute when
// both are below 1. For example, 2 and 2.0000015 differ by 1.5e-6, which is under the limit of
// 2e-6, so they count as the same split.
bool sameRatio(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::max(a, b)); }

std::string ratioText(double ratio) { return formatTrimmed(ratio, 6) + " : 1"; }

// Rounds to whole cents: 3 shares at 0.3333 give 0.9999, which becomes 99.99 cents and rounds to
// 1.00.
double roundCents(double value) { return std::round(value * 100) / 100; }

// These types open or add to a position, long or short. actionSymbols uses them to pick the
// symbols to check, so a symbol seen only on other transaction types is passed over.
bool opensShares(TransactionType type) {
  return type == TransactionType::buy || type == TransactionType::reinvest || type == TransactionType::sharesin ||
         type == TransactionType::shortsell;
}

bool paysIncome(TransactionType type) {
  return type == TransactionType::dividend || type == TransactionType::reinvest ||
         type == TransactionType::distribution;
}

void collectPortfolios(const Node& node, std::vector<const Node*>& out) {
  if (node.kind == NodeKind::portfolio) out.push_back(&node);
  if (!node.isContainer()) return;
  for (const auto& child : node.children) collectPortfolios(*child, out);
}

// One symbol's transactions in a portfolio of its own, so that proposals can be added and the
// engine replayed without touching the user's node.
Node symbolPortfolio(const Node& portfolio, const std::string& symbol) {
  Node copy;
  copy.id = portfolio.id;
  copy.kind = NodeKind::portfolio;
  copy.name = portfolio.name;
  copy.costMethod = portfolio.costMethod;
  copy.lotMethod = portfolio.lotMethod;
  for (const Transaction& t : portfolio.transactions)
    if (t.symbol == symbol) copy.transactions.push_back(t);
  return copy;
}

// Shares at the close of the day before `date`: what an ex-date or a split applies to.
double sharesBefore(const Node& working, const std::string& symbol, DayNumber date) {
  // Replays up to the day before `date`; a symbol with no position in the result is taken as
  // holding 0 shares.
  const PortfolioResult result = computePortfolio(working, date - 1);
  const auto it = result.positions.find(symbol);
  return it == result.positions.end() ? 0 : it->second.shares;
}

// A proposal takes effect before the day's own transactions: id 0 sorts first on its date.
void addAccepted(Node& working, const Transaction& proposal) {
  auto& list = working.transactions;
  // upper_bound keeps the list in transactionBefore order, provided it already was, and places the
  // proposal after any entries that compare equal to it.
  list.insert(std::upper_bound(list.begin(), list.end(), proposal, transactionBefore), proposal);
}

// True when a split of the same ratio lies within kSplitMatchDays either side of the date, whether
// the user entered it or it was proposed earlier in this run. For example, an entered ratio-2
// split on day 1000 covers a chart split of ratio 2 on day 1003, since 3 ≤ 5.
bool splitEnteredNear(const Node& working, DayNumber date, double ratio) {
  return std::any_of(working.transactions.begin(), working.transactions.end(), [&](const Transaction& t) {
    return t.type == TransactionType::split && std::abs(t.date - date) <= kSplitMatchDays && sameRatio(t.ratio, ratio);
  });
}

// The first income transaction from the ex-date to kDividendMatchDays after it that no earlier
// ex-date claimed; each pays one dividend only.
bool claimIncome(const Node& working, DayNumber exDate, std::set<std::int64_t>& claimed) {
  // An ex-date on day 500 accepts income dated 500 through 545. A payment on day 520 is claimed by
  // the first ex-date to reach it, so a later ex-date on day 510 must find another. Dividend
  // proposals are never added to the working copy, so only recorded income can be claimed.
  for (const Transaction& t : working.transactions) {
    if (!paysIncome(t.type) || t.date < exDate || t.date > exDate + kDividendMatchDays) continue;
    if (claimed.insert(t.id).second) return true;
  }
  return false;
}

struct Event {
  DayNumber date;
  bool isSplit;
  double value;  // ratio or amount per share
};

// Splits are pushed before dividends and the sort is stable, so on a shared date the split is
// handled first.
std::vector<Event> mergedEvents(const ActionEvents& events) {
  std::vector<Event> merged;
  for (const auto& s : events.splits) merged.push_back({s.date, true, s.ratio});
  for (const auto& d : events.dividends) merged.push_back({d.date, false, d.perShare});
  std::stable_sort(merged.begin(), merged.end(), [](const Event& a, const Event& b) { return a.date < b.date; });
  return merged;
}

void proposeForSymbol(const Node& portfolio, const std::string& symbol, const ActionEvents& events,
                      std::vector<ActionProposal>& out) {
  Node working = symbolPortfolio(portfolio, symbol);
  std::set<std::int64_t> claimed;
  // Events run in date order over one working copy, so a split proposed earlier changes the shares
  // later dividends are sized on. For example, 100 shares and a missing ratio-2 split on day 100
  // give 200 shares before a day-200 ex-date, so a 0.5 dividend is proposed as 100.00.
  // Non-positive ratios or amounts are skipped.
  for (const Event& e : mergedEvents(events)) {
    if (e.value <= 0) continue;
    const double held = sharesBefore(working, symbol, e.date);
    ActionProposal p;
    p.portfolioId = portfolio.id;
    p.portfolio = portfolio.name;
    p.sharesHeld = held;
    p.transaction.date = e.date;
    p.transaction.symbol = symbol;
    if (e.isSplit) {
      // The test is on the absolute share count, so a short holding gets split proposals too. A
      // split is not proposed when nothing was held or a matching split is already entered or
      // proposed nearby.
      if (std::fabs(held) <= 1e-6 || splitEnteredNear(working, e.date, e.value)) continue;
      p.transaction.type = TransactionType::split;
      p.transaction.ratio = e.value;
      p.reason = "The chart data has a " + ratioText(e.value) + " split on " + formatDate(e.date) + " while " +
                 formatShares(held) + " shares were held, and no split of that ratio is entered within " +
                 std::to_string(kSplitMatchDays) + " days.";
      addAccepted(working, p.transaction);
    } else {
      // Short sellers pay dividends rather than receive them; only a long holding is owed one.
      if (held <= 1e-6 || claimIncome(working, e.date, claimed)) continue;
      p.transaction.type = TransactionType::dividend;
      p.transaction.amount = roundCents(held * e.value);
      p.transaction.note = kEstimatedDividendNote;
      p.amountPerShare = e.value;
      p.reason = "The chart data has a dividend of " + formatTrimmed(e.value, 6) + " per share with the ex-date " +
                 formatDate(e.date) + " on " + formatShares(held) +
                 " shares held, and no dividend, reinvestment or distribution is entered in the " +
                 std::to_string(kDividendMatchDays) + " days from it; " + kEstimatedDividendNote + ".";
    }
    out.push_back(std::move(p));
  }
}

void questionSplits(const Node& portfolio, const std::string& symbol, const ActionEvents& events,
                    std::vector<ActionQuestion>& out) {
  for (const Transaction& t : portfolio.transactions) {
    if (t.type != TransactionType::split || t.symbol != symbol) continue;
    if (events.knownFrom != 0 && t.date < events.knownFrom - kSplitMatchDays) continue;
    const ActionEvents::Split* near = nullptr;
    bool confirmed = false;
    // Any chart split in the window with the same ratio confirms the entry. Otherwise the earliest
    // chart split in the window is cited, since the list is ascending. For example, an entered
    // ratio-3 split on day 1000 with a chart ratio-2 split on day 1002 yields a question naming
    // both ratios.
    for (const auto& s : events.splits) {
      if (std::abs(s.date - t.date) > kSplitMatchDays) continue;
      if (sameRatio(s.ratio, t.ratio)) confirmed = true;
      if (!near) near = &s;
    }
    if (confirmed) continue;
    ActionQuestion q{portfolio.id, portfolio.name, symbol, t.id, {}};
    if (near)
      q.reason = "The chart data has a " + ratioText(near->ratio) + " split on " + formatDate(near->date) +
                 ", but this split's ratio is " + ratioText(t.ratio) + ".";
    else
      q.reason = "The chart data knows no split of " + symbol + " within " + std::to_string(kSplitMatchDays) +
                 " days of " + formatDate(t.date) + ".";
    out.push_back(std::move(q));
  }
}

}  // namespace

ActionEvents actionEventsFromSeries(const QuoteSeries& series) {
  ActionEvents events;
  const auto day = [&series](std::int64_t t) { return static_cast<DayNumber>(exchangeDay(series, t)); };
  for (const SplitEvent& s : series.splits)
    if (s.numerator > 0 && s.denominator > 0) events.splits.push_back({day(s.date), s.numerator / s.denominator});
  for (const DividendEvent& d : series.dividends) {
    double perShare = d.amount;
    // Each split dated after the dividend multiplies it back. A dividend stated as 0.25 with one
    // later split of 2 for 1 becomes 0.50 per share of its own day. Dates here are compared as raw
    // series times, before conversion to days.
    for (const SplitEvent& s : series.splits)
      if (s.date > d.date && s.numerator > 0 && s.denominator > 0) perShare *= s.numerator / s.denominator;
    events.dividends.push_back({day(d.date), perShare});
  }
  const auto byDate = [](const auto& a, const auto& b) { return a.date < b.date; };
  std::stable_sort(events.splits.begin(), events.splits.end(), byDate);
  std::stable_sort(events.dividends.begin(), events.dividends.end(), byDate);
  if (!series.bars.empty()) events.knownFrom = day(series.bars.front().time);
  return events;
}

std::vector<std::string> actionSymbols(const Node& node) {
  std::vector<const Node*> portfolios;
  collectPortfolios(node, portfolios);
  std::set<std::string> symbols;
  for (const Node* p : portfolios)
    for (const Transaction& t : p->transactions)
      if (opensShares(t.type) && !t.symbol.empty()) symbols.insert(t.symbol);
  return {symbols.begin(), symbols.end()};
}

ActionCheck checkCorporateActions(const Node& node, const std::map<std::string, ActionEvents>& events) {
  std::vector<const Node*> portfolios;
  collectPortfolios(node, portfolios);
  ActionCheck check;
  // Symbols are gathered per portfolio, so a symbol held in two portfolios is checked in each
  // against that portfolio's own transactions. Proposals come out by portfolio, then by symbol in
  // sorted order, then by event date.
  for (const Node* p : portfolios)
    for (const std::string& symbol : actionSymbols(*p)) {
      const auto it = events.find(symbol);
      if (it == events.end()) continue;
      proposeForSymbol(*p, symbol, it->second, check.proposals);
      questionSplits(*p, symbol, it->second, check.questions);
    }
  return check;
}

}  // namespace pv
