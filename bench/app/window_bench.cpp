// The window's own costs next to the core work under them, in one run:
// - the rows of a 1,000-holding group and the list's model reset, next to the bare replay;
// - start-up with a 100,000-transaction file until the window is painted, next to loading it;
// - the Gain / Loss report window over 100,000 transactions until painted, next to their replay;
// - an edit of a 100,000-transaction portfolio until the list shows it, with the kept replays
//   and the background save, next to the whole replay and the save on the window's thread.
// Run with QT_QPA_PLATFORM=offscreen (set here when nothing else is).
#include "accounting/holding_rows.h"
#include "accounting/position_cache.h"
#include "accounting/position_engine.h"
#include "app/main_frame.h"
#include "app/portfolio_app.h"
#include "app/quote_list.h"
#include "history_generator.h"
#include "model/app_settings.h"
#include "model/background_save.h"
#include "model/datastore.h"
#include "model/queued_ui_dispatcher.h"
#include "model/settings_store.h"
#include "platform/memory_tuning.h"
#include "reports/ui/report_dlg.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

// A group of 20 portfolios holding 50 symbols each (1,000 holdings), a few lots apiece.
void fillGroup(pv::DataStore& store, pv::QuoteTable& quotes, int transactionsPerPortfolio) {
  std::mt19937 random(7);
  pv::Node* group = store.addNode(store.portfolios(), pv::NodeKind::group, "All accounts");
  for (int p = 0; p < 20; ++p) {
    pv::Node* portfolio = store.addNode(*group, pv::NodeKind::portfolio, "Account " + std::to_string(p));
    for (int i = 0; i < transactionsPerPortfolio; ++i) {
      pv::Transaction t;
      t.type = i % 6 == 5 ? pv::TransactionType::sell : pv::TransactionType::buy;
      t.date = pv::makeDate(2005, 1, 3) + static_cast<pv::DayNumber>(i * 7000 / transactionsPerPortfolio);
      t.symbol = "S" + std::to_string(p * 50 + i % 50);
      t.shares = t.type == pv::TransactionType::sell ? 1 : 5 + random() % 20;
      t.price = 10 + random() % 300;
      store.addTransaction(*portfolio, t);
    }
  }
  for (int s = 0; s < 1000; ++s) {
    pv::Quote q;
    q.last = 20 + s % 250;
    q.change = (s % 7) - 3;
    quotes.set("S" + std::to_string(s), q);
  }
}

void BM_ComputeGroup(benchmark::State& state) {
  pv::DataStore store;
  pv::QuoteTable quotes;
  fillGroup(store, quotes, 200);
  const pv::Node& group = *store.portfolios().children.front();
  for (auto _ : state) benchmark::DoNotOptimize(pv::computeNode(group));
}

void BM_BuildRows(benchmark::State& state) {
  pv::DataStore store;
  pv::QuoteTable quotes;
  fillGroup(store, quotes, 200);
  const pv::Node& group = *store.portfolios().children.front();
  std::set<std::string> expanded;
  for (int s = 0; s < 1000; ++s) expanded.insert("S" + std::to_string(s));
  pv::RowOptions options;
  options.expanded = expanded;
  for (auto _ : state) benchmark::DoNotOptimize(pv::buildRows(store, group, quotes, options));
}

void BM_ListRowsAndModelReset(benchmark::State& state) {
  pv::DataStore store;
  pv::QuoteTable quotes;
  fillGroup(store, quotes, 200);
  pv::MemorySettingsStore settings;
  pv::AppSettings appSettings;
  pv::CQuoteList list(store, quotes, settings, appSettings);
  const std::int64_t groupId = store.portfolios().children.front()->id;
  list.showNode(groupId);
  list.expandAll();  // every holding with its lots
  state.counters["rows"] = static_cast<double>(list.model().rowCount());
  for (auto _ : state) list.showNode(groupId);  // the same node: rows rebuilt, model refreshed
}

struct LargeDataFolder {
  fs::path folder = fs::temp_directory_path() / "pennyvale-bench-start";
  LargeDataFolder() {
    fs::remove_all(folder);
    fs::create_directories(folder);
    pv::DataStore store;
    pv::QuoteTable quotes;
    fillGroup(store, quotes, 5000);  // 100,000 transactions
    store.setFilePath(folder / "portfolios.json");
    store.save(pv::SaveNotice::quiet);
    qputenv("PENNYVALE_DATA_DIR", QByteArray::fromStdString(folder.string()));
    qputenv("PENNYVALE_SERVICES", "Quotes1Host=127.0.0.1:9,Quotes2Host=127.0.0.1:9");
  }
  ~LargeDataFolder() { fs::remove_all(folder); }
};

LargeDataFolder& largeData() {
  static LargeDataFolder data;
  return data;
}

