/*
 * Reads a portfolio file's JSON into PortfolioFileContents in one streaming pass, with no document
 * tree. nlohmann's sax_parse calls the reader for each key, scalar and bracket. A stack of Frames
 * records which container is open, the key whose value comes next and the FileNode being filled.
 * Scalars go to the member setters by the top frame's context, and start_object and start_array
 * push frames for known containers or a skip frame for anything else. Records under construction
 * wait on their own stacks until close() checks and appends them.
 */
#include "model/portfolio_sax.h"

#include "model/day_number.h"
#include "model/record_codes.h"
#include "model/utf8_file_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace pv {
namespace {

using json = nlohmann::json;

// One scalar of the text. Every key is optional and a value of the wrong JSON type reads as
// the key's default, so each reader below says what it accepts.
struct Scalar {
  // Says which of the value fields below holds the scalar.
  enum Kind { null, boolean, integer, unsignedInteger, floating, text } kind = null;
  bool flag = false;
  std::int64_t integerValue = 0;
  std::uint64_t unsignedValue = 0;
  double floatValue = 0;
  // Points at the string the parser passed to string(); setters copy from it during that one call.
  const std::string* textValue = nullptr;

  bool isNumber() const { return kind == integer || kind == unsignedInteger || kind == floating; }
  double number() const {
    switch (kind) {
      case integer: return static_cast<double>(integerValue);
      case unsignedInteger: return static_cast<double>(unsignedValue);
      case floating: return floatValue;
      default: return 0;
    }
  }
  // Unsigned values above INT64_MAX clamp to it. Floats inside ±9.2e18 truncate toward zero, so
  // 12.9 gives 12; other floats and non-numbers give 0, an id that PortfolioReader::renumberId
  // replaces.
  std::int64_t id() const {
    switch (kind) {
      case integer: return integerValue;
      case unsignedInteger: return static_cast<std::int64_t>(std::min<std::uint64_t>(unsignedValue, INT64_MAX));
      case floating: return floatValue >= -9.2e18 && floatValue <= 9.2e18 ? static_cast<std::int64_t>(floatValue) : 0;
      default: return 0;
    }
  }
  std::string textOr(std::string fallback) const { return kind == text ? *textValue : fallback; }
  bool flagOr(bool fallback) const { return kind == boolean ? flag : fallback; }
  double numberOr0() const { return isNumber() ? number() : 0; }
  // Unparsable text and non-text both give 0, the no-date value.
  DayNumber date() const { return kind == text ? parseDate(*textValue) : 0; }
};

// Names the kind of the top frame's container: a record (root, node, transaction, lot, item,
// alert), a list of records, a text map, or a skipped value.
enum class Context {
  root, node, children, transactions, transaction, lots, lot, items, item, categories, alerts, alert, names, skip
};

// A transaction or alert whose accepting waits for its closing brace: the type, date and field
// may come in any order.
struct PendingTransaction {
  Transaction transaction;
  // Turned into a TransactionType only in close(), where an unknown key drops the transaction.
  std::string type;
  // If unknown or absent, it becomes DistributionKind::cglong in close().
  std::string dist;
};

struct PendingAlert {
  Alert alert;
  // An unknown field, like an empty symbol, drops the alert in close().
  std::string field;
};

struct Frame {
  Context context;
  std::string key;        // the member whose value comes next (objects)
  // The FileNode that node, list and categories frames fill. Transaction and item frames copy it
  // from their list so that close() knows where to append.
  FileNode* node = nullptr;
  int depth = 0;          // of the node, for children lists
  // False once the node's depth reaches m_maxDepth, so each object in that node's children list is
  // skipped whole. With maxDepth 2, the root's grandchildren are kept but their children are not.
  bool readChildren = true;
  int skipDepth = 0;      // nested containers inside a skipped value
};

class PortfolioSaxReader final : public nlohmann::json_sax<json> {
 public:
  // The text size bounds the transaction count: a 4000-byte text holds at most 100.
  PortfolioSaxReader(PortfolioFileContents& contents, int maxDepth, size_t textSize)
      : m_contents(contents), m_maxDepth(maxDepth), m_transactionsLeft(textSize / kFewestBytesPerTransaction) {}
  bool topLevelWasObject() const { return m_topLevelObject; }

