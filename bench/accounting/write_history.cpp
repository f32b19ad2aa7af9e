// write_history OUT.json [TRANSACTIONS] [SYMBOLS]: writes a portfolio file holding one FIFO
// portfolio with a generated history of buys and sells (whole shares, whole-cent prices, no
// fees), the shape that can be mirrored exactly in a plain-text accounting journal.
#include "history_generator.h"
#include "model/datastore.h"
#include "model/path_text.h"
#include "model/write_file_atomic.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: write_history OUT.json [TRANSACTIONS] [SYMBOLS]\n";
    return 1;
  }
  pv::bench::HistoryShape shape;
  shape.tradesOnly = true;
  if (argc > 2) shape.transactions = std::strtoull(argv[2], nullptr, 10);
  if (argc > 3) shape.symbols = std::max<size_t>(1, std::strtoull(argv[3], nullptr, 10));
  pv::DataStore store;
  pv::Node* portfolio = store.addNode(store.portfolios(), pv::NodeKind::portfolio, "Generated");
  portfolio->lotMethod = pv::LotMethod::fifo;
  portfolio->transactions = pv::bench::generateHistory(shape);
  const pv::Status written = pv::writeFileAtomic(pv::pathFromText(argv[1]), store.toJson());
  if (!written.ok()) {
    std::cerr << written.text << "\n";
    return 1;
  }
  std::cout << portfolio->id << "\n";
  return 0;
}
