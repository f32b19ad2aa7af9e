#pragma once
// A local HTTPS chart service with daily closes of a few made-up symbols from 2024 to today,
// and a chart loader that fetches from it: the performance window's price histories.
#include "accounting/transaction_builder.h"
#include "chart/chart_loader.h"
#include "chart/loader_clock.h"
#include "net/http_client.h"
#include "net/local_https_server.h"
#include "net/test_clients.h"
#include "platform/qt_ui_dispatcher.h"
#include "reports/daily_reply.h"
#include "support/temp_folder.h"

#include <QObject>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace pv::test {

// The close of a served symbol on a day: a wave on a slow rise, never near 0.
inline double servedClose(const std::string& symbol, DayNumber day) {
  const double base = symbol == "AAA" ? 100 : symbol == "BBB" ? 40 : 400;
  const double phase = symbol == "AAA" ? 0 : symbol == "BBB" ? 2 : 4;
  const double t = day - parseDate("2024-01-01");
  return std::round(base * (1 + 0.2 * std::sin(t / 45 + phase) + t / 2000) * 100) / 100;
}

// Serves AAA, BBB and SPY on every weekday from 2024-01-02 to today; anything else is gone. The replies for
// `heldSymbol` wait until releaseHeld() (20 s at most, below the loader's own time-out), as from a host that stalls.
class PriceServer {
 public:
  explicit PriceServer(std::string heldSymbol = {})
      : m_held(std::move(heldSymbol)),
        server([this](const RecordedRequest& request) {
          const std::string symbol = requestedSymbol(request.target);
          if (symbol != "AAA" && symbol != "BBB" && symbol != "SPY") return ServerReply(404, {}, "<html>gone</html>");
          if (symbol == m_held) waitUntilReleased();
          std::vector<std::pair<DayNumber, double>> closes;
          for (DayNumber d = parseDate("2024-01-02"); d <= todayDate(); ++d)
            if (const int weekday = (d + 4) % 7; weekday != 0 && weekday != 6)
              closes.emplace_back(d, servedClose(symbol, d));
          return ServerReply(200, {}, dailyReply(symbol, closes));
        }),
        client(localClientConfig(server)),
        ui(&guard),
        loader(std::make_unique<ChartDataLoader>(client, ui, cache.path(), systemLoaderClock())) {
    loader->StartLoader();
  }
  ~PriceServer() { releaseHeld(); }
  PriceServer(const PriceServer&) = delete;
  PriceServer& operator=(const PriceServer&) = delete;

  void releaseHeld() {
    {
      std::lock_guard lock(m_mutex);
      m_released = true;
    }
    m_release.notify_all();
  }

 private:
  void waitUntilReleased() {
    std::unique_lock lock(m_mutex);
    m_release.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
  }

  // Declared before the server, whose threads may wait on them until it stops.
  const std::string m_held;
  std::mutex m_mutex;
  std::condition_variable m_release;
  bool m_released = false;  // guarded by m_mutex

 public:
  LocalHttpsServer server;
  HttpClient client;
  QObject guard;
  QtUiDispatcher ui;
  TempFolder cache;
  std::unique_ptr<ChartDataLoader> loader;
};

}  // namespace pv::test
