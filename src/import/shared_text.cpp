/*
 * Builds a SharedText. Empty input stores a null pointer, so empty texts allocate nothing, and any
 * other input becomes one immutable string shared by all copies. `str()` of a null text returns
 * the single static empty string from `emptyText`.
 */
#include "import/shared_text.h"

#include <ostream>

namespace pv {

SharedText::SharedText(std::string_view text)
    : m_text(text.empty() ? nullptr : std::make_shared<const std::string>(text)) {}

SharedText::SharedText(std::string&& text)
    : m_text(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}

const std::string& SharedText::emptyText() {
  static const std::string empty;
  return empty;
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }

}  // namespace pv