void BM_LoadLargeFile(benchmark::State& state) {
  const fs::path file = largeData().folder / "portfolios.json";
  for (auto _ : state) {
    pv::DataStore store;
    benchmark::DoNotOptimize(store.load(file).ok());
  }
}

void BM_StartWindowWithLargeFile(benchmark::State& state) {
  largeData();
  for (auto _ : state) {
    pv::MemorySettingsStore settings;
    settings.writeNumber("Settings", "WelcomeShown", 1);
    pv::CPortfolioApp app(&settings, QStringLiteral("pennyvale-bench-%1").arg(QCoreApplication::applicationPid()));
    if (!app.start({"pennyvale", "-nosplash"})) {
      state.SkipWithError("the program did not start");
      break;
    }
    if (app.store().portfolios().children.empty()) state.SkipWithError("the data did not load");
    QWidget* frame = app.mainFrame();
    if (!QTest::qWaitForWindowExposed(frame)) state.SkipWithError("window not shown");
    frame->repaint();  // painted, not only scheduled
    state.PauseTiming();
    frame->close();
    state.ResumeTiming();
  }
}

// The 20 portfolios with 5,000 transactions each, in memory.
struct LargeGroup {
  pv::DataStore store;
  pv::QuoteTable quotes;
  LargeGroup() { fillGroup(store, quotes, 5000); }
  const pv::Node& group() const { return *store.portfolios().children.front(); }
};

LargeGroup& largeGroup() {
  static LargeGroup group;
  return group;
}

void BM_ReplayLargeGroup(benchmark::State& state) {
  const LargeGroup& large = largeGroup();
  for (auto _ : state) benchmark::DoNotOptimize(pv::computeNode(large.group()));
}

void BM_GainLossWindowLargeGroup(benchmark::State& state) {
  const LargeGroup& large = largeGroup();
  pv::MemorySettingsStore settings;
  for (auto _ : state) {
    pv::CReportDlg dialog(large.store, large.quotes, settings, pv::ReportKind::gainLoss, large.group().id, false);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) state.SkipWithError("window not shown");
    dialog.repaint();
    state.counters["rows"] = static_cast<double>(dialog.report().rowCount());
  }
}

// Adds a sale, edits it, deletes it, in turn; each change is saved and shown as the main window
// does: the list's rows and the status bar's totals, painted. Arg 1 keeps the replays and
// saves in the background; Arg 0 is the whole replay and the save on this thread.
void BM_EditShowsList(benchmark::State& state) {
  const bool kept = state.range(0) == 1;
  const fs::path folder = fs::temp_directory_path() / "pennyvale-bench-edit";
  fs::remove_all(folder);
  fs::create_directories(folder);
  pv::DataStore store;
  store.setFilePath(folder / "portfolios.json");
  pv::Node& portfolio = *store.addNode(store.portfolios(), pv::NodeKind::portfolio, "Trading");
  portfolio.transactions = pv::bench::generateHistory({100000, 500, 42, 1000, false});
  pv::QuoteTable quotes;
  for (size_t s = 0; s < 500; ++s) {
    pv::Quote q;
    q.last = 20 + static_cast<double>(s % 250);
    quotes.set(pv::bench::symbolName(s), q);
  }
  pv::PositionCache cache(store);
  pv::BackgroundSaver saver;
  if (kept) store.setBackgroundSaver(&saver, std::make_shared<pv::QueuedUiDispatcher>());
  pv::MemorySettingsStore settings;
  pv::AppSettings appSettings;
  pv::CQuoteList list(store, quotes, settings, appSettings);
  list.setPositions(kept ? &cache : nullptr);
  list.resize(1000, 700);
  list.show();
  list.showNode(portfolio.id);
  pv::nodeSummary(store, portfolio, quotes, kept ? &cache : nullptr);

  std::int64_t added = 0;
  int step = 0;
  for (auto _ : state) {
    switch (step++ % 3) {
      case 0: {
        pv::Transaction sale;
        sale.type = pv::TransactionType::sell;
        sale.date = pv::makeDate(2015, 6, 1);
        sale.symbol = pv::bench::symbolName(7);
        sale.shares = 1;
        sale.price = 50;
        added = store.addTransaction(portfolio, sale);
        break;
      }
      case 1: {
        pv::Transaction changed = *store.findTransaction(added).transaction;
        changed.shares = 2;
        changed.date = pv::makeDate(2016, 2, 1);
        store.replaceTransaction(added, changed);
        break;
      }
      default:
        store.deleteTransaction(added);
    }
    store.save(pv::SaveNotice::tellUser);
    list.showNode(portfolio.id);
    benchmark::DoNotOptimize(pv::nodeSummary(store, portfolio, quotes, kept ? &cache : nullptr));
    list.repaint();
  }
  saver.finish();
  fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_EditShowsList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_ComputeGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRowsAndModelReset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartWindowWithLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayLargeGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GainLossWindowLargeGroup)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  pv::keepFreedMemoryInTheHeap();  // as the program itself does
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
