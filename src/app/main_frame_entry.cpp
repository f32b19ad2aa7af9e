// The frame's commands that create and change transactions, watch items and categories.
#include "app/main_frame.h"

#include "widgets/name_dlg.h"
#include "widgets/number_field.h"
#include "app/portfolio_picker.h"
#include "app/quote_list.h"
#include "app/quote_updater.h"
#include "app/transaction_entry.h"
#include "app/transactions_dlg.h"
#include "app/watch_item_dlg.h"
#include "symbols/ui/symbol_search_dlg.h"
#include "accounting/list_row.h"
#include "accounting/node_traits.h"
#include "accounting/position_engine.h"
#include "model/app_settings.h"
#include "model/datastore.h"
#include "model/quote.h"
#include "platform/qt_text.h"

#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace pv {
namespace {

// True when this node alone, not its children, uses the symbol in its category map, its watch
// items or its transactions. setCategory uses it to decide which nodes receive the category entry.
bool mentionsSymbol(const Node& node, const std::string& symbol) {
  return node.categories.count(symbol) ||
         std::any_of(node.items.begin(), node.items.end(), [&](const WatchItem& i) { return i.symbol == symbol; }) ||
         std::any_of(node.transactions.begin(), node.transactions.end(),
                     [&](const Transaction& t) { return t.symbol == symbol; });
}

// Visits the node first and then every descendant, depth first in child order. The visitor may
// change each node, but it must not add or remove children while the walk runs.
void forEachNode(Node& node, const std::function<void(Node&)>& visit) {
  visit(node);
  for (const auto& child : node.children) forEachNode(*child, visit);
}

// The shares held in one symbol, split by side. shortShares is kept as a positive count.
struct HeldShares {
  double longShares = 0;
  double shortShares = 0;
};

// Runs computePortfolio over the whole portfolio on each call and sums the lots of one symbol.
// Positive lots add to longShares and negative lots are negated into shortShares. Example: lots of
// +10, -4 and +5 give long 15 and short 4.
HeldShares heldShares(const Node& portfolio, const std::string& symbol) {
  HeldShares held;
  const PortfolioResult result = computePortfolio(portfolio);
  const auto position = result.positions.find(symbol);
  // A symbol without a position leaves both counts at zero.
  if (position == result.positions.end()) return held;
  for (const Lot& lot : position->second.lots) {
    if (lot.shares > 0) held.longShares += lot.shares;
    else held.shortShares -= lot.shares;
  }
  return held;
}

}  // namespace

// Picks the portfolio that a new transaction goes into. A portfolio selected in the portfolio tree
// is used directly. If a portfolio group is selected and a symbol is given, the portfolios under
// it whose own transactions use that symbol are collected. Exactly one such portfolio is used
// without asking. Otherwise (none, several, a watchlist selection or nothing selected)
// pickPortfolio asks the user, starting from the selection only when it lies in the portfolio
// tree. newTransaction treats a null result as a cancel.
Node* CMainFrame::portfolioForNewTransaction(const std::string& symbol) {
  DataStore& store = m_context.store;
  Node* selected = selectedNode();
  const bool inPortfolios = selected && !inWatchlistTree(store, *selected);
  if (inPortfolios && selected->kind == NodeKind::portfolio) return selected;
  if (inPortfolios && selected->isContainer() && !symbol.empty()) {
    std::vector<Node*> holding;
    for (Node* portfolio : portfoliosUnder(*selected))
      if (std::any_of(portfolio->transactions.begin(), portfolio->transactions.end(),
                      [&](const Transaction& t) { return t.symbol == symbol; }))
        holding.push_back(portfolio);
    // Two or more matching portfolios would be a guess, so that case falls through to the picker
    // like zero matches.
    if (holding.size() == 1) return holding.front();
  }
  return pickPortfolio(store, QStringLiteral("Choose Portfolio"), inPortfolios ? selected : nullptr, this);
}

