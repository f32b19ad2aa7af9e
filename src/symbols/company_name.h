#pragma once
#include <string>
#include <string_view>

namespace pv {

// Turns a listing's security description into the company's name: "Alphabet Inc. - Class A
// Common Stock" → "Alphabet Inc.", "Widget Company (The)" → "The Widget Company". A text that
// would clean down to nothing comes back trimmed.
std::string cleanCompanyName(std::string_view securityName);

// True for a warrant, right, unit, preferred share, note, debenture and the like, given the
// lower-cased security name: such symbols are offered only when typed in full.
bool isSpecialIssueName(std::string_view lowerName);

}  // namespace pv
