#include "model/portfolio_reader.h"

#include "model/record_codes.h"

#include <algorithm>

namespace pv {
namespace {

NodeKind kindOf(const std::string& type) {
  if (type == "portfolio") return NodeKind::portfolio;
  if (type == "watchlist") return NodeKind::watchlist;
  if (type == "root") return NodeKind::root;
  return NodeKind::group;
}

// Drops nodes of the other tree, at any depth, and links every child to its parent.
void pruneAndLink(Node& node, NodeKind foreign) {
  auto& kids = node.children;
  kids.erase(std::remove_if(kids.begin(), kids.end(), [&](const auto& c) { return c->kind == foreign; }), kids.end());
  for (auto& child : kids) {
    child->parent = &node;
    pruneAndLink(*child, foreign);
  }
}

// Files we wrote are in order already, and a merge sort would still move every record.
void sortTransactions(std::vector<Transaction>& list) {
  if (!std::is_sorted(list.begin(), list.end(), transactionBefore))
    std::stable_sort(list.begin(), list.end(), transactionBefore);
}

}  // namespace

std::unique_ptr<Node> PortfolioReader::buildNode(FileNode& file) {
  auto node = std::make_unique<Node>();
  node->id = file.id;
  node->kind = kindOf(file.type);
  node->name = std::move(file.name);
  node->expanded = file.expanded;
  if (node->kind == NodeKind::portfolio) {
    node->currency = std::move(file.currency);
    node->costMethod = file.costMethod == "average" ? CostMethod::average : CostMethod::lots;
    node->lotMethod = lotMethodFromKey(file.lotMethod).value_or(LotMethod::fifo);
    node->trackCash = file.trackCash;
    node->transactions = std::move(file.transactions);
    sortTransactions(node->transactions);
  } else if (node->kind == NodeKind::watchlist) {
    node->items = std::move(file.items);
  }
  node->categories = std::move(file.categories);
  if (node->isContainer()) {
    for (auto& childFile : file.children) {
      auto child = buildNode(*childFile);
      if (child->kind == NodeKind::root) child->kind = NodeKind::group;
      node->children.push_back(std::move(child));
    }
  }
  return node;
}

// Every node read and every transaction it kept count towards the largest id, also those of
// nodes that are dropped afterwards for being in the wrong tree.
void PortfolioReader::seeIds(const Node& node) {
  seeId(node.id);
  for (const Transaction& t : node.transactions) seeId(t.id);
  for (const auto& child : node.children) seeIds(*child);
}

void PortfolioReader::renumberId(std::int64_t& id, std::unordered_set<std::int64_t>& seen) {
  if (id <= 0 || seen.count(id)) id = m_store.m_nextId++;
  seen.insert(id);
}

void PortfolioReader::renumber(Node& node, std::unordered_set<std::int64_t>& seen) {
  if (node.kind != NodeKind::root) renumberId(node.id, seen);
  bool changed = false;
  for (Transaction& t : node.transactions) {
    const std::int64_t before = t.id;
    renumberId(t.id, seen);
    changed = changed || t.id != before;
  }
  // A new id can move a transaction within its day; keep the (date, id) order.
  if (changed) sortTransactions(node.transactions);
  for (auto& child : node.children) renumber(*child, seen);
}

void PortfolioReader::read(PortfolioFileContents& contents) {
  m_store.reset();
  if (contents.portfolios) m_store.m_portfolios = buildNode(*contents.portfolios);
  if (contents.watchlists) m_store.m_watchlists = buildNode(*contents.watchlists);
  Node& portfolios = *m_store.m_portfolios;
  Node& watchlists = *m_store.m_watchlists;
  seeIds(portfolios);
  seeIds(watchlists);

  // A root read from the file keeps only what roots have: its name, flag and children.
  portfolios.kind = watchlists.kind = NodeKind::root;
  portfolios.transactions.clear();
  watchlists.transactions.clear();
  portfolios.items.clear();
  watchlists.items.clear();
  portfolios.id = 1;
  watchlists.id = 2;
  if (portfolios.name.empty()) portfolios.name = "Portfolios";
  if (watchlists.name.empty()) watchlists.name = "Watchlists";
  pruneAndLink(portfolios, NodeKind::watchlist);
  pruneAndLink(watchlists, NodeKind::portfolio);

  m_store.m_alerts = std::move(contents.alerts);
  for (const Alert& a : m_store.m_alerts) seeId(a.id);
  m_store.m_names = std::move(contents.names);
  m_store.m_nextId = std::max(m_largestId + 1, contents.nextId);

  std::unordered_set<std::int64_t> seen;
  seen.reserve(1024);
  renumber(portfolios, seen);
  renumber(watchlists, seen);
  for (Alert& a : m_store.m_alerts) renumberId(a.id, seen);
  m_store.m_dirty = false;
  ++m_store.m_revision;
}

}  // namespace pv
