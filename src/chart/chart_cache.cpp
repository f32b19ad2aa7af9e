/*
 * Turns a QuoteSeries into a tab-separated text file and back. A file is a format line, keyed
 * lines for the text and number fields, "Z" offset changes, "D" dividends, "S" splits and "B"
 * bars, and a closing "END" line. CacheWriter appends one line at a time, each value after its own
 * tab, with prices scaled to whole millionths. Reading splits each line at tabs, sends it to
 * readLine by its first field, and skips unknown keys and record lines with too few fields. Only a
 * file that starts with the format line, reaches END and holds a bar counts as read.
 */
#include "chart/chart_cache.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "model/app_paths.h"
#include "model/text_utils.h"
#include "model/write_file_atomic.h"

namespace pv {
namespace {

// Every file's first line; a file with any other first line makes parseCacheFileText return false.
constexpr std::string_view kFormatLine = "CTCACHE\t2";

// Lower-case letters are not kept, so "spy" becomes "___"; symbols that differ only in dropped
// bytes share one file.
bool keptInFileName(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '^' || c == '_' || c == '=';
}

// Example: 12.345678 becomes 12345678. The 9.2e18 bound stays under the int64 maximum (about
// 9.22e18), so llround cannot overflow; NaN and infinities also give 0.
std::int64_t millionths(double value) {
  const double scaled = value * 1000000.0;
  // Beyond these the integer does not exist; such a price is stored as 0.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) return 0;
  return std::llround(scaled);
}

class CacheWriter {
 public:
  explicit CacheWriter(std::string& out) : m_out(out) {}
  // The key gets no tab; every value call prefixes one, so a line reads key, tab, value, tab,
  // value.
  CacheWriter& key(std::string_view name) {
    m_out.append(name);
    return *this;
  }
  CacheWriter& text(std::string_view value) {
    m_out += '\t';
    // A tab or line break inside a value would split the field or end the line early, so each
    // becomes a space.
    for (const char c : value) m_out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    return *this;
  }
  CacheWriter& integer(std::int64_t value) {
    // 24 characters hold the longest int64, the 20 of "-9223372036854775808", so to_chars always
    // has room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    m_out += '\t';
    m_out.append(digits, static_cast<size_t>(end - digits));
    return *this;
  }
  CacheWriter& price(double value) { return integer(millionths(value)); }
  void end() { m_out += '\n'; }

