/*
 * Shows every transaction of the portfolios under one node in a table, newest first, with a symbol
 * combo box that filters it. Add, Edit and Delete go through enterNewTransaction,
 * editStoredTransaction or DataStore::deleteTransaction; each of them sets m_changed and then
 * rebuilds the combo with fillFilter and the table with refill. Each row carries its transaction
 * id in column 0 under kIdRole, so selection and the current row survive rebuilds by id rather
 * than by row number. Column widths are read from settings in the constructor and written back in
 * done().
 */
#include "app/transactions_dlg.h"

#include "accounting/list_cells.h"
#include "accounting/ui/explain_dlg.h"
#include "widgets/number_field.h"
#include "app/portfolio_picker.h"
#include "accounting/transaction_cells.h"
#include "app/transaction_entry.h"
#include "model/datastore.h"
#include "model/settings_store.h"
#include "platform/qt_text.h"
#include "reports/ui/list_printing.h"
#include "reports/ui/print_job.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace pv {
namespace {

// Item data role under which the first cell of each row stores its transaction id. idAt reads it
// back.
constexpr int kIdRole = Qt::UserRole;

// Pairs a transaction with the portfolio it came from, so the sort can run over transactions while
// the portfolio's name still reaches transactionCells.
struct Entry {
  const Transaction* transaction;
  const Node* portfolio;
};

// Always index 0 of the filter. Every check of currentIndex() > 0 in this file means a real symbol
// is chosen.
QString allSymbols() { return QStringLiteral("(all symbols)"); }

// The fallback widths passed to columnWidthsFrom, in transactionColumns() order.
std::vector<int> defaultWidths() {
  std::vector<int> widths;
  for (const TransactionColumn& column : transactionColumns()) widths.push_back(column.width);
  return widths;
}

}  // namespace

