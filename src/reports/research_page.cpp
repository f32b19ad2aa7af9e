#include "reports/research_page.h"

#include <string_view>

namespace pv {

std::string researchPageName(const std::string& symbol) {
  std::string page;
  for (char c : symbol) {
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

std::string makerSiteName(const std::string& site) {
  std::string_view host = site;
  if (const size_t scheme = host.find("://"); scheme != std::string_view::npos) host.remove_prefix(scheme + 3);
  host = host.substr(0, host.find_first_of("/:?#"));
  if (host.substr(0, 4) == "www.") host.remove_prefix(4);
  std::string name(host);
  if (!name.empty() && name.front() >= 'a' && name.front() <= 'z') name.front() = static_cast<char>(name.front() - 'a' + 'A');
  return name;
}

}  // namespace pv
