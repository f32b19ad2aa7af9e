/*
 * Tests how reviewed import rows are committed into a portfolio node of a DataStore, and the
 * held-share replay used for splits. The fixture builds a store with one portfolio and passes
 * sharesHeldAt to commitImport. That lets split rows given as shares added be turned into ratios
 * from the portfolio's own history. The row helpers fill only the ImportRow fields the checks
 * read. The tests then inspect the returned counts, the portfolio's transactions in stored order,
 * and the summary text from commitMessage.
 */
#include "import/held_shares.h"
#include "import/import_commit.h"
#include "model/datastore.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using T = TransactionType;

// inFile defaults to a non-empty marker. The first two tests show a row's inFile text ending up as
// the committed transaction's note.
ImportRow row(const char* date, T type, const char* symbol, double shares, double price, const char* inFile = "x") {
  ImportRow r;
  r.transaction.date = parseDate(date);
  r.transaction.type = type;
  r.transaction.symbol = symbol;
  r.transaction.shares = shares;
  r.transaction.price = price;
  r.inFile = inFile;
  return r;
}

// Builds a split row that carries only the share count added, negative for shares removed. Shares,
// price and ratio stay zero, so commitImport has to work out the ratio itself.
ImportRow sharesAdded(const char* date, const char* symbol, double added) {
  ImportRow r = row(date, T::split, symbol, 0, 0, "STOCK SPLIT");
  r.splitSharesAdded = added;
  return r;
}

class CommitImport : public ::testing::Test {
 protected:
  // The account defaults to empty. The account test passes "Main" so that only rows of that
  // account are considered.
  CommitCounts commit(const ImportResult& result, const std::string& account = "") {
    return commitImport(store, *portfolio, result, account, sharesHeldAt);
  }

  DataStore store;
  Node* portfolio = store.addNode(store.portfolios(), NodeKind::portfolio, "Brokerage");
};

TEST_F(CommitImport, SecondImportOfTheSameFileFindsEveryRowPresent) {
  ImportResult result;
  result.rows = {row("2024-01-02", T::buy, "AAA", 10, 5, "YOU BOUGHT"), row("2024-01-02", T::buy, "AAA", 10, 5),
                 row("2024-01-03", T::sell, "AAA", 5, 6)};
  result.names = {{"AAA", "Triple A Corp"}};
  result.transactionSource = "Some broker";
  // The first two rows differ only in inFile, yet all three are imported. Identical rows inside
  // one file are not collapsed on the first commit.
  const CommitCounts first = commit(result);
  EXPECT_EQ(first.imported, 3);
  EXPECT_EQ(first.duplicates, 0);
  ASSERT_EQ(portfolio->transactions.size(), 3u);
  EXPECT_EQ(portfolio->transactions[0].note, "YOU BOUGHT");
  for (const Transaction& t : portfolio->transactions) EXPECT_EQ(t.source, "Some broker");
  EXPECT_EQ(store.companyName("AAA"), "Triple A Corp");
  EXPECT_TRUE(store.dirty());
  result.rows[2].transaction.fees = 1;  // fees are not compared
  // On the second commit each row, including both of the identical pair, matches an existing
  // transaction. Nothing is added.
  const CommitCounts second = commit(result);
  EXPECT_EQ(second.imported, 0);
  EXPECT_EQ(second.duplicates, 3);
  EXPECT_EQ(portfolio->transactions.size(), 3u);
  EXPECT_EQ(commitMessage(second, portfolio->name),
            "Imported 0 transactions into \"Brokerage\".\n3 rows were already in the portfolio and were skipped.");
}

// The file lists dates newest first. The expected order shows the rows reversed before the date
// sort, so of the two same-day buys, b2 (later in the file) ends up before b1. Ids rise in that
// final stored order.
TEST_F(CommitImport, NewestFirstFilesAreTurnedAroundBeforeTheStableSort) {
  ImportResult result;
  result.rows = {row("2024-01-03", T::sell, "AAA", 1, 6, "third"), row("2024-01-02", T::buy, "AAA", 1, 5, "b1"),
                 row("2024-01-02", T::buy, "AAA", 2, 5, "b2"), row("2024-01-01", T::buy, "AAA", 3, 5, "first")};
  commit(result);
  std::vector<std::string> notes;
  // Ids must rise strictly through the stored order, which the loop checks with this running
  // maximum.
  std::int64_t lastId = 0;
  for (const Transaction& t : portfolio->transactions) {
    notes.push_back(t.note);
    EXPECT_GT(t.id, lastId);
    lastId = t.id;
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"first", "b2", "b1", "third"}));
}

