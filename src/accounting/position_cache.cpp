#include "accounting/position_cache.h"

#include "accounting/position_engine.h"
#include "accounting/position_rules.h"
#include "model/datastore.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

namespace pv {
namespace {

// A symbol whose transactions differ from the ones replayed last, with its transactions now.
struct ChangedSymbol {
  std::string symbol;
  std::vector<Transaction> inputs;
};

// Realized pieces and warnings come out of one replay in the order of the transactions that
// caused them, which is (date, id).
bool closesBefore(const RealizedLot& a, const RealizedLot& b) {
  return a.closeDate != b.closeDate ? a.closeDate < b.closeDate : a.closeTxnId < b.closeTxnId;
}

template <class Item, class Less, class Keep>
std::vector<Item> mergeKept(std::vector<Item>& old, std::vector<Item>& fresh, Less less, Keep keep) {
  std::vector<Item> merged;
  merged.reserve(old.size() + fresh.size());
  auto f = fresh.begin();
  for (Item& item : old) {
    if (!keep(item)) continue;
    while (f != fresh.end() && less(*f, item)) merged.push_back(std::move(*f++));
    merged.push_back(std::move(item));
  }
  std::move(f, fresh.end(), std::back_inserter(merged));
  return merged;
}

void collectPortfolioIds(const Node& node, std::unordered_set<std::int64_t>& ids) {
  ids.insert(node.id);
  for (const auto& child : node.children) collectPortfolioIds(*child, ids);
}

}  // namespace

const PortfolioResult& nodeResult(PositionCache* cache, const Node& node, PortfolioResult& computed) {
  if (cache) return cache->result(node);
  computed = computeNode(node);
  return computed;
}

const PortfolioResult& PositionCache::result(const Node& node) {
  if (m_store.revision() != m_seenRevision) startPass();
  return *find(node).result;
}

void PositionCache::startPass() {
  m_seenRevision = m_store.revision();
  ++m_pass;
  // Entries of deleted nodes would only hold memory.
  std::unordered_set<std::int64_t> ids;
  collectPortfolioIds(m_store.portfolios(), ids);
  std::erase_if(m_portfolios, [&](const auto& entry) { return !ids.count(entry.first); });
  std::erase_if(m_groups, [&](const auto& entry) { return !ids.count(entry.first); });
}

PositionCache::Found PositionCache::find(const Node& node) {
  switch (node.kind) {
    case NodeKind::portfolio:
      return portfolio(node);
    case NodeKind::watchlist:
      return {&m_empty, 0};
    default:
      return group(node);
  }
}

PositionCache::Found PositionCache::portfolio(const Node& node) {
  PortfolioEntry& entry = m_portfolios[node.id];
  if (entry.checkedPass != m_pass || entry.version == 0) update(node, entry);
  entry.checkedPass = m_pass;
  return {&entry.result, entry.version};
}

PositionCache::Found PositionCache::group(const Node& node) {
  GroupEntry& entry = m_groups[node.id];
  if (entry.checkedPass == m_pass && entry.version != 0) return {&entry.result, entry.version};
  std::vector<std::pair<std::int64_t, std::uint64_t>> parts;
  std::vector<const PortfolioResult*> results;
  for (const auto& child : node.children) {
    if (child->kind == NodeKind::watchlist) continue;
    const Found found = find(*child);
    parts.emplace_back(child->id, found.version);
    results.push_back(found.result);
  }
  if (entry.version == 0 || parts != entry.parts) {
    PortfolioResult merged;
    for (size_t i = 0; i < results.size(); ++i) addChildResult(merged, i == 0, *results[i]);
    entry.result = std::move(merged);
    entry.parts = std::move(parts);
    entry.version = m_nextVersion++;
  }
  entry.checkedPass = m_pass;
  return {&entry.result, entry.version};
}

void PositionCache::replayWhole(const Node& node, PortfolioEntry& entry) {
  entry = PortfolioEntry{};
  entry.method = node.lotMethod;
  entry.result = computePortfolio(node, 0);
  entry.version = m_nextVersion++;
}

void PositionCache::update(const Node& node, PortfolioEntry& entry) {
  if (!entry.splitBySymbol || entry.method != node.lotMethod) {
    entry = PortfolioEntry{};
    entry.method = node.lotMethod;
    entry.splitBySymbol = true;
  }

  // One pass compares each symbol's transactions with those replayed last and redoes the cash
  // sums in the order a whole replay adds them, so they come out bit for bit the same.
  struct Scan {
    const std::vector<Transaction>* replayed = nullptr;
    size_t matched = 0;
    bool changed = false;
    std::vector<Transaction> inputs;
  };
  std::unordered_map<std::string_view, Scan> scans;
  scans.reserve(entry.replayed.size() + 8);
  for (const auto& [symbol, inputs] : entry.replayed) scans[symbol].replayed = &inputs;
  double cash = 0, interest = 0, netDeposits = 0;
  const std::vector<Transaction>& list = node.transactions;
  for (size_t i = 0; i < list.size(); ++i) {
    const Transaction& t = list[i];
    if (i > 0 && transactionBefore(t, list[i - 1])) {
      // Stored lists are kept in order; one that is not is replayed whole, as computeNode does.
      replayWhole(node, entry);
      return;
    }
    cash += cashEffect(t);
    if (t.type == TransactionType::deposit) netDeposits += std::fabs(t.amount);
    if (t.type == TransactionType::withdrawal) netDeposits -= std::fabs(t.amount);
    if (t.symbol.empty()) {
      if (t.type == TransactionType::interest) interest += t.amount;
      continue;
    }
    Scan& scan = scans[t.symbol];
    if (!scan.changed) {
      if (scan.replayed && scan.matched < scan.replayed->size() && (*scan.replayed)[scan.matched] == t) {
        ++scan.matched;
        continue;
      }
      scan.changed = true;
      if (scan.replayed) scan.inputs.assign(scan.replayed->begin(), scan.replayed->begin() + scan.matched);
    }
    scan.inputs.push_back(t);
  }

  std::vector<ChangedSymbol> changed;
  for (auto& [symbol, scan] : scans) {
    if (!scan.changed) {
      if (!scan.replayed || scan.matched == scan.replayed->size()) continue;
      scan.inputs.assign(scan.replayed->begin(), scan.replayed->begin() + scan.matched);
    }
    changed.push_back({std::string(symbol), std::move(scan.inputs)});
  }
  scans.clear();  // its keys may point into the entries changed below

  PortfolioResult& result = entry.result;
  const bool sumsMoved = cash != result.cash || interest != result.interest || netDeposits != result.netDeposits;
  result.cash = cash;
  result.interest = interest;
  result.netDeposits = netDeposits;
  if (changed.empty()) {
    if (sumsMoved || entry.version == 0) entry.version = m_nextVersion++;
    return;
  }
  std::sort(changed.begin(), changed.end(), [](const ChangedSymbol& a, const ChangedSymbol& b) { return a.symbol < b.symbol; });

  std::vector<RealizedLot> pieces;
  PortfolioResult fresh;  // the replays below write their pieces and warnings here
  std::vector<WarningOrigin> origins;
  for (ChangedSymbol& c : changed) {
    if (c.inputs.empty()) {
      entry.replayed.erase(c.symbol);
      result.positions.erase(c.symbol);
      continue;
    }
    std::vector<Transaction>& inputs = entry.replayed[c.symbol];
    inputs = std::move(c.inputs);
    PositionRules rules(fresh, node.lotMethod, node.id);
    OpenPosition open;
    open.position.symbol = c.symbol;
    for (const Transaction& t : inputs) {
      const size_t warned = fresh.warnings.size();
      rules.apply(open, t);
      for (size_t w = warned; w < fresh.warnings.size(); ++w) origins.push_back({t.date, t.id, c.symbol});
    }
    result.positions[c.symbol] = std::move(open.position);
  }

  std::vector<std::string_view> replayedAgain;
  for (const ChangedSymbol& c : changed) replayedAgain.push_back(c.symbol);
  const auto unchanged = [&replayedAgain](const std::string& symbol) {
    return !std::binary_search(replayedAgain.begin(), replayedAgain.end(), std::string_view(symbol));
  };
  std::stable_sort(fresh.realized.begin(), fresh.realized.end(), closesBefore);
  result.realized = mergeKept(result.realized, fresh.realized, closesBefore,
                              [&](const RealizedLot& piece) { return unchanged(piece.symbol); });

  // Warnings travel with their origins; both lists are merged as one.
  struct Warning {
    WarningOrigin origin;
    std::string text;
  };
  const auto paired = [](std::vector<std::string>& texts, std::vector<WarningOrigin>& from) {
    std::vector<Warning> out;
    out.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) out.push_back({std::move(from[i]), std::move(texts[i])});
    return out;
  };
  const auto warnsBefore = [](const Warning& a, const Warning& b) {
    return a.origin.date != b.origin.date ? a.origin.date < b.origin.date : a.origin.txnId < b.origin.txnId;
  };
  std::vector<Warning> oldWarnings = paired(result.warnings, entry.warningOrigins);
  std::vector<Warning> newWarnings = paired(fresh.warnings, origins);
  std::stable_sort(newWarnings.begin(), newWarnings.end(), warnsBefore);
  std::vector<Warning> warnings = mergeKept(oldWarnings, newWarnings, warnsBefore,
                                            [&](const Warning& w) { return unchanged(w.origin.symbol); });
  result.warnings.clear();
  entry.warningOrigins.clear();
  for (Warning& w : warnings) {
    result.warnings.push_back(std::move(w.text));
    entry.warningOrigins.push_back(std::move(w.origin));
  }
  entry.version = m_nextVersion++;
}

}  // namespace pv
