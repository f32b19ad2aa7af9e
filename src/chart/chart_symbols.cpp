/*
 * Turns the symbol box's typed text into a list of upper-case symbols with no repeats, appends a
 * found symbol to that text, and spells a symbol the way the chart service asks for it. Every part
 * of a list passes through NormalizeChartSymbol.
 */
#include "chart/chart_symbols.h"

#include <algorithm>

#include "model/text_utils.h"

namespace pv {
namespace {

constexpr std::size_t kMaxSymbolLength = 20;

bool isSymbolByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '=' || c == '^' || c == '_';
}

bool isSeparator(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == ';'; }

}  // namespace

std::string NormalizeChartSymbol(std::string_view part) {
  std::string symbol;
  for (char c : part) {
    // Space and every control byte are skipped, so "ms ft" gives "MSFT"; bytes from 0x80 up fail
    // isSymbolByte and empty the result.
    if (static_cast<unsigned char>(c) < '!') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!isSymbolByte(c)) return {};
    symbol += c;
  }
  return symbol.size() <= kMaxSymbolLength ? symbol : std::string();
}

std::vector<std::string> ParseSymbolList(std::string_view text) {
  std::vector<std::string> symbols;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    std::string symbol = NormalizeChartSymbol(text.substr(start, end - start));
    // Empty parts between adjacent separators normalise to "" and are dropped: "msft, aapl;MSFT"
    // gives MSFT, AAPL.
    if (!symbol.empty() && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
      symbols.push_back(std::move(symbol));
    start = end + 1;
  }
  return symbols;
}

std::string AppendSymbolText(std::string_view text, std::string_view found) {
  std::string kept(trimView(text));
  while (!kept.empty() && (kept.back() == ',' || static_cast<unsigned char>(kept.back()) <= ' ')) kept.pop_back();
  if (!kept.empty()) kept += ", ";
  return kept.append(found);
}

std::string chartServiceSymbol(std::string_view symbol) {
  std::string text(symbol);
  std::replace(text.begin(), text.end(), '.', '-');
  return text;
}

}  // namespace pv
