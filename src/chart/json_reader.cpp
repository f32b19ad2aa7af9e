/*
 * Parses JSON text into a JsonValue with a recursive descent Reader that moves a cursor over the
 * bytes. document reads one value and allows only blanks after it. readValue picks strings,
 * arrays, objects, literals or numbers by the first byte, and arrays and objects call back into it
 * one level deeper. Each failure records a message and a position, which ParseJson turns into a
 * message with a byte offset. Object members end up sorted by name with repeated names collapsed
 * to their last value, and numbers the standard conversion rejects get a value instead of an
 * error.
 */
#include "chart/json_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pv {
namespace {

// Arrays and objects nested past this many levels fail, which bounds the recursion of readValue.
constexpr int kMaxDepth = 256;

constexpr std::array<bool, 256> byteTable(std::string_view members) {
  std::array<bool, 256> table{};
  for (const char c : members) table[static_cast<unsigned char>(c)] = true;
  return table;
}
constexpr auto kBlank = byteTable(" \t\r\n");
// Signs, dots and exponent letters are taken anywhere in the run, so a text such as 1.5.5 is read
// whole and left to the conversion and its fallbacks.
constexpr auto kNumberByte = byteTable("0123456789+-.eE");
// Bytes that end a plain run inside a string.
constexpr auto kStringStop = byteTable("\"\\");

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes one code point in one to four bytes; for example, 0xE9 gives 0xC3 then 0xA9.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool isSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The exponent at text[i] ("e", an optional sign, digits), 0 when there is none; its size is held
// far beyond any double's, which keeps what follows bounded.
long long readExponent(std::string_view text, size_t i) {
  if (i >= text.size() || (text[i] != 'e' && text[i] != 'E')) return 0;
  ++i;
  const bool down = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  long long exponent = 0;
  // Capping at 100000 keeps the multiply from overflowing on a long run of digits.
  for (; i < text.size() && isDigit(text[i]); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 100000LL);
  return down ? -exponent : exponent;
}

// The value of a number text that the library conversion does not take whole (such as
// "1.5.5"): its leading integer, fraction and exponent, the rest ignored.
double fallbackNumber(std::string_view text) {
  size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  double value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && isDigit(text[i]); ++i, scale /= 10) value += (text[i] - '0') * scale;
  }
  const long long exponent = readExponent(text, i);
  // Past infinity or zero further steps change nothing.
  for (long long e = exponent; e > 0 && std::isfinite(value) && value != 0; --e) value *= 10;
  // A negative exponent divides until the value underflows to zero, which ends the loop early.
  for (long long e = exponent; e < 0 && value != 0; ++e) value /= 10;
  return negative ? -value : value;
}

