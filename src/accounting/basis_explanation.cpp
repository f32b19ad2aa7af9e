/*
 * Replays one symbol's transactions through PositionRules, one portfolio at a time, and records
 * what each transaction did to the position and to each lot that is still open. explainNode
 * recurses from a group down to its portfolios and skips watchlists. explainPortfolio sorts the
 * symbol's transactions with transactionBefore, applies them one by one to an OpenPosition, and
 * compares Totals taken before and after each one to build the step's numbers and words. For
 * transaction types that can change existing lots it also compares per-lot states to feed
 * LotStories. Every portfolio adds its steps, lot stories and end totals into the same
 * BasisExplanation.
 */
#include "accounting/basis_explanation.h"

#include "accounting/position_rules.h"
#include "model/number_format.h"
#include "model/record_codes.h"

#include <algorithm>
#include <map>

namespace pv {
namespace {

struct LotState {
  double shares = 0;
  double cost = 0;
};

// The map is keyed by each lot's txnId; lots that share a txnId are summed into a single entry.
std::map<std::int64_t, LotState> lotStates(const Position& p) {
  std::map<std::int64_t, LotState> states;
  for (const Lot& lot : p.lots) {
    LotState& s = states[lot.txnId];
    s.shares += lot.shares;
    s.cost += lot.cost;
  }
  return states;
}

std::string shares(double value) { return formatTrimmed(value, 6); }

std::string splitWords(double ratio) {
  if (!(ratio > 0)) return "Split with no ratio: nothing changes";
  return ratio >= 1 ? formatTrimmed(ratio, 6) + "-for-1 split" : "1-for-" + formatTrimmed(1 / ratio, 6) + " split";
}

// What one transaction did, in the words of its type.
struct Totals {
  double shares = 0;
  double lotCost = 0;
  double realizedLots = 0;
  double realizedAvg = 0;
  // Compared before and after a transaction to detect that a new lot was opened.
  size_t lots = 0;
};

Totals totalsOf(const Position& p) { return {p.shares, p.lotCost, p.realizedLots, p.realizedAvg, p.lots.size()}; }

// These types only append a new lot, so their story starts from the last lot and no lot comparison
// is needed.
bool onlyOpensALot(TransactionType type) {
  return type == TransactionType::buy || type == TransactionType::reinvest || type == TransactionType::sharesin ||
         type == TransactionType::shortsell;
}

// These types touch no lot, so they neither compare lots nor open a story.
bool leavesLotsAlone(TransactionType type) {
  return type == TransactionType::dividend || type == TransactionType::interest || type == TransactionType::fee ||
         type == TransactionType::deposit || type == TransactionType::withdrawal;
}

// Sells, transfers out and covers report the change in total shares rather than t.shares, so the
// words show what the rules actually removed: for example, holding 100 shares before and 60 after
// gives "Sold 40".
std::string stepWords(const Transaction& t, const Totals& before, const Totals& after, double realizedLots,
                      double realizedAvg) {
  const std::string label(transactionTypeLabel(t.type));
  switch (t.type) {
    case TransactionType::buy:
      return "Bought " + shares(t.shares) + " at " + formatPrice(t.price) + ": new lot costing " +
             formatMoney(t.shares * t.price + t.fees);
    case TransactionType::reinvest:
      return "Reinvested " + formatMoney(t.amount > 0 ? t.amount : t.shares * t.price) + " in " + shares(t.shares) +
             " shares: new lot";
    case TransactionType::sharesin:
      return "Transferred in: " + shares(t.shares) + " shares with basis " + formatMoney(t.amount + t.fees) +
             (t.basisDate != 0 ? ", held since " + formatDate(t.basisDate) : std::string());
    case TransactionType::sharesout:
      return "Transferred out: " + shares(before.shares - after.shares) + " shares, lot cost " +
             formatMoney(before.lotCost - after.lotCost) + " removed";
    case TransactionType::sell:
      return "Sold " + shares(before.shares - after.shares) + " at " + formatPrice(t.price) + ": realized " +
             formatSignedMoney(realizedLots) + " on lot cost, " + formatSignedMoney(realizedAvg) + " on average cost";
    case TransactionType::shortsell:
      return "Sold short " + shares(t.shares) + " at " + formatPrice(t.price) + ": short lot of " +
             formatMoney(t.shares * t.price - t.fees) + " proceeds";
    case TransactionType::buytocover:
      // Covering moves a short position toward zero, so after minus before is positive: going from
      // −50 to −20 gives "Covered 30".
      return "Covered " + shares(after.shares - before.shares) + " at " + formatPrice(t.price) + ": realized " +
             formatSignedMoney(realizedLots);
    case TransactionType::split:
      return splitWords(t.ratio) + ": " + shares(before.shares) + " → " + shares(after.shares) + " shares";
    case TransactionType::distribution:
      if (t.dist == DistributionKind::roc) {
        // The cost reduction is measured from the lot cost, and any part beyond the basis is
        // mentioned only when it exceeds half a cent.
        const double reduced = before.lotCost - after.lotCost;
        std::string words = "Return of capital " + formatMoney(t.amount) + ": lot cost reduced by " + formatMoney(reduced);
        if (realizedLots > 0.005) words += ", " + formatMoney(realizedLots) + " beyond the basis realized";
        return words;
      }
      return label + " " + formatMoney(t.amount) + ": income, basis unchanged";
    case TransactionType::dividend:
    case TransactionType::interest: return label + " " + formatMoney(t.amount) + ": income, basis unchanged";
    // The fee is shown as its magnitude, so it reads the same whichever sign it was stored with.
    case TransactionType::fee: return "Fee " + formatMoney(std::abs(t.amount)) + ": basis unchanged";
    case TransactionType::deposit:
    // Deposits and withdrawals fall through to the bare type label.
    case TransactionType::withdrawal: break;
  }
  return label;
}

// Keeps an event list for each lot, held in a std::map by lot id, so appendTo yields the stories
// in ascending id order.
class LotStories {
 public:
  explicit LotStories(std::int64_t portfolioId) : m_portfolioId(portfolioId) {}

