#pragma once
#include "accounting/position.h"
#include "model/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pv {

// A sale (or buy to cover) as the dialog holds it before OK: nothing of it is in the store.
struct SaleDraft {
  std::string symbol;
  TransactionType type = TransactionType::sell;  // sell or buytocover
  DayNumber date = 0;
  double shares = 0;
  double price = 0;
  double fees = 0;
  std::vector<LotPick> picks;     // lots the user checked; empty when none
  std::int64_t replacesId = 0;    // the saved transaction being edited, which the draft stands in for
};

// What the draft would realize when its lots are chosen one way.
struct SaleOutcome {
  enum class Choice { fifo, lifo, hifo, lofo, picked };
  Choice choice = Choice::fifo;
  double shortTerm = 0;
  double longTerm = 0;
  double total = 0;
  std::vector<RealizedLot> pieces;
};

struct SalePreview {
  std::vector<SaleOutcome> outcomes;   // FIFO, LIFO, HIFO, LOFO, then the user's pick when there is one
  LotMethod portfolioMethod = LotMethod::fifo;
  double averageGain = 0;              // the same under every choice
  std::vector<std::string> warnings;   // e.g. more shares than are held
};

// Replays only the draft's symbol in `portfolio` up to the draft, then lets each method relieve
// the lots it would take. Reads the node only.
SalePreview previewSale(const Node& portfolio, const SaleDraft& draft);

// "fifo", "lifo", "hifo", "lofo" or "picked".
const char* saleChoiceKey(SaleOutcome::Choice choice);
bool isPortfolioMethod(SaleOutcome::Choice choice, LotMethod method);

// The lot picks that save exactly this outcome as a specific-lot sale.
std::vector<LotPick> picksOf(const SaleOutcome& outcome);

}  // namespace pv
