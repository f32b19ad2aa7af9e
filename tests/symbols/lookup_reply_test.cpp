// The lookup service's reply lines.
#include <gtest/gtest.h>

#include "symbols/lookup_reply.h"

namespace pv {
namespace {

TEST(LookupReply, LinesQuotesAndSkippedSymbols) {
  const std::string body =
      "\xEF\xBB\xBF"
      "GE,General Electric Company\r\n"
      "\"BRK B\",Berkshire with a space\n"
      "brk.b,\"Berkshire Hathaway, Inc. \"\"B\"\"\"\n"
      "\n"
      "no comma here\n"
      "GE,General Electric again\n"
      " gm , General\tMotors \f\n"
      ",No symbol\n"
      "<html>,<body>\n"
      "SOC,Soci\xE9t\xE9 G\xE9n\xE9rale\n";
  // Only GE, brk.b, gm and SOC become matches. The quoted "BRK B" with a space is dropped, and so
  // are the second GE and the blank, comma-less, symbol-less and markup lines.
  const auto matches = parseLookupReply(body, 1000);
  ASSERT_EQ(matches.size(), 4u);
  EXPECT_EQ(matches[0].symbol, "GE");
  EXPECT_EQ(matches[0].name, "General Electric Company");
  // The lower-case brk.b comes back upper-cased. In its quoted name the comma does not split, and
  // doubled quotes become one.
  EXPECT_EQ(matches[1].symbol, "BRK.B");
  EXPECT_EQ(matches[1].name, "Berkshire Hathaway, Inc. \"B\"");
  EXPECT_EQ(matches[2].symbol, "GM");
  // The blanks around both fields are trimmed, the tab inside the name becomes a space, and the
  // trailing form feed is dropped.
  EXPECT_EQ(matches[2].name, "General Motors");
  EXPECT_EQ(matches[3].name, "Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale");  // the whole body read as Windows-1252
}

TEST(LookupReply, StopsAtTheLimit) {
  std::string body;
  for (int i = 0; i < 30; ++i) body += "S" + std::to_string(i) + ",Name\n";
  // Thirty lines with a limit of 10 give exactly 10, and an empty body gives none.
  EXPECT_EQ(parseLookupReply(body, 10).size(), 10u);
  EXPECT_TRUE(parseLookupReply("", 10).empty());
}

// The popup's rows keep the symbols as the service writes them; markup and odd symbols are skipped.
TEST(SuggestionReply, RowsAsWrittenWithoutMarkup) {
  const std::string body =
      " brk.b , Berkshire Hathaway Class B\r\n"
      "\r\n"
      "BRK-B,Berkshire again\r"
      "<html>,page\n"
      "ERR,<b>error</b>\n"
      "\"Q\",Quoted symbol\n"
      "TWO WORDS,Blank inside\n"
      "ABCDEFGHIJKLMNOPQRSTU,Too long\n"
      "no comma here\n"
      ",No symbol\n"
      "^gspc,S&P 500, the index\n"
      "SOC,Soci\xE9t\xE9\n";
  // Unlike the lookup reply, BRK-B keeps its hyphen and ^gspc keeps its caret. Only the first
  // comma splits, so the index name keeps ", the index". A lone \r also ends a line.
  const std::vector<LookupMatch> rows = parseSuggestionReply(body, 10);
  std::vector<std::string> seen;
  for (const LookupMatch& row : rows) seen.push_back(row.symbol + "|" + row.name);
  EXPECT_EQ(seen, (std::vector<std::string>{"BRK.B|Berkshire Hathaway Class B", "BRK-B|Berkshire again",
                                            "^GSPC|S&P 500, the index", "SOC|Soci\xC3\xA9t\xC3\xA9"}));
  // The limit keeps the first two rows.
  EXPECT_EQ(parseSuggestionReply(body, 2).size(), 2u);
}

TEST(SearchStatusText, CountsHintsAndErrors) {
  // One match takes the singular. The hint to try Contains appears only for zero startsWith
  // matches, and any non-empty error text replaces the count.
  EXPECT_EQ(searchStatusText(1, "", LookupMatching::contains), "1 match. Double-click or press Enter to select.");
  EXPECT_EQ(searchStatusText(12, "", LookupMatching::startsWith), "12 matches. Double-click or press Enter to select.");
  EXPECT_EQ(searchStatusText(0, "", LookupMatching::startsWith), "No matches. Try \"Contains\" or fewer words.");
  EXPECT_EQ(searchStatusText(0, "", LookupMatching::contains), "No matches.");
  EXPECT_EQ(searchStatusText(0, "Could not connect to the symbol lookup server.", LookupMatching::contains),
            "Could not connect to the symbol lookup server.");
}

}  // namespace
}  // namespace pv
