/*
 * Tests the OFX/QFX import path. parseOfx builds a tree of OfxNode from SGML or XML text, and
 * convertOfx walks that tree into an ImportResult of rows, security names, accounts and messages.
 * Fixture statements in both syntaxes must give identical rows, and holdings-only files become
 * opening positions. Non-investment or broken input yields a message or only the rows that were
 * complete. The parser tests pin down tolerance of unclosed tags, comments and entities, and the
 * cap on nesting depth.
 */
#include "expect_rows.h"
#include "import/ofx_parser.h"
#include "import/ofx_reader.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

using T = TransactionType;

// Hands the raw fixture bytes straight to convertOfx, with no text decoding first.
ImportResult readFixture(const std::string& name) {
  return convertOfx(test::readFile(test::testDataPath("import/" + name)));
}

TEST(ConvertOfx, SgmlAndXmlGiveTheSameRows) {
  const ImportResult xml = readFixture("investments_xml.ofx");
  const ImportResult sgml = readFixture("investments_sgml.qfx");
  // Rows keep file order. A negative income row, a buy whose security is missing from the security
  // list and an unsupported transaction type all stay in the list, unchecked with a note, rather
  // than being dropped.
  const std::vector<test::ExpectedRow> expected = {
      {T::buy, "AAPL", 100, 150, 4.95, 0, true, "Bought AAPL"},
      {T::buy, "T2026", 10000, 0.985, 0, 0, true, ""},
      {T::shortsell, "T", 20, 17, 0, 0, true, ""},
      {T::distribution, "AAPL", 0, 0, 0, 12.5, true, ""},
      {T::dividend, "AAPL", 0, 0, 0, 3, false, "Negative income (adjustment): not imported"},
      {T::split, "AAPL", 0, 0, 0, 0, true, ""},
      {T::split, "AAPL", 0, 0, 0, 0, true, ""},
      {T::sharesin, "AAPL", 50, 0, 0, 1000, true, ""},
      {T::sharesout, "AAPL", 50, 0, 0, 0, true, ""},
      {T::interest, "", 0, 0, 0, 7.25, true, "Core interest - Sweep"},
      {T::withdrawal, "", 0, 0, 0, 25, true, ""},
      {T::buy, "", 1, 10, 0, 0, false, "Unknown security 999999999"},
      {T::buy, "AAPL", 0, 0, 0, 0, false, "Not supported: CLOSUREOPT"},
  };
  // inFile carries the element name from the file. Cash-side rows get "Cash: " before their type.
  const std::vector<std::string> inFile = {"BUYSTOCK", "BUYDEBT",  "SELLSTOCK", "INCOME",    "INCOME",
                                           "SPLIT",    "SPLIT",    "TRANSFER",  "TRANSFER",  "Cash: DIV",
                                           "Cash: CREDIT", "BUYSTOCK", "CLOSUREOPT"};
  for (const ImportResult* r : {&xml, &sgml}) {
    EXPECT_EQ(r->source, "OFX / QFX");
    EXPECT_EQ(r->transactionSource, "OFX");
    EXPECT_EQ(r->accounts, std::vector<std::string>{"X-100"});
    test::expectRows(*r, expected);
    ASSERT_EQ(r->rows.size(), inFile.size());
    for (size_t i = 0; i < inFile.size(); ++i) {
      EXPECT_EQ(r->rows[i].inFile, inFile[i]);
      EXPECT_EQ(r->rows[i].account, "X-100");
    }
    // The two SPLIT rows carry ratios 3 and 2, while their shares stay zero in the expected table.
    EXPECT_DOUBLE_EQ(r->rows[5].transaction.ratio, 3);
    EXPECT_DOUBLE_EQ(r->rows[6].transaction.ratio, 2);
    EXPECT_EQ(formatDate(r->rows[0].transaction.date), "2024-01-02");
    EXPECT_EQ(r->rows[0].cusip, "037833100");
    EXPECT_EQ(r->rows[2].securityName, "AT&T Inc");
    EXPECT_EQ(r->rows[3].transaction.dist, DistributionKind::cgshort);
    EXPECT_EQ(formatDate(r->rows[7].transaction.basisDate), "2020-01-15");
    EXPECT_EQ(r->rows[9].transaction.note, "Core interest - Sweep");
    EXPECT_EQ(r->names.at("T"), "AT&T Inc");
    EXPECT_TRUE(r->messages.empty());
  }
}

