/*
 * Stores chart settings as "Key=value" text and reads them back, keeping values inside the chart
 * tables' bounds. SettingsToText joins the pairs from SettingsToPairs with ';'. SettingsFromText
 * splits such text into a map for SettingsFromPairs, which overwrites only fields whose keys
 * parse, so the ChartSettings passed in supplies the defaults. FitRange and intervalShowsRange
 * test a range against an interval's IntervalTable row. NormalizeSettings fits the range only
 * after it has fixed the interval.
 */
#include "chart/chart_settings.h"

#include "chart/chart_tables.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace pv {
namespace {

// Indexed by ChartStyle value, so the order must follow the enum.
constexpr const char* kStyleNames[kStyleCount] = {"Bars", "Candles", "Hollow Candles", "Line", "Area", "Baseline"};
// The first indicator added after the colour keys were introduced; settings without its colour
// key predate indicators 14 to 31.
constexpr auto kFirstLaterIndicator = static_cast<std::size_t>(IndicatorId::wma);

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Accepts only a whole decimal string with an optional '-': from_chars takes no leading '+' or
// blanks. Trailing text, an empty string or a value beyond int range return false and leave
// `value` untouched.
bool readInt(const std::string& text, int& value) {
  int parsed = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (text.empty() || ec != std::errc() || ptr != end) return false;
  value = parsed;
  return true;
}

// The mask is unsigned decimal digits only; a leading '-', trailing text or a number too large for
// 64 bits returns false and leaves `value` unchanged.
bool readMask(const std::string& text, std::uint64_t& value) {
  if (text.empty() || text[0] == '-') return false;
  std::uint64_t parsed = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (ec != std::errc() || ptr != end) return false;
  value = parsed;
  return true;
}

// Slots count from 1 in the key, so slot 0 ends in "1".
std::string indicatorColorKey(std::size_t indicator, std::size_t slot) {
  return "Color" + std::string(indicatorKey(static_cast<IndicatorId>(indicator))) + std::to_string(slot + 1);
}

// Chooses the colours of the later indicators for settings stored before they existed: those of
// the scheme the older colours match, else Light or Dark by the background.
void fillLaterIndicatorColors(ChartColors& colors) {
  // A scheme matches only when every chart colour, and every colour of the indicators before
  // kFirstLaterIndicator, equals the stored one; the first match in scheme order wins.
  const auto olderMatch = [&colors](const ChartColors& scheme) {
    if (scheme.chart != colors.chart) return false;
    for (std::size_t i = 0; i < kFirstLaterIndicator; ++i)
      if (scheme.indicator[i] != colors.indicator[i]) return false;
    return true;
  };
  const ChartColors* source = nullptr;
  for (int s = 0; s < kSchemeCount && !source; ++s)
    if (olderMatch(SchemeColors(s))) source = &SchemeColors(s);
  // No scheme matched, so a background luminance below 128 counts as dark.
  if (!source) source = &SchemeColors(luminance(colors[kColorBackground]) < 128 ? kDarkScheme : kLightScheme);
  // Only the later indicators are overwritten; the older colours read from the settings stay.
  for (std::size_t i = kFirstLaterIndicator; i < kIndicatorCount; ++i) colors.indicator[i] = source->indicator[i];
}

}  // namespace

const char* chartStyleName(int style) {
  return kStyleNames[inRange(style, 0, kStyleCount - 1) ? style : kStyleCandles];
}

// Uses a zero offset, so Year to Date is measured in UTC. Example: interval 4 (729-day limit)
// shows range 6 (365 days) but not range 7 (1096 days).
bool intervalShowsRange(int interval, int range, std::int64_t now) {
  const IntervalRow& row = intervalRow(interval);
  return range >= row.lowestRange && (row.historyLimitDays == 0 || row.historyLimitDays >= RangeDays(range, 0, now));
}

