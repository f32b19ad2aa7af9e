#pragma once
#include "accounting/alert_rules.h"

#include <string>
#include <string_view>
#include <vector>

namespace pv {

// What the user is told when alerts fire together: "Stock alert" or "Stock alerts", and the
// messages (see firedAlertsText) cut to the 255 characters a notification balloon holds.
struct AlertNotice {
  std::string title;
  std::string text;
};

AlertNotice alertNotice(const std::vector<FiredAlert>& fired);
// The first `count` characters of UTF-8 text; a multi-byte character is kept whole or left out.
std::string firstCharacters(std::string_view text, size_t count);

}  // namespace pv