// Builds a draft transaction dated today and hands it to the entry dialog. For a lot row, the
// symbol and portfolio come from the row. Otherwise the symbol comes from the focused list symbol
// when withFocusedSymbol is set, and the portfolio comes from portfolioForNewTransaction. A
// missing portfolio, whether the lot's portfolio id is unknown or the picker is cancelled, ends
// the command silently.
void CMainFrame::newTransaction(int type, const ListRow* lot, bool withFocusedSymbol) {
  DataStore& store = m_context.store;
  Transaction draft;
  draft.type = static_cast<TransactionType>(type);
  draft.date = todayDate();
  draft.symbol = lot ? lot->symbol : withFocusedSymbol ? m_list->selectedSymbol() : std::string();
  Node* portfolio = lot ? store.findNode(lot->lotPortfolioId) : portfolioForNewTransaction(draft.symbol);
  if (!portfolio) return;
  // Closing a particular lot. The full absolute size is prefilled and tied to that lot's opening
  // transaction. A negative (short) lot turns any requested type into buytocover; for example, a
  // lot of -30 becomes buytocover 30 shares picking that lot.
  if (lot) {
    draft.shares = std::fabs(lot->shares);
    if (lot->shares < 0) draft.type = TransactionType::buytocover;
    draft.lots = {LotPick{lot->lotTxnId, draft.shares}};
  } else if (!draft.symbol.empty() &&
             (draft.type == TransactionType::sell || draft.type == TransactionType::sharesout ||
              draft.type == TransactionType::buytocover)) {
    // Without a lot, a closing type is prefilled with what the portfolio holds. The 1e-12 limits
    // keep floating residue from counting as shares. Example: long 0 and short 50 with type sell
    // becomes buytocover 50. With nothing held on either side, the share count is 0.
    const HeldShares held = heldShares(*portfolio, draft.symbol);
    if (draft.type == TransactionType::buytocover) {
      draft.shares = held.shortShares;
    } else if (held.longShares <= 1e-12 && held.shortShares > 1e-12) {
      draft.type = TransactionType::buytocover;
      draft.shares = held.shortShares;
    } else {
      draft.shares = held.longShares;
    }
  }
  // Only the four trade types carry a price. It is prefilled from the last quote only when a quote
  // exists and its last price is above zero; otherwise the draft keeps its default price.
  const TransactionType t = draft.type;
  if (t == TransactionType::buy || t == TransactionType::sell || t == TransactionType::shortsell ||
      t == TransactionType::buytocover)
    if (const Quote* quote = m_context.quotes.find(draft.symbol); quote && quote->last > 0) draft.price = quote->last;
  // afterEntry takes the symbol from the saved transaction, which is the one the user finally
  // entered, not necessarily the draft's.
  const auto added = enterNewTransaction(store, draft, portfolio->id, this);
  if (added) afterEntry(added->symbol);
}

// Called after an entry is stored: it refreshes the rows, puts the list on the symbol, and starts
// the updater when no quote is cached yet for that symbol. An empty symbol only refreshes.
void CMainFrame::afterEntry(const std::string& symbol) {
  refreshAll(ViewRefresh::rows);
  if (symbol.empty()) return;
  m_list->selectSymbol(symbol);
  if (!m_context.quotes.find(symbol)) m_updater->start(false);
}

// A focused lot row opens that lot's transaction instead. Otherwise the dialog covers the selected
// node, or the whole portfolio tree when nothing is selected or the selection is a watchlist node,
// and it starts on the list's selected symbol. Rows are refreshed only when the dialog reports a
// change.
void CMainFrame::showTransactions() {
  if (const ListRow* row = m_list->focusedRow(); row && row->kind == RowKind::lot) {
    editLotTransaction();
    return;
  }
  DataStore& store = m_context.store;
  Node* node = selectedNode();
  if (!node || inWatchlistTree(store, *node)) node = &store.portfolios();
  CTransactionsDlg dialog(store, m_context.settings, m_context.appSettings.confirmDelete, *node, m_list->selectedSymbol(),
                          this);
  dialog.exec();
  if (dialog.changed()) refreshAll(ViewRefresh::rows);
}

// The symbol is copied out of the row before the edit, so afterEntry works from a local value
// rather than from the list row.
void CMainFrame::editLotTransaction() {
  const ListRow* row = m_list->focusedRow();
  if (!row || row->kind != RowKind::lot) return;
  const std::string symbol = row->symbol;
  if (editStoredTransaction(m_context.store, row->lotTxnId, this)) afterEntry(symbol);
}

