#include "accounting/alert_notice.h"

#include "model/text_decode.h"

namespace pv {

AlertNotice alertNotice(const std::vector<FiredAlert>& fired) {
  return {fired.size() == 1 ? "Stock alert" : "Stock alerts", firstCharacters(firedAlertsText(fired), 255)};
}

std::string firstCharacters(std::string_view text, size_t count) {
  size_t end = 0;
  for (size_t characters = 0; characters < count && end < text.size(); ++characters) {
    // A byte that starts no sequence counts as a character of its own.
    const size_t length = utf8SequenceLength(static_cast<unsigned char>(text[end]));
    end += length == 0 ? 1 : length;
  }
  return std::string(text.substr(0, end));
}

}  // namespace pv