 private:
  std::string& m_out;
};

// Leading digits of a signed decimal; 0 when there are none, the type's ends past its range.
std::int64_t readInteger(std::string_view field) {
  size_t i = 0;
  // from_chars takes a leading '-' but not '+', so '+' is skipped here. It stops at the first
  // non-digit: "12abc" reads as 12.
  if (i < field.size() && field[i] == '+') ++i;
  std::int64_t value = 0;
  const char* begin = field.data() + i;
  const auto [end, problem] = std::from_chars(begin, field.data() + field.size(), value);
  if (problem == std::errc::result_out_of_range)
    return *begin == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  return problem == std::errc() ? value : 0;
}

// Example: "-2500000" gives -2.5.
double readPrice(std::string_view field) { return static_cast<double>(readInteger(field)) / 1000000.0; }

// Values outside int32 are clamped: 3000000000 gives the int32 maximum.
std::int32_t readOffset(std::string_view field) {
  const std::int64_t value = readInteger(field);
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// Splits a line at tabs into at most `capacity` fields; returns how many there are in all.
size_t splitFields(std::string_view line, std::string_view* fields, size_t capacity) {
  size_t count = 0;
  for (;;) {
    const size_t tab = line.find('\t');
    // Fields past `capacity` are counted but not stored, so the count can exceed what `fields`
    // holds.
    if (count < capacity) fields[count] = line.substr(0, tab);
    ++count;
    if (tab == std::string_view::npos) return count;
    line.remove_prefix(tab + 1);
  }
}

void readTextLine(std::string_view key, std::string_view value, QuoteSeries& series) {
  // The value is the whole second field; unknown keys change nothing.
  if (key == "symbol") series.symbol = value;
  else if (key == "name") series.name = value;
  else if (key == "currency") series.currency = value;
  else if (key == "exchange") series.exchange = value;
  else if (key == "interval") series.interval = value;
  else if (key == "source") series.source = value;
  else if (key == "gmtoffset") series.gmtoffset = readOffset(value);
  else if (key == "last") series.last = readPrice(value);
  else if (key == "prevclose") series.prevClose = readPrice(value);
  else if (key == "lasttime") series.lastTime = readInteger(value);
  else if (key == "fetched") series.fetched = readInteger(value);
}

void readLine(const std::string_view* f, size_t count, QuoteSeries& series) {
  const std::string_view key = f[0];
  // Bar fields in order: time, open, high, low, close, adjusted close, volume. Fields after the
  // eighth are ignored.
  if (key == "B") {
    if (count >= 8)
      series.bars.push_back({readInteger(f[1]), readPrice(f[2]), readPrice(f[3]), readPrice(f[4]), readPrice(f[5]),
                             readPrice(f[6]), readInteger(f[7])});
  } else if (key == "D") {
    if (count >= 3) series.dividends.push_back({readInteger(f[1]), readPrice(f[2])});
  } else if (key == "S") {
    if (count >= 4) series.splits.push_back({readInteger(f[1]), readPrice(f[2]), readPrice(f[3])});
  } else if (key == "Z") {
    if (count >= 3) series.offsets.push_back({readInteger(f[1]), readOffset(f[2])});
  } else {
    // The caller passes only lines with at least two fields, so f[1] exists.
    readTextLine(key, f[1], series);
  }
}

}  // namespace

std::filesystem::path chartCacheFolder() {
  std::filesystem::path folder = cacheFolder() / "ChartCache";
  std::error_code ec;
  // The error_code overload keeps a failure from throwing; the path is returned either way, and
  // reading or writing there then fails.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

std::string CacheFileName(std::string_view symbol, int interval, int range) {
  std::string name;
  for (const char c : symbol) name += keptInFileName(c) ? c : '_';
  // Example: "BRK.B" with interval 1 and range 5 gives "BRK.B_1_5.csv".
  return name + "_" + std::to_string(interval) + "_" + std::to_string(range) + ".csv";
}

std::string cacheFileText(const QuoteSeries& s) {
  std::string out;
  // A bar line holds at most eight numbers of 20 characters and their tabs.
  out.reserve(256 + s.bars.size() * 120 + (s.dividends.size() + s.splits.size() + s.offsets.size()) * 64);
  CacheWriter w(out);
  // The format line must come first and END last, so a truncated write fails parseCacheFileText.
  w.key(kFormatLine).end();
  w.key("symbol").text(s.symbol).end();
  w.key("name").text(s.name).end();
  w.key("currency").text(s.currency).end();
  w.key("exchange").text(s.exchange).end();
  w.key("interval").text(s.interval).end();
  w.key("gmtoffset").integer(s.gmtoffset).end();
  for (const OffsetChange& z : s.offsets) w.key("Z").integer(z.start).integer(z.offset).end();
  w.key("last").price(s.last).end();
  w.key("lasttime").integer(s.lastTime).end();
  w.key("prevclose").price(s.prevClose).end();
  w.key("fetched").integer(s.fetched).end();
  // Written only when set; without the line, reading leaves source empty.
  if (!s.source.empty()) w.key("source").text(s.source).end();
  for (const DividendEvent& d : s.dividends) w.key("D").integer(d.date).price(d.amount).end();
  for (const SplitEvent& split : s.splits)
    w.key("S").integer(split.date).price(split.numerator).price(split.denominator).end();
  for (const Bar& b : s.bars)
    w.key("B").integer(b.time).price(b.open).price(b.high).price(b.low).price(b.close).price(b.adjClose)
        .integer(b.volume).end();
  w.key("END").end();
  return out;
}

bool parseCacheFileText(std::string_view text, QuoteSeries& series) {
  // Reset first: on false the series holds whatever lines were read before reading stopped.
  series = QuoteSeries{};
  bool first = true;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    // Strips a carriage return, so files with CRLF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      if (line != kFormatLine) return false;
      first = false;
      continue;
    }
    // Anything after END is not read.
    if (line == "END") return !series.bars.empty();
    std::string_view fields[8];
    const size_t count = splitFields(line, fields, 8);
    // Lines without a tab, including empty ones, are skipped.
    if (count >= 2) readLine(fields, count, series);
  }
  // Text ran out before END: the file was cut off.
  return false;
}

void WriteCacheFile(const std::filesystem::path& folder, std::string_view symbol, int interval, int range,
                    const QuoteSeries& series) {
  writeFileAtomic(folder / CacheFileName(symbol, interval, range), cacheFileText(series));
}

bool ReadCacheFile(const std::filesystem::path& folder, std::string_view symbol, int interval, int range,
                   QuoteSeries& series) {
  std::string text;
  if (!readWholeFile(folder / CacheFileName(symbol, interval, range), text).ok()) return false;
  return parseCacheFileText(text, series);
}

}  // namespace pv
