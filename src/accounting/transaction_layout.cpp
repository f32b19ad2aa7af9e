/*
 * Holds one dialog layout per transaction type, indexed by type code. It also provides small
 * helpers that decide which fields the dialog enables and reads, and the summary line computed
 * from the parsed fields.
 */
#include "accounting/transaction_layout.h"

#include "model/number_format.h"

#include <array>

namespace pv {
namespace {

using Extra = TransactionLayout::Extra;
using Lots = TransactionLayout::Lots;

// In type code order.
const std::array<TransactionLayout, kTransactionTypeCount> kLayouts = {{
    {true, true, true, nullptr, Extra::none, Lots::none,
     "Shares bought at the price; fees are added to the cost basis."},
    {true, true, true, nullptr, Extra::none, Lots::longLots,
     "Check lots to sell from them; with none checked the portfolio's lot method picks them."},
    {false, false, false, "Amount:", Extra::none, Lots::none, "Cash dividend received."},
    {true, true, true, "Reinvested:", Extra::none, Lots::none,
     "Dividend reinvested: counted as income and as a new lot."},
    {false, false, false, "Amount:", Extra::kind, Lots::none,
     "Capital gain distributions are income; return of capital lowers the cost basis."},
    {false, false, false, nullptr, Extra::ratio, Lots::none,
     "New shares for each old share: 2 for a 2-for-1 split, 0.1 for a 1-for-10 reverse split."},
    {true, false, true, "Cost basis:", Extra::acquired, Lots::none,
     "Shares transferred in (from another broker, gift, spin-off) with their cost basis."},
    {true, false, false, nullptr, Extra::none, Lots::longLots, "Shares transferred out: no sale, no gain."},
    {false, false, false, "Amount:", Extra::none, Lots::none, "Interest received (symbol optional)."},
    {false, false, false, "Amount:", Extra::none, Lots::none, "Account fee, margin interest or tax withheld."},
    {false, false, false, "Amount:", Extra::none, Lots::none, "Cash added to the account."},
    {false, false, false, "Amount:", Extra::none, Lots::none, "Cash taken out of the account."},
    {true, true, true, nullptr, Extra::none, Lots::none,
     "Borrowed shares sold: a short position (negative shares). It gains when the price falls."},
    {true, true, true, nullptr, Extra::none, Lots::shortLots,
     "Shares bought back to close a short position. Check short lots, or none for the lot method."},
}};

}  // namespace

// at() throws std::out_of_range for a code past the table, so the table must hold one entry per
// type, in code order.
const TransactionLayout& transactionLayout(TransactionType type) { return kLayouts.at(static_cast<size_t>(type)); }

bool symbolEnabled(TransactionType type) {
  // Every other type, interest and fees included, keeps the symbol field enabled.
  return type != TransactionType::deposit && type != TransactionType::withdrawal;
}

bool hasPrice(TransactionType type) { return transactionLayout(type).price; }

bool readsAmount(TransactionType type) {
  // Any type not listed here, including one added later, reads the amount.
  switch (type) {
    case TransactionType::buy:
    case TransactionType::sell:
    case TransactionType::split:
    case TransactionType::sharesout:
    case TransactionType::shortsell:
    case TransactionType::buytocover: return false;
    default: return true;
  }
}

std::string transactionSummary(TransactionType type, double shares, double price, double fees, double amount) {
  switch (type) {
    case TransactionType::buy:
    // 10 shares at 25 with fees of 5 cost 255, while a sale of the same shares nets 245.
    case TransactionType::buytocover: return "Total cost: " + formatMoney(shares * price + fees);
    case TransactionType::sell: return "Net proceeds: " + formatMoney(shares * price - fees);
    case TransactionType::shortsell: return "Credit received: " + formatMoney(shares * price - fees);
    // When no positive amount was entered, the reinvested value falls back to shares times price.
    case TransactionType::reinvest: return "Reinvested: " + formatMoney(amount > 0 ? amount : shares * price);
    case TransactionType::sharesin:
      // A cost basis of 1000 with fees of 10 over 100 shares gives 10.10 per share. Without
      // positive shares and amount the summary is empty.
      if (shares > 0 && amount > 0) return "Cost / share: " + formatPrice((amount + fees) / shares);
      return {};
    default: return {};
  }
}

}  // namespace pv
