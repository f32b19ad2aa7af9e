/*
 * Caches a PortfolioResult for each portfolio and group and keeps it current with as little replay
 * as possible. result starts a new pass whenever the store's revision changes; within a pass each
 * entry is checked at most once. A portfolio entry keeps a copy of the transactions it last
 * replayed. update compares that copy with the current list, recomputes the list-wide totals and
 * replays only the symbols whose transactions changed, merging their realized pieces and warnings
 * into the kept ones in (date, id) order. A group entry merges its children's results again only
 * when a child's version changed. Versions come from m_nextVersion, and 0 marks an entry never
 * computed.
 */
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

// Realized pieces and warnings come out of one replay in the order of the transactions that
// caused them, which is (date, id).
bool closesBefore(const RealizedLot& a, const RealizedLot& b) {
  // Pieces closed on the same day keep the order of their closing transactions.
  return a.closeDate != b.closeDate ? a.closeDate < b.closeDate : a.closeTxnId < b.closeTxnId;
}

// Puts `fresh` (sorted) into `items` (sorted), after dropping the items `keep` refuses. Done in
// place: the list keeps its memory, and fresh pages cost more than the moves.
template <class Item, class Less, class Keep>
void mergeInPlace(std::vector<Item>& items, std::vector<Item>& fresh, Less less, Keep keep) {
  // Refused items go first, so kept counts the survivors, which remain sorted.
  std::erase_if(items, [&keep](const Item& item) { return !keep(item); });
  size_t kept = items.size();
  items.resize(kept + fresh.size());
  size_t to = items.size();
  size_t from = fresh.size();
  // Merges from the back into the grown vector. For example, items [1,3] and fresh [2] place 3,
  // then 2, and the loop ends with 1 already in place. On ties, fresh items land after equal old
  // ones.
  while (from > 0) {
    if (kept > 0 && less(fresh[from - 1], items[kept - 1])) items[--to] = std::move(items[--kept]);
    else items[--to] = std::move(fresh[--from]);
  }
}

// Collects every node id in the tree, groups included, so the prune keeps group entries as well.
void collectPortfolioIds(const Node& node, std::unordered_set<std::int64_t>& ids) {
  ids.insert(node.id);
  for (const auto& child : node.children) collectPortfolioIds(*child, ids);
}

}  // namespace

const PortfolioResult& nodeResult(PositionCache* cache, const Node& node, PortfolioResult& computed) {
  // Without a cache, the result is computed into the caller's buffer, which must outlive the
  // returned reference.
  if (cache) return cache->result(node);
  computed = computeNode(node);
  return computed;
}

const PortfolioResult& PositionCache::result(const Node& node) {
  // Within a pass, entries already checked are returned without comparing anything.
  if (m_store.revision() != m_seenRevision) startPass();
  return *find(node).result;
}

void PositionCache::startPass() {
  m_seenRevision = m_store.revision();
  ++m_pass;
  // Entries of deleted nodes would only hold memory.
  std::unordered_set<std::int64_t> ids;
  collectPortfolioIds(m_store.portfolios(), ids);
  // Entries whose node no longer exists in the portfolio tree are dropped.
  std::erase_if(m_portfolios, [&](const auto& entry) { return !ids.count(entry.first); });
  std::erase_if(m_groups, [&](const auto& entry) { return !ids.count(entry.first); });
}

PositionCache::Found PositionCache::find(const Node& node) {
  switch (node.kind) {
    case NodeKind::portfolio:
      return portfolio(node);
    case NodeKind::watchlist:
      // Watchlists share one empty result with version 0.
      return {&m_empty, 0};
    default:
      return group(node);
  }
}

PositionCache::Found PositionCache::portfolio(const Node& node) {
  PortfolioEntry& entry = m_portfolios[node.id];
  // Version 0 forces an update even if the entry was seen this pass.
  if (entry.checkedPass != m_pass || entry.version == 0) update(node, entry);
  entry.checkedPass = m_pass;
  return {&entry.result, entry.version};
}

