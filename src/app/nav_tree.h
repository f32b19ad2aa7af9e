#pragma once
#include "accounting/node_badges.h"

#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace pv {

class DataStore;
struct Node;

// The left pane: the portfolios tree and the watchlists tree with their groups. Selecting an item
// selects the node for the whole window; rows show day and gain percents; names are edited in
// place; nodes move by drag and drop within their own tree.
class CNavTree final : public QTreeWidget {
  Q_OBJECT

 public:
  using PercentsProvider = std::function<NodePercents(const Node&)>;
  using FiredSymbols = std::function<bool(const Node&)>;

  CNavTree(DataStore& store, QWidget* parent = nullptr);

  void setPercentsProvider(PercentsProvider provider) { m_percents = std::move(provider); }
  // Whether a command can run now; the context menu greys out the others, as the main menu does.
  void setCommandAvailability(std::function<bool(int commandId)> available) { m_available = std::move(available); }
  // Tells whether a portfolio or watchlist holds a symbol whose alert has fired.
  void setFiredAlertTest(FiredSymbols test) { m_hasFiredAlert = std::move(test); }
  void setDark(bool dark);
  bool isDark() const { return m_dark; }

  // Recreates every item from the store and selects the node with this id (or the first root).
  void rebuild(std::int64_t selectedId);
  // Recomputes the percents and alert icons and repaints.
  void refreshLabels();
  std::int64_t selectedId() const;
  // Selects the item of the node; false when the tree has none for it.
  bool selectNode(std::int64_t id);
  void startRename();
  // Whether the node may be dropped onto the target: another node of the same tree, not inside it.
  bool canDrop(std::int64_t draggedId, std::int64_t targetId) const;
  // Moves a node as a drop does: into a root or group as its last child, or just above a
  // portfolio or watchlist; saves, rebuilds and selects it. False when the drop is refused.
  bool dropOnto(std::int64_t draggedId, std::int64_t targetId);
  const NodePercents* percentsOf(std::int64_t id) const;

 signals:
  void nodeSelected(std::int64_t id);
  void commandRequested(int commandId);
  // A rename or a move changed the data (already saved); the views should refresh.
  void dataChanged(bool rebuildTree);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void startDrag(Qt::DropActions actions) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend class NavTreeDelegate;

  void addChildren(QTreeWidgetItem* parentItem, const Node& node);
  QTreeWidgetItem* makeItem(const Node& node);
  Node* nodeOf(const QTreeWidgetItem* item) const;
  void commitRename(QTreeWidgetItem* item);

  DataStore& m_store;
  PercentsProvider m_percents;
  FiredSymbols m_hasFiredAlert;
  std::function<bool(int)> m_available;
  std::map<std::int64_t, QTreeWidgetItem*> m_items;
  std::map<std::int64_t, NodePercents> m_figures;
  bool m_rebuilding = false;
  bool m_dark = false;
  Node* m_dragged = nullptr;
  QTreeWidgetItem* m_dropTarget = nullptr;
};

}  // namespace pv
