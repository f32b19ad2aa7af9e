// The main window's commands on tree nodes: new, delete and properties.
#include "app/main_frame.h"

#include "app/about_dlg.h"
#include "app/alert_dlg.h"
#include "app/alerts_dlg.h"
#include "app/app_icon.h"
#include "app/app_icons.h"
#include "app/app_settings_dlg.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "widgets/name_dlg.h"
#include "app/nav_tree.h"
#include "app/portfolio_dlg.h"
#include "app/quote_list.h"
#include "app/quote_updater.h"
#include "accounting/status_texts.h"
#include "app/right_view.h"
#include "widgets/theme.h"
#include "app/welcome_dlg.h"
#include "accounting/alert_notice.h"
#include "accounting/alert_rules.h"
#include "accounting/node_badges.h"
#include "accounting/holding_rows.h"
#include "accounting/node_traits.h"
#include "import/ui/import_dlg.h"
#include "model/app_paths.h"
#include "model/app_settings.h"
#include "model/backup.h"
#include "model/datastore.h"
#include "model/path_text.h"
#include "model/settings_store.h"
#include "model/write_file_atomic.h"
#include "net/quote_cache.h"
#include "net/quote_update.h"
#include "platform/qt_text.h"
#include "platform/qt_user_notifier.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace pv {
namespace {

// Follows parent links up to the tree's top node.
const Node& rootOf(const Node& node) {
  const Node* n = &node;
  while (n->parent) n = n->parent;
  return *n;
}

// The totals for a node and all its descendants, the node itself included.
struct SubtreeCount {
  int nodes = 0, transactions = 0, symbols = 0;
};

// Adds this node, its transactions and its watch items to the totals, then recurses into each
// child.
void countSubtree(const Node& node, SubtreeCount& count) {
  ++count.nodes;
  count.transactions += static_cast<int>(node.transactions.size());
  count.symbols += static_cast<int>(node.items.size());
  for (const auto& child : node.children) countSubtree(*child, count);
}

}  // namespace

// Creates a node of the kind tied to the command id. at() throws for any other id. The parent
// defaults to the root of the matching tree. When the selection lies in that same tree, the new
// node goes inside a selected container, or beside a selected leaf under that leaf's parent. It
// returns false on cancel, on an empty name, or when addNode creates nothing.
bool CMainFrame::newNode(int id) {
  struct Kind {
    const char* title;
    const char* proposed;
    NodeKind kind;
    bool watchTree;
  };
  static const std::map<int, Kind> kKinds = {
      {kCmdNewPortfolio, {"New Portfolio", "New Portfolio", NodeKind::portfolio, false}},
      {kCmdNewPortfolioGroup, {"New Portfolio Group", "New Group", NodeKind::group, false}},
      {kCmdNewWatchlist, {"New Watchlist", "New Watchlist", NodeKind::watchlist, true}},
      {kCmdNewWatchlistGroup, {"New Watchlist Group", "New Group", NodeKind::group, true}}};
  const Kind& kind = kKinds.at(id);
  DataStore& store = m_context.store;
  Node* parent = kind.watchTree ? &store.watchlists() : &store.portfolios();
  if (Node* selected = selectedNode(); selected && &rootOf(*selected) == parent)
    parent = selected->isContainer() ? selected : selected->parent;
  CNameDlg dialog(QString::fromUtf8(kind.title), QStringLiteral("Name:"), QString::fromUtf8(kind.proposed), this);
  if (dialog.exec() != QDialog::Accepted || dialog.text().isEmpty()) return false;
  Node* created = store.addNode(*parent, kind.kind, fromQt(dialog.text()));
  if (!created) return false;
  // The parent is expanded and the new id selected before the commit, so the rebuilt tree shows
  // and selects the new node. nodeSelected then tells listeners about the switch.
  parent->expanded = true;
  m_selectedId = created->id;
  commitChange(ViewRefresh::rowsAndTree);
  emit m_tree->nodeSelected(created->id);
  return true;
}

// The root is never deleted, and the question defaults to No.
void CMainFrame::deleteSelectedNode() {
  Node* node = selectedNode();
  if (!node || node->kind == NodeKind::root) return;
  if (QMessageBox::question(this, QStringLiteral("Pennyvale"), deleteQuestion(*node), QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) != QMessageBox::Yes)
    return;
  // The parent id is read before the delete, because the node is gone afterwards; the selection
  // then moves to the parent.
  const std::int64_t parentId = node->parent->id;
  m_context.store.deleteNode(node->id);
  m_selectedId = parentId;
  commitChange(ViewRefresh::rowsAndTree);
}

// Builds the confirmation text from the subtree totals. Example: a group holding two portfolios
// with 5 transactions gives Delete "X" and the 2 portfolios / watchlists / groups in it (5
// transactions)? followed by the backup line.
QString CMainFrame::deleteQuestion(const Node& node) const {
  SubtreeCount count;
  countSubtree(node, count);
  QString question = QStringLiteral("Delete \"%1\"").arg(toQt(node.name));
  if (count.nodes > 1) question += QStringLiteral(" and the %1 portfolios / watchlists / groups in it").arg(count.nodes - 1);
  if (count.transactions > 0) question += QStringLiteral(" (%1 transactions)").arg(count.transactions);
  if (count.symbols > 0) question += QStringLiteral(" (%1 symbols)").arg(count.symbols);
  return question + QStringLiteral("?\n\nA backup of today's file is kept in the backups folder.");
}

// Portfolios get the portfolio dialog, which changes the node itself and is committed on
// acceptance. Groups and watchlists only get a rename, in which an empty name is refused.
void CMainFrame::showProperties() {
  Node* node = selectedNode();
  if (!node || node->kind == NodeKind::root) return;
  if (node->kind == NodeKind::portfolio) {
    CPortfolioDlg dialog(*node, this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_context.store.markDirty();
    commitChange(ViewRefresh::rowsAndTree);
    return;
  }
  CNameDlg dialog(QStringLiteral("Rename"), QStringLiteral("Name:"), toQt(node->name), this);
  if (dialog.exec() != QDialog::Accepted || dialog.text().isEmpty()) return;
  node->name = fromQt(dialog.text());
  m_context.store.markDirty();
  commitChange(ViewRefresh::rowsAndTree);
}

}  // namespace pv