  // null, like any scalar of the wrong type, sets the member to its default through the setters.
  bool null() override { return scalar(Scalar{}); }
  bool boolean(bool value) override {
    Scalar s;
    s.kind = Scalar::boolean;
    s.flag = value;
    return scalar(s);
  }
  bool number_integer(number_integer_t value) override {
    Scalar s;
    s.kind = Scalar::integer;
    s.integerValue = value;
    return scalar(s);
  }
  bool number_unsigned(number_unsigned_t value) override {
    Scalar s;
    s.kind = Scalar::unsignedInteger;
    s.unsignedValue = value;
    return scalar(s);
  }
  bool number_float(number_float_t value, const string_t&) override {
    Scalar s;
    s.kind = Scalar::floating;
    s.floatValue = value;
    return scalar(s);
  }
  bool string(string_t& value) override {
    Scalar s;
    s.kind = Scalar::text;
    s.textValue = &value;
    return scalar(s);
  }
  // JSON text yields no binary values; they are treated as null.
  bool binary(binary_t&) override { return scalar(Scalar{}); }

  bool start_object(std::size_t) override;
  bool start_array(std::size_t) override;
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  // Runs before the member's value callback, which reads the key from the frame. Keys inside
  // skipped values are dropped.
  bool key(string_t& name) override {
    if (m_frames.back().context != Context::skip) m_frames.back().key = name;
    return true;
  }
  // Returning false stops the parse, so scanPortfolioFile reports notJson, with what was read so
  // far left in contents.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  Frame& top() { return m_frames.back(); }
  void push(Context context, FileNode* node = nullptr, int depth = 0) {
    Frame frame{context, {}, node, depth};
    // Only children frames consult this flag.
    frame.readChildren = depth < m_maxDepth;
    m_frames.push_back(std::move(frame));
  }
  // The skip frame starts at skipDepth 0, so the closing bracket of the skipped value itself pops
  // it.
  bool skipValue() {
    push(Context::skip);
    return true;
  }
  bool scalar(const Scalar& value);
  bool close();
  // A member whose value is a container where the reader wants a scalar (or no value at all):
  // it reads as its default, as a later member of the same name replaces an earlier one.
  void resetMember(Frame& frame);

  // No transaction takes fewer bytes than this in a file, so the text's size bounds how many a
  // list can hold. Reserving that room up front spares a large list the moves and fresh memory
  // of growing step by step; room never used is never touched.
  static constexpr size_t kFewestBytesPerTransaction = 40;
  // Every list reserves the bound for the whole rest of the text. endTransactions then lowers the
  // bound and gives back room that went unused.
  void reserveTransactions(FileNode& node) { node.transactions.reserve(m_transactionsLeft); }
  void endTransactions(FileNode& node);