// Example: interval 4 with range 8 fails 8 (1827 days) and 7 (1096 days) and returns 6 (365 days).
// A range below the interval's lowest jumps to that lowest with no history check.
int FitRange(int interval, int range, std::int64_t now) {
  const IntervalRow& row = intervalRow(interval);
  range = validRange(range);
  if (range < row.lowestRange) return row.lowestRange;
  for (int r = range; r >= row.lowestRange; --r)
    if (intervalShowsRange(interval, r, now)) return r;
  return row.usualRange;
}

void NormalizeSettings(ChartSettings& s, std::int64_t now) {
  if (!inRange(s.interval, 0, static_cast<int>(IntervalTable.size()) - 1)) s.interval = kDefaultInterval;
  if (!inRange(s.range, 0, static_cast<int>(RangeTable.size()) - 1)) s.range = kDefaultRange;
  // Fitted after the interval is settled, because whether a range fits depends on that interval's
  // lowest range and history limit.
  s.range = FitRange(s.interval, s.range, now);
  s.indicators &= kAllIndicators;
  if (!inRange(s.style, 0, kStyleCount - 1)) s.style = kStyleCandles;
  s.params.normalize();
}

// The keys come from the parameter and colour tables, so a renamed key is no longer found by
// SettingsFromPairs in text written before.
SettingPairs SettingsToPairs(const ChartSettings& s) {
  SettingPairs pairs;
  const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  pairs.emplace_back("Interval", std::to_string(s.interval));
  pairs.emplace_back("Range", std::to_string(s.range));
  pairs.emplace_back("Style", std::to_string(s.style));
  pairs.emplace_back("Indicators", std::to_string(s.indicators));
  pairs.emplace_back("LogScale", flag(s.logScale));
  pairs.emplace_back("Events", flag(s.events));
  pairs.emplace_back("DrawBar", flag(s.drawBar));
  for (std::size_t i = 0; i < kIntParamCount; ++i)
    pairs.emplace_back(std::string(intParamInfo(static_cast<IntParam>(i)).key), std::to_string(s.params.ints[i]));
  for (std::size_t i = 0; i < kSmaCount; ++i)
    pairs.emplace_back(std::string(smaKey(i)), std::to_string(s.params.smaPeriods[i]));
  for (std::size_t i = 0; i < kEmaCount; ++i)
    pairs.emplace_back(std::string(emaKey(i)), std::to_string(s.params.emaPeriods[i]));
  for (std::size_t i = 0; i < kRealParamCount; ++i) {
    const RealParamInfo& info = realParamInfo(static_cast<RealParam>(i));
    // Reals are stored as integers: value × multiplier, rounded with halves going up. Example:
    // with a multiplier of 10, 2.5 is stored as 25 and -0.25 as -2 (floor of -2.0).
    const auto stored = static_cast<long long>(std::floor(s.params.reals[i] * info.multiplier + 0.5));
    pairs.emplace_back(std::string(info.key), std::to_string(stored));
  }
  for (std::size_t c = 0; c < kChartColorCount; ++c)
    pairs.emplace_back(chartColorKey(static_cast<ChartColor>(c)), colorText(s.colors.chart[c]));
  for (std::size_t i = 0; i < kIndicatorCount; ++i)
    for (std::size_t slot = 0; slot < kIndicatorColorSlots; ++slot)
      if (static_cast<int>(slot) < indicatorColorCount(static_cast<IndicatorId>(i)))
        pairs.emplace_back(indicatorColorKey(i, slot), colorText(s.colors.indicator[i][slot]));
  return pairs;
}

