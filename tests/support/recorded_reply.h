#pragma once
#include <string>

namespace pv::test {

// The reply body of a saved chart reply: the file itself, or the body a recording of the
// exchange keeps as text or as a document.
std::string recordedReplyBody(const std::string& file);

}  // namespace pv::test
