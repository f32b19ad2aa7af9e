#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pv {

// Writes JSON in the portfolio file's layout: one tab per level, every member on its own line,
// ": " after keys, [] and {} when empty, raw UTF-8 with U+FFFD for invalid bytes.
// Callers write the members of an object in ascending key order.
class JsonTextWriter {
 public:
  explicit JsonTextWriter(std::string& out) : m_out(out) {}
  // Hands the text written so far to `spill` (and empties `out`) whenever a closed object has
  // made it large, so that a very long document never sits in memory whole.
  using Spill = std::function<void(std::string_view text)>;
  JsonTextWriter(std::string& out, Spill spill) : m_out(out), m_spill(std::move(spill)) {}

  // Containers nested deeper than `depth` go on one line with no blanks: one line per record
  // keeps a long list readable at half the size.
  void setLineDepth(int depth) { m_lineDepth = depth; }

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // Starts a member of the current object; the value follows.
  void key(std::string_view name);

  void value(std::string_view text);
  void value(const char* text) { value(std::string_view(text)); }
  void value(std::int64_t number);
  void value(double number);
  void value(bool flag);

 private:
  void beforeValue();
  void newline();
  void closeContainer();

  std::string& m_out;
  Spill m_spill;
  int m_depth = 0;
  int m_lineDepth = INT_MAX;
  bool m_first = true;       // no member or element yet in the open container
  bool m_afterKey = false;   // the next value completes a member
};

// The quoted JSON form of a text, as the writer emits it.
void appendJsonString(std::string& out, std::string_view text);
// The shortest text that reads back to the same double; ".0" on whole numbers, "null" when not finite.
void appendJsonDouble(std::string& out, double value);

}  // namespace pv
