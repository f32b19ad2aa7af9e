#pragma once
#include "chart/chart_colors.h"
#include "chart/indicator_params.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pv {

enum ChartStyle { kStyleBars, kStyleCandles, kStyleHollowCandles, kStyleLine, kStyleArea, kStyleBaseline };
constexpr int kStyleCount = 6;
const char* chartStyleName(int style);

// Everything a chart is shown with; a plain value copied freely.
struct ChartSettings {
  int interval = 5;  // 1 day
  int range = 6;     // 1 year
  int style = kStyleCandles;
  std::uint64_t indicators = 15;  // Volume and the three SMAs
  bool logScale = false;
  bool events = true;  // dividend and split markers
  bool drawBar = true;
  IndicatorParams params = IndicatorParams::factory();
  ChartColors colors = SchemeColors(kLightScheme);

  bool isOn(IndicatorId id) const { return (indicators & indicatorBit(id)) != 0; }
  void setOn(IndicatorId id, bool on) {
    indicators = on ? indicators | indicatorBit(id) : indicators & ~indicatorBit(id);
  }
  bool operator==(const ChartSettings&) const = default;
};

// The range itself when the interval can show it, else the nearest smaller range it can show,
// else the interval's usual range. `now` is Unix seconds.
int FitRange(int interval, int range, std::int64_t now);
// Whether the interval can show the range without changing it.
bool intervalShowsRange(int interval, int range, std::int64_t now);

// Brings every field into its bounds.
void NormalizeSettings(ChartSettings& settings, std::int64_t now);

using SettingPairs = std::vector<std::pair<std::string, std::string>>;

// Every field as (key, text), in the stored order.
SettingPairs SettingsToPairs(const ChartSettings& settings);
// Replaces the fields whose keys are present and read correctly; others keep their value.
void SettingsFromPairs(ChartSettings& settings, const std::map<std::string, std::string>& pairs);
// "Key=text;Key=text".
std::string SettingsToText(const ChartSettings& settings);
void SettingsFromText(ChartSettings& settings, const std::string& text);

}  // namespace pv
