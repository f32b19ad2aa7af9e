#pragma once
#include <string>

namespace pv {

// The page name of a symbol on the maker's research site: letters lower-cased, "." and "-" as
// "-"; "" for a symbol with any other character or one whose name would start or end with "-".
std::string researchPageName(const std::string& symbol);

}  // namespace pv
