// Stored chart settings and typed symbol lists as they might arrive: any bytes. Reading never
// crashes; once normalised every field lies in its bounds and survives its own text unchanged;
// the panel's stored window and comparisons read without surprises; a symbol list holds only
// valid, distinct symbols.
#include "chart/chart_defaults.h"
#include "chart/chart_settings.h"
#include "chart/chart_symbols.h"
#include "chart/chart_tables.h"
#include "model/settings_store.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr std::int64_t kNow = 1781524800;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkBounds(const pv::ChartSettings& s) {
  check(s.interval >= 0 && s.interval < static_cast<int>(pv::IntervalTable.size()));
  check(s.range >= 0 && s.range < static_cast<int>(pv::RangeTable.size()));
  check(s.range == pv::FitRange(s.interval, s.range, kNow));
  check(s.style >= 0 && s.style < pv::kStyleCount);
  check((s.indicators & ~pv::kAllIndicators) == 0);
  for (std::size_t i = 0; i < pv::kIntParamCount; ++i) {
    const pv::IntParamInfo& info = pv::intParamInfo(static_cast<pv::IntParam>(i));
    check(s.params.ints[i] >= info.minimum && s.params.ints[i] <= info.maximum);
  }
  for (std::size_t i = 0; i < pv::kRealParamCount; ++i) {
    const pv::RealParamInfo& info = pv::realParamInfo(static_cast<pv::RealParam>(i));
    check(s.params.reals[i] >= info.minimum && s.params.reals[i] <= info.maximum);
  }
  for (int period : s.params.smaPeriods) check(period >= 1 && period <= pv::kMaxAveragePeriod);
  for (int period : s.params.emaPeriods) check(period >= 1 && period <= pv::kMaxAveragePeriod);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  pv::ChartSettings settings;
  pv::SettingsFromText(settings, text);
  pv::NormalizeSettings(settings, kNow);
  checkBounds(settings);
  // Real values read back from their stored integers; a second trip changes nothing.
  pv::ChartSettings again;
  pv::SettingsFromText(again, pv::SettingsToText(settings));
  pv::NormalizeSettings(again, kNow);
  pv::ChartSettings third;
  pv::SettingsFromText(third, pv::SettingsToText(again));
  pv::NormalizeSettings(third, kNow);
  check(third == again);

  pv::MemorySettingsStore store;
  store.writeText(pv::kChartPanelSection, "View", text);
  store.writeText(pv::kChartPanelSection, "Compare", text);
  store.writeText(pv::kChartPanelSection, "Settings", text);
  pv::ChartDefaults defaults;
  const pv::ChartPanelState state = pv::loadChartPanel(defaults, store, "", kNow);
  checkBounds(state.settings);
  check(state.restoredCount > 0 || state.restoredRight == 0);
  for (const std::string& symbol : state.comparisons) check(!symbol.empty());

  std::set<std::string> seen;
  for (const std::string& symbol : pv::ParseSymbolList(text)) {
    check(!symbol.empty() && symbol.size() <= 20);
    check(seen.insert(symbol).second);
    for (char c : symbol)
      check((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '=' || c == '^' ||
            c == '_');
  }
  return 0;
}