PositionCache::Found PositionCache::group(const Node& node) {
  GroupEntry& entry = m_groups[node.id];
  // A group checked in this pass is returned as is.
  if (entry.checkedPass == m_pass && entry.version != 0) return {&entry.result, entry.version};
  std::vector<std::pair<std::int64_t, std::uint64_t>> parts;
  std::vector<const PortfolioResult*> results;
  for (const auto& child : node.children) {
    // Watchlist children add neither a part nor a result.
    if (child->kind == NodeKind::watchlist) continue;
    const Found found = find(*child);
    parts.emplace_back(child->id, found.version);
    results.push_back(found.result);
  }
  // A changed child version, or a child added, removed or reordered, makes the pairs differ and
  // triggers a new merge.
  if (entry.version == 0 || parts != entry.parts) {
    PortfolioResult merged;
    // addChildResult is told which result comes first.
    for (size_t i = 0; i < results.size(); ++i) addChildResult(merged, i == 0, *results[i]);
    entry.result = std::move(merged);
    entry.parts = std::move(parts);
    // A new version lets any enclosing group see that this one changed.
    entry.version = m_nextVersion++;
  }
  entry.checkedPass = m_pass;
  return {&entry.result, entry.version};
}

void PositionCache::replayWhole(const Node& node, PortfolioEntry& entry) {
  // The reset clears splitBySymbol and the replayed copy, so the next update starts fresh and
  // replays every symbol.
  entry = PortfolioEntry{};
  entry.method = node.lotMethod;
  entry.result = computePortfolio(node, 0);
  entry.version = m_nextVersion++;
}

void PositionCache::update(const Node& node, PortfolioEntry& entry) {
  const std::vector<Transaction>& list = node.transactions;
  // A new entry, or a changed lot method, drops everything. With an empty copy, before and after
  // are 0 and every symbol gets replayed.
  const bool fresh = !entry.splitBySymbol || entry.method != node.lotMethod;
  if (fresh) {
    entry = PortfolioEntry{};
    entry.method = node.lotMethod;
    entry.splitBySymbol = true;
  }

  // An edit changes one stretch of the list: whatever lies before and after it is the same.
  const std::vector<Transaction>& was = entry.replayed;
  size_t before = 0;
  while (before < list.size() && before < was.size() && list[before] == was[before]) ++before;
  size_t after = 0;
  // The suffix is bounded by what lies beyond the prefix, so the two never overlap. For example, a
  // copy [A,B,C,D] and a list [A,X,C,D] give before 1 and after 2, leaving one changed transaction
  // in each.
  while (after < list.size() - before && after < was.size() - before &&
         list[list.size() - 1 - after] == was[was.size() - 1 - after])
    ++after;
  // An identical list keeps the entry and its version.
  if (!fresh && before == list.size() && before == was.size()) return;  // nothing changed

  double cash = 0, interest = 0, netDeposits = 0;
  // Cash, interest and net deposits are plain sums over the whole list, recomputed on every
  // update.
  for (size_t i = 0; i < list.size(); ++i) {
    const Transaction& t = list[i];
    // A single out-of-order pair abandons the incremental path for this update.
    if (i > 0 && transactionBefore(t, list[i - 1])) {
      // Stored lists are kept in order; one that is not is replayed whole, as computeNode does.
      replayWhole(node, entry);
      return;
    }
    cash += cashEffect(t);
    if (t.type == TransactionType::deposit) netDeposits += std::fabs(t.amount);
    if (t.type == TransactionType::withdrawal) netDeposits -= std::fabs(t.amount);
    if (t.symbol.empty() && t.type == TransactionType::interest) interest += t.amount;
  }
  entry.result.cash = cash;
  entry.result.interest = interest;
  entry.result.netDeposits = netDeposits;

  std::vector<std::string> symbols;
  const auto note = [&symbols](const Transaction& t) {
    if (!t.symbol.empty()) symbols.push_back(t.symbol);
  };
  // Inside the stretch, transactions of other symbols only shift when one moves across them:
  // what stays equal, id for id, needs no replay.
  std::unordered_map<std::int64_t, const Transaction*> old;
  old.reserve(was.size() - after - before);
  // Old transactions of the changed stretch, by id; the ones matched below are removed, and what
  // remains was changed or deleted.
  for (size_t i = before; i < was.size() - after; ++i) old.emplace(was[i].id, &was[i]);
  for (size_t i = before; i < list.size() - after; ++i) {
    const auto same = old.find(list[i].id);
    // A transaction found unchanged under the same id only moved, and its symbol is not replayed
    // for it.
    if (same != old.end() && *same->second == list[i]) {
      old.erase(same);
      continue;
    }
    note(list[i]);
  }
  // Changed or removed old transactions note their old symbol. For example, an edit that moves a
  // trade from A to B notes B from the new list and A from here.
  for (const auto& [id, t] : old) note(*t);
  // Sorted and unique, because replaySymbols and its helpers look symbols up by binary search.
  std::sort(symbols.begin(), symbols.end());
  symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());
  replaySymbols(node, entry, symbols);

  std::vector<Transaction>& kept = entry.replayed;
  // With an unchanged length the stretch is overwritten in place. Otherwise it is erased and
  // reinserted. The pointers in old are not used after this point.
  if (list.size() == kept.size()) {
    std::copy(list.begin() + before, list.end() - after, kept.begin() + before);
  } else {
    kept.erase(kept.begin() + before, kept.end() - after);
    kept.insert(kept.begin() + before, list.begin() + before, list.end() - after);
  }
  entry.version = m_nextVersion++;
}

