/*
 * Builds a node's transactions report. It lists every transaction of the node's portfolios within
 * the date range, in transactionBefore order, one row each, followed by a total row. The cell
 * helpers leave a column blank where it does not apply to the transaction type. A running cash
 * column sums cashEffect in display order.
 */
#include "reports/report_builders.h"
#include "reports/report_symbols.h"

#include "model/datastore.h"
#include "model/number_format.h"
#include "model/record_codes.h"

#include <algorithm>

namespace pv {
namespace {

using T = TransactionType;

bool oneOf(T type, std::initializer_list<T> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

bool isTrade(T type) { return oneOf(type, {T::buy, T::sell, T::shortsell, T::buytocover}); }

std::string sharesCell(const Transaction& t) {
  return oneOf(t.type, {T::buy, T::sell, T::reinvest, T::sharesin, T::sharesout, T::shortsell, T::buytocover})
             ? formatShares(t.shares)
             : std::string();
}

std::string priceCell(const Transaction& t) {
  // A price appears only for trades and reinvestments, and only when it is positive.
  return t.price > 0 && (isTrade(t.type) || t.type == T::reinvest) ? formatPrice(t.price) : std::string();
}

std::string amountCell(const Transaction& t) {
  // A trade shows shares times price rather than its stored amount. A split shows its ratio
  // followed by " : 1".
  if (isTrade(t.type)) return formatMoney(t.shares * t.price);
  if (t.type == T::split) return formatTrimmed(t.ratio, 6) + " : 1";
  return t.amount != 0 ? formatMoney(t.amount) : std::string();
}

// Pairs a transaction with its portfolio, because rows from several portfolios are merged into one
// list.
struct Listed {
  const Transaction* txn;
  const Node* portfolio;
};

}  // namespace

Report buildTransactionsReport(const DataStore& store, const Node& node, DayNumber from, DayNumber to) {
  Report report;
  report.title = "Transactions - " + node.name;
  report.subtitle = rangeText(from, to);
  report.columns = {"Date", "Portfolio", "Type", "Symbol", "Name", "Shares", "Price", "Fees", "Amount", "Cash", "Note"};
  report.rightAligned = {false, false, false, false, false, true, true, true, true, true, false};

  std::vector<Listed> listed;
  for (const Node* portfolio : reportPortfolios(node))
    for (const Transaction& t : portfolio->transactions)
      if (inRange(t.date, from, to)) listed.push_back({&t, portfolio});
  // stable_sort keeps transactions that transactionBefore ranks equal in portfolio order, then in
  // their order within the portfolio.
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Listed& a, const Listed& b) { return transactionBefore(*a.txn, *b.txn); });

  // The Cash column starts at 0 at the first listed transaction, so with a from date it sums only
  // effects inside the range.
  double cash = 0;
  for (const auto& [t, portfolio] : listed) {
    const double effect = cashEffect(*t);
    cash += effect;
    report.addRow(
        {formatDate(t->date), portfolio->name, transactionTypeDisplay(*t), t->symbol, store.companyName(t->symbol),
         sharesCell(*t), priceCell(*t), t->fees > 0 ? formatMoney(t->fees) : std::string(), amountCell(*t),
         effect != 0 ? formatMoney(effect) : std::string(), t->note},
        kRowOrdinary, 0, 0);
  }
  // The total row puts the count of listed transactions in the Name column and the final running
  // cash in Cash. An empty range yields only this row, reading "0 transactions".
  report.addRow(
      {"", "", "Total", "", std::to_string(listed.size()) + " transactions", "", "", "", "", formatMoney(cash), ""},
      kRowTotal, 0, 0);
  return report;
}

}  // namespace pv
