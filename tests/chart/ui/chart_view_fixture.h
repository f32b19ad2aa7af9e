#pragma once
// A chart panel's real view against the local HTTPS chart service, for the window tests.
#include "chart/chart_defaults.h"
#include "chart/chart_loader.h"
#include "chart/loader_clock.h"
#include "chart/ui/chart_panel.h"
#include "chart/ui/chart_view.h"
#include "chart_server.h"
#include "model/day_number.h"
#include "model/settings_store.h"
#include "net/test_clients.h"
#include "platform/qt_ui_dispatcher.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>

#include <atomic>
#include <memory>

namespace pv::test {

// Sends one mouse event; a press or double-click holds `button`.
inline void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, modifiers);
  QApplication::sendEvent(widget, &event);
}

// The painted button of that kind and value; an empty rectangle when there is none.
inline HitRegion regionOf(const CChartView& view, int kind, int value = 0) {
  for (const HitRegion& hit : view.layout().hits)
    if (hit.kind == kind && hit.value == value) return hit;
  return {};
}

inline QString screenshotPath(const QString& name) {
  QDir().mkpath(QStringLiteral(PENNYVALE_SCREENSHOT_DIR));
  return QStringLiteral(PENNYVALE_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
}

// The system clock moved by `shift` seconds: what the loader fetches while it is negative is
// already old by the chart's own clock.
class ShiftedLoaderClock final : public LoaderClock {
 public:
  std::int64_t unixSeconds() override { return systemLoaderClock().unixSeconds() + shift; }
  std::int64_t tickMs() override { return systemLoaderClock().tickMs(); }
  void sleepMs(std::int64_t milliseconds) override { systemLoaderClock().sleepMs(milliseconds); }
  std::atomic<std::int64_t> shift{0};
};

class ChartViewFixture {
 public:
  static constexpr int kWaitMs = 20000;

  void start(QObject* owner) {
    m_server = std::make_unique<LocalHttpsServer>(chartService(m_failing));
    m_client = std::make_unique<HttpClient>(localClientConfig(*m_server));
    m_ui = std::make_unique<QtUiDispatcher>(owner);
    m_cache = std::make_unique<TempFolder>();
    m_loader = std::make_unique<ChartDataLoader>(*m_client, *m_ui, m_cache->path(), m_clock);
    m_loader->StartLoader();
    chartDefaults().loader = m_loader.get();
    LoadChartDefaults(chartDefaults(), m_settings, unixNow());
  }
  void stop() {
    m_view.reset();
    chartDefaults().loader = nullptr;
    m_loader->StopLoader();
  }
  // What one test leaves behind: its panel, settings, chart defaults and a failing service.
  void forgetTest() {
    m_view.reset();
    m_failing = false;
    m_clock.shift = 0;
    m_settings = MemorySettingsStore();
    chartDefaults().settings = ChartSettings();
  }
  // Opens a chart panel on `symbol` and waits until its first answer was shown.
  CChartView* open(const std::string& symbol) {
    m_view.reset(CreateChartPanel(nullptr, m_settings, symbol));
    if (!m_view) return nullptr;
    m_view->resize(1100, 720);
    m_view->show();
    settle();
    return m_view.get();
  }
  // Waits until the document left the loading state and the view has painted it.
  bool settle() {
    const bool done = QTest::qWaitFor([this] { return m_view->doc().state() != ChartState::loading; }, kWaitMs);
    m_view->grab();
    return done;
  }

  std::atomic<bool> m_failing{false};
  ShiftedLoaderClock m_clock;
  std::unique_ptr<LocalHttpsServer> m_server;
  std::unique_ptr<HttpClient> m_client;
  std::unique_ptr<QtUiDispatcher> m_ui;
  std::unique_ptr<TempFolder> m_cache;
  std::unique_ptr<ChartDataLoader> m_loader;
  MemorySettingsStore m_settings;
  std::unique_ptr<CChartView> m_view;
};

}  // namespace pv::test
