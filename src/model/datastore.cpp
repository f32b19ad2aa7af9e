/*
 * Holds the user's two node trees, the alerts, company names and id counter, and carries out
 * loading, saving and every edit on them. UTF-8 files are streamed into the portfolio scanner, and
 * other encodings are decoded whole first. accept then hands the parsed contents to
 * PortfolioReader. A save either writes on the calling thread or, with a background saver, submits
 * a snapshot copied into one of a few reused DataStore objects, and failures come back through the
 * UI dispatcher. Edits call markDirty, which moves the revision.
 */
#include "model/datastore.h"

#include "model/background_save.h"
#include "model/backup.h"
#include "model/path_text.h"
#include "model/portfolio_reader.h"
#include "model/portfolio_sax.h"
#include "model/text_decode.h"
#include "model/text_utils.h"
#include "model/user_notifier.h"

#include <algorithm>
#include <atomic>
#include <set>

namespace pv {
namespace fs = std::filesystem;
namespace {

// The root ids 1 and 2 lie below the 100 that reset gives the counter, so nodes added afterwards
// don't reuse them.
std::unique_ptr<Node> makeRoot(std::int64_t id, const char* name) {
  auto root = std::make_unique<Node>();
  root->id = id;
  root->kind = NodeKind::root;
  root->name = name;
  return root;
}

// Visits the node before its children. A true return from visit ends the whole walk and is passed
// back up, so searches stop at the first match.
template <typename NodeT, typename Visit>
bool visitDepthFirst(NodeT& node, Visit&& visit) {
  if (visit(node)) return true;
  for (auto& child : node.children)
    if (visitDepthFirst(*child, visit)) return true;
  return false;
}

// Walks parent links upward. The result is also true when candidate is ancestor itself, so a move
// into the node itself is refused as well.
bool isInside(const Node* candidate, const Node& ancestor) {
  for (const Node* n = candidate; n; n = n->parent)
    if (n == &ancestor) return true;
  return false;
}

// Lets moveNode refuse moves between the portfolio tree and the watchlist tree.
const Node& rootOf(const Node& node) {
  const Node* n = &node;
  while (n->parent) n = n->parent;
  return *n;
}

// Every alert pointing at the removed node or any node beneath it gets portfolio 0.
void clearPortfolioRefs(const Node& removed, std::vector<Alert>& alerts) {
  visitDepthFirst(removed, [&](const Node& n) {
    for (Alert& a : alerts)
      if (a.portfolio == n.id) a.portfolio = 0;
    return false;
  });
}

// Every field of every node: a snapshot that missed one would save without it. Assigning
// over an earlier copy reuses its memory, which is most of the cost of a copy.
void copyTree(const Node& from, Node& to, Node* parent) {
  to.id = from.id;
  to.kind = from.kind;
  to.name = from.name;
  to.expanded = from.expanded;
  // The copy's parent links point inside the copy, never into the live tree.
  to.parent = parent;
  to.currency = from.currency;
  to.costMethod = from.costMethod;
  to.lotMethod = from.lotMethod;
  to.trackCash = from.trackCash;
  to.transactions = from.transactions;
  to.categories = from.categories;
  to.items = from.items;
  // Resizing keeps the earlier snapshot's children, whose memory the assignments reuse. Surplus
  // children are freed, and new empty slots get a node in the loop.
  to.children.resize(from.children.size());
  for (size_t i = 0; i < from.children.size(); ++i) {
    if (!to.children[i]) to.children[i] = std::make_unique<Node>();
    copyTree(*from.children[i], *to.children[i], &to);
  }
}

}  // namespace

// Each store, snapshots included, starts from reset with both roots present, which copyTree later
// fills.
DataStore::DataStore() : m_writer(writeFileAtomic) { reset(); }

void DataStore::reset() {
  m_portfolios = makeRoot(1, "Portfolios");
  m_watchlists = makeRoot(2, "Watchlists");
  m_alerts.clear();
  m_names.clear();
  m_nextId = 100;
  m_dirty = false;
  // The revision moves here too, so anything computed from the old data counts as out of date.
  ++m_revision;
}

// Adds two watchlists and one empty portfolio, marked dirty so the next save writes them.
void DataStore::addDefaults() {
  const auto addWatchlist = [&](const char* name, std::initializer_list<const char*> symbols) {
    Node* list = addNode(*m_watchlists, NodeKind::watchlist, name);
    for (const char* s : symbols) list->items.push_back(WatchItem{s, {}, 0, 0});
  };
  addWatchlist("Market Indexes ETFs", {"SPY", "QQQ", "DIA", "IWM"});
  addWatchlist("Technology", {"AAPL", "MSFT", "NVDA", "GOOGL", "AMZN", "META"});
  addNode(*m_portfolios, NodeKind::portfolio, "My Portfolio");
  markDirty();
}

Status DataStore::load(const fs::path& path) {
  m_path = path;
  std::error_code ec;
  // A missing file is treated as a first run: the store is reset and load succeeds. m_path is
  // already set, so a later save creates the file there.
  if (!fs::exists(path, ec)) {
    reset();
    return Status::success();
  }
  const Status unreadable = Status::failure(StatusKind::ioError, "Could not read " + pathText(path));
  {
    // Read in pieces: a large file then costs no copy of itself in memory.
    Utf8FileReader file(path);
    if (!file.opened()) return unreadable;
    // A UTF-16 file skips the streaming scan and goes to the whole-file decode below.
    if (!file.isUtf16()) {
      PortfolioFileContents contents;
      const PortfolioScan scan = scanPortfolioFile(file, contents, PortfolioReader::kMaxTreeDepth);
      // A read error partway through fails the load, even if the scan itself succeeded.
      if (file.readFailed()) return unreadable;
      // If the streamed bytes were not all UTF-8, the scan's result is discarded. The reader
      // leaves scope before the file is read again as a whole.
      if (!file.sawOtherThanUtf8()) return accept(scan, contents);
    }
  }
  // Another encoding: decoded as a whole, as text from anywhere else is.
  std::string bytes;
  if (!readWholeFile(path, bytes).ok()) return unreadable;
  return loadFromBytes(bytes);
}

Status DataStore::loadFromBytes(std::string_view bytes) {
  const std::string text = decodeTextFile(bytes);
  PortfolioFileContents contents;
  const PortfolioScan scan = scanPortfolioFile(text, contents, PortfolioReader::kMaxTreeDepth);
  return accept(scan, contents);
}

Status DataStore::accept(PortfolioScan scan, PortfolioFileContents& contents) {
  // Both checks run before PortfolioReader, so a rejected file leaves the store as it was. The
  // format text must be exactly "Pennyvale".
  if (scan != PortfolioScan::ok) return Status::failure(StatusKind::badInput, "The portfolio file is not valid JSON.");
  if (contents.format != "Pennyvale") return Status::failure(StatusKind::badInput, "This is not a Pennyvale file.");
  PortfolioReader(*this).read(contents);
  return Status::success();
}

Status DataStore::save(SaveNotice notice) {
  // The revision moves on every save, even one with no change.
  ++m_revision;
  if (m_saver) {
    // The closure holds its own snapshot, so later edits on the UI thread don't reach this write.
    // The guard on m_alive drops the failure report, before `this` is touched, once the store is
    // gone.
    m_saver->submit([copy = snapshot(), ui = m_ui, alive = ReceiverGuard(m_alive), notice, this] {
      Status written = copy->writeFile();
      if (!written.ok())
        postToReceiver(*ui, alive, [this, notice, written = std::move(written)] { saveFailed(notice, written); });
    });
    // Cleared before the write has even run. A later failure calls saveFailed, which marks the
    // store dirty again.
    m_dirty = false;
    return Status::success();
  }
  // With no saver, the write happens here and its status goes back to the caller.
  Status result = writeFile();
  if (result.ok()) {
    m_dirty = false;
    return result;
  }
  saveFailed(notice, result);
  return result;
}

Status DataStore::writeFile() const {
  // Runs on the saver thread when called on a snapshot, using the snapshot's path and writer.
  makeDailyBackup(m_path, todayDate());
  return m_writer(m_path, toJson());
}

void DataStore::saveFailed(SaveNotice notice, const Status& result) {
  // Keeps the data marked unsaved, so a later save writes it again.
  markDirty();
  if (notice == SaveNotice::tellUser && m_notifier)
    m_notifier->showMessage("Your changes could not be saved:\n" + result.text, MessageIcon::error);
}

void DataStore::setBackgroundSaver(BackgroundSaver* saver, std::shared_ptr<UiDispatcher> ui) {
  m_saver = saver;
  m_ui = std::move(ui);
}

std::shared_ptr<const DataStore> DataStore::snapshot() {
  // The writer lets go of a snapshot when it has written it; then it is only ours to reuse. At
  // most two are held there (one written, one waiting), so three always leave one free.
  auto free = std::find_if(m_snapshots.begin(), m_snapshots.end(), [](const auto& s) { return s.use_count() == 1; });
  // A new DataStore runs reset, so its two roots exist for copyTree to fill. The vector grows only
  // while every held snapshot is still in use.
  if (free == m_snapshots.end()) {
    m_snapshots.push_back(std::make_shared<DataStore>());
    free = m_snapshots.end() - 1;
  }
  std::atomic_thread_fence(std::memory_order_acquire);  // pairs with the writer's release of it
  DataStore* copy = free->get();
  copyTree(*m_portfolios, *copy->m_portfolios, nullptr);
  copyTree(*m_watchlists, *copy->m_watchlists, nullptr);
  copy->m_alerts = m_alerts;
  copy->m_names = m_names;
  copy->m_nextId = m_nextId;
  copy->m_path = m_path;
  // The writer is copied, so a test's failing writer applies to background writes too. Notifier,
  // saver and dispatcher are not copied: on the copy, writeFile only backs up and writes.
  copy->m_writer = m_writer;
  return *free;
}

Node* DataStore::findNode(std::int64_t id) {
  // Shares the const search and casts the result back. This holds because this overload is reached
  // only through a non-const store.
  return const_cast<Node*>(static_cast<const DataStore*>(this)->findNode(id));
}

const Node* DataStore::findNode(std::int64_t id) const {
  const Node* found = nullptr;
  // The portfolio tree is searched first. If an id occurred in both trees, the portfolio node
  // would be returned.
  for (const Node* root : {m_portfolios.get(), m_watchlists.get()}) {
    visitDepthFirst(*root, [&](const Node& n) {
      if (n.id == id) found = &n;
      return found != nullptr;
    });
    if (found) break;
  }
  return found;
}

Node* DataStore::addNode(Node& parent, NodeKind kind, const std::string& name) {
  // Only container nodes take children. Otherwise nothing is created, the counter does not move,
  // and null is returned.
  if (!parent.isContainer()) return nullptr;
  auto node = std::make_unique<Node>();
  // Transactions draw from the same counter, so nodes and new transactions share one sequence.
  node->id = m_nextId++;
  node->kind = kind;
  node->name = name;
  node->parent = &parent;
  parent.children.push_back(std::move(node));
  markDirty();
  return parent.children.back().get();
}

bool DataStore::deleteNode(std::int64_t id) {
  Node* node = findNode(id);
  // Roots, and any node without a parent, cannot be deleted.
  if (!node || node->kind == NodeKind::root || !node->parent) return false;
  // Alert links are cleared while the subtree still exists, since the erase below frees it.
  clearPortfolioRefs(*node, m_alerts);
  auto& siblings = node->parent->children;
  // Erasing the unique_ptr destroys the node with all its descendants, so node must not be used
  // after this.
  siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == node; }));
  markDirty();
  return true;
}

