/*
 * Holds the suggestion list's state apart from any drawing: the rows, which of them the caller's
 * list already holds, and the highlight that Enter would pick. show replaces all three together
 * and hide empties them. move and highlightRow only shift the highlight within the current rows.
 */
#include "symbols/suggestion_list.h"

#include "symbols/symbol_text.h"

#include <algorithm>

namespace pv {
namespace {

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts
// once.
size_t codePoints(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

bool SuggestionList::showsNothingFor(std::string_view text) {
  const std::string_view trimmed = trimDirectoryBlanks(text);
  return trimmed.empty() || trimmed.find_first_of(",;") != std::string_view::npos;
}

void SuggestionList::show(std::vector<SymbolSuggestion> rows, std::string_view text,
                          const std::vector<std::string>& existing) {
  m_rows = std::move(rows);
  m_added.assign(m_rows.size(), false);
  std::vector<std::string> existingKeys;
  for (const std::string& symbol : existing) existingKeys.push_back(toDirectoryKey(symbol));
  for (size_t i = 0; i < m_rows.size(); ++i)
    m_added[i] =
        std::find(existingKeys.begin(), existingKeys.end(), toDirectoryKey(m_rows[i].symbol)) != existingKeys.end();

  // The highlight is reset before the empty check, so an empty result leaves no stale highlight.
  m_highlight = -1;
  if (m_rows.empty()) return;
  std::string_view typed = trimDirectoryBlanks(text);
  std::string_view withoutDollar = typed;
  if (!withoutDollar.empty() && withoutDollar.front() == '$') withoutDollar.remove_prefix(1);
  // The dollar is stripped only for this comparison: "$msft" against a first row MSFT gives "MSFT"
  // on both sides.
  const bool firstRowIsTheText = toDirectoryKey(m_rows.front().symbol) == toDirectoryKey(withoutDollar);
  const bool mayBeASymbol =
      codePoints(typed) <= m_maxSymbolLength && typed.find_first_of(" \t") == std::string_view::npos;
  // With the default limit 10, "xyz" whose first row is XYZW may be a symbol, so the highlight is
  // -1. "apple inc" holds a blank, so row 0 is highlighted.
  m_highlight = firstRowIsTheText || !mayBeASymbol ? 0 : -1;
}

void SuggestionList::hide() {
  m_rows.clear();
  m_added.clear();
  m_highlight = -1;
}

void SuggestionList::move(Key key) {
  if (m_rows.empty()) return;
  const int last = static_cast<int>(m_rows.size()) - 1;
  switch (key) {
    // Up from row 0 reaches -1, meaning no highlight, and stops there.
    case Key::up: m_highlight = std::max(-1, std::min(last, m_highlight - 1)); break;
    case Key::down: m_highlight = std::min(last, m_highlight + 1); break;
    case Key::pageUp: m_highlight = 0; break;
    case Key::pageDown: m_highlight = last; break;
  }
}

void SuggestionList::highlightRow(int row) {
  if (row >= 0 && row < static_cast<int>(m_rows.size())) m_highlight = row;
}

bool shouldLookUpOnline(size_t localRows, std::string_view text, std::string_view lastAsked) {
  const std::string_view trimmed = trimDirectoryBlanks(text);
  // lastAsked is compared with the trimmed text, so it must be stored trimmed for a repeat to be
  // caught. "ab" has two code points and never asks.
  return localRows == 0 && codePoints(trimmed) > 2 && trimmed != lastAsked;
}

}  // namespace pv