  void opened(const Transaction& t, const Lot& lot) {
    add(lot.txnId, t.date, "Opened: " + shares(lot.shares) + " shares costing " + formatMoney(lot.cost),
        LotState{lot.shares, lot.cost});
  }

  // Only lots present both before and after whose shares or cost changed get an event; a lot that
  // appears only afterwards gets none here.
  void changed(const Transaction& t, const std::map<std::int64_t, LotState>& before,
               const std::map<std::int64_t, LotState>& after) {
    for (const auto& [id, now] : after) {
      const auto was = before.find(id);
      if (was != before.end() && (was->second.shares != now.shares || was->second.cost != now.cost))
        add(id, t.date, changeWords(t, was->second, now), now);
    }
    for (const auto& [id, was] : before)
      if (!after.count(id)) m_stories.erase(id);  // closed: only open lots keep a story
  }

  // Moves the stories out, so a second call would append stories that have already been moved
  // from.
  void appendTo(std::vector<LotStory>& out) {
    for (auto& [id, story] : m_stories) out.push_back(std::move(story));
  }

 private:
  static std::string changeWords(const Transaction& t, const LotState& was, const LotState& now) {
    if (t.type == TransactionType::split)
      return splitWords(t.ratio) + ": " + shares(was.shares) + " → " + shares(now.shares) + " shares";
    if (t.type == TransactionType::distribution)
      return "Return of capital: cost reduced by " + formatMoney(was.cost - now.cost);
    // Any other type is described as shares taken away; the absolute values keep a short lot that
    // shrinks toward zero reading as positive.
    const double taken = std::abs(was.shares - now.shares);
    const char* verb = t.type == TransactionType::sharesout    ? "Transferred out "
                       : t.type == TransactionType::buytocover ? "Covered "
                                                               : "Sold ";
    return verb + shares(taken) + " of its shares, cost " + formatMoney(std::abs(was.cost - now.cost)) + " relieved";
  }