bool DataStore::moveNode(std::int64_t id, std::int64_t newParentId, size_t index) {
  Node* node = findNode(id);
  Node* target = findNode(newParentId);
  if (!node || node->kind == NodeKind::root || !node->parent || !target || !target->isContainer()) return false;
  // Refuses a move under the node itself or its own descendant, and any move across the two trees.
  if (isInside(target, *node) || &rootOf(*target) != &rootOf(*node)) return false;
  Node* oldParent = node->parent;
  auto& from = oldParent->children;
  const auto at = std::find_if(from.begin(), from.end(), [&](const auto& c) { return c.get() == node; });
  const auto oldIndex = static_cast<size_t>(at - from.begin());
  std::unique_ptr<Node> owned = std::move(*at);
  from.erase(at);
  // index counts positions from before the removal, so a move later within the same parent shifts
  // by one. For example, with children A B C, moving A from 0 to index 3 becomes 2 once A is out,
  // giving B C A.
  if (target == oldParent && oldIndex < index) --index;
  // An index past the end means append.
  index = std::min(index, target->children.size());
  owned->parent = target;
  target->children.insert(target->children.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
  markDirty();
  return true;
}

// Joins names from the root down with " / ", for example "Portfolios / My Portfolio".
std::string DataStore::nodePath(const Node& node) {
  std::vector<const Node*> chain;
  for (const Node* n = &node; n; n = n->parent) chain.push_back(n);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += " / ";
    path += (*it)->name;
  }
  return path;
}

