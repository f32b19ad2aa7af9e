/*
 * Shows the portfolio and watchlist trees of the data store in a single-column tree view. rebuild
 * makes one item per node, tagged with its node id and indexed by id in m_items, and nodeOf maps
 * items back to store nodes, which stay the source of truth. m_rebuilding mutes the view's signal
 * handlers while this code changes items itself, so rebuilds, icon updates and renames are not
 * taken for user actions. refreshLabels caches per-node percents and picks icons, which the
 * delegate paints beside the names. Drags are checked by canDrop and applied through the store's
 * moveNode followed by a rebuild, never moved by the view.
 */
#include "app/nav_tree.h"

#include "app/app_icons.h"
#include "app/command_ids.h"
#include "widgets/theme.h"
#include "model/datastore.h"
#include "model/number_format.h"
#include "model/text_utils.h"
#include "platform/qt_text.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace pv {

// The item data role holding the node id; Qt::UserRole + 2 separately caches the icon shown.
constexpr int kNodeIdRole = Qt::UserRole + 1;

// Paints rows in the tree's palette and the two percent columns at the right edge.
class NavTreeDelegate final : public QStyledItemDelegate {
 public:
  // Paints every row itself, using the tree's colours and percent figures.
  explicit NavTreeDelegate(CNavTree* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

  // A fixed 22-pixel row height, matching the uniform row heights set on the tree.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(22);
    return size;
  }

  // Paint order matters. The background covers the whole row first. The standard item is then
  // drawn with its selection, focus and hover states removed, so the style adds no highlight of
  // its own. The figures come last. A drop target's colour wins over the selection colours.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool dark = m_tree->isDark();
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = m_tree->hasFocus();
    const QTreeWidgetItem* item = m_tree->itemFromIndex(index);
    const bool dropTarget = item && item == m_tree->m_dropTarget;
    QColor background = listColor(kTreeBackground, dark), text = listColor(kListText, dark);
    if (dropTarget) background = listColor(kTreeDropTargetBackground, dark);
    else if (selected && focused) background = listColor(kListSelectedBackground, dark), text = listColor(kListSelectedText, dark);
    else if (selected) background = listColor(kListInactiveSelectedBackground, dark), text = listColor(kListInactiveSelectedText, dark);

    // The full row, including the indentation to the left of the item.
    QRect row = option.rect;
    row.setLeft(0);
    row.setRight(m_tree->viewport()->width());
    painter->fillRect(row, background);

    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    plain.palette.setColor(QPalette::Text, text);
    plain.backgroundBrush = Qt::NoBrush;
    QStyledItemDelegate::paint(painter, plain, index);

    const Node* node = m_tree->nodeOf(item);
    const NodePercents* figures = node ? m_tree->percentsOf(node->id) : nullptr;
    if (!figures) return;
    // Two 64-pixel figure columns are placed against the viewport's right edge, minus a 6-pixel
    // margin. Example: a 300-pixel viewport puts them from x 166 to 294. They are skipped when
    // that left edge comes within 24 pixels of the name's end, estimated as the item's left edge
    // plus 22 plus the text width.
    const int column = 64, margin = 6;
    const QRect area(row.right() - margin - 2 * column, option.rect.top(), 2 * column, option.rect.height());
    const int textRight = option.rect.left() + 22 + QFontMetrics(plain.font).horizontalAdvance(plain.text);
    if (area.left() < textRight + 24) return;  // a narrow tree shows names only
    painter->fillRect(area, background);
    painter->setFont(plain.font);
    // A missing value leaves its column blank. Values within 1e-9 of zero are drawn in the neutral
    // colour, so rounding noise shows neither gain nor loss. A focused selection uses the selected
    // text colour for all figures.
    const auto drawFigure = [&](const std::optional<double>& value, int left) {
      if (!value) return;
      QColor color = listColor(kListNeutral, dark);
      if (selected && focused) color = listColor(kListSelectedText, dark);
      else if (*value > 1e-9) color = listColor(kListPositive, dark);
      else if (*value < -1e-9) color = listColor(kListNegative, dark);
      painter->setPen(color);
      painter->drawText(QRect(left, area.top(), column, area.height()), Qt::AlignRight | Qt::AlignVCenter,
                        toQt(formatPercent(*value)));
    };
    drawFigure(figures->day, area.left());
    drawFigure(figures->gain, area.left() + column);
  }

 private:
  CNavTree* m_tree;
};

