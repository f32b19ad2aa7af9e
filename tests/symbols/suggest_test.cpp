// The order of the suggestion rows: tiers first, then plain shares before ETFs, then symbols
// by length or names alphabetically.
#include <gtest/gtest.h>

#include "symbols/symbol_directory.h"

namespace pv {
namespace {

const CSymbolDirectory& directory() {
  static const CSymbolDirectory d(
      "Symbol|Security Name|Test Issue|ETF\n"
      "AAPL|Apple Inc. - Common Stock|N|N\n"
      "AAPLBB|Aaplbb Industries Common Stock|N|N\n"
      "AAPLB|Aaplb Corp Common Stock|N|N\n"
      "AAPLU|Aapl Acquisition Corp - Units|N|N\n"
      "APIF|AAPL Income Fund Common Stock|N|N\n"
      "ZZAP|Tracker of AAPL Inc. Common Stock|N|N\n"
      "AAPB|GraniteShares 2x Long AAPL Daily ETF|N|Y\n"
      "AAPD|Direxion Daily AAPL Bear 1X Shares|N|Y\n"
      "XAPL|Snapple Holdings Common Stock|N|N\n"
      "ABCD|Abcd Corp Common Stock|N|N\n"
      "ABCDW|Abcd Corp - Warrant|N|N\n"
      "MSFT|Microsoft Corporation - Common Stock|N|N\n"
      "MSFU|Direxion Daily MSFT Bull 2X Shares|N|Y\n"
      "NOTE|Acme Inverse ETN due 2030|N|N\n"
      "ACME|Acme Corp Common Stock|N|N\n",
      "ACT Symbol|Security Name|ETF|Test Issue\n"
      "BRK.B|Berkshire Hathaway Inc. New Common Stock|N|N\n"
      "BRK.A|Berkshire Hathaway Inc. Class A|N|N\n"
      "AA$B|Alcoa Inc. Depositary Shares|N|N\n",
      0);
  return d;
}

std::vector<std::string> symbolsFor(const std::string& text, size_t maxCount = 10) {
  std::vector<std::string> symbols;
  for (const SymbolSuggestion& s : directory().suggest(text, maxCount)) symbols.push_back(s.symbol);
  return symbols;
}

using Symbols = std::vector<std::string>;

TEST(Suggest, TiersAndTheirOrder) {
  const struct {
    const char* typed;
    Symbols expected;
  } cases[] = {
      // exact symbol; longer symbols, shorter first; names starting with it; a word starting
      // with it, plain shares before ETFs, by name. The units are left out; "snapple" has
      // "apple" inside a word only.
      {"aapl", {"AAPL", "AAPLB", "AAPLBB", "APIF", "ZZAP", "AAPD", "AAPB"}},
      {"msft", {"MSFT", "MSFU"}},
      {"$msft", {"MSFT"}},
      {"apple inc", {"AAPL"}},
      {"apple", {"AAPL"}},
      {"abcd", {"ABCD"}},          // the warrant only when typed in full...
      {"abcdw", {"ABCDW"}},        // ...and then first
      {"acme", {"ACME", "NOTE"}},  // an ETN ranks as an ETF
      {"brk-b", {"BRK.B"}},
      {"berkshire", {"BRK.B", "BRK.A"}},  // by cleaned name
      {"aa$b", {}},                       // not a plain symbol and no query either
      {"  ", {}},
      {"qqqqq", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(symbolsFor(c.typed), c.expected) << c.typed;
}

TEST(Suggest, TheMaximumCutsAfterSorting) {
  EXPECT_EQ(symbolsFor("aapl", 3), (Symbols{"AAPL", "AAPLB", "AAPLBB"}));
  EXPECT_EQ(symbolsFor("aapl", 0), Symbols{});
}

TEST(Suggest, RowsCarryTheEntrysNameAndFlags) {
  const auto rows = directory().suggest("abcdw", 10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Abcd Corp");
  EXPECT_TRUE(rows[0].isSpecial);
  EXPECT_FALSE(rows[0].isEtf);
  EXPECT_TRUE(directory().suggest("aapb", 1).at(0).isEtf);
}

TEST(SymbolForCompanyName, OnlyAnExactNameAmongTheFirstThree) {
  const struct {
    const char* name;
    const char* symbol;
  } cases[] = {
      {"Apple Inc.", "AAPL"},
      {"APPLE INC.", "AAPL"},
      {"Apple", ""},  // a prefix of the name is no match
      {"Berkshire Hathaway Inc.", "BRK.B"},
      {"Abcd Corp", "ABCD"},  // the warrant of the same name is never offered
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(directory().symbolForCompanyName(c.name), c.symbol) << c.name;
}

}  // namespace
}  // namespace pv
