#pragma once
#include <string>

namespace pv {

// The page name of a symbol on the maker's research site: letters lower-cased, "." and "-" as
// "-"; "" for a symbol with any other character or one whose name would start or end with "-".
std::string researchPageName(const std::string& symbol);

// The research page's address under the maker's site (ending in "/"): ETFs have pages of their
// own, every other symbol a stock page. "" when the symbol has no page name.
std::string researchPageUrl(const std::string& site, const std::string& symbol, bool isEtf);

}  // namespace pv
