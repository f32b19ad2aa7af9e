#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace pv {

// A text that copies share rather than duplicate. A broker file repeats the same few account,
// security and action texts over thousands of rows; each proposed row holding its own copy of
// them cost a heap block apiece. The text never changes once made; assigning replaces it.
// Conversions both ways are implicit so that rows read and fill like plain strings.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string_view text);
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
  SharedText(std::string&& text);
  SharedText(const char* text) : SharedText(std::string_view(text)) {}

  const std::string& str() const { return m_text ? *m_text : emptyText(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  const char* c_str() const { return str().c_str(); }
  bool empty() const { return !m_text; }
  std::size_t size() const { return str().size(); }
  void clear() { m_text.reset(); }

  // One overload per kind of text, so that comparing with a std::string is not ambiguous.
  friend bool operator==(const SharedText& a, const SharedText& b) { return a.m_text == b.m_text || a.str() == b.str(); }
  friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }

 private:
  static const std::string& emptyText();

  std::shared_ptr<const std::string> m_text;  // null for the empty text
};

std::ostream& operator<<(std::ostream& out, const SharedText& text);

}  // namespace pv