CTransactionsDlg::CTransactionsDlg(DataStore& store, SettingsStore& settings, bool confirmDelete, Node& node,
                                   const std::string& symbol, QWidget* parent)
    : QDialog(parent),
      m_store(store),
      m_settings(settings),
      m_confirmDelete(confirmDelete),
      m_node(node),
      m_filter(new QComboBox(this)),
      m_list(new QTableWidget(this)),
      m_count(new QLabel(this)),
      m_edit(new QPushButton(QStringLiteral("&Edit..."), this)),
      m_delete(new QPushButton(QStringLiteral("&Delete"), this)) {
  setWindowTitle(QStringLiteral("Transactions - ") + toQt(node.name));
  setSizeGripEnabled(true);
  m_filter->setObjectName(QStringLiteral("symbolFilter"));
  m_list->setObjectName(QStringLiteral("transactions"));
  m_count->setObjectName(QStringLiteral("count"));
  m_list->setColumnCount(kTransactionColumnCount);
  QStringList titles;
  for (const TransactionColumn& column : transactionColumns()) titles << QString::fromUtf8(column.title);
  m_list->setHorizontalHeaderLabels(titles);
  // Header alignment matches the alignment refill gives the cells of the same column.
  for (int i = 0; i < kTransactionColumnCount; ++i)
    m_list->horizontalHeaderItem(i)->setTextAlignment(
        (transactionColumns()[static_cast<size_t>(i)].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  m_list->verticalHeader()->hide();
  // Rows are the font height plus 6 px, e.g. a 16 px font gives 22 px rows.
  m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setShowGrid(true);
  m_list->setWordWrap(false);
  m_list->horizontalHeader()->setHighlightSections(false);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  // Key presses on the table reach eventFilter first, which turns Ins, Del and Enter into add,
  // delete and edit.
  m_list->installEventFilter(this);
  // The loop below indexes widths from 0 to kTransactionColumnCount - 1, so the returned vector
  // must hold at least that many entries.
  const auto widths = columnWidthsFrom(m_settings.text("Columns", "Transactions"), defaultWidths());
  for (int i = 0; i < kTransactionColumnCount; ++i) m_list->setColumnWidth(i, widths[static_cast<size_t>(i)]);

  auto* add = new QPushButton(QStringLiteral("&Add..."), this);
  auto* print = new QPushButton(QStringLiteral("&Print..."), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  // Turned off so that focusing one of these buttons does not make it the default button that
  // Enter presses; Close keeps its auto-default.
  add->setAutoDefault(false);
  m_edit->setAutoDefault(false);
  m_delete->setAutoDefault(false);
  print->setAutoDefault(false);
  connect(add, &QPushButton::clicked, this, &CTransactionsDlg::addTransaction);
  connect(m_edit, &QPushButton::clicked, this, &CTransactionsDlg::editTransaction);
  connect(m_delete, &QPushButton::clicked, this, &CTransactionsDlg::deleteTransactions);
  connect(print, &QPushButton::clicked, this, &CTransactionsDlg::printList);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // editTransaction takes no arguments, so the clicked row and column are dropped; it edits from
  // the selection, which the click has already set.
  connect(m_list, &QTableWidget::cellDoubleClicked, this, &CTransactionsDlg::editTransaction);
  connect(m_list, &QWidget::customContextMenuRequested, this, &CTransactionsDlg::showContextMenu);
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CTransactionsDlg::updateButtons);
  // fillFilter blocks this signal while it repopulates the combo, so every caller of fillFilter
  // runs refill itself.
  connect(m_filter, &QComboBox::currentIndexChanged, this, &CTransactionsDlg::refill);

  auto* top = new QHBoxLayout;
  auto* filterLabel = new QLabel(QStringLiteral("&Symbol:"), this);
  filterLabel->setBuddy(m_filter);
  top->addWidget(filterLabel);
  top->addWidget(m_filter);
  // How the chosen symbol's basis came about; there is no one basis for all symbols together.
  auto* explain = new QPushButton(QStringLiteral("Ex&plain..."), this);
  explain->setObjectName(QStringLiteral("explain"));
  explain->setAutoDefault(false);
  top->addWidget(explain);
  // Explain needs a single symbol, so it is enabled only when an entry past index 0 is current.
  const auto explainable = [this, explain] { explain->setEnabled(m_filter->currentIndex() > 0); };
  connect(m_filter, &QComboBox::currentIndexChanged, this, explainable);
  connect(explain, &QPushButton::clicked, this, [this] {
    if (m_filter->currentIndex() <= 0) return;
    CExplainDlg dialog(m_node, fromQt(m_filter->currentText()), this);
    dialog.exec();
  });
  top->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_count);
  bottom->addStretch(1);
  for (QPushButton* button : {add, m_edit, m_delete, print}) bottom->addWidget(button);
  bottom->addSpacing(16);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_list, 1);
  layout->addLayout(bottom);

  fillFilter(symbol);
  // Set by hand because fillFilter blocked the signal that would have run explainable.
  explain->setEnabled(m_filter->currentIndex() > 0);
  refill();
  int total = 0;
  for (const int w : widths) total += w;
  // Width is the sum of the columns plus 40 px, e.g. columns summing to 700 give 740, unless the
  // size hint is wider; the height starts at 460.
  resize(std::max(total + 40, sizeHint().width()), 460);
  // The starting size becomes the minimum, so the dialog can grow but not shrink below it.
  setMinimumSize(size());
  m_list->setFocus();
}

// Collects the symbols through a std::set, so the list is sorted and has no duplicates;
// transactions without a symbol are skipped. If symbol is empty, or findText returns -1 because
// the symbol is gone, index 0 (all symbols) is chosen.
void CTransactionsDlg::fillFilter(const std::string& symbol) {
  std::set<std::string> symbols;
  for (Node* portfolio : portfoliosUnder(m_node))
    for (const Transaction& t : portfolio->transactions)
      if (!t.symbol.empty()) symbols.insert(t.symbol);
  // Keeps clear, addItem and setCurrentIndex from firing refill and explainable while the list is
  // half built.
  const QSignalBlocker block(m_filter);
  m_filter->clear();
  m_filter->addItem(allSymbols());
  for (const std::string& s : symbols) m_filter->addItem(toQt(s));
  const int index = symbol.empty() ? 0 : m_filter->findText(toQt(symbol));
  m_filter->setCurrentIndex(std::max(index, 0));
}

// Returns 0 when the row has no item in column 0.
std::int64_t CTransactionsDlg::idAt(int row) const {
  const QTableWidgetItem* item = m_list->item(row, 0);
  return item ? item->data(kIdRole).toLongLong() : 0;
}

std::set<std::int64_t> CTransactionsDlg::selectedIds() const {
  std::set<std::int64_t> ids;
  for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) ids.insert(idAt(index.row()));
  return ids;
}

