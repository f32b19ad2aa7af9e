/*
 * Text helpers for reading user and broker files: trimming of ASCII blanks and UTF-8 no-break
 * spaces, ASCII-only case changes, line splitting and replacement, and parsing of numbers and
 * symbols. parseNumber first tries two quick paths for plain decimals: shortPlainDecimal, then
 * isPlainDecimal with convertClean. Only after that does it make a general cleaning pass, which
 * strips currency signs, grouping and brackets and hands the cleaned digits to convertClean. The
 * case helpers change only A-Z and a-z, so UTF-8 bytes pass through unchanged.
 */
#include "model/text_utils.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>

namespace pv {
namespace {

bool startsWithNbsp(std::string_view s) { return s.size() >= 2 && s[0] == '\xC2' && s[1] == '\xA0'; }
bool endsWithNbsp(std::string_view s) { return s.size() >= 2 && s[s.size() - 2] == '\xC2' && s.back() == '\xA0'; }
// Every control byte and the space count as blank.
bool isBlankByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

char upperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Converts the cleaned digits the way strtod would, without depending on the C locale.
std::optional<double> convertClean(std::string_view clean) {
  double value = 0;
  const char* first = clean.data();
  const char* last = first + clean.size();
  // from_chars ignores the locale, so '.' is always the decimal point. The general format accepts
  // both fixed and exponent forms.
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // No number was found at the start of the text.
  if (ptr == first) return std::nullopt;
  // from_chars leaves value untouched when the result is out of range, so it is set here. A
  // positive exponent overflowed, which gives infinity; otherwise the value underflowed, e.g.
  // '1e-400' gives 0.
  if (ec == std::errc::result_out_of_range) {
    const auto e = clean.find('e');
    const bool hugeExponent = e != std::string_view::npos && e + 1 < clean.size() && clean[e + 1] != '-';
    value = hugeExponent ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

// Digits with at most one point and nothing else: what most cells hold, already clean.
bool isPlainDecimal(std::string_view text) {
  bool point = false, digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && !point) point = true;
    else return false;
  }
  // At least one digit is required, so a lone '.' is not a decimal.
  return digit;
}

// A plain decimal (as isPlainDecimal) of at most 15 digits, read without the general parser:
// its digits and the power of ten it is divided by are both exact doubles, so the one division
// rounds the same way the full conversion would. Anything else is left to the slower paths.
std::optional<double> shortPlainDecimal(std::string_view text) {
  // Up to 15 digits stay below 2^53 and so fit a double exactly, as does every power of ten up to
  // 1e15.
  constexpr size_t kExactDigits = 15;
  static constexpr std::array<double, kExactDigits + 1> kPowers = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::uint64_t digits = 0;
  size_t count = 0, decimals = 0;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // A 16th digit hands the text to the slower path; leading zeros count toward the limit too.
      if (++count > kExactDigits) return std::nullopt;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (count == 0) return std::nullopt;
  // E.g. '12.50' gives digits 1250 and decimals 2, so the result is 1250 / 1e2 = 12.5.
  return static_cast<double>(digits) / kPowers[decimals];
}

}  // namespace

std::string_view trimBlankEnds(std::string_view s) {
  while (!s.empty() && isBlankByte(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlankByte(s.back())) s.remove_suffix(1);
  while (startsWithNbsp(s)) s.remove_prefix(2);
  while (endsWithNbsp(s)) s.remove_suffix(2);
  return s;
}

// Copies the trimmed view, so the result owns its text.
std::string trimText(std::string_view text) { return std::string(trimView(text)); }

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperChar(c);
  return out;
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerChar(c);
  return out;
}

// Compares byte by byte after ASCII upper-casing. The sizes must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperChar(a[i]) != upperChar(b[i])) return false;
  return true;
}

// Always returns at least one piece. Empty text gives one empty string, and 'a\nb\n' gives 'a',
// 'b' and a final empty piece.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  // An empty pattern would match everywhere, so the text is returned unchanged.
  if (find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  // The search resumes after each match, so a replacement is never searched again and matches do
  // not overlap: replacing 'aa' with 'b' in 'aaa' gives 'ba'.
  for (size_t hit; (hit = text.find(find, pos)) != std::string_view::npos; pos = hit + find.size()) {
    out.append(text.substr(pos, hit - pos));
    out.append(replacement);
  }
  out.append(text.substr(pos));
  return out;
}

