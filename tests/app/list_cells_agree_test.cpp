// The list and `pennyvale-cli rows` show one text for every cell: both take it from the same
// core function, and this test holds them to it on a portfolio group and a watchlist, with
// rising, falling, unquoted and cached quotes.
#include "app/quote_list.h"
#include "app/quote_list_model.h"
#include "cli/cli_run.h"
#include "model/quote.h"
#include "net/quote_cache.h"
#include "running_app.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace pv;

class ListCellsAgreeTest : public QObject {
  Q_OBJECT

 private slots:
  void listAndCommandLineShowTheSameCells() {
    test::RunningApp run;
    const auto quotesFile = run.data.path() / "lastquotes.json";
    QuoteTable quotes;
    const struct {
      const char* symbol;
      double last, change;
    } prices[] = {{"AAPL", 212.5, 3.25}, {"MSFT", 449.0, -12.5}, {"VTI", 262.0, 0},
                  {"NVDA", 126.0, 0.75}, {"TSLA", 182.0, -0.01}, {"GOOGL", 176.0, 1.5}};
    for (const auto& p : prices) {
      Quote quote;
      quote.last = p.last;
      quote.change = p.change;
      quote.changePercent = p.change / (p.last - p.change) * 100;
      quote.volume = 123456;
      quote.hasVolume = true;
      quote.time = 1718200000;
      quotes.set(p.symbol, quote);
    }
    QVERIFY(saveQuoteCache(quotesFile, quotes).ok());
    QVERIFY(run.start());
    run.app->finishSaves();  // the command-line program reads the file the window saved

    for (const std::int64_t node : {100, 101, 110}) {
      run.frame().selectNode(node);
      const QuoteListModel& model = run.frame().quoteList()->model();
      const test::CliOutcome cli =
          test::runCli({"rows", "--file", (run.data.path() / "portfolios.json").string(), "--node",
                        std::to_string(node), "--quotes", quotesFile.string(), "--json"});
      QCOMPARE(cli.status, 0);
      const nlohmann::json rows = nlohmann::json::parse(cli.out);
      QCOMPARE(static_cast<int>(rows.size()), model.rowCount());
      for (int r = 0; r < model.rowCount(); ++r) {
        const nlohmann::json& cells = rows[static_cast<size_t>(r)]["cells"];
        QCOMPARE(static_cast<int>(cells.size()), model.columnCount());
        for (int c = 0; c < model.columnCount(); ++c) {
          const QString shown = model.data(model.index(r, c), Qt::DisplayRole).toString();
          const QString printed = QString::fromStdString(cells[static_cast<size_t>(c)].get<std::string>());
          if (shown != printed)
            QFAIL(qPrintable(QStringLiteral("node %1 row %2 column %3: list '%4', command line '%5'")
                                 .arg(node).arg(r).arg(c).arg(shown, printed)));
        }
      }
    }
  }
};

QTEST_MAIN(ListCellsAgreeTest)
#include "list_cells_agree_test.moc"