  PortfolioFileContents& m_contents;
  int m_maxDepth;
  size_t m_transactionsLeft;  // at most, in the rest of the text
  std::vector<Frame> m_frames;
  std::vector<PendingTransaction> m_transactions;  // one per open transaction object
  // Like m_transactions, these are stacks of records under construction. close() checks the top
  // one, appends it and pops it.
  std::vector<PendingAlert> m_alerts;
  std::vector<WatchItem> m_items;
  std::vector<LotPick> m_lots;
  // Set by the first start_object on an empty stack.
  bool m_topLevelObject = false;
};

// For list and map keys, a scalar empties what an earlier member of the same name read. Other keys
// take the scalar, or for the wrong type a default such as USD or expanded true.
void setNodeMember(FileNode& node, const std::string& key, const Scalar& v) {
  if (key == "id") node.id = v.id();
  else if (key == "type") node.type = v.textOr({});
  else if (key == "name") node.name = v.textOr({});
  else if (key == "expanded") node.expanded = v.flagOr(true);
  else if (key == "currency") node.currency = v.textOr("USD");
  else if (key == "costMethod") node.costMethod = v.textOr({});
  else if (key == "lotMethod") node.lotMethod = v.textOr({});
  else if (key == "trackCash") node.trackCash = v.flagOr(false);
  else if (key == "transactions") node.transactions.clear();
  else if (key == "items") node.items.clear();
  else if (key == "categories") node.categories.clear();
  else if (key == "children") node.children.clear();
}

// date and basisDate go through parseDate, and a transaction whose date stays 0 is dropped in
// close().
void setTransactionMember(PendingTransaction& p, const std::string& key, const Scalar& v) {
  Transaction& t = p.transaction;
  if (key == "id") t.id = v.id();
  else if (key == "type") p.type = v.textOr({});
  else if (key == "date") t.date = v.date();
  else if (key == "symbol") t.symbol = v.textOr({});
  else if (key == "shares") t.shares = v.numberOr0();
  else if (key == "price") t.price = v.numberOr0();
  else if (key == "fees") t.fees = v.numberOr0();
  else if (key == "amount") t.amount = v.numberOr0();
  else if (key == "ratio") t.ratio = v.numberOr0();
  else if (key == "dist") p.dist = v.textOr({});
  else if (key == "basisDate") t.basisDate = v.date();
  else if (key == "note") t.note = v.textOr({});
  else if (key == "source") t.source = v.textOr({});
  else if (key == "lots") t.lots.clear();
}

// An item whose symbol stays empty is dropped in close().
void setItemMember(WatchItem& item, const std::string& key, const Scalar& v) {
  if (key == "symbol") item.symbol = v.textOr({});
  else if (key == "note") item.note = v.textOr({});
  else if (key == "start") item.start = v.numberOr0();
  else if (key == "startDate") item.startDate = v.date();
}

// op sets below only for the exact text below; any other text or type means false. enabled and
// armed default to true.
void setAlertMember(PendingAlert& p, const std::string& key, const Scalar& v) {
  Alert& a = p.alert;
  if (key == "id") a.id = v.id();
  else if (key == "symbol") a.symbol = v.textOr({});
  else if (key == "field") p.field = v.textOr({});
  else if (key == "op") a.below = v.textOr({}) == "below";
  else if (key == "value") a.value = v.numberOr0();
  else if (key == "portfolio") a.portfolio = v.id();
  else if (key == "enabled") a.enabled = v.flagOr(true);
  else if (key == "note") a.note = v.textOr({});
  else if (key == "armed") a.armed = v.flagOr(true);
  else if (key == "lastFired") a.lastFired = v.textOr({});
  else if (key == "lastValue") a.lastValue = v.numberOr0();
}

// A non-text value removes the entry, so a later duplicate of the name wins either way.
void setTextEntry(std::map<std::string, std::string>& map, const std::string& key, const Scalar& v) {
  if (v.kind == Scalar::text) map[key] = *v.textValue;
  else map.erase(key);
}

// Feeds a null Scalar to the same setters, so each member takes the default they give for the
// wrong type. In lot, categories and names frames the field is zeroed or the entry erased.
void PortfolioSaxReader::resetMember(Frame& frame) {
  const Scalar none;
  switch (frame.context) {
    case Context::root:
      if (frame.key == "format") m_contents.format.reset();
      else if (frame.key == "nextId") m_contents.nextId = 0;
      else if (frame.key == "portfolios") m_contents.portfolios.reset();
      else if (frame.key == "watchlists") m_contents.watchlists.reset();
      else if (frame.key == "alerts") m_contents.alerts.clear();
      else if (frame.key == "names") m_contents.names.clear();
      break;
    case Context::node: setNodeMember(*frame.node, frame.key, none); break;
    case Context::transaction: setTransactionMember(m_transactions.back(), frame.key, none); break;
    case Context::item: setItemMember(m_items.back(), frame.key, none); break;
    case Context::alert: setAlertMember(m_alerts.back(), frame.key, none); break;
    case Context::lot:
      if (frame.key == "lot") m_lots.back().lot = 0;
      else if (frame.key == "shares") m_lots.back().shares = 0;
      break;
    case Context::categories: frame.node->categories.erase(frame.key); break;
    case Context::names: m_contents.names.erase(frame.key); break;
    default: break;
  }
}

bool PortfolioSaxReader::scalar(const Scalar& value) {
  // Frames are empty only before the first container. Scalars inside a top-level array meet that
  // array's skip frame instead.
  if (m_frames.empty()) return true;  // a top-level scalar: not an object
  Frame& frame = top();
  switch (frame.context) {
    case Context::root:
      // Only format and nextId are scalars at the root. portfolios, watchlists, alerts and names
      // expect containers, so a scalar there clears them.
      if (frame.key == "format") m_contents.format = value.kind == Scalar::text ? std::optional<std::string>(*value.textValue) : std::nullopt;
      else if (frame.key == "nextId") m_contents.nextId = value.id();
      else resetMember(frame);
      break;
    case Context::node: setNodeMember(*frame.node, frame.key, value); break;
    case Context::transaction: setTransactionMember(m_transactions.back(), frame.key, value); break;
    case Context::item: setItemMember(m_items.back(), frame.key, value); break;
    case Context::alert: setAlertMember(m_alerts.back(), frame.key, value); break;
    case Context::lot:
      if (frame.key == "lot") m_lots.back().lot = value.id();
      else if (frame.key == "shares") m_lots.back().shares = value.numberOr0();
      break;
    case Context::categories: setTextEntry(frame.node->categories, frame.key, value); break;
    case Context::names: setTextEntry(m_contents.names, frame.key, value); break;
    default: break;  // scalars in lists of records, and anything skipped, are ignored
  }
  return true;
}

bool PortfolioSaxReader::start_object(std::size_t) {
  if (m_frames.empty()) {
    m_topLevelObject = true;
    push(Context::root);
    return true;
  }
  Frame& frame = top();
  switch (frame.context) {
    // Containers nested inside a skipped value only deepen the count.
    case Context::skip: ++frame.skipDepth; return true;
    case Context::root:
      if (frame.key == "portfolios" || frame.key == "watchlists") {
        auto& slot = frame.key == "portfolios" ? m_contents.portfolios : m_contents.watchlists;
        // A second portfolios or watchlists member replaces the first tree whole; the tree's top
        // node sits at depth 0.
        slot = std::make_unique<FileNode>();
        push(Context::node, slot.get(), 0);
        return true;
      }
      if (frame.key == "names") {
        m_contents.names.clear();
        push(Context::names);
        return true;
      }
      resetMember(frame);
      return skipValue();
    case Context::node:
      if (frame.key == "categories") {
        frame.node->categories.clear();
        push(Context::categories, frame.node);
        return true;
      }
      resetMember(frame);
      return skipValue();
    case Context::children: {
      if (!frame.readChildren) return skipValue();
      // The child is appended before its members are read, so an empty object still becomes a node
      // with default members.
      frame.node->children.push_back(std::make_unique<FileNode>());
      FileNode* child = frame.node->children.back().get();
      push(Context::node, child, frame.depth + 1);
      return true;
    }
    case Context::transactions:
      m_transactions.emplace_back();
      // The transaction frame carries the portfolio's node so that close() can append the finished
      // record to it.
      push(Context::transaction, frame.node);
      return true;
    case Context::lots:
      m_lots.emplace_back();
      push(Context::lot);
      return true;
    case Context::items:
      m_items.emplace_back();
      push(Context::item, frame.node);
      return true;
    case Context::alerts:
      m_alerts.emplace_back();
      push(Context::alert);
      return true;
    default:
      // This handles an object where a scalar belongs, such as a transaction's price or a
      // categories entry: the member resets and the object is skipped.
      resetMember(frame);
      return skipValue();
  }
}

bool PortfolioSaxReader::start_array(std::size_t) {
  // Scalars inside this array go nowhere, and scanPortfolioFile then reports notObject.
  if (m_frames.empty()) return skipValue();  // a top-level array: not an object
  Frame& frame = top();
  switch (frame.context) {
    case Context::skip: ++frame.skipDepth; return true;
    case Context::root:
      if (frame.key == "alerts") {
        m_contents.alerts.clear();
        push(Context::alerts);
        return true;
      }
      resetMember(frame);
      return skipValue();
    case Context::node: {
      FileNode* node = frame.node;
      const int depth = frame.depth;
      if (frame.key == "children") {
        // These lists are read for every node kind; PortfolioReader::buildNode later keeps
        // transactions only for portfolios and items only for watchlists.
        node->children.clear();
        push(Context::children, node, depth);
        return true;
      }
      if (frame.key == "transactions") {
        node->transactions.clear();
        reserveTransactions(*node);
        push(Context::transactions, node);
        return true;
      }
      if (frame.key == "items") {
        node->items.clear();
        push(Context::items, node);
        return true;
      }
      resetMember(frame);
      return skipValue();
    }
    case Context::transaction:
      // Lots are the only list read inside a transaction.
      if (frame.key == "lots") {
        m_transactions.back().transaction.lots.clear();
        push(Context::lots);
        return true;
      }
      resetMember(frame);
      return skipValue();
    default:
      resetMember(frame);
      return skipValue();
  }
}

bool PortfolioSaxReader::close() {
  Frame& frame = top();
  // Closes a container nested inside a skipped value without popping the skip frame.
  if (frame.context == Context::skip && frame.skipDepth > 0) {
    --frame.skipDepth;
    return true;
  }
  // Copied before pop_back, which ends the frame that the reference names.
  const Context context = frame.context;
  FileNode* node = frame.node;
  m_frames.pop_back();
  switch (context) {
    case Context::transactions: endTransactions(*node); break;
    case Context::transaction: {
      PendingTransaction pending = std::move(m_transactions.back());
      m_transactions.pop_back();
      const auto type = transactionTypeFromKey(pending.type);
      if (!type || pending.transaction.date == 0) break;  // malformed: dropped alone
      pending.transaction.type = *type;
      pending.transaction.dist = distributionFromKey(pending.dist).value_or(DistributionKind::cglong);
      node->transactions.push_back(std::move(pending.transaction));
      break;
    }
    case Context::lot:
      // Lot frames carry no node: the lot belongs to the innermost open transaction.
      m_transactions.back().transaction.lots.push_back(m_lots.back());
      m_lots.pop_back();
      break;
    case Context::item:
      if (!m_items.back().symbol.empty()) node->items.push_back(std::move(m_items.back()));
      m_items.pop_back();
      break;
    case Context::alert: {
      PendingAlert pending = std::move(m_alerts.back());
      m_alerts.pop_back();
      const auto field = alertFieldFromKey(pending.field);
      if (!field || pending.alert.symbol.empty()) break;
      pending.alert.field = *field;
      m_contents.alerts.push_back(std::move(pending.alert));
      break;
    }
    // Node, list and map frames just pop, because their data already sits in the tree or in
    // contents.
    default: break;
  }
  return true;
}

}  // namespace