// Records the selected ids and the current row's id before rebuilding, then selects again the rows
// whose ids are still listed. Ids that were deleted or are now filtered out are simply not
// restored.
void CTransactionsDlg::refill() {
  const std::set<std::int64_t> selected = selectedIds();
  const std::int64_t focused = m_list->currentRow() >= 0 ? idAt(m_list->currentRow()) : 0;
  const QString filter = m_filter->currentIndex() > 0 ? m_filter->currentText() : QString();
  std::vector<Entry> entries;
  for (const Node* portfolio : portfoliosUnder(m_node))
    for (const Transaction& t : portfolio->transactions)
      if (filter.isEmpty() || toQt(t.symbol) == filter) entries.push_back({&t, portfolio});
  // Newest date first, and for equal dates the larger id first, so the order is the same on every
  // rebuild. For example, ids 7 and 9 on one date list 9 above 7.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.transaction->date != b.transaction->date ? a.transaction->date > b.transaction->date
                                                      : a.transaction->id > b.transaction->id;
  });
  // Selection is kept by row index, so without clearing, the old row numbers would stay selected
  // over whatever transactions now land on them.
  m_list->clearSelection();
  m_list->setRowCount(static_cast<int>(entries.size()));
  int focusRow = -1;
  for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
    const Entry& entry = entries[static_cast<size_t>(row)];
    const auto cells = transactionCells(*entry.transaction, entry.portfolio->name);
    for (int column = 0; column < kTransactionColumnCount; ++column) {
      auto* item = new QTableWidgetItem(toQt(cells[static_cast<size_t>(column)]));
      if (transactionColumns()[static_cast<size_t>(column)].rightAligned)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_list->setItem(row, column, item);
    }
    m_list->item(row, 0)->setData(kIdRole, static_cast<qlonglong>(entry.transaction->id));
    // Remembers where the previously current transaction now sits. When there was no current row,
    // focused is 0.
    if (entry.transaction->id == focused) focusRow = row;
  }
  QItemSelection selection;
  for (int row = 0; row < m_list->rowCount(); ++row)
    if (selected.count(idAt(row)))
      selection.select(m_list->model()->index(row, 0), m_list->model()->index(row, kTransactionColumnCount - 1));
  if (focusRow >= 0) {
    // NoUpdate moves the current index without touching the selection, so only the restored
    // selection below decides what is selected.
    m_list->selectionModel()->setCurrentIndex(m_list->model()->index(focusRow, 0), QItemSelectionModel::NoUpdate);
    m_list->scrollTo(m_list->model()->index(focusRow, 0));
  }
  m_list->selectionModel()->select(selection, QItemSelectionModel::Select);
  m_count->setText(QStringLiteral("%1 transactions").arg(m_list->rowCount()));
  updateButtons();
}

void CTransactionsDlg::updateButtons() {
  const bool any = !m_list->selectionModel()->selectedRows().isEmpty();
  m_edit->setEnabled(any);
  m_delete->setEnabled(any);
}

// At a portfolio node the transaction goes there directly; otherwise pickPortfolio asks the user,
// and a null result ends the add.
void CTransactionsDlg::addTransaction() {
  Node* portfolio = m_node.kind == NodeKind::portfolio
                        ? &m_node
                        : pickPortfolio(m_store, QStringLiteral("Add Transaction"), &m_node, this);
  if (!portfolio) return;
  Transaction draft;
  draft.date = todayDate();
  // Starts the draft on the filtered symbol so it shows up in the current view.
  if (m_filter->currentIndex() > 0) draft.symbol = fromQt(m_filter->currentText());
  const auto added = enterNewTransaction(m_store, draft, portfolio->id, this);
  if (!added) return;
  m_changed = true;
  // The combo is rebuilt because the new transaction may bring a new symbol; the current symbol
  // stays chosen while it still exists. enterNewTransaction has already saved.
  const std::string filter = m_filter->currentIndex() > 0 ? fromQt(m_filter->currentText()) : std::string();
  fillFilter(filter);
  refill();
}

void CTransactionsDlg::editTransaction() {
  const auto rows = m_list->selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  // The focused row when it is selected, else the first selected one.
  int row = rows.front().row();
  // Takes the minimum rather than relying on the order in which selectedRows returns rows.
  for (const QModelIndex& index : rows) row = std::min(row, index.row());
  const int current = m_list->currentRow();
  if (m_list->selectionModel()->isRowSelected(current, QModelIndex())) row = current;
  // editStoredTransaction saves on its own; a cancel or an unknown id leaves the table as it is.
  if (!editStoredTransaction(m_store, idAt(row), this)) return;
  m_changed = true;
  const std::string filter = m_filter->currentIndex() > 0 ? fromQt(m_filter->currentText()) : std::string();
  fillFilter(filter);
  refill();
}

