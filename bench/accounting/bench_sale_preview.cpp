// Speed of the sale preview the Sell dialog recomputes on every keystroke.
#include "accounting/sale_preview.h"
#include "history_generator.h"
#include "model/day_number.h"

#include <benchmark/benchmark.h>

namespace pv::bench {
namespace {

// One symbol bought 10,000 times (10,000 open lots) amid 100,000 transactions of other symbols.
const Node& manyLots() {
  // Built once by the lambda on the first call and shared by every run. The LOTS buys are appended
  // after the generated history and then sorted into it.
  static const Node node = [] {
    Node n;
    n.id = 10;
    n.kind = NodeKind::portfolio;
    HistoryShape shape;
    shape.transactions = 100000;
    n.transactions = generateHistory(shape);
    const DayNumber first = parseDate("2000-01-03");
    for (std::int64_t i = 0; i < 10000; ++i) {
      Transaction t;
      t.id = 50000000 + i;
      // The buys are one day apart from 2000-01-03, so they begin before the generated history and
      // run through much of it.
      t.date = first + static_cast<DayNumber>(i);
      t.type = TransactionType::buy;
      t.symbol = "LOTS";
      t.shares = 10;
      // (i × 7919) mod 1000 / 10 gives 0.0 to 99.9, so prices run from 20.0 to 119.9. For example,
      // i = 1 gives 919 / 10 = 91.9, for a price of 111.9.
      t.price = 20 + static_cast<double>((i * 7919) % 1000) / 10;
      t.fees = 1;
      n.transactions.push_back(t);
    }
    // Re-sorts the appended buys into the order transactionBefore defines; being stable, it keeps
    // equal transactions in their existing order.
    std::stable_sort(n.transactions.begin(), n.transactions.end(), transactionBefore);
    return n;
  }();
  return node;
}

void BM_PreviewSale(benchmark::State& state) {
  const Node& node = manyLots();
  SaleDraft draft;
  draft.symbol = "LOTS";
  // This date falls after every transaction, so all 10,000 lots are open at the sale.
  draft.date = parseDate("2030-01-02");
  // With 10 shares per lot, 100 shares reach 10 lots and 50,000 shares reach 5,000 of the 100,000
  // shares held.
  draft.shares = static_cast<double>(state.range(0));
  draft.price = 75;
  draft.fees = 5;
  size_t pieces = 0;
  for (auto _ : state) {
    const SalePreview preview = previewSale(node, draft);
    // Pieces are counted from the first outcome only.
    pieces = preview.outcomes.front().pieces.size();
    benchmark::DoNotOptimize(preview);
  }
  state.counters["lots"] = 10000;
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_PreviewSale)->ArgName("shares")->Arg(100)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pv::bench
