/*
 * CChartDoc holds a chart's symbol, settings, comparisons and the series it has received, and
 * works through a ChartDocView that sends requests to the loader and redraws. Changes of interval,
 * range or symbol go through Reload, which clears every series, cancels queued requests and asks
 * again. Results come back through receive, which ignores those for other settings and those
 * fetched before what is shown. Without an attached view nothing is requested or redrawn. The
 * clock supplies the time for normalising settings and for judging staleness.
 */
#include "chart/chart_doc.h"

#include "chart/chart_defaults.h"
#include "chart/chart_loader.h"
#include "chart/chart_tables.h"
#include "model/text_utils.h"

#include <algorithm>

namespace pv {
namespace {

// A result older than what is shown from the same source is a late answer to an earlier request.
bool isOlder(const SharedQuoteSeries& incoming, const SharedQuoteSeries& shown) {
  // A result from another source, or either side without a series, is never counted as older.
  return incoming && shown && incoming->source == shown->source && incoming->fetched < shown->fetched;
}

}  // namespace

CChartDoc::CChartDoc(Clock clock) : m_clock(std::move(clock)) {}

void CChartDoc::OnNewDocument(ChartDefaults& defaults) {
  // std::exchange leaves the pending symbol empty, so the next document does not take it too.
  m_symbol = std::exchange(defaults.pendingSymbol, {});
  m_settings = defaults.pendingSettings ? *defaults.pendingSettings : defaults.settings;
  defaults.pendingSettings.reset();
  NormalizeSettings(m_settings, m_clock());
  updateTitle();
}

void CChartDoc::Reload() {
  // Cleared before requesting, so isOlder finds nothing shown and the first result is taken.
  m_series.reset();
  m_state = ChartState::loading;
  m_error.clear();
  m_failed = false;
  for (ChartComparison& c : m_comparisons) {
    c.series.reset();
    c.error.clear();
  }
  if (m_view) {
    // Queued requests from the earlier settings are dropped before the new ones go out.
    m_view->resetWindow();
    m_view->cancelPending();
  }
  RequestAll(false);
  redraw();
}

void CChartDoc::RequestAll(bool force) {
  if (!m_view) return;
  if (!m_symbol.empty()) m_view->requestChart(m_symbol, true, force);
  for (const ChartComparison& c : m_comparisons) m_view->requestChart(c.symbol, true, force);
}

void CChartDoc::RequestWhenStale() {
  if (m_symbol.empty()) return;
  const std::int64_t now = m_clock();
  const auto stale = [&](const SharedQuoteSeries& series) {
    // One stale or missing series requests everything, with force off, so fresh ones are not
    // downloaded again.
    return !series || !isFreshFetch(series->fetched, m_settings.interval, now);
  };
  const bool any = stale(m_series) || std::any_of(m_comparisons.begin(), m_comparisons.end(),
                                                  [&](const ChartComparison& c) { return stale(c.series); });
  if (any) RequestAll(false);
}

void CChartDoc::SetInterval(int interval) {
  // FitRange may change the range to suit the interval. A full reload happens when either value
  // changed or nothing is loaded; otherwise only the window resets.
  interval = validInterval(interval);
  const int range = FitRange(interval, m_settings.range, m_clock());
  const bool changed = interval != m_settings.interval || range != m_settings.range;
  m_settings.interval = interval;
  m_settings.range = range;
  if (changed || !m_series) {
    Reload();
    return;
  }
  if (m_view) m_view->resetWindow();
  redraw();
}

void CChartDoc::SetRange(int range) {
  range = validRange(range);
  // The range decides the interval, replacing the current one.
  const int interval = rangeRow(range).usualInterval;
  const bool changed = interval != m_settings.interval || range != m_settings.range;
  m_settings.range = range;
  m_settings.interval = interval;
  if (changed || !m_series) {
    Reload();
    return;
  }
  if (m_view) m_view->resetWindow();
  redraw();
}

void CChartDoc::SetSymbol(const std::string& symbol) {
  // A comparison equal to the new symbol, ignoring case, is dropped so it does not duplicate the
  // main series.
  if (symbol.empty() || symbol == m_symbol) return;
  m_symbol = symbol;
  m_name.clear();
  std::erase_if(m_comparisons, [&symbol](const ChartComparison& c) { return equalsNoCase(c.symbol, symbol); });
  if (m_view) m_view->resetDrawingState();
  updateTitle();
  Reload();
}

void CChartDoc::ApplySettings(const ChartSettings& settings) {
  ChartSettings fresh = settings;
  NormalizeSettings(fresh, m_clock());
  // Compared before m_settings is replaced, so the view hears of the change before the reload or
  // redraw.
  const bool drawBarChanged = fresh.drawBar != m_settings.drawBar;
  const bool reload = fresh.interval != m_settings.interval || fresh.range != m_settings.range;
  m_settings = fresh;
  if (drawBarChanged && m_view) m_view->drawBarChanged();
  if (reload)
    Reload();
  else
    redraw();
}

void CChartDoc::AddComparison(const std::string& symbol) {
  // At most kMaxComparisons; the main symbol and an existing comparison are rejected.
  if (symbol.empty() || symbol == m_symbol || m_comparisons.size() >= kMaxComparisons) return;
  if (std::any_of(m_comparisons.begin(), m_comparisons.end(),
                  [&](const ChartComparison& c) { return c.symbol == symbol; }))
    return;
  // No series until receive fills it.
  m_comparisons.push_back({symbol, nullptr, {}});
  if (m_view) {
    m_view->cancelDrawing();
    m_view->requestChart(symbol, true, false);
  }
  redraw();
}

void CChartDoc::RemoveComparisons() {
  m_comparisons.clear();
  redraw();
}

void CChartDoc::Refresh() {
  // A series already shown stays while the forced request runs; the state becomes loading only
  // when none is.
  if (!m_series) m_state = ChartState::loading;
  RequestAll(true);
  redraw();
}

bool CChartDoc::receive(const ChartResult& result) {
  // A result for another interval or range answers a request made under earlier settings.
  if (result.interval != m_settings.interval || result.range != m_settings.range) return false;
  if (result.symbol == m_symbol) {
    if (isOlder(result.series, m_series)) return false;
    const bool hasData = result.hasData && result.series;
    if (hasData) {
      // True only when the shared pointer differs; the same series delivered again returns false.
      const bool replaced = result.series != m_series;
      m_series = result.series;
      m_state = ChartState::loaded;
      m_failed = result.failed;
      m_error = result.error;
      updateTitle();
      redraw();
      return replaced;
    }
    m_error = result.error.empty() ? "No data" : result.error;
    // With a series shown, the failure keeps it and only raises m_failed; otherwise the chart is
    // in the failed state.
    if (m_series)
      m_failed = true;
    else
      m_state = ChartState::failed;
    redraw();
    return false;
  }
  for (ChartComparison& c : m_comparisons) {
    if (c.symbol != result.symbol || isOlder(result.series, c.series)) continue;
    if (result.hasData && result.series) c.series = result.series;
    // The error clears whenever a series is held, including an older one kept after a failed
    // request.
    c.error = c.series ? std::string() : (result.error.empty() ? "No data" : result.error);
    redraw();
  }
  return false;
}

void CChartDoc::updateTitle() {
  // A new series without a name keeps the earlier name; SetSymbol clears it first.
  if (m_series && !m_series->name.empty()) m_name = m_series->name;
  std::string title = m_symbol;
  if (!m_name.empty()) title += " - " + m_name;
  if (title != m_title) m_title = std::move(title);
}

void CChartDoc::redraw() {
  if (m_view) m_view->redraw();
}

}  // namespace pv
