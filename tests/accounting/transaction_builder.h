/*
 * Builds Transaction records and portfolio Node trees for the tests with positional defaults, so
 * each case fits on one line. txn sets the shared fields, and the other transaction helpers take
 * its result or a given transaction and set one more field. portfolioNode makes an unparented
 * portfolio, and adopt hangs it under a parent that then owns it.
 */
#pragma once
// Short constructors for the transactions and nodes the accounting tests replay.
#include "model/day_number.h"
#include "model/records.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace pv::test {

inline DayNumber day(const char* text) { return parseDate(text); }

// Trailing arguments left out stay 0, so txn(1, d, T::buy, "XYZ", 10) is a buy of 10 shares at
// price 0 with no fees or amount.
inline Transaction txn(std::int64_t id, const char* date, TransactionType type, const char* symbol,
                       double shares = 0, double price = 0, double fees = 0, double amount = 0) {
  Transaction t;
  t.id = id;
  t.date = day(date);
  t.type = type;
  t.symbol = symbol;
  t.shares = shares;
  t.price = price;
  t.fees = fees;
  t.amount = amount;
  return t;
}

inline Transaction withPicks(Transaction t, std::initializer_list<LotPick> picks) {
  t.lots = picks;
  return t;
}

inline Transaction splitTxn(std::int64_t id, const char* date, const char* symbol, double ratio) {
  Transaction t = txn(id, date, TransactionType::split, symbol);
  t.ratio = ratio;
  return t;
}

inline Transaction distribution(std::int64_t id, const char* date, const char* symbol, DistributionKind kind,
                                double amount) {
  Transaction t = txn(id, date, TransactionType::distribution, symbol, 0, 0, 0, amount);
  t.dist = kind;
  return t;
}

inline std::unique_ptr<Node> portfolioNode(std::int64_t id, LotMethod method, std::vector<Transaction> txns) {
  auto node = std::make_unique<Node>();
  node->id = id;
  node->kind = NodeKind::portfolio;
  node->name = std::to_string(id);
  node->lotMethod = method;
  node->transactions = std::move(txns);
  return node;
}

// The back pointer is set while child still holds the node. After the move child is empty, so the
// returned reference comes from parent.children.back().
inline Node& adopt(Node& parent, std::unique_ptr<Node> child) {
  child->parent = &parent;
  parent.children.push_back(std::move(child));
  return *parent.children.back();
}

}  // namespace pv::test