void SettingsFromPairs(ChartSettings& s, const std::map<std::string, std::string>& pairs) {
  const auto find = [&pairs](std::string_view key) -> const std::string* {
    const auto it = pairs.find(std::string(key));
    return it == pairs.end() ? nullptr : &it->second;
  };
  // A number that parses but lies outside 0 to count - 1 becomes `fallback` rather than being
  // ignored: "Style=9" sets Candles.
  const auto readIndex = [&](const char* key, int& field, int count, int fallback) {
    int value = 0;
    if (const std::string* text = find(key); text && readInt(*text, value))
      field = inRange(value, 0, count - 1) ? value : fallback;
  };
  // Any nonzero integer is true; text such as "true" is not a number and leaves the flag as it
  // was.
  const auto readFlag = [&](const char* key, bool& field) {
    int value = 0;
    if (const std::string* text = find(key); text && readInt(*text, value)) field = value != 0;
  };
  const auto readNumber = [&](std::string_view key, int& field) {
    if (const std::string* text = find(key)) readInt(*text, field);
  };
  const auto readColor = [&](const std::string& key, Rgb& field) {
    if (const std::string* text = find(key)) parseColorText(*text, field);
  };

  readIndex("Interval", s.interval, static_cast<int>(IntervalTable.size()), kDefaultInterval);
  readIndex("Range", s.range, static_cast<int>(RangeTable.size()), kDefaultRange);
  readIndex("Style", s.style, kStyleCount, kStyleCandles);
  if (const std::string* text = find("Indicators")) readMask(*text, s.indicators);
  readFlag("LogScale", s.logScale);
  readFlag("Events", s.events);
  readFlag("DrawBar", s.drawBar);
  for (std::size_t i = 0; i < kIntParamCount; ++i)
    readNumber(intParamInfo(static_cast<IntParam>(i)).key, s.params.ints[i]);
  for (std::size_t i = 0; i < kSmaCount; ++i) readNumber(smaKey(i), s.params.smaPeriods[i]);
  for (std::size_t i = 0; i < kEmaCount; ++i) readNumber(emaKey(i), s.params.emaPeriods[i]);
  for (std::size_t i = 0; i < kRealParamCount; ++i) {
    const RealParamInfo& info = realParamInfo(static_cast<RealParam>(i));
    int stored = 0;
    if (const std::string* text = find(info.key); text && readInt(*text, stored))
      s.params.reals[i] = static_cast<double>(stored) / info.multiplier;
  }
  for (std::size_t c = 0; c < kChartColorCount; ++c)
    readColor(chartColorKey(static_cast<ChartColor>(c)), s.colors.chart[c]);
  for (std::size_t i = 0; i < kIndicatorCount; ++i)
    for (std::size_t slot = 0; slot < kIndicatorColorSlots; ++slot)
      if (static_cast<int>(slot) < indicatorColorCount(static_cast<IndicatorId>(i)))
        readColor(indicatorColorKey(i, slot), s.colors.indicator[i][slot]);
  // When the first colour key of the first later indicator is missing, every later indicator's
  // colour comes from fillLaterIndicatorColors, replacing any later-indicator colour read above.
  if (!find(indicatorColorKey(kFirstLaterIndicator, 0))) fillLaterIndicatorColors(s.colors);
}

std::string SettingsToText(const ChartSettings& settings) {
  std::string text;
  for (const auto& [key, value] : SettingsToPairs(settings)) {
    if (!text.empty()) text += ';';
    text += key + "=" + value;
  }
  return text;
}

void SettingsFromText(ChartSettings& settings, const std::string& text) {
  std::map<std::string, std::string> pairs;
  std::size_t start = 0;
  // Because of `<=`, the text after the last ';' (or the whole text when there is none) is a part
  // too. Empty parts, parts without '=' and parts starting with '=' are skipped:
  // "Style=3;;x;LogScale=1" gives Style and LogScale.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view part(text.data() + start, end - start);
    const std::size_t eq = part.find('=');
    if (eq != std::string_view::npos && eq > 0)
      pairs[std::string(part.substr(0, eq))] = std::string(part.substr(eq + 1));
    start = end + 1;
  }
  SettingsFromPairs(settings, pairs);
}

}  // namespace pv
