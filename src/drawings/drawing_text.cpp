/*
 * Turns a symbol's drawings into one text string and back. writeDrawings emits each valid drawing
 * as pipe-separated fields, with numbers written by to_chars and the note percent-escaped.
 * readDrawings splits on ';' and sends items containing '|' to readCurrentItem and the rest to
 * readOlderItem; both are built on split, numberOf and unescape. An item that fails to parse is
 * dropped on its own, and both directions stop at kMaxDrawings drawings and kMaxDrawingPoints
 * points per drawing.
 */
#include "drawings/drawing_text.h"

#include "drawings/drawing_tools.h"
#include "model/text_utils.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace pv {
namespace {

// Colours are kept to their low 24 bits: larger values are rejected on read and masked off on
// write.
constexpr std::uint32_t kMaxColour = 0xFFFFFF;
constexpr char kHex[] = "0123456789ABCDEF";

void appendNumber(std::string& out, double value) {
  char buffer[32];
  // Ten significant digits in general format, so 1234.56789012 is written as 1234.56789.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10).ptr;
  out.append(buffer, end);
}

void appendInteger(std::string& out, std::int64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Only control bytes and the three separators are escaped, so ';' becomes %3B and a newline
    // %0A. Bytes of 128 and above pass through unchanged.
    if (byte < 32 || c == '%' || c == ';' || c == '|') {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

template <typename T>
std::optional<T> numberOf(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  T value{};
  // The whole trimmed text must parse: "12x" leaves end short of the text's end and is rejected,
  // as is an empty field.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // A stored "inf" or "nan" parses, so it is refused here like any other bad number.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    // Always yields at least one part: "a;;b" gives a, an empty part and b, and an empty text
    // gives one empty part.
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::optional<Drawing> readCurrentItem(std::string_view item) {
  const std::vector<std::string_view> fields = split(item, '|');
  // Key, colour, value1, value2 and the point list are required. The note field is optional, and
  // any fields past it are ignored.
  if (fields.size() < 5) return std::nullopt;
  Drawing d;
  d.type = drawingToolForKey(fields[0]);
  const auto colour = numberOf<std::int64_t>(fields[1]);
  const auto value1 = numberOf<double>(fields[2]);
  const auto value2 = numberOf<double>(fields[3]);
  if (d.type < 0 || !colour || *colour < 0 || *colour > kMaxColour || !value1 || !value2) return std::nullopt;
  d.colour = static_cast<std::uint32_t>(*colour);
  d.value1 = *value1;
  d.value2 = *value2;
  const std::vector<std::string_view> numbers = split(fields[4], ',');
  // Coordinates must come in time,price pairs; an odd count such as "5,1.5,6" rejects the whole
  // item.
  if (numbers.size() < 2 || numbers.size() % 2 != 0) return std::nullopt;
  // Pairs past kMaxDrawingPoints are dropped without failing the item.
  for (size_t i = 0; i + 1 < numbers.size() && d.points.size() < kMaxDrawingPoints; i += 2) {
    const auto time = numberOf<std::int64_t>(numbers[i]);
    const auto price = numberOf<double>(numbers[i + 1]);
    if (!time || !price) return std::nullopt;
    d.points.push_back({*time, *price});
  }
  if (fields.size() > 5) d.text = unescape(fields[5]);
  return d;
}

// "key,t1,p1,t2,p2,value1[,colour]", written before drawings had more than two points.
std::optional<Drawing> readOlderItem(std::string_view item) {
  std::vector<std::string_view> words;
  // Splitting on commas and then on spaces, with empty words dropped, accepts both "trend,1,2" and
  // "trend, 1 , 2".
  for (std::string_view part : split(item, ',')) {
    for (std::string_view word : split(part, ' '))
      if (!word.empty()) words.push_back(word);
  }
  if (words.size() < 6) return std::nullopt;
  Drawing d;
  d.type = drawingToolForKey(words[0]);
  const auto t1 = numberOf<std::int64_t>(words[1]), t2 = numberOf<std::int64_t>(words[3]);
  const auto p1 = numberOf<double>(words[2]), p2 = numberOf<double>(words[4]), value1 = numberOf<double>(words[5]);
  // Only types up to kFibRetracement are accepted in this form.
  if (d.type < 0 || d.type > kFibRetracement || !t1 || !t2 || !p1 || !p2 || !value1) return std::nullopt;
  d.points = {{*t1, *p1}, {*t2, *p2}};
  d.value1 = *value1;
  if (words.size() > 6) {
    const auto colour = numberOf<std::int64_t>(words[6]);
    if (!colour || *colour < 0 || *colour > kMaxColour) return std::nullopt;
    d.colour = static_cast<std::uint32_t>(*colour);
  }
  return d;
}

}  // namespace

std::string writeDrawings(const std::vector<Drawing>& drawings) {
  std::string out;
  size_t written = 0;
  for (const Drawing& d : drawings) {
    if (written == kMaxDrawings) break;
    // Drawings with an unknown type or no points are skipped and do not count toward kMaxDrawings.
    if (d.type < 0 || d.type >= kDrawingToolCount || d.points.empty()) continue;
    if (written++) out += ';';
    out += drawingTools()[static_cast<size_t>(d.type)].key;
    out += '|';
    appendInteger(out, d.colour & kMaxColour);
    out += '|';
    appendNumber(out, d.value1);
    out += '|';
    appendNumber(out, d.value2);
    out += '|';
    for (size_t i = 0; i < d.points.size() && i < kMaxDrawingPoints; ++i) {
      if (i) out += ',';
      appendInteger(out, d.points[i].time);
      out += ',';
      appendNumber(out, d.points[i].price);
    }
    out += '|';
    // The note is cut by utf8Prefix to kMaxNoteBytes before escaping, so each escaped byte then
    // takes three characters.
    appendEscaped(out, utf8Prefix(d.text, kMaxNoteBytes));
  }
  return out;
}

std::vector<Drawing> readDrawings(std::string_view text) {
  std::vector<Drawing> drawings;
  if (text.empty()) return drawings;
  for (std::string_view item : split(text, ';')) {
    if (drawings.size() == kMaxDrawings) break;
    // Only the current form contains '|', because appendEscaped never leaves one in a note, so its
    // presence picks the reader.
    std::optional<Drawing> d = item.find('|') != std::string_view::npos ? readCurrentItem(item) : readOlderItem(item);
    if (!d) continue;
    normalizeDrawing(*d);
    drawings.push_back(std::move(*d));
  }
  return drawings;
}

}  // namespace pv