void PortfolioSaxReader::endTransactions(FileNode& node) {
  std::vector<Transaction>& list = node.transactions;
  // Lowers the remaining bound by the transactions kept, never below 0. A list of 10 shrinks when
  // its capacity exceeds 144.
  m_transactionsLeft -= std::min(m_transactionsLeft, list.size());
  // Far too much room (a file of many portfolios, or of long notes): give it back, at the cost
  // of one move of this list.
  if (list.capacity() > 8 * list.size() + 64) list.shrink_to_fit();
}

// The text's length sets the transaction bound; the file overload takes the same bound from
// fileSize().
PortfolioScan scanPortfolioFile(std::string_view text, PortfolioFileContents& contents, int maxDepth) {
  PortfolioSaxReader reader(contents, maxDepth, text.size());
  if (!json::sax_parse(text, &reader)) return PortfolioScan::notJson;
  return reader.topLevelWasObject() ? PortfolioScan::ok : PortfolioScan::notObject;
}

PortfolioScan scanPortfolioFile(Utf8FileReader& file, PortfolioFileContents& contents, int maxDepth) {
  PortfolioSaxReader reader(contents, maxDepth, static_cast<size_t>(file.fileSize()));
  if (!json::sax_parse(file.begin(), file.end(), &reader)) return PortfolioScan::notJson;
  return reader.topLevelWasObject() ? PortfolioScan::ok : PortfolioScan::notObject;
}

}  // namespace pv