// Deletes the transaction that opened the focused lot, which removes the lot itself. This command
// always asks, while removeSymbol asks only when confirmDelete is set.
void CMainFrame::removeLotTransaction() {
  const ListRow* row = m_list->focusedRow();
  if (!row || row->kind != RowKind::lot) return;
  const std::int64_t id = row->lotTxnId;
  if (QMessageBox::question(this, appTitle(), QStringLiteral("Delete the transaction that opened this lot?"),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  m_context.store.deleteTransaction(id);
  commitChange(ViewRefresh::rows);
}

// Adding needs a watchlist node itself; a group is refused with a hint. The symbols already in the
// list are handed to the dialog. On acceptance the item is appended, the company name is stored
// when the dialog gives one, and the file is saved at once with a user notice. afterEntry then
// selects the symbol and fetches a quote for it if none is cached.
void CMainFrame::addSymbol() {
  DataStore& store = m_context.store;
  Node* watchlist = selectedNode();
  if (!watchlist || watchlist->kind != NodeKind::watchlist) {
    QMessageBox::information(this, appTitle(), QStringLiteral("Select a watchlist in the left panel first."));
    return;
  }
  std::vector<std::string> existing;
  for (const WatchItem& item : watchlist->items) existing.push_back(item.symbol);
  CWatchItemDlg dialog(store, WatchItem{}, true, std::move(existing), this);
  dialog.setSymbolSearch([this](QWidget* parent) { return searchForSymbol(m_context.http, m_context.settings, parent); });
  if (dialog.exec() != QDialog::Accepted) return;
  const WatchItem& item = dialog.resultItem();
  watchlist->items.push_back(item);
  if (!dialog.companyName().isEmpty()) store.setName(item.symbol, fromQt(dialog.companyName()));
  store.markDirty();
  store.save(SaveNotice::tellUser);
  afterEntry(item.symbol);
}

// Edits the first watch item with the selected symbol, found in preorder, so the selected node's
// own items are searched before its descendants. Only start, startDate and note are copied back;
// the symbol and any other fields keep their stored values.
void CMainFrame::editSymbol() {
  DataStore& store = m_context.store;
  Node* node = selectedNode();
  const std::string symbol = m_list->selectedSymbol();
  if (!node || symbol.empty()) return;
  WatchItem* found = nullptr;
  forEachNode(*node, [&](Node& n) {
    for (WatchItem& item : n.items)
      if (!found && item.symbol == symbol) found = &item;
  });
  if (!found) return;
  CWatchItemDlg dialog(store, *found, false, {}, this);
  if (dialog.exec() != QDialog::Accepted) return;
  found->start = dialog.resultItem().start;
  found->startDate = dialog.resultItem().startDate;
  found->note = dialog.resultItem().note;
  store.markDirty();
  commitChange(ViewRefresh::rows);
}

// The removal covers every watchlist in the selected subtree, so with a group selected, the symbol
// leaves all of that group's watchlists. Portfolios and their transactions are not touched.
void CMainFrame::removeSymbol() {
  DataStore& store = m_context.store;
  Node* node = selectedNode();
  const std::string symbol = m_list->selectedSymbol();
  if (!node || symbol.empty()) return;
  if (m_context.appSettings.confirmDelete &&
      QMessageBox::question(this, appTitle(), QStringLiteral("Remove %1 from \"%2\"?").arg(toQt(symbol), toQt(node->name)),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  forEachNode(*node, [&](Node& n) {
    if (n.kind != NodeKind::watchlist) return;
    std::erase_if(n.items, [&](const WatchItem& item) { return item.symbol == symbol; });
  });
  store.markDirty();
  commitChange(ViewRefresh::rows);
}

// Suggestions are gathered from the whole tree that holds the selection, with empty values
// skipped; the std::set sorts them and drops duplicates. The dialog starts on the symbol's current
// category, and an empty answer removes it.
void CMainFrame::setCategory() {
  DataStore& store = m_context.store;
  Node* node = selectedNode();
  const std::string symbol = m_list->selectedSymbol();
  if (!node || symbol.empty()) return;
  Node* root = node;
  while (root->parent) root = root->parent;
  std::set<std::string> names;
  forEachNode(*root, [&](Node& n) {
    for (const auto& [s, category] : n.categories)
      if (!category.empty()) names.insert(category);
  });
  QStringList entries;
  for (const std::string& name : names) entries << toQt(name);
  CNameDlg dialog(QStringLiteral("Category - ") + toQt(symbol), QStringLiteral("Category (empty = none):"),
                  toQt(categoryOf(store, *node, symbol)), this);
  dialog.setEntries(entries);
  dialog.setAllowEmpty(true);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string category = fromQt(dialog.text());
  // The answer is written only to portfolios and watchlists in the selected subtree that use the
  // symbol, so groups hold no entries. Example: a group holding two portfolios, only one of which
  // trades the symbol, gives an entry to that one alone.
  forEachNode(*node, [&](Node& n) {
    if (n.kind != NodeKind::portfolio && n.kind != NodeKind::watchlist) return;
    if (!mentionsSymbol(n, symbol)) return;
    if (category.empty()) n.categories.erase(symbol);
    else n.categories[symbol] = category;
  });
  store.markDirty();
  commitChange(ViewRefresh::rows);
}

}  // namespace pv
