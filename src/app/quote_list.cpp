/*
 * Shows the rows of one node of the data store as a table and turns mouse, key and menu input into
 * row toggles or command requests. showNode picks portfolio or watchlist mode from where the node
 * sits, restores that mode's column widths and sort from the settings store, and calls refresh.
 * refresh builds rows from the store and quote table, sorts them, drops those under collapsed
 * categories and hands them to the model. Two sets hold the user's view state across refreshes
 * until another node is shown: m_expanded, holding symbols whose lots are open, and
 * m_collapsedCategories, closed category keys. Commands are only emitted as ids through
 * commandRequested, for the owner to run.
 */
#include "app/quote_list.h"

#include "accounting/alert_rules.h"
#include "accounting/holding_rows.h"
#include "accounting/list_sort.h"
#include "accounting/node_traits.h"
#include "app/command_ids.h"
#include "app/quote_list_delegate.h"
#include "widgets/theme.h"
#include "model/app_settings.h"
#include "model/datastore.h"
#include "model/settings_store.h"
#include "model/quote.h"
#include "platform/qt_text.h"
#include "net/service_hosts.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

namespace pv {
namespace {

// Key under which both column widths and sort are stored, so portfolio and watchlist lists keep
// separate layouts.
const char* modeKey(ListMode mode) { return mode == ListMode::portfolio ? "Portfolio" : "Watchlist"; }


// Identity used to find the focused row again after a rebuild; it compares kind, symbol, lot
// transaction id and name but no values, so a row whose prices changed still matches.
bool sameRow(const ListRow& a, const ListRow& b) {
  return a.kind == b.kind && a.symbol == b.symbol && a.lotTxnId == b.lotTxnId && a.name == b.name;
}

}  // namespace

CQuoteList::CQuoteList(DataStore& store, const QuoteTable& quotes, SettingsStore& settings,
                       const AppSettings& appSettings, QWidget* parent)
    : QTableView(parent),
      m_store(store),
      m_quotes(quotes),
      m_settings(settings),
      m_appSettings(appSettings),
      m_model(new QuoteListModel(this)) {
  setModel(m_model);
  setItemDelegate(new QuoteListDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(22);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setStretchLastSection(false);
  // Header clicks go to sortByColumn, which sorts the row vector itself; the model has no sorting
  // of its own.
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CQuoteList::sortByColumn);
  // Fires for every change of current row, including the ones refresh and showNode make when they
  // restore or pick the focus.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { emit focusedSymbolChanged(); });
  // Applies the light palette and the first sort indicator state.
  setDark(false);
}

CQuoteList::~CQuoteList() = default;

void CQuoteList::setDark(bool dark) {
  m_dark = dark;
  QPalette p = palette();
  p.setColor(QPalette::Base, listColor(kListRowBackground, dark));
  p.setColor(QPalette::Text, listColor(kListText, dark));
  setPalette(p);
  // The viewport gets the palette as well, since the rows are painted on it.
  viewport()->setPalette(p);
  // In light mode the style sheet is cleared so the header falls back to the style's own look.
  horizontalHeader()->setStyleSheet(dark ? QStringLiteral("QHeaderView::section { background: rgb(32,32,32); color: rgb(229,232,240);"
                                                          " border: none; border-right: 1px solid rgb(51,51,51);"
                                                          " border-bottom: 1px solid rgb(51,51,51); padding: 3px 6px; }")
                                         : QString());
  updateSortIndicator();  // the style may have changed with the colours
  viewport()->update();
}

void CQuoteList::applyColumns(ListMode mode) {
  const auto widths = columnWidthsFrom(m_settings.text("Columns", modeKey(mode)), mode);
  // Only as many widths as the stored text yields are applied; the remaining columns keep their
  // current widths.
  for (size_t i = 0; i < widths.size(); ++i) setColumnWidth(static_cast<int>(i), widths[i]);
  loadSort(mode);
}

void CQuoteList::loadSort(ListMode mode) {
  // Portfolio lists default to "9,0", column 9 descending; watchlists default to unsorted. Stored
  // "3,1" means column 3 ascending.
  const std::string stored = m_settings.text("Sort", modeKey(mode), mode == ListMode::portfolio ? "9,0" : "");
  // Reset first so that text that does not parse, or a column beyond this mode's columns (such as
  // "12,0"), leaves the list unsorted.
  m_sortColumn = -1;
  m_sortAscending = false;
  int column = -1, ascending = 0;
  if (std::sscanf(stored.c_str(), "%d,%d", &column, &ascending) == 2 && column >= 0 &&
      static_cast<size_t>(column) < listColumns(mode).size()) {
    m_sortColumn = column;
    m_sortAscending = ascending != 0;
  }
  updateSortIndicator();
}

void CQuoteList::updateSortIndicator() {
  // The arrow points up for ascending and down for descending. Qt hands the style a "sort
  // down" mark for ascending order, which every style but the native Windows one draws as a
  // downward arrow; there the order given to the header is turned round.
  const bool nativeWindows = style()->name().compare(QLatin1String("windowsvista"), Qt::CaseInsensitive) == 0;
  // Example: ascending under any other style gives true == false, so DescendingOrder is handed
  // over; under "windowsvista" it gives AscendingOrder.
  const Qt::SortOrder order = (m_sortAscending == nativeWindows) ? Qt::AscendingOrder : Qt::DescendingOrder;
  // A column of -1 hides the arrow altogether.
  horizontalHeader()->setSortIndicatorShown(m_sortColumn >= 0);
  horizontalHeader()->setSortIndicator(m_sortColumn, order);
}

void CQuoteList::saveColumns() {
  // Before the first showNode no mode's widths have been applied, so there is nothing worth
  // storing.
  if (!m_columnsBuilt) return;
  std::vector<int> widths;
  for (int i = 0; i < m_model->columnCount(); ++i) widths.push_back(columnWidth(i));
  // Stored under the current mode, so callers must save before the model switches mode.
  m_settings.writeText("Columns", modeKey(mode()), columnWidthsText(widths));
}

void CQuoteList::resetColumns() {
  const auto& columns = listColumns(mode());
  // Takes the defaults from the column table; they reach the settings only on the next
  // saveColumns.
  for (size_t i = 0; i < columns.size(); ++i) setColumnWidth(static_cast<int>(i), columns[i].width);
}

void CQuoteList::showNode(std::int64_t id) {
  const Node* node = m_store.findNode(id);
  // A node that is missing is treated as a portfolio.
  const ListMode newMode = node && inWatchlistTree(m_store, *node) ? ListMode::watchlist : ListMode::portfolio;
  if (!m_columnsBuilt || newMode != mode()) {
    // The outgoing mode's widths are saved while mode() still names it.
    if (m_columnsBuilt) saveColumns();
    // An empty row set with the new mode resets the model, so the column count is right before the
    // widths are applied.
    m_model->setRows({}, newMode);
    m_columnsBuilt = true;
    applyColumns(newMode);
  }
  // The same node again only rebuilds, keeping expanded lots, collapsed categories and the focus.
  if (id == m_nodeId) {
    refresh();
    return;
  }
  m_nodeId = id;
  // Expand and collapse state belongs to one node, so it starts empty for each newly shown node.
  m_expanded.clear();
  m_collapsedCategories.clear();
  clearSelection();
  refresh();
  // Focuses the first holding or watch row, skipping headings, Cash and Total; when there is none,
  // nothing is focused.
  for (int i = 0; i < m_model->rowCount(); ++i) {
    const ListRow* row = m_model->rowAt(i);
    if (row->kind == RowKind::holding || row->kind == RowKind::watch) {
      setCurrentIndex(m_model->index(i, 0));
      break;
    }
  }
  scrollToTop();
  // Emitted even when no row got the focus, so listeners see the node change.
  emit focusedSymbolChanged();
}

void CQuoteList::refresh() {
  const ListRow* focused = focusedRow();
  // The focused row is copied by value, because setRows replaces the vector the pointer points
  // into.
  const std::optional<ListRow> remembered = focused ? std::optional<ListRow>(*focused) : std::nullopt;
  // A model reset moves the scroll bar to the top, so its position is restored afterwards.
  const int top = verticalScrollBar()->value();

  std::vector<ListRow> rows;
  if (const Node* node = m_store.findNode(m_nodeId))
    rows = buildRows(m_store, *node, m_quotes, RowOptions::fromSettings(m_appSettings, m_expanded), m_positions);
  // Sorting comes before collapsed categories are removed, so reopening a category shows its rows
  // already sorted.
  if (m_sortColumn >= 0) sortRows(rows, mode(), m_sortColumn, m_sortAscending);

  m_model->setRows(withoutCollapsed(std::move(rows), m_collapsedCategories), mode());
  if (remembered) {
    for (int i = 0; i < m_model->rowCount(); ++i) {
      // When the remembered row is gone, for instance because its category was just collapsed, the
      // focus is not moved.
      if (sameRow(*m_model->rowAt(i), *remembered)) {
        selectionModel()->setCurrentIndex(m_model->index(i, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        break;
      }
    }
  }
  verticalScrollBar()->setValue(top);
  viewport()->update();
}

const ListRow* CQuoteList::focusedRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? m_model->rowAt(current.row()) : nullptr;
}

std::string CQuoteList::selectedSymbol() const {
  const ListRow* row = focusedRow();
  if (!row) return {};
  // Lot rows give their holding's symbol; headings, Cash and Total give "".
  return row->kind == RowKind::holding || row->kind == RowKind::lot || row->kind == RowKind::watch ? row->symbol
                                                                                                   : std::string();
}

void CQuoteList::selectSymbol(const std::string& symbol) {
  for (int i = 0; i < m_model->rowCount(); ++i) {
    const ListRow* row = m_model->rowAt(i);
    // Only holding and watch rows match, so a symbol selects its holding and never one of its
    // lots; with no match the focus stays where it was.
    if ((row->kind == RowKind::holding || row->kind == RowKind::watch) && row->symbol == symbol) {
      setCurrentIndex(m_model->index(i, 0));
      scrollTo(m_model->index(i, 0));
      return;
    }
  }
}

void CQuoteList::toggleRow(int index) {
  const ListRow* row = m_model->rowAt(index);
  if (!row) return;
  std::string holdingToFocus;
  if (row->kind == RowKind::header) {
    const std::string key = categoryKey(*row);
    // erase returns 0 when the key was absent, in which case it is inserted: one call toggles the
    // category.
    if (!m_collapsedCategories.erase(key)) m_collapsedCategories.insert(key);
  } else if (row->kind == RowKind::holding && row->hasLots) {
    if (!m_expanded.erase(row->symbol)) m_expanded.insert(row->symbol);
  } else if (row->kind == RowKind::lot) {
    // Closing from a lot row folds its holding's lots and then moves the focus to the holding,
    // since the lot row itself disappears.
    m_expanded.erase(row->symbol);
    holdingToFocus = row->symbol;
  } else {
    // Other rows change nothing, so no refresh is made.
    return;
  }
  refresh();
  if (!holdingToFocus.empty()) selectSymbol(holdingToFocus);
}

void CQuoteList::expandAll() {
  // Reopening every category first is what lets the holdings inside them reach the model for the
  // second pass.
  m_collapsedCategories.clear();
  for (const ListRow& row : m_model->rows())
    if (row.kind == RowKind::holding && row.hasLots) m_expanded.insert(row.symbol);
  refresh();
  // Rows hidden under collapsed categories appear only now; open their lots too.
  for (const ListRow& row : m_model->rows())
    if (row.kind == RowKind::holding && row.hasLots) m_expanded.insert(row.symbol);
  refresh();
}

void CQuoteList::collapseAll() {
  // Only lots fold; collapsed or open categories stay as they are.
  m_expanded.clear();
  refresh();
}

void CQuoteList::sortByColumn(int column) {
  const auto& columns = listColumns(mode());
  if (column < 0 || static_cast<size_t>(column) >= columns.size() || columns[static_cast<size_t>(column)].key == SortKey::none) {
    // A click on a column that cannot sort may still have moved Qt's own header arrow, so it is
    // set back from the stored state.
    updateSortIndicator();
    return;
  }
  if (column == m_sortColumn) {
    // A second click on the sorted column flips the order.
    m_sortAscending = !m_sortAscending;
  } else {
    m_sortColumn = column;
    const SortKey key = columns[static_cast<size_t>(column)].key;
    // A new column starts ascending for symbol and name and descending for every other key.
    // Example: clicking numeric column 3 stores "3,0".
    m_sortAscending = key == SortKey::symbol || key == SortKey::name;
  }
  std::string sort = std::to_string(m_sortColumn);
  sort.append(m_sortAscending ? ",1" : ",0");
  m_settings.writeText("Sort", modeKey(mode()), sort);
  updateSortIndicator();
  refresh();
}

int CQuoteList::triangleRight(const ListRow& row) const {
  // Right edge of the triangle in column 0, matching where the delegate paints it. Example: level
  // 1 gives 14 + 4 + 14 = 32 pixels.
  return row.level * QuoteListDelegate::kIndentStep + 4 + QuoteListDelegate::kTriangleBox;
}

void CQuoteList::activateRow(int index) {
  const ListRow* row = m_model->rowAt(index);
  if (!row) return;
  switch (row->kind) {
    // Enter or a double-click on a heading opens or closes it; Cash, Total and other kinds do
    // nothing.
    case RowKind::header: toggleRow(index); break;
    case RowKind::holding: emit commandRequested(kCmdTransactions); break;
    case RowKind::lot: emit commandRequested(kCmdEditLot); break;
    case RowKind::watch: emit commandRequested(kCmdEditSymbol); break;
    default: break;
  }
}

void CQuoteList::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // Column 0's viewport position moves with horizontal scrolling, so presses are measured from it.
  if (index.isValid() && event->button() == Qt::LeftButton && columnViewportPosition(0) <= event->position().x()) {
    const ListRow* row = m_model->rowAt(index.row());
    const int x = static_cast<int>(event->position().x()) - columnViewportPosition(0);
    // The hit zone starts 2 pixels left of the triangle. Example: level 0 covers x from 2 to 18.
    const int left = row->level * QuoteListDelegate::kIndentStep + 4 - 2;
    const bool togglable = row->kind == RowKind::header || (row->kind == RowKind::holding && row->hasLots) || row->kind == RowKind::lot;
    // Only headings and holdings with lots toggle here; a press on a lot row goes on to the normal
    // selection handling.
    if (index.column() == 0 && togglable && row->kind != RowKind::lot && x >= left && x <= triangleRight(*row)) {
      setCurrentIndex(index);
      toggleRow(index.row());
      // The base handler is skipped so the press is not also treated as a selection drag.
      return;
    }
  }
  QTableView::mousePressEvent(event);
}

void CQuoteList::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // The base handler is not called, so a double-click only activates the row.
  if (index.isValid()) activateRow(index.row());
}