// Asks Yes/No only when m_confirmDelete is set, deletes every selected id and saves once, then
// rebuilds and moves the current cell. The surviving neighbour is looked up before deleting, while
// the old rows are still in the table.
void CTransactionsDlg::deleteTransactions() {
  const auto rows = m_list->selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  if (m_confirmDelete) {
    const QString question = rows.size() == 1 ? QStringLiteral("Delete the selected transaction?")
                                               : QStringLiteral("Delete the %1 selected transactions?").arg(rows.size());
    if (QMessageBox::question(this, appTitle(), question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) return;
  }
  int last = 0;
  for (const QModelIndex& index : rows) last = std::max(last, index.row());
  const std::set<std::int64_t> ids = selectedIds();
  // The focus goes to the first row after the last selected one that stays.
  std::int64_t next = 0;
  // For example, with rows 2 and 4 selected in six rows, last is 4 and next is the id at row 5.
  // With nothing after the last selected row, next stays 0 and no row is made current.
  for (int row = last + 1; row < m_list->rowCount() && !next; ++row)
    if (!ids.count(idAt(row))) next = idAt(row);
  for (const std::int64_t id : ids) m_store.deleteTransaction(id);
  m_store.save(SaveNotice::tellUser);
  m_changed = true;
  // Cleared so refill finds nothing to restore, because the selected ids no longer exist.
  m_list->clearSelection();
  const std::string filter = m_filter->currentIndex() > 0 ? fromQt(m_filter->currentText()) : std::string();
  fillFilter(filter);
  refill();
  // Makes the surviving neighbour current in the rebuilt table, wherever the sort placed it.
  for (int row = 0; row < m_list->rowCount(); ++row)
    if (next && idAt(row) == next) m_list->setCurrentCell(row, 0);
}

// Edit and Delete are disabled without a selection, and the Delete wording turns plural above one
// selected row. The text after each tab only labels the keys that eventFilter handles.
void CTransactionsDlg::showContextMenu(const QPoint& pos) {
  const int count = static_cast<int>(m_list->selectionModel()->selectedRows().size());
  QMenu menu(this);
  menu.addAction(QStringLiteral("&Add...\tIns"), this, &CTransactionsDlg::addTransaction);
  QAction* edit = menu.addAction(QStringLiteral("&Edit..."), this, &CTransactionsDlg::editTransaction);
  QAction* remove = menu.addAction(count > 1 ? QStringLiteral("&Delete Selected Transactions\tDel") : QStringLiteral("&Delete\tDel"),
                                   this, &CTransactionsDlg::deleteTransactions);
  edit->setEnabled(count > 0);
  remove->setEnabled(count > 0);
  menu.setDefaultAction(edit);
  // pos comes from the table's customContextMenuRequested, which reports viewport coordinates,
  // hence the viewport mapping.
  menu.exec(m_list->viewport()->mapToGlobal(pos));
}

// Consumes only unmodified Ins, Del, Return and Enter on the table by returning true. Anything
// else, such as Shift+Del, goes to the base filter.
bool CTransactionsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
      addTransaction();
      return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      deleteTransactions();
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      editTransaction();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Close and Escape also end here, since reject() calls done(), so the widths are saved however the
// dialog closes.
void CTransactionsDlg::done(int result) {
  std::vector<int> widths;
  for (int i = 0; i < kTransactionColumnCount; ++i) widths.push_back(m_list->columnWidth(i));
  m_settings.writeText("Columns", "Transactions", columnWidthsText(widths));
  QDialog::done(result);
}

void CTransactionsDlg::printList() {
  QString subtitle = QStringLiteral("%1 transactions").arg(m_list->rowCount());
  // With a filter the subtitle reads, for example, "Symbol: ABC,  12 transactions".
  if (m_filter->currentIndex() > 0) subtitle.prepend(QStringLiteral("Symbol: ") + m_filter->currentText() + QStringLiteral(",  "));
  // The printed table is built from m_list itself, so the on-screen filter and sort carry over.
  printTable(this, tableFromListControl(QStringLiteral("Transactions - ") + toQt(m_node.name), subtitle, *m_list));
}

}  // namespace pv
