/*
 * Checks how chart settings move between stored text, key/value pairs, colour schemes and the
 * settings store, and how symbol text is cleaned. Stored text is parsed with SettingsFromText and
 * then passed through NormalizeSettings, which bounds each value and fits the range to the
 * interval at a fixed clock. Round trips through SettingsToText and SettingsToPairs must rebuild
 * equal settings. Defaults are loaded before they are saved, and a saved panel is loaded back with
 * its symbol, comparisons and view. The final group checks that readableOn lightens stored ink on
 * a dark background but leaves it unchanged on a light one.
 */
#include "chart/chart_settings.h"
#include "chart/chart_colors.h"
#include "chart/chart_defaults.h"
#include "chart/chart_symbols.h"
#include "model/settings_store.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

// 2026-06-15 12:00 UTC: deep inside a year, so Year to Date is long.
constexpr std::int64_t kMidYear = 1781524800;
// 2026-01-03 12:00 UTC: Year to Date spans three days.
constexpr std::int64_t kNewYear = 1767441600;

// Parses text the way stored settings are read, then normalises at kMidYear so any
// range-to-interval fitting sees a Year to Date that is long, not a few days.
ChartSettings fromText(const std::string& text) {
  ChartSettings s;
  SettingsFromText(s, text);
  NormalizeSettings(s, kMidYear);
  return s;
}

// Each case pairs raw stored text with a predicate. Bad or out-of-range values must fall back to
// defaults or be clamped, never left as they were read.
TEST(ChartSettingsTest, StoredTextsAreBoundedAndNormalised) {
  struct Case {
    const char* text;
    std::function<bool(const ChartSettings&)> holds;
  };
  // Worked results: "-1" and "12x" give the default mask 15, while 4294967297 gives 1. A lower RSI
  // bound above the upper one resets the lower to 30. Bollinger 2000/100 clamps to 10.0. SMA
  // period 0 rises to 1 and 5000 falls to 1000. A five-digit or non-hex colour keeps the default,
  // and pieces without a key or '=' are skipped.
  const Case cases[] = {
      {"Indicators=-1", [](const ChartSettings& s) { return s.indicators == 15; }},
      {"Indicators=4294967297", [](const ChartSettings& s) { return s.indicators == 1; }},
      {"Indicators=12x", [](const ChartSettings& s) { return s.indicators == 15; }},
      {"RsiLower=80;RsiUpper=70",
       [](const ChartSettings& s) {
         return s.params.get(IntParam::rsiLower) == 30 && s.params.get(IntParam::rsiUpper) == 70;
       }},
      {"MacdFast=30;MacdSlow=26",
       [](const ChartSettings& s) {
         return s.params.get(IntParam::macdFast) == 12 && s.params.get(IntParam::macdSlow) == 26;
       }},
      {"SarStepX1000=300;SarMaxX1000=200",
       [](const ChartSettings& s) {
         return s.params.get(RealParam::sarStep) == 0.02 && s.params.get(RealParam::sarMax) == 0.2;
       }},
      {"BbMultX100=250", [](const ChartSettings& s) { return s.params.get(RealParam::bbMult) == 2.5; }},
      {"BbMultX100=2000", [](const ChartSettings& s) { return s.params.get(RealParam::bbMult) == 10.0; }},
      {"Sma1=0;Ema2=5000",
       [](const ChartSettings& s) { return s.params.smaPeriods[0] == 1 && s.params.emaPeriods[1] == 1000; }},
      {"VolMa=abc", [](const ChartSettings& s) { return s.params.get(IntParam::volMa) == 20; }},
      {"Interval=9;Range=-1;Style=6",
       [](const ChartSettings& s) { return s.interval == 5 && s.range == 6 && s.style == 1; }},
      {"Interval=0;Range=6", [](const ChartSettings& s) { return s.interval == 0 && s.range == 1; }},
      {"LogScale=7;Events=0;DrawBar=0", [](const ChartSettings& s) { return s.logScale && !s.events && !s.drawBar; }},
      {"ColorGrid=abcdef", [](const ChartSettings& s) { return s.colors[kColorGrid] == 0xABCDEF; }},
      {"ColorGrid=ABCDE", [](const ChartSettings& s) { return s.colors[kColorGrid] == 0xE8EAEE; }},
      {"ColorGrid=12345G", [](const ChartSettings& s) { return s.colors[kColorGrid] == 0xE8EAEE; }},
      {"noequals;=5;Style=3", [](const ChartSettings& s) { return s.style == 3; }},
  };
  // The failing text is streamed after the expectation, so a failure names its case.
  for (const Case& c : cases) EXPECT_TRUE(c.holds(fromText(c.text))) << c.text;
}

