/*
 * In-memory records of the portfolio data: a tree of Nodes whose kind decides which members
 * matter, with transactions, watch items and alerts held as plain values. The enums' explicit
 * numbers are the row indices of the key and label tables. They also back the numeric ranges used
 * by isSecurityType, so they must not be renumbered.
 */
#pragma once
#include "model/day_number.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pv {

enum class NodeKind { root = 0, group = 1, portfolio = 2, watchlist = 3 };
enum class CostMethod { lots = 0, average = 1 };
enum class LotMethod { fifo = 0, lifo = 1, hifo = 2, lofo = 3 };
enum class TransactionType {
  buy = 0, sell = 1, dividend = 2, reinvest = 3, distribution = 4, split = 5, sharesin = 6,
  sharesout = 7, interest = 8, fee = 9, deposit = 10, withdrawal = 11, shortsell = 12, buytocover = 13
};
// Must equal the number of TransactionType values; it sizes the type table in record_codes.cpp.
constexpr int kTransactionTypeCount = 14;
enum class DistributionKind { cglong = 0, cgshort = 1, roc = 2, other = 3 };
enum class AlertField { last = 0, daypct = 1, volume = 2, gainpct = 3 };

// One lot chosen by a sale: the id of the transaction that opened it and the shares taken.
struct LotPick {
  std::int64_t lot = 0;
  double shares = 0;

  bool operator==(const LotPick&) const = default;
};

struct Transaction {
  std::int64_t id = 0;
  DayNumber date = 0;
  TransactionType type = TransactionType::buy;
  std::string symbol;
  double shares = 0;
  double price = 0;
  double fees = 0;
  double amount = 0;
  // Written to the file only for splits; other types keep 0.
  double ratio = 0;
  DistributionKind dist = DistributionKind::cglong;
  // 0 means no basis date, and the member is then not written.
  DayNumber basisDate = 0;
  std::vector<LotPick> lots;
  std::string note;
  std::string source;

  bool operator==(const Transaction&) const = default;
};

struct WatchItem {
  std::string symbol;
  std::string note;
  double start = 0;
  DayNumber startDate = 0;
};

struct Alert {
  std::int64_t id = 0;
  std::string symbol;
  AlertField field = AlertField::last;
  bool below = false;
  double value = 0;
  // 0 means the alert belongs to no portfolio.
  std::int64_t portfolio = 0;
  bool enabled = true;
  std::string note;
  bool armed = true;
  // Empty means the alert has not fired; lastValue only counts when this is set.
  std::string lastFired;
  double lastValue = 0;
};

struct Node {
  std::int64_t id = 0;
  NodeKind kind = NodeKind::group;
  std::string name;
  bool expanded = true;
  std::vector<std::unique_ptr<Node>> children;
  // A non-owning back pointer; ownership runs downward through children's unique_ptrs.
  Node* parent = nullptr;
  std::string currency = "USD";
  CostMethod costMethod = CostMethod::lots;
  LotMethod lotMethod = LotMethod::fifo;
  bool trackCash = false;
  std::vector<Transaction> transactions;  // kept in (date, id) order
  std::map<std::string, std::string> categories;
  std::vector<WatchItem> items;

  // Only root and group hold children; portfolio and watchlist nodes are leaves.
  bool isContainer() const { return kind == NodeKind::root || kind == NodeKind::group; }
};

// Orders transactions by (date, id); used with stable sorts.
inline bool transactionBefore(const Transaction& a, const Transaction& b) {
  // Equal dates fall back to id, so (day 5, id 9) sorts before (day 5, id 12).
  return a.date != b.date ? a.date < b.date : a.id < b.id;
}

// Symbol required: codes 0-7, 12 and 13.
bool isSecurityType(TransactionType type);
// Signed change of the portfolio's cash; positive when cash comes in.
double cashEffect(const Transaction& t);

}  // namespace pv