void CQuoteList::keyPressEvent(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  const ListRow* row = focusedRow();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (current.isValid()) activateRow(current.row());
      return;
    case Qt::Key_Right:
      // Right only opens a closed holding or heading; when it is already open the key does
      // nothing, and it never scrolls.
      if (row && ((row->kind == RowKind::holding && row->hasLots && !row->expanded) ||
                  (row->kind == RowKind::header && !row->expanded)))
        toggleRow(current.row());
      return;
    case Qt::Key_Left:
      // Left closes an open holding or heading; on a lot row it folds the lot's holding and moves
      // the focus there.
      if (row && ((row->kind == RowKind::holding && row->expanded) || (row->kind == RowKind::header && row->expanded) ||
                  row->kind == RowKind::lot))
        toggleRow(current.row());
      return;
    case Qt::Key_Delete:
      // Delete removes only watch rows in a watchlist, and is ignored elsewhere.
      if (mode() == ListMode::watchlist && row && row->kind == RowKind::watch) emit commandRequested(kCmdRemoveSymbol);
      return;
    case Qt::Key_Insert:
      emit commandRequested(mode() == ListMode::watchlist ? kCmdAddSymbol : kCmdBuy);
      return;
    default: QTableView::keyPressEvent(event);
  }
}

void CQuoteList::contextMenuEvent(QContextMenuEvent* event) {
  QPoint at = event->globalPos();
  // With the mouse, the row under the pointer becomes current so the commands act on it; from the
  // keyboard the menu opens at the current row's bottom left corner, and otherwise at the event's
  // position.
  if (event->reason() == QContextMenuEvent::Mouse) {
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) setCurrentIndex(index);
  } else if (currentIndex().isValid()) {
    at = viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft());
  }
  QMenu menu(this);
  const auto add = [&](const QString& text, int id) {
    QAction* item = menu.addAction(text, this, [this, id] { emit commandRequested(id); });
    // With no availability callback set, every entry is enabled.
    item->setEnabled(!m_available || m_available(id));
  };
  if (mode() == ListMode::portfolio) {
    add(QStringLiteral("&Buy..."), kCmdBuy);
    add(QStringLiteral("&Sell..."), kCmdSell);
    add(QStringLiteral("&Dividend..."), kCmdDividend);
    add(QStringLiteral("Other &Transaction..."), kCmdOtherTransaction);
    menu.addSeparator();
    add(QStringLiteral("Trans&actions..."), kCmdTransactions);
    add(QStringLiteral("Ex&plain..."), kCmdExplain);
    add(QStringLiteral("&Edit Lot Transaction..."), kCmdEditLot);
    add(QStringLiteral("Sell This &Lot..."), kCmdSellLot);
    menu.addSeparator();
    add(QStringLiteral("Set &Category..."), kCmdSetCategory);
    add(QStringLiteral("New Ale&rt..."), kCmdNewAlert);
    menu.addSeparator();
    add(QStringLiteral("Show / &Hide Lots"), kCmdToggleLots);
    add(QStringLiteral("E&xpand All Lots"), kCmdExpandAllLots);
    add(QStringLiteral("C&ollapse All Lots"), kCmdCollapseAllLots);
  } else {
    add(QStringLiteral("&Add Symbol..."), kCmdAddSymbol);
    add(QStringLiteral("&Edit Symbol..."), kCmdEditSymbol);
    add(QStringLiteral("&Remove Symbol"), kCmdRemoveSymbol);
    menu.addSeparator();
    add(QStringLiteral("Set &Category..."), kCmdSetCategory);
    add(QStringLiteral("New Ale&rt..."), kCmdNewAlert);
    add(QStringLiteral("&Buy..."), kCmdBuy);
  }
  menu.addSeparator();
  // The research entry's name is worked out from the service hosts in the settings each time the
  // menu opens.
  add(QStringLiteral("Research on ") + toQt(makerSiteName(makerSiteAddress(loadServiceHosts(m_settings)))), kCmdResearch);
  add(QStringLiteral("Export List to CS&V..."), kCmdExportList);
  menu.exec(at);
}