std::int64_t DataStore::addTransaction(Node& portfolio, Transaction transaction) {
  // A nonzero id is kept as given, and the counter does not move.
  if (transaction.id == 0) transaction.id = m_nextId++;
  const std::int64_t id = transaction.id;
  auto& list = portfolio.transactions;
  // The list is already in order: inserting after every element that sorts before or equal
  // gives the same result as appending and sorting stably.
  const auto at = std::upper_bound(list.begin(), list.end(), transaction, transactionBefore);
  list.insert(at, std::move(transaction));
  markDirty();
  return id;
}

DataStore::FoundTransaction DataStore::findTransaction(std::int64_t id) {
  FoundTransaction found;
  visitDepthFirst(*m_portfolios, [&](Node& n) {
    for (Transaction& t : n.transactions) {
      if (t.id == id) {
        found = {&t, &n};
        return true;
      }
    }
    return false;
  });
  return found;
}

bool DataStore::replaceTransaction(std::int64_t id, Transaction changed) {
  const FoundTransaction found = findTransaction(id);
  if (!found.transaction) return false;
  auto& list = found.portfolio->transactions;
  // Turns the pointer from findTransaction into an iterator through its offset in the vector.
  const auto at = list.begin() + (found.transaction - list.data());
  // The old id is kept, whatever id `changed` carried.
  changed.id = id;
  *at = std::move(changed);
  // Only the stretch between the old place and the new one moves, not the whole list.
  if (at != list.begin() && transactionBefore(*at, *(at - 1))) {
    // Moved earlier: upper_bound over the part before it finds the first element that should
    // follow it. The rotation puts it there and shifts that stretch right by one.
    const auto to = std::upper_bound(list.begin(), at, *at, transactionBefore);
    std::rotate(to, at, at + 1);
  } else if (at + 1 != list.end() && transactionBefore(*(at + 1), *at)) {
    // Moved later: lower_bound over the part after it finds the first element not before it. The
    // rotation puts it just ahead of that element and shifts the stretch left by one.
    const auto to = std::lower_bound(at + 1, list.end(), *at, transactionBefore);
    std::rotate(at, at + 1, to);
  }
  markDirty();
  return true;
}