std::optional<double> parseNumber(std::string_view raw, bool commaIsDecimal) {
  const std::string_view text = trimView(raw);
  if (text.empty()) return std::nullopt;
  // Placeholder texts for no value ('-', '--', 'n/a', 'na', 'nan', in any case) give no number.
  // The size and first-character tests let most numbers skip the comparisons.
  if (text.size() <= 3 && !(text.front() >= '0' && text.front() <= '9') && (text == "--" || text == "-" || equalsNoCase(text, "n/a") || equalsNoCase(text, "na") ||
                           equalsNoCase(text, "nan")))
    return std::nullopt;
  // The fast paths apply only when '.' is the decimal point. A single leading '-' is taken off and
  // put back on the result.
  if (!commaIsDecimal) {
    const bool minus = text.front() == '-';
    const std::string_view digits = text.substr(minus ? 1 : 0);
    // E.g. '-12.5' parses its digits '12.5' as 12.5 and returns -12.5.
    if (const auto value = shortPlainDecimal(digits)) return minus ? -*value : *value;
    // A plain decimal with more than 15 digits is parsed in full by from_chars instead.
    if (isPlainDecimal(digits)) {
      const auto value = convertClean(digits);
      if (!value) return std::nullopt;
      return minus ? -*value : *value;
    }
  }

  // General path: the cleaned copy holds only digits, the decimal point and 'e', while the sign is
  // tracked separately.
  std::string clean;
  clean.reserve(text.size());
  bool negative = false;
  bool digitSeen = false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Skipped here: spaces, '$', '%', quote marks, ')', '+', '@' and every non-ASCII byte, such as
    // a UTF-8 no-break space.
    if (u >= 0x80 || c == ' ' || c == '$' || c == '%' || c == '\'' || c == ')' || c == '+' || c == '@') continue;
    // '(' marks an accounting negative, and each '-' flips the sign. So '(1,234.50)' gives -1234.5
    // and '--5' gives 5.
    if (c == '(') {
      negative = true;
    } else if (c == '-') {
      negative = !negative;
    } else if (c == ',') {
      if (commaIsDecimal) clean.push_back('.');
    } else if (c == '.') {
      if (!commaIsDecimal) clean.push_back('.');
    } else if (c >= '0' && c <= '9') {
      clean.push_back(c);
      digitSeen = true;
    } else if (c == 'e' || c == 'E') {
      // An exponent needs a mantissa digit before it.
      if (!digitSeen) return std::nullopt;
      clean.push_back('e');
    } else {
      return std::nullopt;
    }
  }
  if (!digitSeen) return std::nullopt;
  const auto value = convertClean(clean);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

// Strips leading '$' and trailing '*', upper-cases the rest, and maps ' ', '-' and '/' to '.'.
// E.g. ' $abc d* ' gives 'ABC.D'.
std::string normalizeSymbol(std::string_view text) {
  std::string_view kept = trimView(text);
  while (!kept.empty() && kept.front() == '$') kept.remove_prefix(1);
  while (!kept.empty() && kept.back() == '*') kept.remove_suffix(1);
  kept = trimView(kept);
  // Empty text, or text longer than 20 bytes, is no symbol.
  if (kept.empty() || kept.size() > 20) return {};
  std::string s = upperAscii(kept);
  bool onlyDigitsAndDots = true;
  bool hasDot = false;
  for (char& c : s) {
    if (c == ' ' || c == '-' || c == '/') c = '.';
    const bool letter = c >= 'A' && c <= 'Z';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '.' && c != '=' && c != '^') return {};
    if (c == '.') hasDot = true;
    if (!digit && c != '.') onlyDigitsAndDots = false;
  }
  // A symbol cannot start with a point, including a point made from '-' or '/'.
  if (s.front() == '.') return {};
  // Digits with a point, such as '12.5', read as a number rather than a symbol; digits alone, such
  // as '700', pass.
  if (onlyDigitsAndDots && hasDot) return {};
  return s;
}

// Steps back from maxBytes while the byte there is a continuation byte, so the cut falls before a
// lead byte. E.g. C3 A9 with maxBytes 1: text[1] is A9, so end becomes 0 and the result is empty.
std::string_view utf8Prefix(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Only the listed characters are replaced and the length is kept; nothing else about the name is
// checked.
std::string fileNameFrom(const std::string& title) {
  std::string name = title;
  for (char& c : name)
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = ' ';
  return name;
}

}  // namespace pv
