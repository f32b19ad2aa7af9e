/*
 * Normalises symbol text typed by the user or read from outside. It trims text, forms filing keys,
 * reads a typed text as a symbol query, splits symbol lists and turns foreign bytes into UTF-8.
 * The decoder checks each multi-byte sequence strictly and either replaces faults with U+FFFD or
 * reports failure. decodeUtf8OrAnsi uses that failure to fall back to Windows-1252.
 * encodeQueryValue produces percent-encoded values for the lookup address.
 */
#include "symbols/symbol_text.h"

#include "model/text_decode.h"
#include "model/text_utils.h"

#include <algorithm>

namespace pv {
namespace {

bool isDirectoryBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string dotsForDashesAndSlashes(std::string text) {
  for (char& c : text)
    if (c == '-' || c == '/') c = '.';
  return text;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed multi-byte sequence at the start of `bytes`, or 0.
size_t strictSequenceLength(std::string_view bytes) {
  // Precondition: bytes is non-empty, because the caller passes a substring starting at a byte of
  // 0x80 or more.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  size_t length = 0;
  unsigned cp = 0;
  // The lead's payload bits seed cp. 0xC0, 0xC1 and leads above 0xF4 return 0 here.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, cp = lead & 0x1Fu;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, cp = lead & 0x0Fu;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, cp = lead & 0x07u;
  else
    return 0;
  // A sequence cut off by the end of the text counts as faulty.
  if (length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[k]);
    if (!isContinuation(next)) return 0;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  // E0 80 80 decodes to 0, which is below 0x800, so this overlong form is rejected. Surrogates and
  // values past 10FFFF are rejected as well.
  const unsigned smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// Decodes strict UTF-8 (no overlong form, surrogate or code point above U+10FFFF); a NUL becomes
// U+FFFD. A faulty byte becomes U+FFFD too when `replaceFaults`, else decoding stops with false.
bool decodeUtf8(std::string_view bytes, std::string& out, bool replaceFaults) {
  if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return c == 0 || (c & 0x80) != 0; })) {
    out.assign(bytes);  // plain ASCII, as nearly every listed name is
    return true;
  }
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      if (lead == 0)
        appendUtf8(out, 0xFFFD);
      else
        out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    const size_t length = strictSequenceLength(bytes.substr(i));
    // A fault consumes one byte only, so each byte of a broken sequence becomes its own U+FFFD.
    if (length == 0) {
      if (!replaceFaults) return false;
      appendUtf8(out, 0xFFFD);
      ++i;
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return true;
}

}  // namespace

std::string_view trimDirectoryBlanks(std::string_view text) {
  for (;;) {
    if (!text.empty() && isDirectoryBlank(static_cast<unsigned char>(text.front())))
      text.remove_prefix(1);
    else if (text.substr(0, 2) == "\xC2\xA0")
      text.remove_prefix(2);
    else
      break;
  }
  for (;;) {
    if (!text.empty() && isDirectoryBlank(static_cast<unsigned char>(text.back())))
      text.remove_suffix(1);
    else if (text.size() >= 2 && text.substr(text.size() - 2) == "\xC2\xA0")
      text.remove_suffix(2);
    else
      break;
  }
  return text;
}

std::string toDirectoryKey(std::string_view text) {
  // Trims, upper-cases, then maps "-" and "/" to ".", so " brk/b " gives "BRK.B".
  return dotsForDashesAndSlashes(upperAscii(trimDirectoryBlanks(text)));
}

std::string parseSymbolQuery(std::string_view text) {
  std::string_view trimmed = trimDirectoryBlanks(text);
  if (!trimmed.empty() && trimmed.front() == '$') trimmed.remove_prefix(1);
  const std::string s = dotsForDashesAndSlashes(upperAscii(trimmed));
  // The length is checked after the "$" is removed. "9X" and "BRK." both give "".
  if (s.empty() || s.size() > 10 || s.front() < 'A' || s.front() > 'Z' || s.back() == '.') return {};
  int dots = 0;
  for (const char c : s) {
    if (c == '.')
      ++dots;
    else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
      return {};
  }
  // More than one dot, as in "A.B.C", gives "", while "BRK-B" passes as "BRK.B".
  return dots <= 1 ? s : std::string();
}

std::string decodeUtf8OrAnsi(std::string_view bytes) {
  std::string out;
  if (decodeUtf8(bytes, out, false)) return out;
  // Any fault sends the whole text to Windows-1252, not just the faulty part.
  return decodeCp1252(bytes);
}

std::string decodeUtf8Replacing(std::string_view bytes) {
  std::string out;
  decodeUtf8(bytes, out, true);
  return out;
}

std::string encodeQueryValue(std::string_view text, bool spaceAsPlus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out.push_back(c);
    } else if (c == ' ' && spaceAsPlus) {
      out.push_back('+');
    } else {
      out.push_back('%');
      // Each byte becomes upper-case hex, high nibble then low, so "&" (0x26) gives "%26".
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0x0F]);
    }
  }
  return out;
}

std::vector<std::string> parseSymbolList(std::string_view text) {
  std::vector<std::string> symbols;
  while (!text.empty()) {
    // When no separator remains, find returns npos and min clamps it to the text size.
    const size_t end = std::min(text.find_first_of(" \t\r\n,;"), text.size());
    std::string symbol = normalizeSymbol(text.substr(0, end));
    // Empty pieces from adjacent separators and anything normalizeSymbol returns empty are
    // skipped. Repeats are found by a linear search.
    if (!symbol.empty() && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
      symbols.push_back(std::move(symbol));
    // The piece is dropped together with its separator. At the end of the text, end + 1 would pass
    // the size, hence the min.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return symbols;
}

}  // namespace pv
