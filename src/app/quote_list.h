#pragma once
#include "app/quote_list_model.h"

#include <QTableView>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace pv {

class DataStore;
class PositionCache;
class QuoteTable;
class SettingsStore;
struct AppSettings;

// The list of the selected node's rows: holdings with their lots, category headings, Cash and
// Total, or the symbols of a watchlist; sortable, with collapsible categories and lots.
class CQuoteList final : public QTableView {
  Q_OBJECT

 public:
  CQuoteList(DataStore& store, const QuoteTable& quotes, SettingsStore& settings, const AppSettings& appSettings,
             QWidget* parent = nullptr);
  ~CQuoteList() override;

  // Rows take their positions from `positions` from now on (none: a replay per refresh).
  void setPositions(PositionCache* positions) { m_positions = positions; }
  void showNode(std::int64_t id);
  // Rebuilds the rows of the shown node in place, keeping the focused row and the scroll position.
  void refresh();
  std::int64_t shownNodeId() const { return m_nodeId; }
  ListMode mode() const { return m_model->mode(); }
  // The symbol of the focused holding, lot or watch row, else "".
  std::string selectedSymbol() const;
  const ListRow* focusedRow() const;
  void selectSymbol(const std::string& symbol);
  void toggleRow(int row);
  void expandAll();
  void collapseAll();
  void saveColumns();
  void resetColumns();
  // Whether a command can run now; the context menu greys out the others, as the main menu does.
  void setCommandAvailability(std::function<bool(int commandId)> available) { m_available = std::move(available); }
  void setDark(bool dark);
  bool isDark() const { return m_dark; }
  const QuoteListModel& model() const { return *m_model; }
  // The shown rows as a table of cell texts, headings and totals with their names in the first column.
  std::vector<std::vector<std::string>> exportTable() const;

 signals:
  void commandRequested(int commandId);
  void focusedSymbolChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void applyColumns(ListMode mode);
  void loadSort(ListMode mode);
  void sortByColumn(int column);
  void updateSortIndicator();
  void activateRow(int row);
  int triangleRight(const ListRow& row) const;
  QString tooltipFor(const ListRow& row) const;

  DataStore& m_store;
  const QuoteTable& m_quotes;
  PositionCache* m_positions = nullptr;
  SettingsStore& m_settings;
  const AppSettings& m_appSettings;
  std::function<bool(int)> m_available;
  QuoteListModel* m_model;
  std::int64_t m_nodeId = 0;
  bool m_columnsBuilt = false;
  std::set<std::string> m_expanded;
  std::set<std::string> m_collapsedCategories;
  int m_sortColumn = -1;
  bool m_sortAscending = false;
  bool m_dark = false;
};

}  // namespace pv