// The view is set to internal moves with its drop indicator hidden; the delegate marks the target
// instead, and dropEvent keeps the view from moving items. Editing starts on a click on the
// selected item or the edit key, and itemChanged carries the result to commitRename.
CNavTree::CNavTree(DataStore& store, QWidget* parent) : QTreeWidget(parent), m_store(store) {
  setHeaderHidden(true);
  setColumnCount(1);
  setIndentation(14);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setIconSize(QSize(16, 16));
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::InternalMove);
  setAutoScroll(true);
  setAutoScrollMargin(12);
  setFrameShape(QFrame::NoFrame);
  setItemDelegate(new NavTreeDelegate(this));

  // Selection changes made by rebuild are not reported; rebuild reports them itself.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (m_rebuilding || !current) return;
    emit nodeSelected(current->data(0, kNodeIdRole).toLongLong());
  });
  // The expanded state is stored on the node, and the store is marked dirty only when it actually
  // changes.
  const auto rememberExpansion = [this](QTreeWidgetItem* item, bool expanded) {
    if (m_rebuilding) return;
    if (Node* node = nodeOf(item); node && node->expanded != expanded) {
      node->expanded = expanded;
      m_store.markDirty();  // kept with the next save, not written at once
    }
  };
  connect(this, &QTreeWidget::itemExpanded, this, [rememberExpansion](QTreeWidgetItem* item) { rememberExpansion(item, true); });
  connect(this, &QTreeWidget::itemCollapsed, this, [rememberExpansion](QTreeWidgetItem* item) { rememberExpansion(item, false); });
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    if (!m_rebuilding) commitRename(item);
  });
  // Sets the light palette first, so the tree has its colours before any setDark call from
  // outside.
  setDark(false);
}

// Stores the flag the delegate reads and applies the matching colours to the tree and its
// viewport.
void CNavTree::setDark(bool dark) {
  m_dark = dark;
  QPalette p = palette();
  p.setColor(QPalette::Base, listColor(kTreeBackground, dark));
  p.setColor(QPalette::Text, listColor(kListText, dark));
  p.setColor(QPalette::Window, listColor(kTreeBackground, dark));
  setPalette(p);
  // The area below the last item is the viewport's own background.
  viewport()->setPalette(p);
  viewport()->setAutoFillBackground(true);
  viewport()->update();
}

// Yields null for a null item or for an id that is no longer in the store.
Node* CNavTree::nodeOf(const QTreeWidgetItem* item) const {
  return item ? m_store.findNode(item->data(0, kNodeIdRole).toLongLong()) : nullptr;
}

// The pointer points into m_figures and is valid only until the next refreshLabels clears that
// map.
const NodePercents* CNavTree::percentsOf(std::int64_t id) const {
  const auto it = m_figures.find(id);
  return it == m_figures.end() ? nullptr : &it->second;
}

// Every item accepts drops, but only non-root nodes can be renamed or dragged. Containers are
// shown bold. The item is registered under its node id, replacing any earlier entry for that id.
QTreeWidgetItem* CNavTree::makeItem(const Node& node) {
  auto* item = new QTreeWidgetItem({toQt(node.name)});
  item->setData(0, kNodeIdRole, QVariant::fromValue<qlonglong>(node.id));
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
  if (node.kind != NodeKind::root) flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
  item->setFlags(flags);
  if (node.isContainer()) {
    QFont bold = font();
    bold.setBold(true);
    item->setFont(0, bold);
  }
  m_items[node.id] = item;
  return item;
}

void CNavTree::addChildren(QTreeWidgetItem* parentItem, const Node& node) {
  for (const auto& child : node.children) {
    QTreeWidgetItem* item = makeItem(*child);
    parentItem->addChild(item);
    addChildren(item, *child);
  }
}

// Throws away all items and builds them again from the store, with signals muted and painting
// paused. If the requested id has no item, the first top-level item, the portfolio root, becomes
// current. Because the muted handler did not report that change, nodeSelected is emitted whenever
// the resulting selection differs from the request. Example: rebuilding with a deleted node's id
// selects the portfolio root and emits its id.
void CNavTree::rebuild(std::int64_t selectedId) {
  m_rebuilding = true;
  setUpdatesEnabled(false);
  clear();
  m_items.clear();
  for (const Node* root : {&m_store.portfolios(), &m_store.watchlists()}) {
    QTreeWidgetItem* item = makeItem(*root);
    addTopLevelItem(item);
    addChildren(item, *root);
  }
  // Expand after every item exists, so deep nodes open under opened parents.
  for (const auto& [id, item] : m_items) {
    const Node* node = m_store.findNode(id);
    if (node && node->expanded && item->childCount() > 0) item->setExpanded(true);
  }
  const auto found = m_items.find(selectedId);
  setCurrentItem(found != m_items.end() ? found->second : topLevelItem(0));
  setUpdatesEnabled(true);
  m_rebuilding = false;
  refreshLabels();
  if (selectedId != this->selectedId()) emit nodeSelected(this->selectedId());
}

