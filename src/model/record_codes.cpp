/*
 * Maps each record enum to its file key and dialog label through fixed tables indexed by the
 * enum's numeric value. It also derives a transaction's display text, whether its type moves
 * shares, and its signed effect on cash. A row's position is its code in both directions, so rows
 * must stay in enum order. Lookups by key scan linearly and return no value for unknown text.
 * Lookups by code fall back to the first row when out of range.
 */
#include "model/record_codes.h"

#include <array>
#include <cmath>

namespace pv {
namespace {

struct CodeText {
  std::string_view key;
  std::string_view label;
};

// Node kinds have no dialog label; only the key column is ever read.
constexpr std::array<CodeText, 4> kNodeKinds = {{{"root", ""}, {"group", ""}, {"portfolio", ""}, {"watchlist", ""}}};
constexpr std::array<CodeText, 4> kLotMethods = {{{"fifo", "First in, first out (FIFO)"},
                                                  {"lifo", "Last in, first out (LIFO)"},
                                                  {"hifo", "Highest cost first"},
                                                  {"lofo", "Lowest cost first"}}};
// Row order must match TransactionType's values 0 to 13, since the row index is the code.
constexpr std::array<CodeText, kTransactionTypeCount> kTypes = {{{"buy", "Buy"},
                                                                 {"sell", "Sell"},
                                                                 {"dividend", "Dividend"},
                                                                 {"reinvest", "Reinvest"},
                                                                 {"distribution", "Distribution"},
                                                                 {"split", "Split"},
                                                                 {"sharesin", "Shares In"},
                                                                 {"sharesout", "Shares Out"},
                                                                 {"interest", "Interest"},
                                                                 {"fee", "Fee"},
                                                                 {"deposit", "Deposit"},
                                                                 {"withdrawal", "Withdrawal"},
                                                                 {"shortsell", "Sell Short"},
                                                                 {"buytocover", "Buy to Cover"}}};
constexpr std::array<CodeText, 4> kDistributions = {{{"cglong", "Long-term capital gain"},
                                                     {"cgshort", "Short-term capital gain"},
                                                     {"roc", "Return of capital"},
                                                     {"other", "Other distribution"}}};
constexpr std::array<CodeText, 4> kAlertFields = {
    {{"last", "Last Price"}, {"daypct", "Day %"}, {"volume", "Volume"}, {"gainpct", "Gain %"}}};

// Returns the enum whose position holds an exactly equal key. The comparison is case-sensitive, so
// "Buy" or "BUY" yields no value, and so does an empty key.
template <typename Enum, size_t N>
std::optional<Enum> fromKey(const std::array<CodeText, N>& table, std::string_view key) {
  for (size_t i = 0; i < N; ++i)
    if (table[i].key == key) return static_cast<Enum>(i);
  return std::nullopt;
}

// An out-of-range code reads row 0: static_cast<LotMethod>(7) yields "fifo". A negative code
// converts to a huge size_t and falls back the same way.
template <size_t N, typename Enum>
const CodeText& entry(const std::array<CodeText, N>& table, Enum code) {
  const auto i = static_cast<size_t>(code);
  return table[i < N ? i : 0];
}

}  // namespace

std::string_view nodeKindKey(NodeKind kind) { return entry(kNodeKinds, kind).key; }
std::string_view lotMethodKey(LotMethod method) { return entry(kLotMethods, method).key; }
std::string_view lotMethodLabel(LotMethod method) { return entry(kLotMethods, method).label; }
std::string_view transactionTypeKey(TransactionType type) { return entry(kTypes, type).key; }
std::string_view transactionTypeLabel(TransactionType type) { return entry(kTypes, type).label; }
std::string_view distributionKey(DistributionKind kind) { return entry(kDistributions, kind).key; }
std::string_view distributionLabel(DistributionKind kind) { return entry(kDistributions, kind).label; }
std::string_view alertFieldKey(AlertField field) { return entry(kAlertFields, field).key; }
std::string_view alertFieldLabel(AlertField field) { return entry(kAlertFields, field).label; }

std::optional<TransactionType> transactionTypeFromKey(std::string_view key) {
  return fromKey<TransactionType>(kTypes, key);
}
std::optional<LotMethod> lotMethodFromKey(std::string_view key) { return fromKey<LotMethod>(kLotMethods, key); }
std::optional<DistributionKind> distributionFromKey(std::string_view key) {
  return fromKey<DistributionKind>(kDistributions, key);
}
std::optional<AlertField> alertFieldFromKey(std::string_view key) { return fromKey<AlertField>(kAlertFields, key); }

// A distribution of kind roc gives "Distribution (Return of capital)"; a buy gives just "Buy".
std::string transactionTypeDisplay(const Transaction& t) {
  std::string text(transactionTypeLabel(t.type));
  if (t.type == TransactionType::distribution) {
    text += " (";
    text += distributionLabel(t.dist);
    text += ")";
  }
  return text;
}

// Codes 0 to 7 run from buy to sharesout, and 12 and 13 are shortsell and buytocover. Interest,
// fee, deposit and withdrawal (8 to 11) need no symbol.
bool isSecurityType(TransactionType type) {
  const int code = static_cast<int>(type);
  return (code >= 0 && code <= 7) || code == 12 || code == 13;
}

// Trades use shares * price, and fees always reduce cash. Buying 10 at 5.00 with 1.00 fees gives
// -51.00; selling the same gives 49.00. Dividend, distribution and interest keep amount's own
// sign. Fee, withdrawal and deposit force the sign through the absolute value. Reinvest changes
// cash only by its fees.
double cashEffect(const Transaction& t) {
  switch (t.type) {
    case TransactionType::buy:
    case TransactionType::buytocover: return -(t.shares * t.price + t.fees);
    case TransactionType::sell:
    case TransactionType::shortsell: return t.shares * t.price - t.fees;
    case TransactionType::dividend:
    case TransactionType::distribution:
    case TransactionType::interest: return t.amount;
    case TransactionType::reinvest: return -t.fees;
    case TransactionType::fee:
    case TransactionType::withdrawal: return -std::fabs(t.amount);
    case TransactionType::deposit: return std::fabs(t.amount);
    case TransactionType::split:
    case TransactionType::sharesin:
    case TransactionType::sharesout: return 0;
  }
  // Reached only for a value outside the enum's named codes.
  return 0;
}

}  // namespace pv
