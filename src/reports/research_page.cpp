#include "reports/research_page.h"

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

}  // namespace pv
