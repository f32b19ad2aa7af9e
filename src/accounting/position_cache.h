#pragma once
#include "accounting/position.h"
#include "model/records.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pv {

class DataStore;

// Keeps the replay of every portfolio between changes, so that after an edit only the symbols
// whose transactions changed are replayed again, and the cash sums redone.
// What it gives equals computeNode's result for the same node, order of realized pieces and
// warnings included. A change is found by comparing the list with a copy of the one replayed
// last, once per store revision, so no edit can slip past it as long as the store's revision
// moves (every change is saved or marked dirty).
class PositionCache {
 public:
  explicit PositionCache(const DataStore& store) : m_store(store) {}

  // The node's result as computeNode gives it; valid until the next call.
  const PortfolioResult& result(const Node& node);

 private:
  // Where a warning came from, so that the warnings of symbols replayed apart can be put back
  // in the order of one replay.
  struct WarningOrigin {
    DayNumber date = 0;
    std::int64_t txnId = 0;
    std::string symbol;
  };
  struct PortfolioEntry {
    LotMethod method = LotMethod::fifo;
    bool splitBySymbol = false;  // false: `result` came from a whole replay
    std::vector<Transaction> replayed;  // the list as it was replayed
    PortfolioResult result;
    std::vector<WarningOrigin> warningOrigins;  // one per warning in `result`
    std::uint64_t version = 0;
    std::uint64_t checkedPass = 0;
  };
  struct GroupEntry {
    std::vector<std::pair<std::int64_t, std::uint64_t>> parts;  // (child id, its version)
    PortfolioResult result;
    std::uint64_t version = 0;
    std::uint64_t checkedPass = 0;
  };
  struct Found {
    const PortfolioResult* result;
    std::uint64_t version;
  };

  Found find(const Node& node);
  Found portfolio(const Node& node);
  Found group(const Node& node);
  void update(const Node& node, PortfolioEntry& entry);
  // Replays the given symbols (sorted) of the list again and puts their results in place.
  void replaySymbols(const Node& node, PortfolioEntry& entry, const std::vector<std::string>& symbols);
  void replayWhole(const Node& node, PortfolioEntry& entry);
  void startPass();

  const DataStore& m_store;
  std::uint64_t m_seenRevision = ~std::uint64_t{0};
  std::uint64_t m_pass = 0;
  std::uint64_t m_nextVersion = 1;
  std::unordered_map<std::int64_t, PortfolioEntry> m_portfolios;
  std::unordered_map<std::int64_t, GroupEntry> m_groups;
  PortfolioResult m_empty;
};

// The node's result from `cache` when there is one; else computed now, into `computed`.
const PortfolioResult& nodeResult(PositionCache* cache, const Node& node, PortfolioResult& computed);

}  // namespace pv