// Sets non-default values in many fields, including a mask with a high bit and a colour changed
// after the scheme was applied, so the round trip has to carry all of them.
TEST(ChartSettingsTest, TextAndPairsRoundTrip) {
  ChartSettings s;
  s.interval = 4;
  s.range = 3;
  s.style = kStyleBaseline;
  s.indicators = 0x80000301u;
  s.logScale = true;
  s.drawBar = false;
  s.params.set(RealParam::sarStep, 0.035);
  s.params.set(IntParam::pivotType, 2);
  s.params.smaPeriods[2] = 150;
  s.colors = SchemeColors(5);
  s.colors.chart[kColorUp] = 0x010203;
  // The text separates pairs with ';' but has no trailing one. Colours are written as six hex
  // digits, and the SAR step is scaled by 1000, so 0.035 is written as 35.
  const std::string text = SettingsToText(s);
  EXPECT_EQ(text.back() != ';', true);
  EXPECT_NE(text.find("ColorUp=010203"), std::string::npos);
  EXPECT_NE(text.find("SarStepX1000=35;"), std::string::npos);
  ChartSettings back;
  SettingsFromText(back, text);
  EXPECT_EQ(back, s);
  // The pairs list runs in a fixed order: Interval first, the indicator mask at index 3 as
  // unsigned decimal text, and ColorAroon2 last.
  const SettingPairs pairs = SettingsToPairs(s);
  EXPECT_EQ(pairs.front().first, "Interval");
  EXPECT_EQ(pairs[3], (std::pair<std::string, std::string>("Indicators", "2147484417")));
  EXPECT_EQ(pairs.back().first, "ColorAroon2");
}

TEST(ChartSettingsTest, OldSettingsWithoutLaterColoursTakeThemFromTheMatchingScheme) {
  // Rebuilds text from a scheme's pairs, dropping every key that starts with "ColorWma" (an rfind
  // at position 0 is a prefix test), and reads it into settings that start from the light scheme.
  // The missing colours then come only from what the reader chooses.
  const auto withoutLater = [](const ChartColors& colors, Rgb background) {
    ChartSettings s;
    s.colors = colors;
    s.colors.chart[kColorBackground] = background;
    std::string text;
    for (const auto& [key, value] : SettingsToPairs(s))
      if (key.rfind("ColorWma", 0) != 0) text += key + "=" + value + ";";
    ChartSettings back;
    back.colors = SchemeColors(kLightScheme);
    SettingsFromText(back, text);
    return back.colors;
  };
  // When the background matches scheme 4, everything that was dropped is restored from scheme 4,
  // so the result is the whole scheme.
  EXPECT_EQ(withoutLater(SchemeColors(4), SchemeColors(4)[kColorBackground]), SchemeColors(4));
  // Custom backgrounds, one dark and one light, are checked against the dark and light schemes'
  // indicator colours.
  const ChartColors customDark = withoutLater(SchemeColors(4), 0x101010);
  EXPECT_EQ(customDark.slot(IndicatorId::aroon, 0), SchemeColors(kDarkScheme).slot(IndicatorId::aroon, 0));
  const ChartColors customLight = withoutLater(SchemeColors(4), 0xF0F0F0);
  EXPECT_EQ(customLight.slot(IndicatorId::wma, 0), SchemeColors(kLightScheme).slot(IndicatorId::wma, 0));
}