// With 100 shares held, the two 50-share rows on one day are merged into a single split of 100
// added, giving ratio (100 + 100) / 100 = 2. The later row removes 150 of the 200 then held,
// giving 50 / 200 = 0.25.
TEST_F(CommitImport, SharesAddedBecomeASplitRatioFromTheSharesHeld) {
  ImportResult result;
  result.rows = {row("2024-01-02", T::buy, "AAA", 100, 5), sharesAdded("2024-03-01", "AAA", 50),
                 sharesAdded("2024-03-01", "AAA", 50), sharesAdded("2024-03-01", "BBB", 10),
                 sharesAdded("2024-04-01", "AAA", -150)};
  // The three imported rows are the buy, the merged split and the reverse split.
  const CommitCounts counts = commit(result);
  EXPECT_EQ(counts.imported, 3);
  EXPECT_EQ(counts.notImported, 1);  // nothing of BBB was held
  ASSERT_EQ(portfolio->transactions.size(), 3u);
  const Transaction& split = portfolio->transactions[1];
  EXPECT_DOUBLE_EQ(split.ratio, 2);
  EXPECT_EQ(split.note, "Split: 100 shares added");
  const Transaction& reverse = portfolio->transactions[2];
  EXPECT_DOUBLE_EQ(reverse.ratio, 0.25);
  EXPECT_EQ(reverse.note, "Reverse split: 150 shares removed");
  EXPECT_EQ(commitMessage(counts, "P"),
            "Imported 3 transactions into \"P\".\n1 rows were not imported (unchecked, no symbol, or a split without "
            "shares held).");
}

// Of four rows, only the checked Main row with a symbol is imported. notImported is 2 (the
// unchecked row and the one without a symbol), so the IRA row is counted in neither total.
TEST_F(CommitImport, OnlyCheckedRowsOfTheChosenAccountWithTheirSymbols) {
  ImportResult result;
  ImportRow other = row("2024-01-02", T::buy, "AAA", 1, 5);
  other.account = "IRA";
  ImportRow unchecked = row("2024-01-02", T::buy, "BBB", 1, 5);
  unchecked.account = "Main";
  unchecked.checked = false;
  ImportRow noSymbol = row("2024-01-02", T::buy, "", 1, 5);
  noSymbol.account = "Main";
  ImportRow good = row("2024-01-02", T::buy, "CCC", 1, 5);
  good.account = "Main";
  result.rows = {other, unchecked, noSymbol, good};
  const CommitCounts counts = commit(result, "Main");
  EXPECT_EQ(counts.imported, 1);
  EXPECT_EQ(counts.notImported, 2);
  ASSERT_EQ(portfolio->transactions.size(), 1u);
  EXPECT_EQ(portfolio->transactions[0].symbol, "CCC");
}

// The rows are added out of id order on one date. The results show they are replayed by date and
// then by id, with the query date included.
TEST(SharesHeldAt, ReplaysCappedSalesSplitsAndShorts) {
  Node p;
  const auto add = [&](std::int64_t id, const char* date, T type, double shares, double ratio = 0) {
    Transaction t;
    t.id = id;
    t.date = parseDate(date);
    t.type = type;
    t.symbol = "AAA";
    t.shares = shares;
    t.ratio = ratio;
    p.transactions.push_back(t);
  };
  add(1, "2024-01-01", T::buy, 10);
  add(3, "2024-01-02", T::sell, 50);  // capped at the 10 held
  add(2, "2024-01-02", T::buy, 5);
  add(4, "2024-01-03", T::split, 0, 2);
  add(5, "2024-01-04", T::shortsell, 4);
  add(6, "2024-01-05", T::sharesout, 100);
  // The query date is inclusive: the buy made on 01-01 already counts.
  EXPECT_DOUBLE_EQ(sharesHeldAt(p, "AAA", parseDate("2024-01-01")), 10);
  // Replayed by id on 01-02, buy 5 brings the holding to 15, and the sale of 50 is cut to those
  // 15, leaving 0. Replaying the sale first would have left 5.
  EXPECT_DOUBLE_EQ(sharesHeldAt(p, "AAA", parseDate("2024-01-02")), 0);
  // Given the highest id on 01-02, this buy replays after the capped sale (0 + 1 = 1). The 01-03
  // split then doubles it to 2.
  add(7, "2024-01-02", T::buy, 1);
  EXPECT_DOUBLE_EQ(sharesHeldAt(p, "AAA", parseDate("2024-01-03")), 2);
  // The short sale of 4 takes the 2 held down to -2.
  EXPECT_DOUBLE_EQ(sharesHeldAt(p, "AAA", parseDate("2024-01-04")), -2);
  EXPECT_DOUBLE_EQ(sharesHeldAt(p, "AAA", parseDate("2024-01-05")), -4);
  // A symbol with no transactions in the node reports zero.
  EXPECT_DOUBLE_EQ(sharesHeldAt(p, "BBB", parseDate("2024-01-05")), 0);
}

}  // namespace
}  // namespace pv