// Recomputes the cached percents through m_percents when that callback is set, and picks each
// node's icon. Groups and roots get a portfolio or watchlist group icon depending on which tree
// they are in. A portfolio or watchlist switches to the fired-alert icon when m_hasFiredAlert says
// so. m_rebuilding is held because setIcon and setData raise itemChanged, which would otherwise
// reach commitRename.
void CNavTree::refreshLabels() {
  m_figures.clear();
  m_rebuilding = true;
  for (const auto& [id, item] : m_items) {
    const Node* node = m_store.findNode(id);
    if (!node) continue;
    if (m_percents) m_figures[id] = m_percents(*node);
    const Node* root = node;
    while (root->parent) root = root->parent;
    TreeIcon icon = TreeIcon::portfolioGroup;
    switch (node->kind) {
      case NodeKind::root:
      case NodeKind::group:
        icon = root == &m_store.portfolios() ? TreeIcon::portfolioGroup : TreeIcon::watchlistGroup;
        break;
      case NodeKind::portfolio: icon = TreeIcon::portfolio; break;
      case NodeKind::watchlist: icon = TreeIcon::watchlist; break;
    }
    if ((node->kind == NodeKind::portfolio || node->kind == NodeKind::watchlist) && m_hasFiredAlert &&
        m_hasFiredAlert(*node))
      icon = TreeIcon::firedAlert;
    // The icon is cached as its value plus 1, so an item with no cached value (0) never matches a
    // real icon. setIcon runs only when the icon changes.
    if (item->data(0, Qt::UserRole + 2).toInt() != static_cast<int>(icon) + 1) {
      item->setIcon(0, treeIcon(icon));
      item->setData(0, Qt::UserRole + 2, static_cast<int>(icon) + 1);
    }
  }
  m_rebuilding = false;
  viewport()->update();
}

// Returns 0 when no item is current.
std::int64_t CNavTree::selectedId() const {
  const QTreeWidgetItem* item = currentItem();
  return item ? item->data(0, kNodeIdRole).toLongLong() : 0;
}

// Returns false for an id without an item. A successful change reports itself through the
// currentItemChanged handler.
bool CNavTree::selectNode(std::int64_t id) {
  const auto found = m_items.find(id);
  if (found == m_items.end()) return false;
  setCurrentItem(found->second);
  scrollToItem(found->second);
  return true;
}

void CNavTree::startRename() {
  QTreeWidgetItem* item = currentItem();
  const Node* node = nodeOf(item);
  if (node && node->kind != NodeKind::root) editItem(item, 0);
}

// The new text is trimmed first. On the root, an empty name or an unchanged name, the stored name
// is put back. Otherwise the node is renamed and saved at once. m_rebuilding stays set around
// setText, because setText raises itemChanged again and would re-enter this method.
void CNavTree::commitRename(QTreeWidgetItem* item) {
  Node* node = nodeOf(item);
  if (!node) return;
  const std::string name = trimText(fromQt(item->text(0)));
  m_rebuilding = true;
  if (node->kind == NodeKind::root || name.empty() || name == node->name) {
    item->setText(0, toQt(node->name));
    m_rebuilding = false;
    return;
  }
  node->name = name;
  item->setText(0, toQt(name));
  m_rebuilding = false;
  m_store.markDirty();
  m_store.save(SaveNotice::tellUser);
  emit dataChanged(false);
}

// F2 and Delete are handled here only outside editing, so the line editor still gets those keys.
void CNavTree::keyPressEvent(QKeyEvent* event) {
  if (state() != QAbstractItemView::EditingState) {
    if (event->key() == Qt::Key_F2) {
      startRename();
      return;
    }
    if (event->key() == Qt::Key_Delete) {
      emit commandRequested(kCmdDelete);
      return;
    }
  }
  QTreeWidget::keyPressEvent(event);
}

