/*
 * Shows what a draft sale would realize under each lot method without changing the portfolio.
 * previewSale gives the draft an id and replays the symbol's earlier transactions, using the
 * portfolio's own method, to get the open position just before the draft. For FIFO, LIFO, HIFO and
 * LOFO, and for the user's picks when there are any, it applies the draft to a copy of that
 * position, collecting realized pieces in a throwaway result. outcomeOf splits the gains into
 * short and long term, and picksOf turns an outcome back into lot picks.
 */
#include "accounting/sale_preview.h"

#include "accounting/position_engine.h"
#include "accounting/position_rules.h"

#include <algorithm>
#include <utility>

namespace pv {
namespace {

// The table's order sets the order of the preview outcomes, and isPortfolioMethod maps choices to
// methods through it.
constexpr std::pair<SaleOutcome::Choice, LotMethod> kMethodChoices[] = {{SaleOutcome::Choice::fifo, LotMethod::fifo},
                                                                        {SaleOutcome::Choice::lifo, LotMethod::lifo},
                                                                        {SaleOutcome::Choice::hifo, LotMethod::hifo},
                                                                        {SaleOutcome::Choice::lofo, LotMethod::lofo}};

std::int64_t draftId(const Node& portfolio, const SaleDraft& draft) {
  // An edited draft keeps the id of the transaction it replaces; otherwise, with a highest saved
  // id of 41, the draft gets 42.
  if (draft.replacesId != 0) return draft.replacesId;
  std::int64_t last = 0;
  for (const Transaction& t : portfolio.transactions) last = std::max(last, t.id);
  return last + 1;  // after every saved transaction of its day, as a new one is stored
}

Transaction draftTransaction(const SaleDraft& draft, std::int64_t id, std::vector<LotPick> picks) {
  Transaction t;
  t.id = id;
  t.date = draft.date;
  t.type = draft.type;
  t.symbol = draft.symbol;
  t.shares = draft.shares;
  t.price = draft.price;
  t.fees = draft.fees;
  t.lots = std::move(picks);
  return t;
}

// The symbol's position just before the draft, lots relieved by the portfolio's own method as
// the saved sales were.
OpenPosition positionBefore(const Node& portfolio, const Transaction& draft) {
  std::vector<const Transaction*> history;
  // The draft's own id is excluded so that an edited transaction is not replayed along with the
  // draft that replaces it.
  for (const Transaction& t : portfolio.transactions)
    if (t.symbol == draft.symbol && t.id != draft.id && transactionBefore(t, draft)) history.push_back(&t);
  const auto before = [](const Transaction* a, const Transaction* b) { return transactionBefore(*a, *b); };
  // The stored list is normally in order already.
  if (!std::is_sorted(history.begin(), history.end(), before)) std::stable_sort(history.begin(), history.end(), before);
  // Realized pieces and warnings from the replay go into a scratch result and are dropped; only
  // the open position is returned.
  PortfolioResult scratch;
  PositionRules rules(scratch, portfolio.lotMethod, portfolio.id);
  OpenPosition open;
  open.position.symbol = draft.symbol;
  for (const Transaction* t : history) rules.apply(open, *t);
  return open;
}

// The pieces, average gain and warnings that one method's relief produced.
struct Relief {
  std::vector<RealizedLot> pieces;
  double averageGain = 0;
  std::vector<std::string> warnings;
};

Relief relieve(const Node& portfolio, const OpenPosition& before, const Transaction& draft, LotMethod method) {
  PortfolioResult scratch;
  PositionRules rules(scratch, method, portfolio.id);
  // The draft is applied to a copy, so every method starts from the same lots. The average gain is
  // how much the draft moved the position's realizedAvg.
  OpenPosition open = before;
  rules.apply(open, draft);
  return {std::move(scratch.realized), open.position.realizedAvg - before.position.realizedAvg,
          std::move(scratch.warnings)};
}

SaleOutcome outcomeOf(SaleOutcome::Choice choice, std::vector<RealizedLot> pieces) {
  SaleOutcome outcome;
  outcome.choice = choice;
  for (const RealizedLot& piece : pieces) {
    // Proceeds of 1200 on a long-term cost of 1000 add 200 to longTerm.
    const double gain = piece.proceeds - piece.cost;
    (isLongTerm(piece) ? outcome.longTerm : outcome.shortTerm) += gain;
  }
  outcome.total = outcome.shortTerm + outcome.longTerm;
  outcome.pieces = std::move(pieces);
  return outcome;
}

}  // namespace

SalePreview previewSale(const Node& portfolio, const SaleDraft& draft) {
  SalePreview preview;
  preview.portfolioMethod = portfolio.lotMethod;
  // The plain draft has no picks, so each method picks its own lots.
  const Transaction plain = draftTransaction(draft, draftId(portfolio, draft), {});
  const OpenPosition before = positionBefore(portfolio, plain);

  for (const auto& [choice, method] : kMethodChoices) {
    Relief relief = relieve(portfolio, before, plain, method);
    // The average gain and the warnings are taken from the first pass only, the FIFO one.
    if (preview.outcomes.empty()) {
      preview.averageGain = relief.averageGain;
      preview.warnings = std::move(relief.warnings);
    }
    preview.outcomes.push_back(outcomeOf(choice, std::move(relief.pieces)));
  }
  if (!draft.picks.empty()) {
    // The picked outcome reuses the same before-position, with the draft's picks on the
    // transaction and the portfolio's method passed along; it is appended after the four method
    // outcomes.
    const Transaction picked = draftTransaction(draft, plain.id, draft.picks);
    preview.outcomes.push_back(
        outcomeOf(SaleOutcome::Choice::picked, relieve(portfolio, before, picked, portfolio.lotMethod).pieces));
  }
  return preview;
}

const char* saleChoiceKey(SaleOutcome::Choice choice) {
  switch (choice) {
    case SaleOutcome::Choice::fifo: return "fifo";
    case SaleOutcome::Choice::lifo: return "lifo";
    case SaleOutcome::Choice::hifo: return "hifo";
    case SaleOutcome::Choice::lofo: return "lofo";
    case SaleOutcome::Choice::picked: return "picked";
  }
  // This is reached only for a value outside the enum's named cases.
  return "fifo";
}

bool isPortfolioMethod(SaleOutcome::Choice choice, LotMethod method) {
  // picked is not in the table, so it falls through to false.
  for (const auto& [c, m] : kMethodChoices)
    if (c == choice) return m == method;
  return false;
}

std::vector<LotPick> picksOf(const SaleOutcome& outcome) {
  std::vector<LotPick> picks;
  for (const RealizedLot& piece : outcome.pieces) {
    // Pieces from the same lot merge in order of first appearance: pieces of 30 and 20 shares from
    // one lot give a single pick of 50.
    const auto same = std::find_if(picks.begin(), picks.end(), [&](const LotPick& p) { return p.lot == piece.lotId; });
    if (same != picks.end()) same->shares += piece.shares;
    else picks.push_back(LotPick{piece.lotId, piece.shares});
  }
  return picks;
}

}  // namespace pv