void PositionCache::replaySymbols(const Node& node, PortfolioEntry& entry, const std::vector<std::string>& symbols) {
  if (symbols.empty()) return;
  // Each symbol's transactions in list order; a few symbols are matched directly, many through
  // a table.
  std::vector<std::vector<const Transaction*>> inputs(symbols.size());
  const auto indexOf = [&symbols](const std::string& symbol) -> size_t {
    const auto at = std::lower_bound(symbols.begin(), symbols.end(), symbol);
    // Gives symbols.size() for a symbol that is not being replayed.
    return at != symbols.end() && *at == symbol ? static_cast<size_t>(at - symbols.begin()) : symbols.size();
  };
  std::unordered_map<std::string_view, size_t> table;
  // With more than 8 symbols, a hash table of views into symbols replaces the binary search. The
  // views stay valid because symbols outlives the table.
  if (symbols.size() > 8)
    for (size_t i = 0; i < symbols.size(); ++i) table.emplace(symbols[i], i);
  for (const Transaction& t : node.transactions) {
    if (t.symbol.empty()) continue;
    size_t at = symbols.size();
    if (table.empty()) {
      at = indexOf(t.symbol);
    } else if (const auto found = table.find(t.symbol); found != table.end()) {
      at = found->second;
    }
    if (at < symbols.size()) inputs[at].push_back(&t);
  }

  PortfolioResult& result = entry.result;
  PortfolioResult fresh;  // the replays below write their pieces and warnings here
  std::vector<WarningOrigin> origins;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const std::string& symbol = symbols[i];
    if (inputs[i].empty()) {
      // A symbol left without transactions loses its position.
      result.positions.erase(symbol);
      continue;
    }
    // Each symbol gets its own rules and open position, but all of them write pieces and warnings
    // into fresh.
    PositionRules rules(fresh, node.lotMethod, node.id);
    OpenPosition open;
    open.position.symbol = symbol;
    for (const Transaction* t : inputs[i]) {
      const size_t warned = fresh.warnings.size();
      rules.apply(open, *t);
      // Each warning added while applying this transaction is tagged with the transaction's date,
      // id and symbol.
      for (size_t w = warned; w < fresh.warnings.size(); ++w) origins.push_back({t->date, t->id, symbol});
    }
    result.positions[symbol] = std::move(open.position);
  }

  // Symbols not replayed keep their old pieces and warnings. Those of replayed symbols are dropped
  // and replaced by the fresh ones.
  const auto unchanged = [&symbols](const std::string& symbol) {
    return !std::binary_search(symbols.begin(), symbols.end(), symbol);
  };
  // The fresh pieces are grouped by symbol; a stable sort restores transaction order and keeps the
  // order within one transaction.
  std::stable_sort(fresh.realized.begin(), fresh.realized.end(), closesBefore);
  mergeInPlace(result.realized, fresh.realized, closesBefore,
               [&](const RealizedLot& piece) { return unchanged(piece.symbol); });

  // Warnings travel with their origins; both lists are merged as one.
  struct Warning {
    WarningOrigin origin;
    std::string text;
  };
  // Pairs texts and origins index by index. The loop at the end rebuilds both lists together so
  // they stay parallel.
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
  // Old warnings of replayed symbols are dropped, and the new ones are merged in by date and
  // transaction id.
  mergeInPlace(oldWarnings, newWarnings, warnsBefore, [&](const Warning& w) { return unchanged(w.origin.symbol); });
  result.warnings.clear();
  entry.warningOrigins.clear();
  for (Warning& w : oldWarnings) {
    result.warnings.push_back(std::move(w.text));
    entry.warningOrigins.push_back(std::move(w.origin));
  }
}

}  // namespace pv
