#pragma once
#include "model/quote.h"
#include "net/quote_refresh.h"
#include "net/quote_status.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace pv {

class BackgroundWork;
class DataStore;
class HttpClient;
struct AppSettings;

// The main frame's quote updates: the core refresh, with its events turned into signals.
class QuoteUpdater final : public QObject, private QuoteRefreshEvents {
  Q_OBJECT

 public:
  QuoteUpdater(DataStore& store, QuoteTable& quotes, const AppSettings& settings, BackgroundWork& work,
               std::shared_ptr<HttpClient> client, QObject* parent = nullptr);

  void start(bool manual) { m_refresh->start(manual); }
  bool running() const { return m_refresh->running(); }
  void tick() { m_refresh->tick(); }
  void invalidate() { m_refresh->invalidate(); }
  QString lastUpdateText() const { return QString::fromStdString(m_refresh->lastUpdateText()); }
  void setTimeout(std::chrono::milliseconds timeout) { m_refresh->setTimeout(timeout); }

 signals:
  // Text for status pane 0 (each starts with a space).
  void statusMessage(const QString& text);
  void runningChanged(bool running);
  // The last batch is in; `firstError` is ok when every batch succeeded.
  void finished(bool manual, pv::QuoteStatus firstError, long firstErrorHttp, int failedBatches);
  void timedOut();

 private:
  void refreshStatus(const std::string& text) override { emit statusMessage(QString::fromStdString(text)); }
  void refreshRunning(bool running) override { emit runningChanged(running); }
  void refreshFinished(const QuoteRefreshOutcome& outcome) override {
    emit finished(outcome.manual, outcome.firstError, outcome.firstErrorHttp, outcome.failedBatches);
  }
  void refreshTimedOut() override { emit timedOut(); }

  std::unique_ptr<QuoteRefresh> m_refresh;
};

}  // namespace pv