// Detection is exact: every scheme maps back to its own index, and flipping the lowest bit of a
// single indicator colour already gives -1.
TEST(ChartSettingsTest, SchemesAreDetectedExactly) {
  for (int i = 0; i < kSchemeCount; ++i) EXPECT_EQ(DetectScheme(SchemeColors(i)), i);
  ChartColors custom = SchemeColors(kDarkScheme);
  custom.indicator[31][1] ^= 1;
  EXPECT_EQ(DetectScheme(custom), -1);
  EXPECT_EQ(SchemeColors(kDarkScheme)[kColorBackground], 0x131722u);
  EXPECT_EQ(SchemeColors(6).slot(IndicatorId::ichimoku, 2), 0x008000u);
}

// FitRange narrows a range that the interval cannot serve. Year to Date is judged against `now`,
// so the same interval/range pair can fit or not depending on the clock.
TEST(ChartSettingsTest, RangesFitTheInterval) {
  struct Case {
    int interval, range;
    std::int64_t now;
    int expected;
  };
  const Case cases[] = {
      {0, 6, kMidYear, 1},                         // 1 minute keeps a week of history
      {0, 5, kNewYear, 5},                         // Year to Date in its first week
      {0, 5, kMidYear, 1},   {7, 2, kMidYear, 7},  // monthly bars show nothing shorter than Year to Date
      {5, 10, kMidYear, 10}, {4, 7, kMidYear, 6},  // hourly history ends after two years
      {1, 9, kMidYear, 2},                         // 5 minutes: 59 days
  };
  // Prints interval/range on failure to identify the case.
  for (const Case& c : cases)
    EXPECT_EQ(FitRange(c.interval, c.range, c.now), c.expected) << c.interval << "/" << c.range;
}

// Lists may be split by commas, semicolons, spaces, tabs or line breaks. Symbols are upper-cased,
// repeats keep only their first place, and invalid tokens such as "A$" are dropped.
TEST(ChartSymbolsTest, TypedListsKeepValidSymbolsOnce) {
  EXPECT_EQ(ParseSymbolList("msft, aapl;msft ^gspc"), (std::vector<std::string>{"MSFT", "AAPL", "^GSPC"}));
  EXPECT_EQ(ParseSymbolList("BRK.B A$\tEURUSD=X\r\n"), (std::vector<std::string>{"BRK.B", "EURUSD=X"}));
  EXPECT_TRUE(ParseSymbolList(" ,;; ").empty());
  // Twenty characters is the longest symbol accepted; one more gives an empty result.
  EXPECT_EQ(NormalizeChartSymbol(std::string(20, 'a')), std::string(20, 'A'));
  EXPECT_EQ(NormalizeChartSymbol(std::string(21, 'a')), "");
  // The service form of a symbol replaces '.' with '-'.
  EXPECT_EQ(chartServiceSymbol("BRK.B"), "BRK-B");
}