bool DataStore::deleteTransaction(std::int64_t id) {
  const FoundTransaction found = findTransaction(id);
  if (!found.transaction) return false;
  auto& list = found.portfolio->transactions;
  list.erase(list.begin() + (found.transaction - list.data()));
  // Lot picks in this same portfolio that named the deleted transaction are removed with it. Other
  // portfolios are not searched.
  for (Transaction& t : list)
    t.lots.erase(std::remove_if(t.lots.begin(), t.lots.end(), [&](const LotPick& p) { return p.lot == id; }), t.lots.end());
  markDirty();
  return true;
}

std::vector<std::string> DataStore::heldSymbols(const Node& portfolio) {
  struct Counts {
    double longShares = 0, shortShares = 0;
  };
  std::map<std::string, Counts> counts;
  // Replays the transactions in stored order, so a split scales only what was held before it. For
  // example, buy 10, split with ratio 2, then sell 15 leaves 5 long shares.
  for (const Transaction& t : portfolio.transactions) {
    if (t.symbol.empty()) continue;
    Counts& c = counts[t.symbol];
    switch (t.type) {
      case TransactionType::buy:
      case TransactionType::reinvest:
      case TransactionType::sharesin: c.longShares += t.shares; break;
      case TransactionType::sell:
      case TransactionType::sharesout: c.longShares -= t.shares; break;
      case TransactionType::split:
        // A ratio of zero or less is ignored rather than wiping out the holding.
        if (t.ratio > 0) {
          c.longShares *= t.ratio;
          c.shortShares *= t.ratio;
        }
        break;
      case TransactionType::shortsell: c.shortShares += t.shares; break;
      case TransactionType::buytocover: c.shortShares -= t.shares; break;
      default: break;
    }
  }
  std::vector<std::string> held;
  for (const auto& [symbol, c] : counts)
    if (c.longShares > 1e-9 || c.shortShares > 1e-9) held.push_back(symbol);
  return held;
}

