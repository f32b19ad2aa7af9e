#include "cli/cli_chart_load.h"

#include "chart/chart_cache.h"
#include "chart/loader_clock.h"
#include "model/queued_ui_dispatcher.h"
#include "model/settings_store.h"
#include "net/http_client.h"

#include <iostream>
#include <optional>

namespace pv::cli {

std::vector<ChartResult> loadCharts(const std::vector<std::string>& symbols, int interval, int range, bool priority,
                                    std::chrono::seconds patience) {
  // No settings store here: the defaults, with PENNYVALE_SERVICES and PENNYVALE_CA_BUNDLE over them.
  startHttpClient(MemorySettingsStore());
  HttpClient& client = httpClient();
  if (!client.configProblem().empty()) std::cerr << "pennyvale-cli: " << client.configProblem() << "\n";
  QueuedUiDispatcher ui;
  ChartDataLoader loader(client, ui, chartCacheFolder(), systemLoaderClock());
  const ReceiverToken window = makeReceiverToken();
  std::vector<std::optional<ChartResult>> received(symbols.size());
  size_t pending = symbols.size();
  loader.StartLoader();
  for (size_t i = 0; i < symbols.size(); ++i) {
    ChartRequest request;
    request.symbol = symbols[i];
    request.interval = interval;
    request.range = range;
    request.priority = priority;
    // One message number per symbol: the loader lists a window once per message and job.
    request.listener = {window, static_cast<int>(i) + 1, [&received, &pending, i](ChartResult result) {
                          if (received[i]) return;
                          received[i] = std::move(result);
                          --pending;
                        }};
    loader.RequestChart(request);
  }
  // A new process holds nothing in memory, so each symbol gets exactly one answer: from the
  // disk cache or a download.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (pending > 0 && std::chrono::steady_clock::now() < deadline) {
    ui.waitForPost(std::chrono::milliseconds(200));
    ui.runPending();
  }
  loader.StopLoader();
  std::vector<ChartResult> results;
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (received[i]) {
      results.push_back(std::move(*received[i]));
      continue;
    }
    ChartResult late;
    late.symbol = symbols[i];
    late.error = "timed out";
    results.push_back(std::move(late));
  }
  return results;
}

ChartResult cachedChart(const std::string& symbol, int interval, int range) {
  ChartResult result;
  result.symbol = symbol;
  auto series = std::make_shared<QuoteSeries>();
  if (ReadCacheFile(chartCacheFolder(), symbol, interval, range, *series)) {
    result.hasData = result.fromCache = true;
    result.series = std::move(series);
  } else {
    result.error = "No cached chart data";
  }
  return result;
}

}  // namespace pv::cli
