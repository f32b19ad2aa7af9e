#include "model/portfolio_reader.h"

#include "model/day_number.h"
#include "model/record_codes.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace pv {
namespace {

using json = nlohmann::json;

// Every key is optional; a value of the wrong JSON type reads as the default.
const json* member(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string textOf(const json& object, const char* key, std::string fallback = {}) {
  const json* v = member(object, key);
  return v && v->is_string() ? v->get_ref<const std::string&>() : fallback;
}

double numberOf(const json& object, const char* key) {
  const json* v = member(object, key);
  return v && v->is_number() ? v->get<double>() : 0.0;
}

std::int64_t idOf(const json& object, const char* key) {
  const json* v = member(object, key);
  if (!v) return 0;
  if (v->is_number_integer()) return v->get<std::int64_t>();
  if (v->is_number_unsigned()) return static_cast<std::int64_t>(std::min<std::uint64_t>(v->get<std::uint64_t>(), INT64_MAX));
  if (v->is_number_float()) {
    const double d = v->get<double>();
    return d >= -9.2e18 && d <= 9.2e18 ? static_cast<std::int64_t>(d) : 0;
  }
  return 0;
}

bool boolOf(const json& object, const char* key, bool fallback) {
  const json* v = member(object, key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

DayNumber dateOf(const json& object, const char* key) {
  const json* v = member(object, key);
  return v && v->is_string() ? parseDate(v->get_ref<const std::string&>()) : 0;
}

void readCategories(const json& object, Node& node) {
  const json* cats = member(object, "categories");
  if (!cats || !cats->is_object()) return;
  for (const auto& [symbol, category] : cats->items())
    if (category.is_string()) node.categories[symbol] = category.get<std::string>();
}

std::optional<Transaction> readTransaction(const json& v) {
  if (!v.is_object()) return std::nullopt;
  const auto type = transactionTypeFromKey(textOf(v, "type"));
  if (!type) return std::nullopt;
  Transaction t;
  t.type = *type;
  t.date = dateOf(v, "date");
  if (t.date == 0) return std::nullopt;
  t.id = idOf(v, "id");
  t.symbol = textOf(v, "symbol");
  t.shares = numberOf(v, "shares");
  t.price = numberOf(v, "price");
  t.fees = numberOf(v, "fees");
  t.amount = numberOf(v, "amount");
  t.ratio = numberOf(v, "ratio");
  t.dist = distributionFromKey(textOf(v, "dist")).value_or(DistributionKind::cglong);
  t.basisDate = dateOf(v, "basisDate");
  if (const json* lots = member(v, "lots"); lots && lots->is_array()) {
    for (const json& pick : *lots)
      if (pick.is_object()) t.lots.push_back({idOf(pick, "lot"), numberOf(pick, "shares")});
  }
  t.note = textOf(v, "note");
  t.source = textOf(v, "source");
  return t;
}

std::optional<Alert> readAlert(const json& v) {
  if (!v.is_object()) return std::nullopt;
  const auto field = alertFieldFromKey(textOf(v, "field"));
  if (!field) return std::nullopt;
  Alert a;
  a.field = *field;
  a.symbol = textOf(v, "symbol");
  if (a.symbol.empty()) return std::nullopt;
  a.id = idOf(v, "id");
  a.below = textOf(v, "op") == "below";
  a.value = numberOf(v, "value");
  a.portfolio = idOf(v, "portfolio");
  a.enabled = boolOf(v, "enabled", true);
  a.note = textOf(v, "note");
  a.armed = boolOf(v, "armed", true);
  a.lastFired = textOf(v, "lastFired");
  a.lastValue = numberOf(v, "lastValue");
  return a;
}

NodeKind kindOf(const json& object) {
  const std::string type = textOf(object, "type");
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

}  // namespace

void PortfolioReader::readNode(const json& object, Node& node, int depth) {
  node.id = idOf(object, "id");
  seeId(node.id);
  node.kind = kindOf(object);
  node.name = textOf(object, "name");
  node.expanded = boolOf(object, "expanded", true);
  if (node.kind == NodeKind::portfolio) {
    node.currency = textOf(object, "currency", "USD");
    node.costMethod = textOf(object, "costMethod") == "average" ? CostMethod::average : CostMethod::lots;
    node.lotMethod = lotMethodFromKey(textOf(object, "lotMethod")).value_or(LotMethod::fifo);
    node.trackCash = boolOf(object, "trackCash", false);
    if (const json* list = member(object, "transactions"); list && list->is_array()) {
      node.transactions.reserve(list->size());
      for (const json& element : *list) {
        if (auto t = readTransaction(element)) {
          seeId(t->id);
          node.transactions.push_back(std::move(*t));
        }
      }
      std::stable_sort(node.transactions.begin(), node.transactions.end(), transactionBefore);
    }
  } else if (node.kind == NodeKind::watchlist) {
    if (const json* list = member(object, "items"); list && list->is_array()) {
      for (const json& element : *list) {
        if (!element.is_object()) continue;
        WatchItem item;
        item.symbol = textOf(element, "symbol");
        if (item.symbol.empty()) continue;
        item.note = textOf(element, "note");
        item.start = numberOf(element, "start");
        item.startDate = dateOf(element, "startDate");
        node.items.push_back(std::move(item));
      }
    }
  }
  readCategories(object, node);
  // No real tree is this deep; a hostile file must not exhaust the stack of the walks.
  if (node.isContainer() && depth < kMaxTreeDepth) {
    if (const json* list = member(object, "children"); list && list->is_array()) {
      for (const json& element : *list) {
        if (!element.is_object()) continue;
        auto child = std::make_unique<Node>();
        readNode(element, *child, depth + 1);
        if (child->kind == NodeKind::root) child->kind = NodeKind::group;
        node.children.push_back(std::move(child));
      }
    }
  }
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
  if (changed) std::stable_sort(node.transactions.begin(), node.transactions.end(), transactionBefore);
  for (auto& child : node.children) renumber(*child, seen);
}

void PortfolioReader::read(const json& root) {
  m_store.reset();
  if (const json* p = member(root, "portfolios"); p && p->is_object()) readNode(*p, *m_store.m_portfolios, 0);
  if (const json* w = member(root, "watchlists"); w && w->is_object()) readNode(*w, *m_store.m_watchlists, 0);

  Node& portfolios = *m_store.m_portfolios;
  Node& watchlists = *m_store.m_watchlists;
  portfolios.kind = watchlists.kind = NodeKind::root;
  portfolios.id = 1;
  watchlists.id = 2;
  if (portfolios.name.empty()) portfolios.name = "Portfolios";
  if (watchlists.name.empty()) watchlists.name = "Watchlists";
  pruneAndLink(portfolios, NodeKind::watchlist);
  pruneAndLink(watchlists, NodeKind::portfolio);

  if (const json* list = member(root, "alerts"); list && list->is_array()) {
    for (const json& element : *list) {
      if (auto a = readAlert(element)) {
        seeId(a->id);
        m_store.m_alerts.push_back(std::move(*a));
      }
    }
  }
  if (const json* names = member(root, "names"); names && names->is_object()) {
    for (const auto& [symbol, name] : names->items())
      if (name.is_string()) m_store.m_names[symbol] = name.get<std::string>();
  }
  m_store.m_nextId = std::max(m_largestId + 1, idOf(root, "nextId"));

  std::unordered_set<std::int64_t> seen;
  seen.reserve(1024);
  renumber(portfolios, seen);
  renumber(watchlists, seen);
  for (Alert& a : m_store.m_alerts) renumberId(a.id, seen);
  m_store.m_dirty = false;
}

}  // namespace pv