// from_chars leaves the value alone when it lies outside the doubles; this gives what the usual
// conversion gives then: infinity for a huge magnitude, zero for a tiny one.
double outOfRangeValue(std::string_view text) {
  size_t i = 0;
  // readNumber passes only a text that begins with a digit or a minus, so text[0] exists.
  const bool negative = text[0] == '-';
  if (negative) ++i;
  long long magnitude = 0;  // decimal position of the first significant digit
  bool seenSignificant = false;
  bool inFraction = false;
  // Traced: for 123e400 the digits give a magnitude of 2, and adding 400 makes it positive, so
  // infinity. For 0.00123e-400 the first significant digit sits at -3, and -403 gives zero. Zeros
  // before the first significant digit leave the magnitude at 0 in the integer part.
  for (; i < text.size() && (isDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      inFraction = true;
    } else if (!seenSignificant && text[i] != '0') {
      seenSignificant = true;
      if (inFraction) --magnitude;
    } else if (!seenSignificant && inFraction) {
      --magnitude;
    } else if (seenSignificant && !inFraction) {
      ++magnitude;
    }
  }
  const long long exponent = readExponent(text, i);
  const double value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()) {}

  // Blanks may surround the single value; any other byte after it fails at that byte's offset.
  bool document(JsonValue& value) {
    skipBlanks();
    if (!readValue(value, 0)) return false;
    skipBlanks();
    if (m_p != m_end) return fail("trailing characters");
    return true;
  }

  std::string error() const { return m_message + " at offset " + std::to_string(m_failedAt - m_begin); }

 private:
  bool fail(const char* message) { return failAt(message, m_p); }
  bool failAt(const char* message, const char* where) {
    m_message = message;
    m_failedAt = where;
    return false;
  }

  void skipBlanks() {
    while (m_p != m_end && kBlank[static_cast<unsigned char>(*m_p)]) ++m_p;
  }

  // Any first byte not matched here goes to readNumber, so a stray character reports as a bad
  // number.
  bool readValue(JsonValue& value, int depth) {
    if (depth > kMaxDepth) return fail("nesting too deep");
    if (m_p == m_end) return fail("unexpected end");
    switch (*m_p) {
      case '"': {
        ++m_p;
        std::string text;
        if (!readString(text)) return false;
        value = JsonValue::makeString(std::move(text));
        return true;
      }
      case '[':
        ++m_p;
        return readArray(value, depth);
      case '{':
        ++m_p;
        return readObject(value, depth);
      case 't':
        return readLiteral("true", JsonValue(true), value);
      case 'f':
        return readLiteral("false", JsonValue(false), value);
      case 'n':
        return readLiteral("null", JsonValue(), value);
      default:
        return readNumber(value);
    }
  }

  // The length test comes first, so a word cut off at the end of the text is never read past the
  // end.
  bool readLiteral(std::string_view word, JsonValue literal, JsonValue& value) {
    if (static_cast<size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
      return fail("syntax error");
    m_p += word.size();
    value = std::move(literal);
    return true;
  }

  bool readNumber(JsonValue& value) {
    const char* start = m_p;
    // A number must start with a digit after an optional minus, so forms such as .5 or +1 fail
    // here.
    const char* digit = start + (*start == '-' ? 1 : 0);
    // The offset counts the bytes read, the "-" among them.
    if (digit == m_end || !isDigit(*digit)) return failAt("bad number", digit);
    const char* stop = digit + 1;
    while (stop != m_end && kNumberByte[static_cast<unsigned char>(*stop)]) ++stop;
    double number = 0;
    const auto [end, problem] = std::from_chars(start, stop, number);
    const std::string_view text(start, static_cast<size_t>(stop - start));
    // from_chars stopping early means a stray byte inside the run, such as the second dot of
    // 1.5.5, which the fallback reads as 1.5.
    if (end != stop)
      number = fallbackNumber(text);
    else if (problem == std::errc::result_out_of_range)
      number = outOfRangeValue(text);
    m_p = stop;
    value = JsonValue(number);
    return true;
  }

  // Each run of bytes up to a quote or backslash is appended at once; every other byte, control
  // and non-ASCII bytes among them, is copied unchanged.
  bool readString(std::string& out) {
    for (;;) {
      const char* run = m_p;
      while (m_p != m_end && !kStringStop[static_cast<unsigned char>(*m_p)]) ++m_p;
      out.append(run, static_cast<size_t>(m_p - run));
      if (m_p == m_end) return fail("unterminated string");
      if (*m_p == '"') {
        ++m_p;
        return true;
      }
      if (!readEscape(out)) return false;
    }
  }

  // Four hexadecimal digits at p; -1 when they are not there.
  long readUnit(const char* p) const {
    if (m_end - p < 4) return -1;
    long unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hexValue(p[i]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    return unit;
  }

  bool readEscape(std::string& out) {
    const char* backslash = m_p;
    // A backslash as the last byte fails at the end of the text rather than at the backslash.
    if (m_end - m_p < 2) return failAt("unterminated string", m_end);
    const char letter = m_p[1];
    m_p += 2;
    switch (letter) {
      case '"':
      case '/':
      case '\\':
        out += letter;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        return readUnicode(out, backslash);
      default:
        return failAt("bad escape", backslash);
    }
  }

  bool readUnicode(std::string& out, const char* backslash) {
    const long first = readUnit(m_p);
    if (first < 0) return failAt("bad \\u escape", backslash);
    m_p += 4;
    const auto unit = static_cast<std::uint32_t>(first);
    if (!isSurrogate(unit)) {
      appendUtf8(out, unit);
      return true;
    }
    if (!isHighSurrogate(unit) || m_end - m_p < 6 || m_p[0] != '\\' || m_p[1] != 'u') {
      appendUtf8(out, kReplacement);
      return true;
    }
    const long second = readUnit(m_p + 2);
    // The position reported here is the second escape's backslash, since the cursor has not yet
    // moved past it.
    if (second < 0) return fail("bad surrogate");
    m_p += 6;
    const auto low = static_cast<std::uint32_t>(second);
    if (isLowSurrogate(low)) {
      // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else {
      appendUtf8(out, kReplacement);
      // A high surrogate paired with something else yields U+FFFD for itself. The second unit is
      // then kept as its own character, or becomes U+FFFD too when it is itself a surrogate.
      appendUtf8(out, isSurrogate(low) ? kReplacement : low);
    }
    return true;
  }

  bool readArray(JsonValue& value, int depth) {
    value = JsonValue::makeArray();
    std::vector<JsonValue>& elements = value.elements();
    skipBlanks();
    if (m_p != m_end && *m_p == ']') {
      ++m_p;
      return true;
    }
    for (;;) {
      skipBlanks();
      // The element is created first and filled in place. A trailing comma fails because the next
      // read meets the closing bracket and reports it as a bad number.
      elements.emplace_back();
      if (!readValue(elements.back(), depth + 1)) return false;
      skipBlanks();
      if (m_p != m_end && *m_p == ',') {
        ++m_p;
      } else if (m_p != m_end && *m_p == ']') {
        ++m_p;
        return true;
      } else {
        return fail("expected , or ]");
      }
    }
  }

  bool readObject(JsonValue& value, int depth) {
    value = JsonValue::makeObject();
    JsonMembers& members = value.mutableMembers();
    bool ordered = true;
    skipBlanks();
    if (m_p != m_end && *m_p == '}') {
      ++m_p;
      return true;
    }
    for (;;) {
      skipBlanks();
      if (m_p == m_end || *m_p != '"') return fail("expected key");
      ++m_p;
      std::string name;
      if (!readString(name)) return false;
      skipBlanks();
      if (m_p == m_end || *m_p != ':') return fail("expected :");
      ++m_p;
      skipBlanks();
      // ordered stays true only while names arrive strictly ascending, so a repeated name also
      // clears it, and sorting is skipped only for input that needs none.
      ordered = ordered && (members.empty() || members.back().first < name);
      members.emplace_back(std::move(name), JsonValue());
      if (!readValue(members.back().second, depth + 1)) return false;
      skipBlanks();
      if (m_p != m_end && *m_p == ',') {
        ++m_p;
      } else if (m_p != m_end && *m_p == '}') {
        ++m_p;
        if (!ordered) sortMembers(members);
        return true;
      } else {
        return fail("expected , or }");
      }
    }
  }

  // Members arrive in document order; a name that repeats keeps its last value.
  static void sortMembers(JsonMembers& members) {
    // The stable sort keeps repeated names in document order, so the last of each run is the last
    // one written, and the loop keeps only that one. Example: b:1, a:2, b:3 becomes a:2, b:3.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto kept = members.begin();
    for (auto it = members.begin(); it != members.end(); ++it) {
      const auto next = it + 1;
      if (next != members.end() && next->first == it->first) continue;
      if (kept != it) *kept = std::move(*it);
      ++kept;
    }
    members.erase(kept, members.end());
  }

  const char* m_begin;
  const char* m_p;
  const char* m_end;
  std::string m_message = "syntax error";
  const char* m_failedAt = nullptr;
};

}  // namespace

bool ParseJson(std::string_view text, JsonValue& value, std::string& error) {
  // value is reset first and holds whatever was read before a failure; error is written only when
  // parsing fails.
  value = JsonValue();
  Reader reader(text);
  if (reader.document(value)) return true;
  error = reader.error();
  return false;
}

}  // namespace pv
