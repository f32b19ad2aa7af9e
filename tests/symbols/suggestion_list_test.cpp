// The suggestion list's rules: the highlight Enter would pick, rows already added, the keys,
// and when the online lookup is asked.
#include <gtest/gtest.h>

#include "symbols/suggestion_list.h"

namespace pv {
namespace {

std::vector<SymbolSuggestion> rowsOf(std::initializer_list<const char*> symbols) {
  std::vector<SymbolSuggestion> rows;
  for (const char* symbol : symbols) rows.push_back({symbol, std::string(symbol) + " Corp", false, false});
  return rows;
}

TEST(SuggestionList, TheHighlightEnterWouldPick) {
  const struct {
    const char* text;
    std::vector<SymbolSuggestion> rows;
    size_t maxSymbolLength;
    int highlight;
  } cases[] = {
      {"$msft", rowsOf({"MSFT", "MSFU"}), 0, 0},  // the first row is the text
      {"brk-b", rowsOf({"BRK.B"}), 0, 0},         // as directory keys
      {"msf", rowsOf({"MSFT", "MSFU"}), 0, -1},   // may be a symbol of its own: Enter keeps it
      {"apple inc", rowsOf({"AAPL"}), 0, 0},      // a name with a space
      {"applecomputer", rowsOf({"AAPL"}), 0, 0},  // longer than a symbol
      {"appl", rowsOf({"AAPL"}), 3, 0},           // longer than this field's symbols
      {"x", {}, 0, -1},
  };
  for (const auto& c : cases) {
    SuggestionList list(c.maxSymbolLength);
    list.show(c.rows, c.text, {});
    EXPECT_EQ(list.highlight(), c.highlight) << c.text;
    EXPECT_EQ(list.visible(), !c.rows.empty()) << c.text;
  }
}

TEST(SuggestionList, RowsAlreadyInTheCallersListAreMarked) {
  SuggestionList list;
  list.show(rowsOf({"BRK.B", "BRK.A", "MSFT"}), "brk", {"brk/b", "msft", "IBM"});
  EXPECT_TRUE(list.added(0));
  EXPECT_FALSE(list.added(1));
  EXPECT_TRUE(list.added(2));
  EXPECT_FALSE(list.added(3));
}

TEST(SuggestionList, KeysMoveTheHighlightWithinTheRows) {
  SuggestionList list;
  list.move(SuggestionList::Key::down);  // nothing shown: nothing moves
  EXPECT_EQ(list.highlight(), -1);
  list.show(rowsOf({"AAA", "AAB", "AAC"}), "aa", {});
  using K = SuggestionList::Key;
  const struct {
    K key;
    int highlight;
  } steps[] = {{K::down, 0}, {K::down, 1}, {K::down, 2}, {K::down, 2},     {K::up, 1},
               {K::up, 0},   {K::up, -1},  {K::up, -1},  {K::pageDown, 2}, {K::pageUp, 0}};
  for (const auto& step : steps) {
    list.move(step.key);
    EXPECT_EQ(list.highlight(), step.highlight);
  }
  list.highlightRow(5);
  EXPECT_EQ(list.highlight(), 0);
  list.hide();
  EXPECT_FALSE(list.visible());
  EXPECT_EQ(list.highlight(), -1);
}

TEST(SuggestionList, TextsThatShowNothingAndTheOnlineLookup) {
  for (const char* text : {"", "  ", "AAPL, MSFT", "a;b"}) EXPECT_TRUE(SuggestionList::showsNothingFor(text)) << text;
  EXPECT_FALSE(SuggestionList::showsNothingFor(" aapl "));

  EXPECT_TRUE(shouldLookUpOnline(0, "acme", ""));
  EXPECT_TRUE(shouldLookUpOnline(0, "\xC3\xA9t\xC3\xA9", ""));  // three characters
  EXPECT_FALSE(shouldLookUpOnline(1, "acme", ""));
  EXPECT_FALSE(shouldLookUpOnline(0, "ac", ""));
  EXPECT_FALSE(shouldLookUpOnline(0, " acme ", "acme"));  // asked already, even if it failed
}

}  // namespace
}  // namespace pv
