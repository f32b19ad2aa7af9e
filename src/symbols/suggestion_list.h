#pragma once
#include "symbols/symbol_directory.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

// The rules of the suggestion list under a symbol field, apart from any window: what it shows
// for the field's text, which row Enter would pick, and how the keys move the highlight.
class SuggestionList {
 public:
  // `maxSymbolLength` 0 means 10: a text no longer than that, without blanks, may be meant as a
  // symbol of its own, so no row is highlighted and Enter keeps the text as typed.
  explicit SuggestionList(size_t maxSymbolLength = 0) : m_maxSymbolLength(maxSymbolLength ? maxSymbolLength : 10) {}

  // A text that is empty (trimmed) or holds "," or ";" (a list of symbols) shows no list.
  static bool showsNothingFor(std::string_view text);

  // Shows `rows` for the field's `text`: each marked added when its symbol is among `existing`
  // (as directory keys), the highlight set as above.
  void show(std::vector<SymbolSuggestion> rows, std::string_view text, const std::vector<std::string>& existing);
  void hide();

  bool visible() const { return !m_rows.empty(); }
  const std::vector<SymbolSuggestion>& rows() const { return m_rows; }
  bool added(size_t row) const { return row < m_added.size() && m_added[row]; }
  int highlight() const { return m_highlight; }  // -1 for none

  enum class Key { up, down, pageUp, pageDown };
  void move(Key key);
  void highlightRow(int row);

 private:
  size_t m_maxSymbolLength;
  std::vector<SymbolSuggestion> m_rows;
  std::vector<bool> m_added;
  int m_highlight = -1;
};

// The online lookup is asked only when the local directory offered nothing, for a text of
// more than two characters that was not asked already.
bool shouldLookUpOnline(size_t localRows, std::string_view text, std::string_view lastAsked);

}  // namespace pv
