// Both layouts of the listed-symbol files, with the lines a reader must not take.
#include <gtest/gtest.h>

#include "symbols/listed_file.h"
#include "symbols/symbol_directory.h"

namespace pv {
namespace {

// takeSorted orders the entries by symbol. The test below shows that a repeated symbol is removed
// here, not while parsing.
std::vector<SymbolEntry> parsed(ListedEntries& entries) { return entries.takeSorted(); }

TEST(ListedFile, NasdaqLayoutWithTheLinesToSkip) {
  const std::string text =
      "\xEF\xBB\xBFSymbol|Security Name|Market Category|Test Issue|Financial Status|Round Lot Size|ETF|NextShares\r\n"
      "AACB|Artius II Acquisition Inc. - Class A Ordinary Shares|G|N|N|100|N|N\r\n"
      "AACBR|Artius II Acquisition Inc. - Rights|G|N|N|100|N|N\r\n"
      "\r\n"
      "ZXZZT|NASDAQ TEST STOCK|G|Y|N|100|N|N\r\n"  // a test issue
      "QQQ|Invesco QQQ Trust, Series 1 |G|N|N|100|Y|N\r\n"
      "CAFE|Caf\xE9 Holdings Common Stock|G|N|N|100|N|N\r\n"  // Windows-1252
      "BROKEN|Too few fields|G|N\r\n"
      "|No Symbol Corp|G|N|N|100|N|N\r\n"
      "aacb|A lower-case repeat|G|N|N|100|N|N\r\n"
      "File Creation Time: 0721202521:31|||||||\r\n";
  ListedEntries entries;
  // Five rows count: AACB, AACBR, QQQ, CAFE and the lower-case aacb. The blank, test-issue, short,
  // symbol-less and footer lines do not.
  EXPECT_EQ(parseListedFile(text, kNasdaqSymbolColumn, entries), 5u);
  const auto e = parsed(entries);  // by symbol, the repeat of AACB dropped
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].symbol, "AACB");
  // The " - Class A Ordinary Shares" description is cut from the name.
  EXPECT_EQ(e[0].name, "Artius II Acquisition Inc.");
  EXPECT_FALSE(e[0].isSpecial);
  EXPECT_EQ(e[1].symbol, "AACBR");
  // AACBR is flagged special while AACB, above, is not.
  EXPECT_TRUE(e[1].isSpecial);
  // The lone 0xE9 byte comes out as the two UTF-8 bytes of é, and " Common Stock" is cut.
  EXPECT_EQ(e[2].name, "Caf\xC3\xA9 Holdings");
  EXPECT_EQ(e[3].symbol, "QQQ");
  EXPECT_EQ(e[3].name, "Invesco QQQ Trust, Series 1");  // an ETF's name is only trimmed
  EXPECT_TRUE(e[3].isEtf);
}

TEST(ListedFile, OtherListedAndOldLayouts) {
  const std::string other =
      "ACT Symbol|Security Name|Exchange|CQS Symbol|ETF|Round Lot Size|Test Issue|NASDAQ Symbol\n"
      "A|Agilent Technologies, Inc. Common Stock|N|A|N|100|N|A\n"
      "AA$B|Alcoa Inc. Depositary Shares each representing 1/10th|N|AA-B|N|100|N|AA-B\n"
      "SPY|SPDR S&P 500 ETF Trust|P|SPY|Y|100|N|SPY\n"
      "ZXIET|IEX Test Company Test Symbol Three for IEX|V|ZXIET|N|100|Y|ZXIET\n"
      "File Creation Time: 0721202521:31||||||\n";
  ListedEntries entries;
  // ZXIET has Y in the Test Issue column and is skipped, and the footer is not counted, so three
  // of the lines count.
  EXPECT_EQ(parseListedFile(other, kOtherSymbolColumn, entries), 3u);
  const auto e = parsed(entries);
  ASSERT_EQ(e.size(), 3u);
  // After sorting, e[1] is AA$B, flagged special, and e[2] is SPY, whose ETF column reads Y.
  EXPECT_TRUE(e[1].isSpecial);
  EXPECT_TRUE(e[2].isEtf);

  // The 2015 Nasdaq layout has no ETF column: nothing is an ETF, everything else is read.
  const std::string old =
      "Symbol|Security Name|Market Category|Test Issue|Financial Status|Round Lot Size\r\n"
      "AAL|American Airlines Group, Inc. - Common Stock|Q|N|N|100\r\n"
      "File Creation Time: 0909201521:33|||||\r\n";
  ListedEntries oldEntries;
  EXPECT_EQ(parseListedFile(old, kNasdaqSymbolColumn, oldEntries), 1u);
  const auto oldParsed = parsed(oldEntries);
  ASSERT_EQ(oldParsed.size(), 1u);
  // The row has only six fields, yet it is accepted and " - Common Stock" is still cut.
  EXPECT_EQ(oldParsed[0].name, "American Airlines Group, Inc.");
  EXPECT_FALSE(oldParsed[0].isEtf);
}

TEST(ListedFile, HeadersThatGiveNothing) {
  const char* texts[] = {
      "Ticker|Security Name\nAAA|Aaa Corp\n",      // no symbol column
      "Symbol|Name\nAAA|Aaa Corp\n",               // no name column
      "ACT Symbol|Security Name\nAAA|Aaa Corp\n",  // the other file's column
      "",
      "\n\r\n\n",
  };
  for (const char* text : texts) {
    ListedEntries entries;
    // Each text yields 0 entries. A header without the Nasdaq symbol column or Security Name reads
    // nothing, and empty or blank-only text has no header at all.
    EXPECT_EQ(parseListedFile(text, kNasdaqSymbolColumn, entries), 0u) << text;
  }
}

TEST(SymbolDirectory, TheNasdaqEntryWinsAndKeysFindSpellings) {
  // Both files list BRK.B. The size of 3 counts it once, and the lookups below return the Nasdaq
  // name. The 42 passes straight through as the timestamp.
  const CSymbolDirectory directory("Symbol|Security Name|ETF\nBRK.B|Nasdaq Name Common Stock|N\nZZZ|Zed ETF|Y\n",
                                   "ACT Symbol|Security Name|ETF\nBRK.B|Other Name Common Stock|N\nA|Agilent|N\n", 42);
  EXPECT_EQ(directory.size(), 3u);
  EXPECT_EQ(directory.timestamp(), 42);
  EXPECT_EQ(directory.entries().front().symbol, "A");  // ordered by symbol
  // Blanks, lower case, "-" and "/" all reduce to the key BRK.B.
  EXPECT_EQ(directory.lookupCompanyName(" brk-b "), "Nasdaq Name");
  EXPECT_EQ(directory.lookupCompanyName("brk/b"), "Nasdaq Name");
  // An unknown symbol gives an empty name, and isEtfSymbol gives false.
  EXPECT_EQ(directory.lookupCompanyName("NONE"), "");
  EXPECT_TRUE(directory.isEtfSymbol("zzz"));
  EXPECT_FALSE(directory.isEtfSymbol("A"));
  EXPECT_FALSE(directory.isEtfSymbol("NONE"));
}

}  // namespace
}  // namespace pv
