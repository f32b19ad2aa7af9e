/*
 * Checks the visible bar window, the text formatters and the chart document. barsEndingAt builds
 * evenly spaced daily or custom bars ending at a given time. The window functions DefaultFirstBar,
 * EnsureWindow, ZoomView, ScrollView and KeepPlace are called directly on a ChartWindow and a
 * series. CChartDoc is driven through RecordedDoc, which attaches a RecordingView before
 * OnNewDocument and fixes the document's clock at kNow, so staleness and range fitting are
 * repeatable. Replies are fed in through receive with results built by resultFor.
 */
#include "chart/chart_window.h"
#include "chart/chart_defaults.h"
#include "chart/chart_doc.h"
#include "chart/chart_format.h"
#include "chart/chart_loader.h"
#include "model/series_offsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace pv {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1781524800;  // 2026-06-15 12:00 UTC

// `count` bars `step` seconds apart, the last one at `end`.
std::shared_ptr<QuoteSeries> barsEndingAt(std::int64_t end, std::size_t count, std::int64_t step) {
  auto series = std::make_shared<QuoteSeries>();
  for (std::size_t i = 0; i < count; ++i) {
    Bar bar;
    // Bar i sits (count-1-i) steps before `end`: with count 3 and a one-day step the times are
    // end-2d, end-1d and end.
    bar.time = end - static_cast<std::int64_t>(count - 1 - i) * step;
    // All four prices equal 10+i, so each bar is flat and bars can be told apart by value.
    bar.open = bar.high = bar.low = bar.close = 10 + static_cast<double>(i);
    series->bars.push_back(bar);
  }
  return series;
}

