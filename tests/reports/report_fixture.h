/*
 * Each test gets a fresh DataStore whose portfolios root holds the group "Family" with the
 * portfolios "Alpha" and "Beta", plus an empty QuoteTable. The helpers add transactions and
 * quotes, then read a built Report back by cells, rows, kinds and signs.
 */
#pragma once
// A small store for the report tests: a group with two portfolios, names and quotes.
#include "model/datastore.h"
#include "model/quote.h"
#include "reports/report.h"
#include "transaction_builder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace pv::test {

class ReportTest : public testing::Test {
 protected:
  // Transactions are added in list order, one addTransaction call each.
  void add(Node* portfolio, std::initializer_list<Transaction> txns) {
    for (const Transaction& t : txns) store.addTransaction(*portfolio, t);
  }
  // Only last and fromCache are set; every other Quote field keeps its default.
  void quote(const std::string& symbol, double last, bool fromCache = false) {
    Quote q;
    q.last = last;
    q.fromCache = fromCache;
    quotes.set(symbol, q);
  }
  // The row whose first cell is `first`; fails the test when there is none.
  static size_t rowOf(const Report& r, const std::string& first, size_t from = 0) {
    for (size_t i = from; i < r.rowCount(); ++i)
      if (r.cell(i, 0) == first) return i;
    ADD_FAILURE() << "no row " << first;
    return 0;
  }
  static std::vector<std::string> column(const Report& r, size_t index) {
    std::vector<std::string> out;
    for (size_t i = 0; i < r.rowCount(); ++i) out.push_back(r.cell(i, index));
    return out;
  }
  static std::vector<std::vector<std::string>> rowsOf(const Report& r) {
    std::vector<std::vector<std::string>> out;
    for (size_t i = 0; i < r.rowCount(); ++i) out.push_back(r.rowCells(i));
    return out;
  }
  static std::vector<int> kindsOf(const Report& r) {
    std::vector<int> out;
    for (size_t i = 0; i < r.rowCount(); ++i) out.push_back(r.rowKind(i));
    return out;
  }
  static std::vector<int> signsOf(const Report& r) {
    std::vector<int> out;
    for (size_t i = 0; i < r.rowCount(); ++i) out.push_back(r.rowSign(i));
    return out;
  }

  // Members initialise in declaration order: store must come before group, and group before a and
  // b, because their initialisers use them.
  DataStore store;
  QuoteTable quotes;
  Node* group = store.addNode(store.portfolios(), NodeKind::group, "Family");
  Node* a = store.addNode(*group, NodeKind::portfolio, "Alpha");
  Node* b = store.addNode(*group, NodeKind::portfolio, "Beta");
};

}  // namespace pv::test
