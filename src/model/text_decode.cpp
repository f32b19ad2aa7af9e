/*
 * Turns raw file bytes into UTF-8 text. decodeTextFile strips a UTF-8 byte-order mark, then tries
 * UTF-16, found by its mark or by the pattern of zero bytes. Next it keeps bytes that pass
 * isValidUtf8, and reads anything else as Windows-1252. Both fallback decoders write their output
 * through appendUtf8. isValidUtf8 leans on utf8SequenceLength and on a quick skip over eight ASCII
 * bytes at a time.
 */
#include "model/text_decode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pv {
namespace {

// 0x80..0x9F of Windows-1252; the five holes map to the C1 control of the same value.
constexpr unsigned short kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// memcpy avoids an unaligned or type-punned load. The mask tests the top bit of all eight bytes at
// once, whatever the machine's byte order.
bool eightAsciiBytes(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

std::string decodeUtf16(std::string_view bytes, Utf16Order order) {
  // low is the position of the low-order byte within each pair: 0 for little-endian, 1 for
  // big-endian.
  const size_t low = order == Utf16Order::bigEndian ? 1 : 0;
  std::string out;
  // Each 2-byte unit becomes at most 3 UTF-8 bytes, so this reserve covers the worst case.
  out.reserve(bytes.size() * 3 / 2);
  // A trailing odd byte is dropped, because the loop needs both bytes of a pair.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned unit =
        static_cast<unsigned char>(bytes[i + low]) | (static_cast<unsigned char>(bytes[i + 1 - low]) << 8);
    appendUtf8(out, unit);  // surrogate halves are written one by one, unpaired
  }
  return out;
}

// Only the first two bytes are compared; the third char of mark is the literal's terminating NUL.
bool hasMark(std::string_view bytes, const char (&mark)[3]) {
  return bytes.size() >= 2 && bytes[0] == mark[0] && bytes[1] == mark[1];
}

}  // namespace

std::string decodeCp1252(std::string_view bytes) {
  std::string out;
  // Bytes from 0x80 up take two or three UTF-8 bytes, so this reserve is a guess, not a bound.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    // ASCII is copied as it is, and 0x80..0x9F go through the table. From 0xA0 up, the byte value
    // is itself the code point: e.g. 0xE9 becomes U+00E9, written as C3 A9.
    if (u < 0x80) out.push_back(c);
    else if (u < 0xA0) appendUtf8(out, kCp1252High[u - 0x80]);
    else appendUtf8(out, u);
  }
  return out;
}

// Picks the UTF-8 form by the range of cp. E.g. U+20AC is below 0x10000, so it takes three bytes:
// E2 82 AC.
void appendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Only lead bytes give a length. Continuation bytes 80..BF, C0, C1 and F5..FF all give 0.
size_t utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Walks the text sequence by sequence. The whole text fails on a byte that cannot lead, on a
// sequence cut off by the end, or on a non-continuation byte inside a sequence. Empty text is
// valid.
bool isValidUtf8(std::string_view text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Most text is plain ASCII, which needs no closer look.
    if (i + 8 <= n && eightAsciiBytes(text.data() + i)) {
      i += 8;
      continue;
    }
    const size_t length = utf8SequenceLength(static_cast<unsigned char>(text[i]));
    if (length == 0 || i + length > n) return false;
    for (size_t k = 1; k < length; ++k)
      if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return false;
    i += length;
  }
  return true;
}

Utf16Order detectUtf16(std::string_view bytes) {
  if (hasMark(bytes, "\xFF\xFE")) return Utf16Order::littleEndian;
  if (hasMark(bytes, "\xFE\xFF")) return Utf16Order::bigEndian;
  // Only the first 1024 bytes are sampled, taken as whole pairs; an odd last byte is ignored.
  const size_t pairs = std::min<size_t>(bytes.size(), 1024) / 2;
  size_t zeros[2] = {0, 0};
  // zeros[0] counts NULs at even offsets, zeros[1] at odd offsets.
  for (size_t i = 0; i < pairs * 2; ++i) zeros[i % 2] += bytes[i] == '\0';
  // Most characters of a file the program reads are ASCII: at least half the pairs must show
  // the zero, and never on the other side. A stray NUL or two in a short file proves nothing.
  const auto textSide = [pairs](size_t zero, size_t other) { return other == 0 && zero >= 4 && zero * 2 >= pairs; };
  // Zeros on the odd side mean the high byte comes second, which is little-endian. E.g. 100 ASCII
  // pairs such as 41 00 give zeros {0, 100}; since 100 >= 4 and 200 >= 100, the result is
  // little-endian.
  if (textSide(zeros[1], zeros[0])) return Utf16Order::littleEndian;
  if (textSide(zeros[0], zeros[1])) return Utf16Order::bigEndian;
  return Utf16Order::none;
}

std::string decodeTextFile(std::string_view bytes) {
  // The UTF-8 mark is removed before UTF-16 detection looks at the bytes.
  if (bytes.size() > 2 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (const Utf16Order order = detectUtf16(bytes); order != Utf16Order::none) {
    // detectUtf16 does not say whether it found a mark or guessed from the zeros, so the mark is
    // checked again to skip its two bytes.
    const bool marked = hasMark(bytes, "\xFF\xFE") || hasMark(bytes, "\xFE\xFF");
    return decodeUtf16(marked ? bytes.substr(2) : bytes, order);
  }
  if (isValidUtf8(bytes)) return std::string(bytes);
  return decodeCp1252(bytes);
}

}  // namespace pv
