#include "import/import_commit.h"

#include "model/datastore.h"
#include "model/number_format.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace pv {
namespace {

bool isSharesAddedSplit(const ImportRow& row) {
  return row.transaction.type == TransactionType::split && row.splitSharesAdded != 0;
}

bool nearlyEqual(double row, double candidate) {
  return std::fabs(row - candidate) < 1e-6 * std::max(std::fabs(candidate), 1.0);
}

bool sameTransaction(const Transaction& row, const Transaction& candidate) {
  return row.date == candidate.date && row.type == candidate.type && row.symbol == candidate.symbol &&
         nearlyEqual(row.shares, candidate.shares) && nearlyEqual(row.price, candidate.price) &&
         nearlyEqual(row.amount, candidate.amount) && nearlyEqual(row.ratio, candidate.ratio);
}

// The transactions the portfolio held before the import; each can absorb one imported row.
class DuplicateFinder {
 public:
  explicit DuplicateFinder(const Node& portfolio) {
    for (const Transaction& t : portfolio.transactions) m_byDate.emplace(t.date, Candidate{t, false});
  }

  // True when an unused candidate matches; that candidate is then used up.
  bool absorb(const Transaction& row) {
    const auto [first, last] = m_byDate.equal_range(row.date);
    for (auto it = first; it != last; ++it) {
      if (it->second.used || !sameTransaction(row, it->second.transaction)) continue;
      it->second.used = true;
      return true;
    }
    return false;
  }

 private:
  struct Candidate {
    Transaction transaction;
    bool used;
  };
  std::multimap<DayNumber, Candidate> m_byDate;
};

// The rows to commit, oldest first; files listed newest first are turned around before the
// stable sort so that rows of one day keep their real order.
std::vector<const ImportRow*> orderByDate(std::vector<const ImportRow*> rows) {
  int increasing = 0, decreasing = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i]->transaction.date > rows[i - 1]->transaction.date) ++increasing;
    if (rows[i]->transaction.date < rows[i - 1]->transaction.date) ++decreasing;
  }
  if (decreasing > increasing) std::reverse(rows.begin(), rows.end());
  std::stable_sort(rows.begin(), rows.end(), [](const ImportRow* a, const ImportRow* b) {
    return a->transaction.date < b->transaction.date;
  });
  return rows;
}

std::string splitNote(double added) {
  if (added >= 0) return "Split: " + formatTrimmed(added, 4) + " shares added";
  return "Reverse split: " + formatTrimmed(std::fabs(added), 4) + " shares removed";
}

}  // namespace

CommitCounts commitImport(DataStore& store, Node& portfolio, const ImportResult& result,
                          const std::string& accountFilter, const SharesHeldFn& sharesHeld) {
  CommitCounts counts;
  std::vector<const ImportRow*> selected;
  for (const ImportRow& row : result.rows) {
    if (!accountFilter.empty() && row.account != accountFilter) continue;
    const bool missingSymbol = isSecurityType(row.transaction.type) && row.transaction.symbol.empty();
    if (!row.checked || missingSymbol) ++counts.notImported;
    else selected.push_back(&row);
  }
  selected = orderByDate(std::move(selected));

  // Several "shares added" rows of one symbol on one day are one split.
  std::map<std::pair<DayNumber, std::string>, double> splitTotals;
  for (const ImportRow* row : selected)
    if (isSharesAddedSplit(*row)) splitTotals[{row->transaction.date, row->transaction.symbol}] += row->splitSharesAdded;

  DuplicateFinder duplicates(portfolio);
  std::vector<Transaction> pending;
  const auto flush = [&] {
    for (Transaction& t : pending) store.addTransaction(portfolio, std::move(t));
    pending.clear();
  };
  for (const ImportRow* row : selected) {
    Transaction t = row->transaction;
    t.id = 0;
    t.source = result.transactionSource;
    if (isSharesAddedSplit(*row)) {
      const auto total = splitTotals.find({t.date, t.symbol});
      if (total == splitTotals.end()) continue;  // folded into the first row of its day
      const double added = total->second;
      splitTotals.erase(total);
      flush();
      const double held = sharesHeld(portfolio, t.symbol, t.date - 1);
      if (!(held > 1e-9) || !((held + added) / held > 0)) {
        ++counts.notImported;
        continue;
      }
      t.ratio = (held + added) / held;
      t.note = splitNote(added);
    }
    if (duplicates.absorb(t)) {
      ++counts.duplicates;
      continue;
    }
    if (t.note.empty()) t.note = row->inFile;
    pending.push_back(std::move(t));
    ++counts.imported;
  }
  flush();
  for (const auto& [symbol, name] : result.names) store.setName(symbol, name);
  store.markDirty();
  return counts;
}

std::string commitMessage(const CommitCounts& counts, const std::string& portfolioName) {
  std::string text = "Imported " + std::to_string(counts.imported) + " transactions into \"" + portfolioName + "\".";
  if (counts.duplicates > 0) {
    text += '\n';
    text += std::to_string(counts.duplicates);
    text += " rows were already in the portfolio and were skipped.";
  }
  if (counts.notImported > 0) {
    text += '\n';
    text += std::to_string(counts.notImported);
    text += " rows were not imported (unchecked, no symbol, or a split without shares held).";
  }
  return text;
}

}  // namespace pv
