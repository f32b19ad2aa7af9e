/*
 * Checks readBrokerPositions, which reads a holdings snapshot from a positions CSV or an OFX file
 * into BrokerPositions: an as-of date, holdings with shares and a cost that may be unknown, and
 * messages. Files that hold transactions rather than positions are refused with badInput, a text
 * and no holdings. An unreadable path gives ioError instead.
 */
#include "import/broker_positions.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pv {
namespace {

// Linear search by symbol. The pointer points into positions.holdings and is nullptr when no
// holding has that symbol.
const BrokerHolding* holdingOf(const BrokerPositions& positions, const std::string& symbol) {
  for (const BrokerHolding& h : positions.holdings)
    if (h.symbol == symbol) return &h;
  return nullptr;
}

TEST(BrokerPositions, PositionsCsvWithCostAndAsOfDate) {
  BrokerPositions positions;
  ASSERT_TRUE(readBrokerPositions(test::testDataPath("import/reconcile_positions.csv"), positions).ok());
  EXPECT_EQ(formatDate(positions.asOf), "2024-06-28");
  ASSERT_EQ(positions.holdings.size(), 4u);  // cash and the total line are no positions
  const BrokerHolding* msft = holdingOf(positions, "MSFT");
  ASSERT_NE(msft, nullptr);
  EXPECT_DOUBLE_EQ(msft->shares, 20);
  // The cost comes straight from the file, so costKnown is set. The OFX test below shows the
  // opposite case.
  EXPECT_DOUBLE_EQ(msft->cost, 6010);
  EXPECT_TRUE(msft->costKnown);
}

// OFX holdings carry no cost; a short position counts negative and a security without a
// ticker is left out with a word.
TEST(BrokerPositions, OfxHoldingsWithoutCost) {
  BrokerPositions positions;
  ASSERT_TRUE(readBrokerPositions(test::testDataPath("import/holdings_only.ofx"), positions).ok());
  EXPECT_EQ(formatDate(positions.asOf), "2024-03-01");
  const BrokerHolding* aapl = holdingOf(positions, "AAPL");
  ASSERT_NE(aapl, nullptr);
  EXPECT_DOUBLE_EQ(aapl->shares, 90);
  EXPECT_FALSE(aapl->costKnown);
  ASSERT_EQ(positions.messages.size(), 1u);
  EXPECT_NE(positions.messages[0].find("without a symbol"), std::string::npos);
}

// A CSV of transactions, a QIF file and a bank OFX are each refused the same way. The loop makes a
// fresh BrokerPositions for every file so nothing carries over.
TEST(BrokerPositions, FilesWithoutPositionsAreRefused) {
  const char* refused[] = {"import/schwab_transactions.csv", "import/investments.qif", "import/bank_statement.ofx"};
  for (const char* name : refused) {
    BrokerPositions positions;
    const Status status = readBrokerPositions(test::testDataPath(name), positions);
    EXPECT_EQ(status.kind, StatusKind::badInput) << name;
    EXPECT_FALSE(status.text.empty()) << name;
    EXPECT_TRUE(positions.holdings.empty()) << name;
  }
  BrokerPositions positions;
  // The file is looked for in a new, empty temp folder, so the read fails as ioError rather than
  // badInput.
  EXPECT_EQ(readBrokerPositions(test::TempFolder().path() / "missing.csv", positions).kind, StatusKind::ioError);
}

}  // namespace
}  // namespace pv