// The defaults object must be loaded before SaveChartDefaults writes anything. A junk SMA value
// reads as 10, and the print header flag is read from the chart settings section, not the defaults
// section.
TEST(ChartDefaultsTest, DefaultsAndPanelSurviveTheStore) {
  MemorySettingsStore store;
  ChartDefaults defaults;
  ChartSettings chosen;
  chosen.style = kStyleArea;
  SaveChartDefaults(defaults, store, chosen, kMidYear);
  // Save was called before any load, so the store stays empty.
  EXPECT_FALSE(store.readText(kChartDefaultsSection, "Style")) << "nothing is saved before the defaults were read";
  store.writeText(kChartDefaultsSection, "Style", "4");
  store.writeText(kChartDefaultsSection, "Sma1", "junk");
  store.writeNumber(kChartSettingsSection, "PrintHeader", 0);
  LoadChartDefaults(defaults, store, kMidYear);
  EXPECT_EQ(defaults.settings.style, kStyleArea);
  EXPECT_EQ(defaults.settings.params.smaPeriods[0], 10);
  EXPECT_FALSE(defaults.print.header);
  EXPECT_TRUE(defaults.print.onLight);
  // After the load, saving writes the chosen style into the defaults section.
  chosen.style = kStyleLine;
  SaveChartDefaults(defaults, store, chosen, kMidYear);
  EXPECT_EQ(store.text(kChartDefaultsSection, "Style"), "3");

  // Saves a panel on interval 6 and range 8 with a view of 120 bars and right offset 7. The
  // Compare entry is then rewritten with spaces and an empty item to check that loading trims it.
  ChartPanelSave save;
  save.symbol = "BRK-B";
  save.settings = defaults.settings;
  save.settings.interval = 6;
  save.settings.range = 8;
  save.comparisons = {"QQQ", "^GSPC"};
  save.view = std::make_pair(120u, 7u);
  SaveChartPanel(store, save);
  store.writeText(kChartPanelSection, "Compare", " QQQ , ,^GSPC");
  // An empty symbol argument means the stored symbol is used; a non-empty argument overrides it
  // and is normalised, so " brk.a " becomes "BRK-A".
  const ChartPanelState state = loadChartPanel(defaults, store, "", kMidYear);
  EXPECT_EQ(state.symbol, "BRK-B");
  EXPECT_EQ(state.settings.interval, 6);
  EXPECT_EQ(state.comparisons, (std::vector<std::string>{"QQQ", "^GSPC"}));
  EXPECT_EQ(state.restoredCount, 120u);
  EXPECT_EQ(state.restoredRight, 7u);
  EXPECT_EQ(loadChartPanel(defaults, store, " brk.a ", kMidYear).symbol, "BRK-A");

  // Without a view no View key is written. A view saved for interval 5 and range 6 does not match
  // the panel's 6/8, so nothing is restored.
  save.view.reset();
  SaveChartPanel(store, save);
  EXPECT_FALSE(store.readText(kChartPanelSection, "View"));
  store.writeText(kChartPanelSection, "View", "5,6,120,7");  // another interval and range
  EXPECT_EQ(loadChartPanel(defaults, store, "", kMidYear).restoredCount, 0u);
  store.remove(kChartPanelSection, "Symbol");
  // With no stored symbol the panel opens on "SPY".
  EXPECT_EQ(loadChartPanel(defaults, store, "", kMidYear).symbol, "SPY");
}

}  // namespace
}  // namespace pv

namespace pv {
namespace {

// Drawings and event markers keep their stored colours and are painted lighter on a dark chart.
TEST(ChartColors, DarkBackgroundsGetLighterInk) {
  // Each stored colour must come back unchanged on the light background. On the dark one it must
  // reach luminance 149.5 or more, with no channel getting darker. Black is included, so even zero
  // channels have to rise.
  const Rgb dark = SchemeColors(kDarkScheme)[kColorBackground];
  const Rgb light = SchemeColors(kLightScheme)[kColorBackground];
  for (const Rgb stored : {Rgb{0x2962FF}, Rgb{0x8E44AD}, Rgb{0x787B86}, Rgb{0x000000}}) {
    EXPECT_EQ(readableOn(stored, light), stored);
    const Rgb painted = readableOn(stored, dark);
    EXPECT_GE(luminance(painted), 149.5) << colorText(stored) << " -> " << colorText(painted);
    for (int shift : {0, 8, 16})
      EXPECT_GE((painted >> shift) & 0xFFu, (stored >> shift) & 0xFFu) << "lighter in every channel";
  }
  EXPECT_EQ(readableOn(0xFFEB3B, dark), Rgb{0xFFEB3B}) << "a light colour stays";
  EXPECT_EQ(readableOn(0x2962FF, dark), Rgb{0x6F95FF});
}

}  // namespace
}  // namespace pv