std::vector<std::string> DataStore::quoteSymbols() const {
  std::set<std::string> symbols;
  // Portfolios add only the symbols still held, while watchlist items add theirs regardless. The
  // set removes duplicates and returns them sorted.
  visitDepthFirst(*m_portfolios, [&](const Node& n) {
    if (n.kind == NodeKind::portfolio)
      for (std::string& s : heldSymbols(n)) symbols.insert(std::move(s));
    return false;
  });
  visitDepthFirst(*m_watchlists, [&](const Node& n) {
    for (const WatchItem& item : n.items) symbols.insert(item.symbol);
    return false;
  });
  // Only enabled alerts add their symbol.
  for (const Alert& a : m_alerts)
    if (a.enabled) symbols.insert(a.symbol);
  // Empty symbols from any source are removed here, once.
  symbols.erase(std::string());
  return {symbols.begin(), symbols.end()};
}

std::vector<Node*> DataStore::watchlistNodes() {
  std::vector<Node*> lists;
  // Folders under the watchlist root are walked, but only watchlist nodes are returned.
  visitDepthFirst(*m_watchlists, [&](Node& n) {
    if (n.kind == NodeKind::watchlist) lists.push_back(&n);
    return false;
  });
  return lists;
}

std::vector<const Alert*> DataStore::alertsForSymbol(const std::string& symbol) const {
  std::vector<const Alert*> found;
  for (const Alert& a : m_alerts)
    if (a.symbol == symbol) found.push_back(&a);
  return found;
}

std::string DataStore::companyName(const std::string& symbol) const {
  // A stored non-empty name wins. Otherwise the lookup is asked on every call, and its answer is
  // not stored.
  if (const auto it = m_names.find(symbol); it != m_names.end() && !it->second.empty()) return it->second;
  return m_nameLookup ? m_nameLookup(symbol) : std::string();
}

bool DataStore::setName(const std::string& symbol, const std::string& rawName) {
  const std::string name = trimText(rawName);
  if (symbol.empty() || name.empty()) return false;
  std::string& stored = m_names[symbol];
  // An existing name is never overwritten. The new name is trimmed first, and a blank result is
  // refused before any entry is made.
  if (!stored.empty()) return false;
  stored = name;
  markDirty();
  return true;
}

bool DataStore::fillMissingNames() {
  if (!m_nameLookup) return false;
  std::set<std::string> symbols;
  visitDepthFirst(*m_portfolios, [&](const Node& n) {
    // Unlike quoteSymbols, every transaction symbol counts here, held or not, and disabled alerts
    // count as well.
    for (const Transaction& t : n.transactions) symbols.insert(t.symbol);
    return false;
  });
  visitDepthFirst(*m_watchlists, [&](const Node& n) {
    for (const WatchItem& item : n.items) symbols.insert(item.symbol);
    return false;
  });
  for (const Alert& a : m_alerts) symbols.insert(a.symbol);
  bool stored = false;
  for (const std::string& symbol : symbols) {
    if (symbol.empty()) continue;
    const auto it = m_names.find(symbol);
    if (it != m_names.end() && !it->second.empty()) continue;
    // setName stands first in the ||, so it still runs for each symbol after an earlier one has
    // succeeded.
    stored = setName(symbol, m_nameLookup(symbol)) || stored;
  }
  return stored;
}

}  // namespace pv