// 3 × 390 minute bars make 1170 bars. Range 0 starts at bar 780, the first bar of the third
// session, while range 1 starts at bar 0.
TEST(ChartWindowTest, DefaultWindowFollowsTheRange) {
  // Three days of minute bars (09:30 to 16:00 New York, offset -4 h).
  auto minutes = std::make_shared<QuoteSeries>();
  minutes->gmtoffset = -4 * 3600;
  for (int day = 0; day < 3; ++day)
    for (int m = 0; m < 390; ++m) minutes->bars.push_back({kNow - (2 - day) * kDay + m * 60, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(DefaultFirstBar(*minutes, 0, kNow), 780u) << "1 Day shows the newest exchange day only";
  EXPECT_EQ(DefaultFirstBar(*minutes, 1, kNow), 0u);

  // A series that ended 400 days ago with 50 bars shows its last 20 (first bar 30); with only 20
  // bars it shows them all.
  EXPECT_EQ(DefaultFirstBar(*barsEndingAt(kNow - 400 * kDay, 50, kDay), 6, kNow), 30u) << "stale: the last 20";
  EXPECT_EQ(DefaultFirstBar(*barsEndingAt(kNow - 400 * kDay, 20, kDay), 6, kNow), 0u);
  // 500 current daily bars on range 6 start 366 bars from the end, at 134. Range 10 and a single
  // bar both start at 0.
  EXPECT_EQ(DefaultFirstBar(*barsEndingAt(kNow, 500, kDay), 6, kNow), 500u - 366u);
  EXPECT_EQ(DefaultFirstBar(*barsEndingAt(kNow, 500, kDay), 10, kNow), 0u);
  EXPECT_EQ(DefaultFirstBar(*barsEndingAt(kNow, 1, kDay), 6, kNow), 0u);
}

// With 3 bars, below the minimum visible count, zooming in changes nothing.
TEST(ChartWindowTest, ZoomKeepsTheAnchorAndItsLimits) {
  const auto series = barsEndingAt(kNow, 3, kDay);
  ChartWindow w;
  EnsureWindow(w, series.get(), 6, kNow);
  EXPECT_EQ(w.count, 3u);
  ZoomView(w, *series, 6, kNow, 0.8, 1);
  EXPECT_EQ(w.count, 3u) << "fewer bars than the minimum stay all visible";

  const auto year = barsEndingAt(kNow, 1000, kDay);
  w = {};
  EnsureWindow(w, year.get(), 10, kNow);
  ASSERT_EQ(w.first, 0u);
  // The last argument anchors the zoom. At 0 the left edge stays, so 1000 bars × 0.8 = 800 bars
  // from 0. At 1 the right edge stays, so 800 × 0.8 = 640 bars ending at 799.
  ZoomView(w, *year, 10, kNow, 0.8, 0);
  EXPECT_EQ(w.first, 0u);
  EXPECT_EQ(w.count, 800u);
  ZoomView(w, *year, 10, kNow, 0.8, 1);
  EXPECT_EQ(w.last(), 799u) << "the right edge stays";
  // Repeated zooming stops at kMinVisibleBars going in and at the full 1000 bars going out, ending
  // with the first bar back at 0.
  for (int i = 0; i < 40; ++i) ZoomView(w, *year, 10, kNow, 0.8, 1);
  EXPECT_EQ(w.count, kMinVisibleBars);
  for (int i = 0; i < 40; ++i) ZoomView(w, *year, 10, kNow, 1.25, 0.5);
  EXPECT_EQ(w.count, 1000u);
  EXPECT_EQ(w.first, 0u);
}

// A restored count of 35 is used as it is, but a restored right offset of 500 exceeds the 100
// bars, so the window lands at the start.
TEST(ChartWindowTest, ScrollAndRestoreStayInsideTheBars) {
  const auto series = barsEndingAt(kNow, 100, kDay);
  ChartWindow w;
  w.restoredCount = 35;
  w.restoredRight = 500;
  EnsureWindow(w, series.get(), 6, kNow);
  EXPECT_EQ(w.first, 0u);
  EXPECT_EQ(w.count, 35u);
  // ScrollView returns whether the first bar moved: +3 then -10 clamps to 0, a further -1 does
  // nothing, and +1000 clamps so the last bar is 99.
  EXPECT_TRUE(ScrollView(w, 100, 35 / 10));
  EXPECT_EQ(w.first, 3u);
  EXPECT_TRUE(ScrollView(w, 100, -10));
  EXPECT_EQ(w.first, 0u);
  EXPECT_FALSE(ScrollView(w, 100, -1));
  EXPECT_TRUE(ScrollView(w, 100, 1000));
  EXPECT_EQ(w.last(), 99u);
}

// The old series is 100 bars ending a day ago; the fresh one adds a bar for today. A window that
// showed the old newest bar (60+40) slides by one to keep the newest bars in view.
TEST(ChartWindowTest, NewDownloadKeepsTheUsersPlace) {
  const auto old = barsEndingAt(kNow - kDay, 100, kDay);
  const auto fresh = barsEndingAt(kNow, 101, kDay);
  ChartWindow w{60, 40, true};
  KeepPlace(w, old.get(), *fresh);
  EXPECT_EQ(w.first, 61u) << "the newest bars stay in view";
  EXPECT_EQ(w.count, 40u);
  // A window away from the right edge keeps the bar with the same time; both series start on the
  // same day, so index 10 stays 10.
  w = {10, 40, true};
  KeepPlace(w, old.get(), *fresh);
  EXPECT_EQ(w.first, 10u) << "the same first bar, found by time";
  // When the new series is shorter than the window, the window shrinks to all 20 bars.
  const auto shorter = barsEndingAt(kNow, 20, kDay);
  w = {10, 40, true};
  KeepPlace(w, old.get(), *shorter);
  EXPECT_EQ(w.count, 20u);
  EXPECT_EQ(w.first, 0u);
  w = {10, 40, true};
  // With no previous series there is no place to keep, so the window is marked unset.
  KeepPlace(w, nullptr, *fresh);
  EXPECT_FALSE(w.set);
}

// Price decimals depend on size: 0.5 gets four, 12.3 gets two and 123456 none. NaN gives a fixed
// placeholder, and a zero base in changeText reports 0.00% instead of dividing by zero.
TEST(ChartFormatTest, NumbersAndTicks) {
  EXPECT_EQ(priceText(0.5), "0.5000");
  EXPECT_EQ(priceText(123456), "123456");
  EXPECT_EQ(priceText(12.3), "12.30");
  EXPECT_EQ(priceText(std::nan("")), "\xE2\x80\x93");
  EXPECT_EQ(volumeText(2.5e9), "2.50B");
  EXPECT_EQ(signedVolumeText(-1500), "-1.5K");
  EXPECT_EQ(indicatorValueText(1234.6), "1235");
  EXPECT_EQ(indicatorValueText(-0.5), "-0.5000");
  EXPECT_EQ(changeText(11, 10), "+1.00 (+10.00%)");
  EXPECT_EQ(changeText(11, 0), "+11.00 (+0.00%)");
  // A flat window padded to 49.49–50.51 still gets a readable 0.2 step. Equal bounds give no
  // ticks.
  const std::vector<double> flat = niceTicks(49.49, 50.51, 4);  // a flat 50.00 window's axis
  const std::vector<double> expected = {49.6, 49.8, 50, 50.2, 50.4};
  ASSERT_EQ(flat.size(), expected.size());
  for (std::size_t i = 0; i < flat.size(); ++i) EXPECT_NEAR(flat[i], expected[i], 1e-9);
  const std::vector<double> around = niceTicks(-1, 1, 2);
  EXPECT_EQ(around, (std::vector<double>{-1, 0, 1}));
  EXPECT_TRUE(niceTicks(5, 5, 3).empty());
}

// A reply may carry an absurd time (1e30 reads as the largest one); its offset must not wrap it.
TEST(ChartFormatTest, TimesAtTheEndsOfTheRangeKeepTheirUtcClock) {
  // Each case uses the exchange offset; the extreme int64 times must give an hour and minute in
  // range and a fixed clock text.
  const struct {
    std::int64_t time;
    std::int32_t offset;
    const char* clock;
  } cases[] = {
      {std::numeric_limits<std::int64_t>::max(), 3600, " 15:30"},
      {std::numeric_limits<std::int64_t>::min(), -18000, " 08:29"},
      {1709908200, -18000, "3/8/2024 09:30"},
  };
  for (const auto& c : cases) {
    QuoteSeries series;
    series.gmtoffset = c.offset;
    const std::string text = barDateText(series, c.time, true);
    EXPECT_EQ(text.substr(text.size() - std::strlen(c.clock)), c.clock) << text;
    const ExchangeClock clock = exchangeClock(series, c.time);
    EXPECT_TRUE(clock.hour >= 0 && clock.hour < 24 && clock.minute >= 0 && clock.minute < 60) << text;
  }
}

// Decimals widen until neighbouring labels differ, and one decimal count is used for the whole
// axis. Equal values end the widening with their labels as they are, an empty input gives no
// labels, and a lone zero prints as "0".
TEST(ChartFormatTest, AxisLabelsAlwaysTellTheirValuesApart) {
  using Labels = std::vector<std::string>;
  EXPECT_EQ(axisLabels({49.6, 49.8, 50}, AxisFormat::price), (Labels{"49.60", "49.80", "50.00"}));
  EXPECT_EQ(axisLabels({-0.0002, 0, 0.0002}, AxisFormat::indicator), (Labels{"-0.0002", "0.0000", "0.0002"}));
  EXPECT_EQ(axisLabels({0.00012, 0.00014, 0.00016}, AxisFormat::indicator),
            (Labels{"0.00012", "0.00014", "0.00016"}));
  EXPECT_EQ(axisLabels({1000.2, 1000.4, 1000.6}, AxisFormat::indicator), (Labels{"1000.2", "1000.4", "1000.6"}));
  EXPECT_EQ(axisLabels({1.5012e6, 1.5014e6}, AxisFormat::volume), (Labels{"1.5012M", "1.5014M"}));
  EXPECT_EQ(axisLabels({-2, -1, 0, 1}, AxisFormat::indicator), (Labels{"-2.00", "-1.00", "0.00", "1.00"}))
      << "one axis, one number of decimals";
  EXPECT_EQ(axisLabels({-1e6, 0, 1e6, 2e6}, AxisFormat::volume), (Labels{"-1.00M", "0.00M", "1.00M", "2.00M"}));
  EXPECT_EQ(axisLabels({0.5, 0.5}, AxisFormat::price).size(), 2u) << "equal values cannot differ; no endless widening";
  EXPECT_TRUE(axisLabels({}, AxisFormat::price).empty());
  EXPECT_EQ(axisLabels({0}, AxisFormat::indicator), (Labels{"0"}));
}

// The factory parameters give the expected numbers. Legend labels are short forms, menu labels use
// full names with parameters in brackets, and OBV has no parameters.
TEST(ChartFormatTest, LabelsOfIndicators) {
  const IndicatorParams p = IndicatorParams::factory();
  EXPECT_EQ(indicatorLegendLabel(IndicatorId::bollinger, p), "BB 20, 2.0");
  EXPECT_EQ(indicatorLegendLabel(IndicatorId::willR, p), "Williams %R 14");
  EXPECT_EQ(indicatorLegendLabel(IndicatorId::psar, p), "SAR 0.02, 0.2");
  EXPECT_EQ(indicatorMenuLabel(IndicatorId::bollinger, p), "Bollinger Bands (20, 2.0)");
  EXPECT_EQ(indicatorMenuLabel(IndicatorId::stochRsi, p), "Stochastic RSI (14, 3, 3)");
  EXPECT_EQ(indicatorMenuLabel(IndicatorId::pivots, p), "Pivot Points (Classic, Auto)");
  EXPECT_EQ(indicatorMenuLabel(IndicatorId::obv, p), "OBV");
  EXPECT_EQ(indicatorMenuLabel(IndicatorId::sma2, p), "SMA 50");
}

// Records what the document asks of its window.
struct RecordingView final : ChartDocView {
  // Counts each callback so the document's side effects can be asserted; resetDrawingState is
  // accepted but not counted.
  std::vector<std::string> requests;
  int resets = 0, redraws = 0, cancels = 0, drawBars = 0, drawingsCancelled = 0;
  void requestChart(const std::string& symbol, bool, bool) override { requests.push_back(symbol); }
  void cancelPending() override { ++cancels; }
  void resetWindow() override { ++resets; }
  void resetDrawingState() override {}
  void cancelDrawing() override { ++drawingsCancelled; }
  void drawBarChanged() override { ++drawBars; }
  void redraw() override { ++redraws; }
};

// The reply is always for interval 5 and range 6. hasData follows whether a series is given, so a
// null series with an error text stands for a failed download.
ChartResult resultFor(const std::string& symbol, SharedQuoteSeries series, std::string error = {}) {
  ChartResult r;
  r.symbol = symbol;
  r.interval = 5;
  r.range = 6;
  r.hasData = series != nullptr;
  r.series = std::move(series);
  r.error = std::move(error);
  return r;
}

// A new document on `symbol` whose window records what it is asked.
struct RecordedDoc {
  // The view is attached before OnNewDocument so requests made while opening reach it.
  // OnNewDocument takes pendingSymbol and clears it in the defaults.
  explicit RecordedDoc(const char* symbol) {
    defaults.pendingSymbol = symbol;
    doc.attachView(&view);
    doc.OnNewDocument(defaults);
  }
  ChartDefaults defaults;
  // The clock always returns kNow, so staleness and Year to Date checks do not depend on the
  // machine time.
  CChartDoc doc{[] { return kNow; }};
  RecordingView view;
};

TEST(ChartDocTest, OperationsReloadOnlyWhenTheSeriesChanges) {
  RecordedDoc recorded("MSFT");
  CChartDoc& doc = recorded.doc;
  RecordingView& view = recorded.view;
  EXPECT_EQ(recorded.defaults.pendingSymbol, "");
  EXPECT_EQ(doc.title(), "MSFT");
  // Reload asks the view once for the main symbol.
  doc.Reload();
  EXPECT_EQ(view.requests, std::vector<std::string>{"MSFT"});

  auto series = barsEndingAt(kNow, 30, kDay);
  series->name = "Microsoft";
  // receive returns true when the result is taken; the title then adds the series name.
  EXPECT_TRUE(doc.receive(resultFor("MSFT", series)));
  EXPECT_EQ(doc.state(), ChartState::loaded);
  EXPECT_EQ(doc.title(), "MSFT - Microsoft");

  // An unchanged range asks for nothing. Interval 0 cannot show range 6, so the range is fitted to
  // 1, a new request goes out and the old series is dropped.
  doc.SetRange(6);  // same range, same interval: only the window returns
  EXPECT_EQ(view.requests.size(), 1u);
  doc.SetInterval(0);  // 1 minute cannot show a year
  EXPECT_EQ(doc.settings().range, 1);
  EXPECT_EQ(view.requests.size(), 2u);
  EXPECT_EQ(doc.series(), nullptr);

  ChartSettings s = doc.settings();
  s.style = kStyleLine;
  s.drawBar = false;
  // Changing only style and drawBar needs no download, but the bar drawing change is reported
  // once.
  doc.ApplySettings(s);
  EXPECT_EQ(view.requests.size(), 2u);
  EXPECT_EQ(view.drawBars, 1);
}

TEST(ChartDocTest, ComingBackAsksAgainOnlyForAnOldSeries) {
  RecordedDoc recorded("MSFT");
  CChartDoc& doc = recorded.doc;
  std::vector<std::string>& requests = recorded.view.requests;
  // Nothing is shown yet, so the first call always asks.
  doc.RequestWhenStale();
  EXPECT_EQ(requests, std::vector<std::string>{"MSFT"}) << "nothing shown yet";
  auto series = barsEndingAt(kNow, 30, kDay);
  // The daily series was fetched 60 seconds ago, within its lifetime, so no request is made.
  series->fetched = kNow - 60;  // a daily series lives 15 minutes
  doc.receive(resultFor("MSFT", series));
  doc.RequestWhenStale();
  EXPECT_EQ(requests.size(), 1u);

  doc.AddComparison("QQQ");
  auto comparison = std::make_shared<QuoteSeries>(*series);
  doc.receive(resultFor("QQQ", comparison));
  requests.clear();
  doc.RequestWhenStale();
  EXPECT_TRUE(requests.empty());

  // Once the comparison is 900 seconds old, both the main symbol and the comparison are requested.
  comparison->fetched = kNow - 900;
  doc.RequestWhenStale();
  EXPECT_EQ(requests, (std::vector<std::string>{"MSFT", "QQQ"}));
  comparison->fetched = kNow - 60;
  // A fetch time in the future is also treated as old, so both are asked again.
  series->fetched = kNow + 3600;  // a clock set back since
  requests.clear();
  doc.RequestWhenStale();
  EXPECT_EQ(requests.size(), 2u);
}

TEST(ChartDocTest, ComparisonsAndFailures) {
  RecordedDoc recorded("AAA");
  CChartDoc& doc = recorded.doc;
  // Of the nine adds, the main symbol and the repeated B1 are refused, B1–B6 fill the limit of six
  // and B7 is refused.
  for (const char* s : {"AAA", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B1"}) doc.AddComparison(s);
  EXPECT_EQ(doc.comparisons().size(), 6u) << "a seventh is not added, the main symbol and duplicates never";
  EXPECT_EQ(recorded.view.drawingsCancelled, 6) << "each comparison added ends what was being drawn";
  // Switching the main symbol to "b3" removes B3 from the comparisons.
  doc.SetSymbol("b3");
  EXPECT_EQ(doc.comparisons().size(), 5u);

  // A failure with nothing shown sets the failed state and keeps the error text.
  doc.receive(resultFor("b3", nullptr, "Symbol not found"));
  EXPECT_EQ(doc.state(), ChartState::failed);
  EXPECT_EQ(doc.error(), "Symbol not found");

  auto series = barsEndingAt(kNow, 30, kDay);
  series->source = "yahoo";
  series->fetched = 100;
  // The series fetched at 100 is taken; a copy fetched at 50 is refused.
  doc.receive(resultFor("b3", series));
  auto older = std::make_shared<QuoteSeries>(*series);
  older->fetched = 50;
  EXPECT_FALSE(doc.receive(resultFor("b3", older))) << "a late answer never replaces a newer series";
  EXPECT_EQ(doc.series(), series);
  // A later failure keeps the loaded series but sets failed(), and a failure for a comparison is
  // stored on that comparison.
  doc.receive(resultFor("b3", nullptr, "timed out"));
  EXPECT_EQ(doc.state(), ChartState::loaded);
  EXPECT_TRUE(doc.failed()) << "the shown series stays, marked as an older copy";
  doc.receive(resultFor("B1", nullptr, "gone"));
  EXPECT_EQ(doc.comparisons()[0].error, "gone");
}

}  // namespace
}  // namespace pv
