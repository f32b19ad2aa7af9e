// The portfolio file's text. Members are written in ascending byte order of their keys,
// which is the order the file format promises.
#include "model/datastore.h"
#include "model/json_text_writer.h"
#include "model/number_format.h"
#include "model/record_codes.h"

#include <cmath>

namespace pv {
namespace {

// Amounts whose magnitude is below 1e-9 are left out of the object entirely. For example, fees of
// 0.0 write no "fees" member, while fees of -0.5 write one.
void writeAmount(JsonTextWriter& w, const char* key, double value) {
  if (std::fabs(value) >= 1e-9) {
    w.key(key);
    w.value(value);
  }
}

// Members follow byte order: amount, basisDate, date, dist, fees, id, lots, note, price, ratio,
// shares, source, symbol, type. A new member must go in at its sorted place. "dist" is written
// only for distributions and "ratio" only for splits.
void writeTransaction(JsonTextWriter& w, const Transaction& t) {
  w.beginObject();
  writeAmount(w, "amount", t.amount);
  if (t.basisDate != 0) {
    w.key("basisDate");
    w.value(formatDate(t.basisDate));
  }
  w.key("date");
  w.value(formatDate(t.date));
  if (t.type == TransactionType::distribution) {
    w.key("dist");
    w.value(distributionKey(t.dist));
  }
  writeAmount(w, "fees", t.fees);
  w.key("id");
  w.value(t.id);
  if (!t.lots.empty()) {
    w.key("lots");
    w.beginArray();
    for (const LotPick& pick : t.lots) {
      w.beginObject();
      w.key("lot");
      w.value(pick.lot);
      w.key("shares");
      w.value(pick.shares);
      w.endObject();
    }
    w.endArray();
  }
  if (!t.note.empty()) {
    w.key("note");
    w.value(t.note);
  }
  writeAmount(w, "price", t.price);
  if (t.type == TransactionType::split) {
    w.key("ratio");
    w.value(t.ratio);
  }
  writeAmount(w, "shares", t.shares);
  if (!t.source.empty()) {
    w.key("source");
    w.value(t.source);
  }
  if (!t.symbol.empty()) {
    w.key("symbol");
    w.value(t.symbol);
  }
  w.key("type");
  w.value(transactionTypeKey(t.type));
  w.endObject();
}

void writeItem(JsonTextWriter& w, const WatchItem& item) {
  w.beginObject();
  if (!item.note.empty()) {
    w.key("note");
    w.value(item.note);
  }
  if (item.start > 0) {
    w.key("start");
    w.value(item.start);
  }
  if (item.startDate != 0) {
    w.key("startDate");
    w.value(formatDate(item.startDate));
  }
  w.key("symbol");
  w.value(item.symbol);
  w.endObject();
}

// The node's kind decides which members appear. Containers get children. Portfolios get
// costMethod, currency, lotMethod, trackCash and transactions. Watchlists get items. Every node
// gets categories (when non-empty), expanded, id, name and type. Recursion through children writes
// the whole tree depth-first, each child fully before its next sibling.
void writeNode(JsonTextWriter& w, const Node& node) {
  const bool portfolio = node.kind == NodeKind::portfolio;
  w.beginObject();
  if (!node.categories.empty()) {
    w.key("categories");
    w.beginObject();
    for (const auto& [symbol, category] : node.categories) {
      // Categories with empty text are skipped, but the object is still opened whenever the map is
      // non-empty. A map holding only empty values therefore writes "categories": {}.
      if (category.empty()) continue;
      w.key(symbol);
      w.value(category);
    }
    w.endObject();
  }
  if (node.isContainer()) {
    w.key("children");
    w.beginArray();
    for (const auto& child : node.children) writeNode(w, *child);
    w.endArray();
  }
  if (portfolio) {
    w.key("costMethod");
    // Only two cost methods exist, so any value other than average is written as "lots".
    w.value(node.costMethod == CostMethod::average ? "average" : "lots");
    w.key("currency");
    w.value(node.currency);
  }
  w.key("expanded");
  w.value(node.expanded);
  w.key("id");
  w.value(node.id);
  if (node.kind == NodeKind::watchlist) {
    w.key("items");
    w.beginArray();
    for (const WatchItem& item : node.items) writeItem(w, item);
    w.endArray();
  }
  if (portfolio) {
    w.key("lotMethod");
    w.value(lotMethodKey(node.lotMethod));
  }
  w.key("name");
  w.value(node.name);
  if (portfolio) {
    w.key("trackCash");
    w.value(node.trackCash);
    w.key("transactions");
    w.beginArray();
    for (const Transaction& t : node.transactions) writeTransaction(w, t);
    w.endArray();
  }
  w.key("type");
  w.value(nodeKindKey(node.kind));
  w.endObject();
}

void writeAlert(JsonTextWriter& w, const Alert& a) {
  // lastFired and lastValue are written as a pair, and only when lastFired is non-empty.
  const bool fired = !a.lastFired.empty();
  w.beginObject();
  w.key("armed");
  w.value(a.armed);
  w.key("enabled");
  w.value(a.enabled);
  w.key("field");
  w.value(alertFieldKey(a.field));
  w.key("id");
  w.value(a.id);
  if (fired) {
    w.key("lastFired");
    w.value(a.lastFired);
    w.key("lastValue");
    w.value(a.lastValue);
  }
  if (!a.note.empty()) {
    w.key("note");
    w.value(a.note);
  }
  w.key("op");
  w.value(a.below ? "below" : "above");
  // A portfolio id of 0 means the alert is tied to no portfolio, and the member is omitted.
  if (a.portfolio != 0) {
    w.key("portfolio");
    w.value(a.portfolio);
  }
  w.key("symbol");
  w.value(a.symbol);
  w.key("value");
  w.value(a.value);
  w.endObject();
}

// Counts the transactions of the whole subtree, recursively; the count only sizes the output
// buffer.
size_t transactionCount(const Node& node) {
  size_t n = node.transactions.size();
  for (const auto& child : node.children) n += transactionCount(*child);
  return n;
}

}  // namespace

// Top-level keys also keep byte order: alerts, format, names, nextId, portfolios, version,
// watchlists. Both trees are written whole, so m_portfolios and m_watchlists must not be null.
std::string DataStore::toJson() const {
  std::string out;
  // Reserves 4096 bytes plus 200 per transaction, so appending rarely reallocates. For example,
  // 1,000 transactions reserve 204,096 bytes.
  out.reserve(4096 + transactionCount(*m_portfolios) * 200);
  JsonTextWriter w(out);
  w.beginObject();
  w.key("alerts");
  w.beginArray();
  for (const Alert& a : m_alerts) writeAlert(w, a);
  w.endArray();
  w.key("format");
  w.value("Pennyvale");
  w.key("names");
  w.beginObject();
  for (const auto& [symbol, name] : m_names) {
    w.key(symbol);
    w.value(name);
  }
  w.endObject();
  w.key("nextId");
  w.value(m_nextId);
  w.key("portfolios");
  writeNode(w, *m_portfolios);
  w.key("version");
  w.value(std::int64_t{1});
  w.key("watchlists");
  writeNode(w, *m_watchlists);
  w.endObject();
  return out;
}

}  // namespace pv