QString CQuoteList::tooltipFor(const ListRow& row) const {
  QStringList lines;
  // First line: the symbol alone, or "symbol - name" when there is a name.
  lines << toQt(row.name.empty() ? row.symbol : row.symbol + " - " + row.name);
  if (row.kind == RowKind::holding && row.lotCount > 1)
    lines << QStringLiteral("%1 lots (click the arrow to show them)").arg(row.lotCount);
  for (const Alert* alert : m_store.alertsForSymbol(row.symbol)) {
    QString line = QStringLiteral("Alert: ") + toQt(alertText(*alert));
    // A disabled alert is marked "(off)"; an enabled one that is no longer armed shows when it
    // last fired.
    if (!alert->enabled) line += QStringLiteral(" (off)");
    else if (!alert->armed) line += QStringLiteral(" - fired ") + toQt(alert->lastFired);
    lines << line;
  }
  if (!row.note.empty()) lines << toQt(row.note);
  return lines.join('\n');
}

bool CQuoteList::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const ListRow* row = index.isValid() ? m_model->rowAt(index.row()) : nullptr;
    // Only holding, lot and watch rows get a tooltip; elsewhere any visible tooltip is hidden.
    if (row && (row->kind == RowKind::holding || row->kind == RowKind::lot || row->kind == RowKind::watch))
      QToolTip::showText(help->globalPos(), tooltipFor(*row), this);
    else
      QToolTip::hideText();
    // The event is always taken here, so the base view never shows a tooltip from the model.
    return true;
  }
  return QTableView::viewportEvent(event);
}

void CQuoteList::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // The delegate chooses its selection colours from hasFocus, so the rows are repainted whenever
  // the focus comes or goes.
  viewport()->update();
}

void CQuoteList::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

std::vector<std::vector<std::string>> CQuoteList::exportTable() const {
  std::vector<std::vector<std::string>> table;
  const auto& columns = listColumns(mode());
  std::vector<std::string> titles;
  for (const ListColumn& c : columns) titles.emplace_back(c.title);
  table.push_back(std::move(titles));
  // Uses the model's rows, so the export follows the sort on screen and leaves out rows under
  // collapsed categories; every column of the mode is written, whatever its width.
  for (const ListRow& row : m_model->rows()) {
    std::vector<std::string> cells;
    for (size_t c = 0; c < columns.size(); ++c) cells.push_back(cellText(row, mode(), static_cast<int>(c)));
    table.push_back(std::move(cells));
  }
  return table;
}

}  // namespace pv
