#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace pv {

// One symbol's last known quote. The previous close is last - change.
struct Quote {
  double last = 0;
  double change = 0;
  double changePercent = 0;  // 5 means 5 %
  double open = 0;
  double high = 0;
  double low = 0;
  double volume = 0;
  bool hasOpen = false;
  bool hasHigh = false;
  bool hasLow = false;
  bool hasVolume = false;
  std::int64_t time = 0;     // Unix seconds when the program received it
  bool fromCache = false;    // loaded from lastquotes.json, not yet replaced by a download
};

// Normalised symbol -> quote. The application's table lives on the user-interface thread;
// workers fill tables of their own that are merged into it.
class QuoteTable {
 public:
  const Quote* find(const std::string& symbol) const {
    const auto it = m_quotes.find(symbol);
    return it == m_quotes.end() ? nullptr : &it->second;
  }
  void set(const std::string& symbol, const Quote& quote) { m_quotes[symbol] = quote; }
  // Replaces the whole record of every symbol in `fresh`; others keep their quote.
  void merge(const QuoteTable& fresh) {
    for (const auto& [symbol, quote] : fresh.m_quotes) m_quotes[symbol] = quote;
  }
  void clear() { m_quotes.clear(); }
  bool empty() const { return m_quotes.empty(); }
  size_t size() const { return m_quotes.size(); }
  const std::map<std::string, Quote>& all() const { return m_quotes; }

 private:
  std::map<std::string, Quote> m_quotes;
};

}  // namespace pv