  void add(std::int64_t id, DayNumber date, std::string words, const LotState& now) {
    // The story is created on its first event.
    LotStory& story = m_stories[id];
    story.lotId = id;
    story.portfolioId = m_portfolioId;
    story.events.push_back(LotEvent{date, std::move(words), now.shares, now.cost});
  }

  std::int64_t m_portfolioId;
  std::map<std::int64_t, LotStory> m_stories;
};

void explainPortfolio(const Node& portfolio, const std::string& symbol, BasisExplanation& out) {
  std::vector<const Transaction*> history;
  for (const Transaction& t : portfolio.transactions)
    if (t.symbol == symbol) history.push_back(&t);
  if (history.empty()) return;
  // The stable sort keeps file order for transactions that transactionBefore ranks equal.
  std::stable_sort(history.begin(), history.end(),
                   [](const Transaction* a, const Transaction* b) { return transactionBefore(*a, *b); });

  // The scratch result is handed to PositionRules and then dropped; only the OpenPosition is read
  // afterwards.
  PortfolioResult scratch;
  PositionRules rules(scratch, portfolio.lotMethod, portfolio.id);
  OpenPosition open;
  open.position.symbol = symbol;
  LotStories stories(portfolio.id);
  for (const Transaction* t : history) {
    // Only a transaction that can change the lots already there pays for comparing them all.
    const bool compareLots = !onlyOpensALot(t->type) && !leavesLotsAlone(t->type);
    const Totals before = totalsOf(open.position);
    const auto lotsBefore = compareLots ? lotStates(open.position) : std::map<std::int64_t, LotState>();
    rules.apply(open, *t);
    const Position& position = open.position;
    const Totals after = totalsOf(position);
    BasisStep step;
    step.txnId = t->id;
    step.portfolioId = portfolio.id;
    step.date = t->date;
    step.type = t->type;
    step.shares = t->shares;
    step.amount = cashEffect(*t);
    step.sharesAfter = position.shares;
    step.lotCostAfter = position.lotCost;
    step.avgBasisAfter = position.avgBasis;
    // Realized amounts are kept as running totals, so this step's share is the difference between
    // after and before.
    step.realizedLots = after.realizedLots - before.realizedLots;
    step.realizedAvg = after.realizedAvg - before.realizedAvg;
    step.words = stepWords(*t, before, after, step.realizedLots, step.realizedAvg);
    out.steps.push_back(std::move(step));
    if (compareLots) stories.changed(*t, lotsBefore, lotStates(position));
    else if (after.lots > before.lots) stories.opened(*t, position.lots.back());
  }
  stories.appendTo(out.openLots);
  const Position& end = open.position;
  // The end totals are added across portfolios, average basis included.
  out.shares += end.shares;
  out.lotCost += end.lotCost;
  out.avgBasis += end.avgBasis;
  out.realizedLots += end.realizedLots;
  out.realizedAvg += end.realizedAvg;
}

void explainNode(const Node& node, const std::string& symbol, BasisExplanation& out) {
  if (node.kind == NodeKind::portfolio) {
    explainPortfolio(node, symbol, out);
    return;
  }
  // Watchlists are skipped; any other kind of node recurses into its children.
  if (node.kind == NodeKind::watchlist) return;
  for (const auto& child : node.children) explainNode(*child, symbol, out);
}

}  // namespace

// Returns an empty explanation when no portfolio below the node holds the symbol.
BasisExplanation explainBasis(const Node& node, const std::string& symbol) {
  BasisExplanation out;
  explainNode(node, symbol, out);
  return out;
}

}  // namespace pv
