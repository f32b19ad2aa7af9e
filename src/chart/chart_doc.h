#pragma once
#include "chart/chart_settings.h"
#include "model/quote_series.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pv {

struct ChartDefaults;
struct ChartResult;

// What a chart document asks of the window that shows it.
class ChartDocView {
 public:
  virtual ~ChartDocView() = default;
  // Asks the loader for a symbol with the document's interval and range.
  virtual void requestChart(const std::string& symbol, bool priority, bool force) = 0;
  // Takes the window's requests that have not started off the loader's queue.
  virtual void cancelPending() = 0;
  // Returns to the range's default window of bars.
  virtual void resetWindow() = 0;
  // The symbol changed: the drawings of the new one apply and whatever was being drawn ends.
  virtual void resetDrawingState() = 0;
  // A comparison came: drawings are off while comparing, so a half-placed one, a drag and the
  // selection end.
  virtual void cancelDrawing() = 0;
  virtual void drawBarChanged() = 0;
  virtual void redraw() = 0;
};

struct ChartComparison {
  std::string symbol;
  SharedQuoteSeries series;  // none while loading or after a failure
  std::string error;
};

enum class ChartState { loading = 0, loaded = 1, failed = 2 };

// The chart's document: its symbol, comparisons and settings, and the series it shows.
class CChartDoc {
 public:
  static constexpr std::size_t kMaxComparisons = 6;
  using Clock = std::function<std::int64_t()>;

  explicit CChartDoc(Clock clock);

  void attachView(ChartDocView* view) { m_view = view; }
  // Takes the pending symbol and settings of the defaults (leaving them empty) and requests nothing.
  void OnNewDocument(ChartDefaults& defaults);
  void Reload();
  void SetInterval(int interval);
  void SetRange(int range);
  void SetSymbol(const std::string& symbol);
  void ApplySettings(const ChartSettings& settings);
  void AddComparison(const std::string& symbol);
  void RemoveComparisons();
  // Requests the main series and every comparison again, downloading even fresh ones.
  void Refresh();
  // Asks for the main series and every comparison; `force` downloads even fresh ones.
  void RequestAll(bool force);
  // The view became active again: asks for the series once one shown is older than its
  // interval's cache lifetime (or none is shown), so a chart left alone does not stay old.
  void RequestWhenStale();
  // A loader result for the document's own series or one of its comparisons. Returns true
  // when the main series was replaced.
  bool receive(const ChartResult& result);

  const std::string& symbol() const { return m_symbol; }
  const std::string& name() const { return m_name; }
  const std::string& title() const { return m_title; }
  const ChartSettings& settings() const { return m_settings; }
  // Flips a yes/no setting or the style without reloading.
  ChartSettings& viewSettings() { return m_settings; }
  ChartState state() const { return m_state; }
  const SharedQuoteSeries& series() const { return m_series; }
  const std::string& error() const { return m_error; }
  bool failed() const { return m_failed; }
  const std::vector<ChartComparison>& comparisons() const { return m_comparisons; }
  std::int64_t now() const { return m_clock(); }

 private:
  void updateTitle();
  void redraw();

  Clock m_clock;
  ChartDocView* m_view = nullptr;
  std::string m_symbol;
  std::string m_name;
  std::string m_title;
  ChartSettings m_settings;
  ChartState m_state = ChartState::loading;
  SharedQuoteSeries m_series;
  std::string m_error;
  bool m_failed = false;
  std::vector<ChartComparison> m_comparisons;
};

}  // namespace pv
