/*
 * Turns the corporate-action check's proposals and questions into rows of one ImportResult, giving
 * each portfolio a distinct account label. Committing runs the ordinary import once for each
 * labelled portfolio, over the whole shared result, and adds up the counts.
 */
#include "import/action_review.h"

#include "model/datastore.h"

#include <algorithm>

namespace pv {
namespace {

// Depth-first search. Only a node that both has the id and is a portfolio has its transactions
// searched.
const Transaction* findTransaction(const Node& node, std::int64_t portfolioId, std::int64_t txnId) {
  if (node.id == portfolioId && node.kind == NodeKind::portfolio) {
    const auto it = std::find_if(node.transactions.begin(), node.transactions.end(),
                                 [txnId](const Transaction& t) { return t.id == txnId; });
    return it == node.transactions.end() ? nullptr : &*it;
  }
  for (const auto& child : node.children)
    if (const Transaction* t = findTransaction(*child, portfolioId, txnId)) return t;
  return nullptr;
}

// Portfolio names need not be unique; a repeated name gets its id so each label names one.
std::string labelFor(ActionReview& review, std::int64_t id, const std::string& name) {
  // Tries the plain name first, then "name (id)". For two portfolios named IRA with ids 4 and 9,
  // the first seen gets "IRA" and the other "IRA (9)". The same id reuses its label.
  for (std::string label = name;; label = name + " (" + std::to_string(id) + ")") {
    const auto [it, added] = review.portfolios.emplace(label, id);
    if (added || it->second == id) {
      review.result.addAccount(label);
      return label;
    }
  }
}

}  // namespace

ActionReview actionReview(const Node& checked, const ActionCheck& check) {
  ActionReview review;
  review.result.source = "Corporate actions";
  review.result.transactionSource = "Corporate actions";
  for (const ActionProposal& p : check.proposals) {
    ImportRow row;
    row.transaction = p.transaction;
    row.account = labelFor(review, p.portfolioId, p.portfolio);
    row.inFile = "Chart data";
    row.importNote = p.reason;
    review.result.rows.push_back(std::move(row));
  }
  for (const ActionQuestion& q : check.questions) {
    ImportRow row;
    // When the transaction is not found, the row keeps a default transaction and gets only the
    // question's symbol.
    if (const Transaction* t = findTransaction(checked, q.portfolioId, q.txnId)) row.transaction = *t;
    row.transaction.symbol = q.symbol;
    row.account = labelFor(review, q.portfolioId, q.portfolio);
    row.inFile = "Your split";
    row.importNote = q.reason;
    row.checked = false;
    row.question = true;
    review.result.rows.push_back(std::move(row));
  }
  return review;
}

CommitCounts commitActionReview(DataStore& store, const ActionReview& review, const SharesHeldFn& sharesHeld) {
  CommitCounts total;
  for (const auto& [label, id] : review.portfolios) {
    Node* portfolio = store.findNode(id);
    // Portfolios that no longer exist, or are no longer portfolios, are skipped, and nothing is
    // counted for them.
    if (!portfolio || portfolio->kind != NodeKind::portfolio) continue;
    const CommitCounts counts = commitImport(store, *portfolio, review.result, label, sharesHeld);
    total.imported += counts.imported;
    total.duplicates += counts.duplicates;
    total.notImported += counts.notImported;
  }
  // Questions are never meant to be imported.
  total.notImported -= static_cast<int>(std::count_if(review.result.rows.begin(), review.result.rows.end(),
                                                      [](const ImportRow& r) { return r.question; }));
  return total;
}

}  // namespace pv
