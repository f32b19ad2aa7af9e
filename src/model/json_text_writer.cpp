/*
 * Produces JSON text in a caller's string. appendJsonString copies runs of plain ASCII whole,
 * escapes quotes, backslashes and control bytes, and replaces broken UTF-8. JsonTextWriter tracks
 * the open depth, whether the current container has a member yet, and whether a key awaits its
 * value. Each value passes through beforeValue for its comma and line break, so beginObject,
 * key("a"), value(1), endObject gives {, newline, tab, "a": 1, newline, }.
 */
#include "model/json_text_writer.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace pv {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of s, or 0 with `consumed` set to the
// bytes of the broken prefix (at least 1) that one replacement character stands for.
size_t validSequence(std::string_view s, size_t& consumed) {
  // The second byte's range narrows to A0..BF after E0, 80..9F after ED, 90..BF after F0 and
  // 80..8F after F4. This follows the Unicode table of well-formed sequences and rejects overlong
  // forms, surrogates and values above U+10FFFF.
  const auto b0 = static_cast<unsigned char>(s[0]);
  size_t length = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) length = 2;
  else if (b0 >= 0xE0 && b0 <= 0xEF) length = 3, lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
  else if (b0 >= 0xF0 && b0 <= 0xF4) length = 4, lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
  else {
    consumed = 1;
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    const bool inRange = k < s.size() && static_cast<unsigned char>(s[k]) >= (k == 1 ? lo : 0x80) &&
                         static_cast<unsigned char>(s[k]) <= (k == 1 ? hi : 0xBF);
    if (!inRange) {
      // A broken or truncated sequence costs one replacement for its bytes so far: E2 82 followed
      // by A gives one replacement, and A is then read normally.
      consumed = k;
      return 0;
    }
  }
  return length;
}

bool isPlainAscii(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  size_t i = 0;
  while (i < text.size()) {
    // Runs of plain ASCII (nearly every key, symbol and date) go across in one piece.
    size_t plain = i;
    while (plain < text.size() && isPlainAscii(static_cast<unsigned char>(text[plain]))) ++plain;
    out.append(text.data() + i, plain - i);
    i = plain;
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      size_t consumed = 0;
      const size_t length = validSequence(text.substr(i), consumed);
      if (length) {
        out.append(text.substr(i, length));
        i += length;
      } else {
        out.append(kReplacement);
        i += consumed;
      }
      continue;
    }
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (c < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out.append("\\u00");
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

void appendJsonDouble(std::string& out, double value) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) {
    out.append("null");
    return;
  }
  char buf[64];
  // The same shortest round-trip form the JSON library dumps, so files match byte for byte.
  char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, end);
}

void JsonTextWriter::newline() {
  // Inside containers deeper than the line depth nothing breaks. With setLineDepth(1), an object
  // opened at depth 1 holds its members at depth 2 and prints as {"a":1,"b":2}.
  if (m_depth > m_lineDepth) return;
  m_out.push_back('\n');
  m_out.append(static_cast<size_t>(m_depth), '\t');
}

void JsonTextWriter::beforeValue() {
  // A value after a key stays on the key's line and needs no comma.
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  if (m_depth > 0) {
    if (!m_first) m_out.push_back(',');
    newline();
  }
  m_first = false;
}

void JsonTextWriter::key(std::string_view name) {
  if (!m_first) m_out.push_back(',');
  newline();
  m_first = false;
  appendJsonString(m_out, name);
  m_out.append(m_depth > m_lineDepth ? ":" : ": ");
  m_afterKey = true;
}

void JsonTextWriter::beginObject() {
  beforeValue();
  m_out.push_back('{');
  ++m_depth;
  m_first = true;
}

void JsonTextWriter::closeContainer() {
  const bool membersOnLines = m_depth <= m_lineDepth;
  --m_depth;
  // An empty container closes right after its opening bracket and prints as {} or [].
  if (!m_first && membersOnLines) newline();
}

void JsonTextWriter::endObject() {
  closeContainer();
  m_out.push_back('}');
  m_first = false;
  constexpr size_t kSpillSize = 1 << 20;
  // Spilling happens only after a closed object, never in the middle of a value, once 1 MiB is
  // held. The callee receives all text so far, and the depth and flags carry on unchanged.
  if (m_spill && m_out.size() >= kSpillSize) {
    m_spill(m_out);
    m_out.clear();
  }
}

void JsonTextWriter::beginArray() {
  beforeValue();
  m_out.push_back('[');
  ++m_depth;
  m_first = true;
}

void JsonTextWriter::endArray() {
  closeContainer();
  m_out.push_back(']');
  m_first = false;
}

void JsonTextWriter::value(std::string_view text) {
  beforeValue();
  appendJsonString(m_out, text);
}

void JsonTextWriter::value(std::int64_t number) {
  beforeValue();
  // 24 bytes hold the 20 characters of the most negative int64, so to_chars cannot run out of
  // room.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
  (void)ec;
  m_out.append(buf, end);
}

void JsonTextWriter::value(double number) {
  beforeValue();
  appendJsonDouble(m_out, number);
}

void JsonTextWriter::value(bool flag) {
  beforeValue();
  m_out.append(flag ? "true" : "false");
}

}  // namespace pv