// A mouse menu first makes the item under the pointer current. A keyboard menu opens below the
// current item. Each entry emits its command id, and an entry is disabled only when the
// m_available callback is set and refuses that id.
void CNavTree::contextMenuEvent(QContextMenuEvent* event) {
  QPoint at = event->globalPos();
  if (event->reason() == QContextMenuEvent::Mouse) {
    if (QTreeWidgetItem* item = itemAt(event->pos())) setCurrentItem(item);
  } else if (QTreeWidgetItem* item = currentItem()) {
    at = viewport()->mapToGlobal(visualItemRect(item).bottomLeft());
  }
  QMenu menu(this);
  const auto add = [&](const char* text, int id) {
    QAction* item = menu.addAction(QString::fromUtf8(text), this, [this, id] { emit commandRequested(id); });
    item->setEnabled(!m_available || m_available(id));
  };
  add("New &Portfolio...", kCmdNewPortfolio);
  add("New Portfolio &Group...", kCmdNewPortfolioGroup);
  add("New &Watchlist...", kCmdNewWatchlist);
  add("New Watchlist G&roup...", kCmdNewWatchlistGroup);
  menu.addSeparator();
  add("Re&name\tF2", kCmdRename);
  add("&Delete...\tDel", kCmdDelete);
  add("P&roperties...", kCmdProperties);
  menu.addSeparator();
  add("Import from &CSV...", kCmdImportCsv);
  add("Import from &QIF...", kCmdImportQif);
  add("Import from &OFX / QFX...", kCmdImportOfx);
  menu.addSeparator();
  add("&Transactions Report", kCmdReportTransactions);
  add("&Gain / Loss Report", kCmdReportGainLoss);
  add("&Allocation Report", kCmdReportAllocation);
  add("Performance C&hart...", kCmdPerformance);
  menu.exec(at);
}

// m_dragged is set only while the drag runs, since QTreeWidget::startDrag returns when it ends;
// the root cannot be dragged.
void CNavTree::startDrag(Qt::DropActions actions) {
  m_dragged = nodeOf(currentItem());
  if (!m_dragged || m_dragged->kind == NodeKind::root) return;
  QTreeWidget::startDrag(actions);
  m_dragged = nullptr;
  m_dropTarget = nullptr;
  viewport()->update();
}

// A node can move only within its own tree, and never onto itself or into its own descendants.
// Example: dragging group G onto portfolio P inside G is refused when the parent walk from P
// reaches G.
bool CNavTree::canDrop(std::int64_t draggedId, std::int64_t targetId) const {
  const Node* dragged = m_store.findNode(draggedId);
  const Node* target = m_store.findNode(targetId);
  if (!dragged || !target || target == dragged || dragged->kind == NodeKind::root) return false;
  const auto rootOf = [](const Node* n) {
    while (n->parent) n = n->parent;
    return n;
  };
  if (rootOf(target) != rootOf(dragged)) return false;
  for (const Node* n = target; n; n = n->parent)
    if (n == dragged) return false;
  return true;
}

// Dropping on a container appends the node as that container's last child and expands it. Dropping
// on a leaf inserts the node at the leaf's index among its siblings, that is, just before the
// leaf. The result is saved at once, and the tree is rebuilt with the moved node selected.
bool CNavTree::dropOnto(std::int64_t draggedId, std::int64_t targetId) {
  if (!canDrop(draggedId, targetId)) return false;
  Node* target = m_store.findNode(targetId);
  bool moved = false;
  if (target->isContainer()) {
    moved = m_store.moveNode(draggedId, target->id, target->children.size());
    target->expanded = true;
  } else {
    Node* parent = target->parent;
    const auto at = std::find_if(parent->children.begin(), parent->children.end(),
                                 [target](const auto& c) { return c.get() == target; });
    moved = m_store.moveNode(draggedId, parent->id, static_cast<size_t>(at - parent->children.begin()));
  }
  if (!moved) return false;
  m_store.save(SaveNotice::tellUser);
  rebuild(draggedId);
  emit nodeSelected(draggedId);
  emit dataChanged(false);
  return true;
}

// The drop target is recorded only for a valid target, so the delegate highlights only places
// where canDrop allows a drop.
void CNavTree::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidget::dragMoveEvent(event);  // keeps the automatic scrolling near the edges
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  const Node* targetNode = nodeOf(target);
  const bool valid = m_dragged && targetNode && canDrop(m_dragged->id, targetNode->id);
  m_dropTarget = valid ? target : nullptr;
  if (valid) event->acceptProposedAction();
  else event->ignore();
  viewport()->update();
}

// The target is cleared before the move, so the rebuilt tree shows no leftover highlight.
void CNavTree::dropEvent(QDropEvent* event) {
  const Node* target = nodeOf(itemAt(event->position().toPoint()));
  m_dropTarget = nullptr;
  event->setDropAction(Qt::IgnoreAction);  // the tree is rebuilt from the store, not moved by the view
  event->accept();
  if (m_dragged && target) dropOnto(m_dragged->id, target->id);
}

// Repaints because the delegate's selection colours depend on whether the tree has focus.
void CNavTree::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  viewport()->update();
}

void CNavTree::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  viewport()->update();
}

}  // namespace pv
