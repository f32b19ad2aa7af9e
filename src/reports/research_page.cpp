/*
 * Maps a symbol to a research page name and builds the page address from it. The result is an
 * empty string whenever no valid name exists.
 */
#include "reports/research_page.h"

namespace pv {

std::string researchPageName(const std::string& symbol) {
  std::string page;
  for (char c : symbol) {
    // For example, "BRK.B" gives "brk-b", while "A&B" stops at "&" and gives "".
    if (c >= 'A' && c <= 'Z') page += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) page += c;
    else if (c == '.' || c == '-') page += '-';
    else return {};
  }
  if (page.empty() || page.front() == '-' || page.back() == '-') return {};
  return page;
}

std::string researchPageUrl(const std::string& site, const std::string& symbol, bool isEtf) {
  const std::string page = researchPageName(symbol);
  if (page.empty()) return {};
  return site + (isEtf ? "etfs/" : "stocks/") + page + ".html";
}
}  // namespace pv