// With positions and no transactions, each position becomes an opening row. A long holding becomes
// sharesin with amount = shares × price (100 × 150 = 15000), a short becomes shortsell with zero
// amount, and a position without a symbol is left unchecked.
TEST(ConvertOfx, HoldingsBecomeOpeningPositionsWhenNoTransactions) {
  const ImportResult r = readFixture("holdings_only.ofx");
  EXPECT_TRUE(r.holdsPositions);
  ASSERT_EQ(r.rows.size(), 3u);
  const ImportRow& held = r.rows[0];
  EXPECT_EQ(held.transaction.type, T::sharesin);
  EXPECT_EQ(held.transaction.symbol, "AAPL");
  EXPECT_DOUBLE_EQ(held.transaction.shares, 100);
  EXPECT_DOUBLE_EQ(held.transaction.price, 150);
  EXPECT_DOUBLE_EQ(held.transaction.amount, 15000);
  EXPECT_EQ(held.transaction.note, "Opening position");
  EXPECT_EQ(formatDate(held.transaction.date), "2024-03-01");
  EXPECT_TRUE(held.checked);
  EXPECT_EQ(held.importNote, "No cost basis in OFX positions: the file's price was used");
  EXPECT_EQ(held.inFile, "POSSTOCK");
  EXPECT_EQ(r.rows[1].transaction.type, T::shortsell);
  EXPECT_DOUBLE_EQ(r.rows[1].transaction.amount, 0);
  EXPECT_EQ(r.rows[1].transaction.note, "Opening short position");
  EXPECT_FALSE(r.rows[2].checked);
  EXPECT_EQ(r.rows[2].importNote, "No symbol: type one in the Symbol column");
  EXPECT_EQ(r.messages, std::vector<std::string>{"The file has positions but no transactions: they are imported as "
                                                 "opening positions without cost basis."});
}

// Each kind of refusal produces exactly one message: a bank statement without INVSTMTRS, text that
// is not OFX at all, and an investment statement with an empty transaction list.
TEST(ConvertOfx, FilesThatAreNotInvestmentStatements) {
  EXPECT_EQ(readFixture("bank_statement.ofx").messages,
            std::vector<std::string>{
                "The file has no investment statement (INVSTMTRS). Bank and credit card OFX files can't be imported."});
  EXPECT_EQ(convertOfx("Date,Amount\n1/1/2024,5\n").messages,
            std::vector<std::string>{"This is not an OFX / QFX file."});
  EXPECT_EQ(convertOfx("<ofx><INVSTMTRS><INVTRANLIST></INVTRANLIST></INVSTMTRS></ofx>").messages,
            std::vector<std::string>{"No investment transactions or positions were found."});
}

TEST(ConvertOfx, TruncatedFileKeepsWhatWasComplete) {
  const std::string whole = test::readFile(test::testDataPath("import/investments_sgml.qfx"));
  // The cut falls 20 characters past the start of the first SELLSTOCK. Only the two earlier
  // complete rows are kept, and the partial sale is dropped.
  const std::string cut = whole.substr(0, whole.find("<SELLSTOCK>") + 20);
  const ImportResult r = convertOfx(cut);
  ASSERT_EQ(r.rows.size(), 2u);  // no security list: the symbols are unknown
  EXPECT_EQ(r.rows[0].importNote, "Unknown security 037833100");
}

TEST(ParseOfx, TolerantOfSgmlXmlAndBrokenMarkup) {
  // The input mixes a value without a closing tag (B), a closed element (D), a comment, a
  // self-closing E, an entity-escaped value, a stray closing tag and an element left open at the
  // end. E creates no node, NOPE is ignored, and G still lands in the tree. The F value is decoded
  // only once, so its escaped entity remains as literal text.
  const auto root = parseOfx("<OFX><A><B>1<C><D>x</D></C><!-- c --><E/><F>AT&amp;lt;T &amp; co</F></NOPE></A><G>");
  ASSERT_NE(root->child("OFX"), nullptr);
  const OfxNode* a = root->child("OFX")->child("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->value("B"), "1");
  EXPECT_EQ(a->deepValue("D"), "x");
  EXPECT_EQ(a->value("F"), "AT&lt;T & co");
  EXPECT_NE(root->findDescendant("C"), nullptr);
  EXPECT_EQ(root->findDescendant("E"), nullptr);
  EXPECT_NE(root->findDescendant("G"), nullptr);
}

// Ten thousand nested A elements stop at 63 levels below the root, yet the value at the bottom is
// still reachable through deepValue.
TEST(ParseOfx, NestingIsCapped) {
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += "<A>";
  deep += "<V>1";
  const auto root = parseOfx(deep);
  int depth = 0;
  for (const OfxNode* n = root.get(); !n->children.empty(); n = n->children.front().get()) ++depth;
  EXPECT_EQ(depth, 63);
  EXPECT_EQ(root->deepValue("V"), "1");
}

// Replacing &amp; last keeps &amp;lt; as the literal text &lt; instead of decoding it twice.
// &nbsp; becomes a plain space.
TEST(DecodeEntities, AmpersandIsReplacedLast) {
  EXPECT_EQ(decodeEntities("&lt;&gt;&quot;&apos;&nbsp;&amp;&amp;lt;"), "<>\"' &&lt;");
}

}  // namespace
}  // namespace pv
