#pragma once
// A portfolio file holding three lots of XYZ, for the commands that work on one holding.
#include "model/datastore.h"
#include "model/day_number.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace pv::test {

inline Transaction trade(const char* date, TransactionType type, double shares, double price, double fees = 0) {
  Transaction t;
  t.date = parseDate(date);
  t.type = type;
  t.symbol = "XYZ";
  t.shares = shares;
  t.price = price;
  t.fees = fees;
  return t;
}

// Writes a portfolio file with three lots of XYZ, and with the sale too when one is given.
inline std::string writePortfolio(const TempFolder& folder, const std::string& name, LotMethod method,
                                  const Transaction* sale, std::int64_t& portfolioId) {
  DataStore store;
  store.addDefaults();
  Node* portfolio = store.addNode(store.portfolios(), NodeKind::portfolio, "Broker");
  portfolio->lotMethod = method;
  portfolioId = portfolio->id;
  store.addTransaction(*portfolio, trade("2022-01-10", TransactionType::buy, 10, 100));
  store.addTransaction(*portfolio, trade("2023-12-01", TransactionType::buy, 10, 150));
  store.addTransaction(*portfolio, trade("2024-03-01", TransactionType::buy, 10, 80));
  if (sale) store.addTransaction(*portfolio, *sale);
  const std::string path = (folder.path() / name).string();
  store.setFilePath(path);
  EXPECT_TRUE(store.save(SaveNotice::quiet).ok());
  return path;
}

}  // namespace pv::test
