/*
 * A dialog with two modes. In file mode, it is built with a path and loads the file when `exec`
 * runs; in action-review mode, it shows a prepared result and hides the file controls. Each layout
 * control edits `m_file.layout`, and `reconvert` then re-runs the conversion and refills the
 * lists. `m_suppress` mutes the handlers while the dialog sets its own controls, and
 * `m_initialised` keeps them idle until loading is done. Accepting commits the checked rows, saves
 * the store and reports counts.
 */
#include "import/ui/import_dlg.h"

#include "accounting/position_engine.h"
#include "import/held_shares.h"
#include "import/layout_overrides.h"
#include "import/ui/import_rows_model.h"
#include "model/datastore.h"
#include "model/text_utils.h"
#include "platform/qt_text.h"
#include "widgets/message_boxes.h"
#include "widgets/name_dlg.h"
#include "symbols/symbol_directory_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pv {
namespace {

// The column list shows at most 200 columns, and each sample is searched for in at most 30 data
// rows.
constexpr int kMaxListedColumns = 200;
constexpr int kSampleRows = 30;

// Scales from a 96 DPI base. At 144 DPI, 100 becomes 150.
int scaled(const QWidget* widget, int width) { return width * widget->logicalDpiX() / 96; }

// The first non-empty cell of the column in the rows the data starts with.
std::string sampleCell(const CsvTable& table, int firstDataRow, size_t column) {
  // A negative first data row is read as row 0.
  const size_t from = static_cast<size_t>(std::max(firstDataRow, 0));
  for (size_t r = from; r < table.rows.size() && r < from + kSampleRows; ++r)
    if (column < table.rows[r].size() && !table.rows[r][column].empty()) return std::string(table.rows[r][column]);
  return {};
}

}  // namespace

// Nothing is read here; `exec` calls `load`.
CImportDlg::CImportDlg(DataStore& store, ImportKind kind, std::filesystem::path path, std::int64_t preselected,
                       QWidget* parent)
    : QDialog(parent), m_store(store), m_path(std::move(path)), m_preselected(preselected) {
  m_file.kind = kind;
  buildControls();
}

CImportDlg::CImportDlg(DataStore& store, ActionReview review, QWidget* parent)
    : QDialog(parent), m_store(store), m_actionReview(std::move(review)) {
  buildControls();
  showAsActionReview();
}

CImportDlg::~CImportDlg() = default;

// Hides the file controls and fills the lists from the review's result. `m_initialised` is set
// here, so `exec` skips `load`. Combo index 0 stands for all portfolios, and the combo is enabled
// only when there are two or more.
void CImportDlg::showAsActionReview() {
  setWindowTitle(QStringLiteral("Check Corporate Actions"));
  for (QWidget* w : m_fileOnly) w->hide();
  m_accountLabel->setText(QStringLiteral("Portfolio:"));
  m_rowsLabel->setWordWrap(true);
  m_rowsLabel->setText(QStringLiteral(
      "Splits and dividends in the chart data that the portfolios do not have (uncheck to skip). The reason is in "
      "the Note column; greyed rows are splits you entered that the data does not confirm: look into them. "
      "Spin-offs, mergers and symbol changes are not checked."));
  m_result = m_actionReview->result;
  m_rowsModel->setEditable(true);
  m_commitButton->setText(QStringLiteral("OK"));
  m_account->addItem(QStringLiteral("(all portfolios)"));
  for (const std::string& account : m_result.accounts) m_account->addItem(toQt(account));
  m_account->setEnabled(m_result.accounts.size() > 1);
  fillRows();
  m_initialised = true;
}

void CImportDlg::buildControls() {
  setWindowTitle(QStringLiteral("Import from ") + toQt(std::string(importKindName(m_file.kind))));
  setSizeGripEnabled(true);

  m_pathLabel = new QLabel(toQt(m_path), this);
  m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* fileRow = new QHBoxLayout;
  auto* fileLabel = new QLabel(QStringLiteral("File:"), this);
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(m_pathLabel, 1);

  m_account = new QComboBox(this);
  m_account->setObjectName(QStringLiteral("account"));
  m_target = new QComboBox(this);
  m_target->setObjectName(QStringLiteral("target"));
  m_newName = new QLineEdit(this);
  m_newName->setObjectName(QStringLiteral("newName"));
  auto* targetRow = new QHBoxLayout;
  m_accountLabel = new QLabel(QStringLiteral("Account:"), this);
  targetRow->addWidget(m_accountLabel);
  targetRow->addWidget(m_account, 1);
  targetRow->addSpacing(12);
  auto* targetLabel = new QLabel(QStringLiteral("Import into:"), this);
  targetRow->addWidget(targetLabel);
  targetRow->addWidget(m_target, 1);
  targetRow->addWidget(m_newName, 1);

  auto* group = new QGroupBox(QStringLiteral("File layout"), this);
  m_layout = new QComboBox(group);
  m_layout->setObjectName(QStringLiteral("layout"));
  m_headerLine = new QSpinBox(group);
  m_headerLine->setObjectName(QStringLiteral("headerLine"));
  m_headerLine->setRange(0, 200);
  m_dates = new QComboBox(group);
  m_dates->setObjectName(QStringLiteral("dates"));
  m_fileHas = new QComboBox(group);
  m_fileHas->setObjectName(QStringLiteral("fileHas"));
  m_columns = new QTreeWidget(group);
  m_columns->setObjectName(QStringLiteral("columns"));
  m_columns->setRootIsDecorated(false);
  m_columns->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Header"), QStringLiteral("Sample"),
                              QStringLiteral("Imported as")});
  m_columns->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  const int columnWidths[] = {32, 130, 120, 120};
  for (int c = 0; c < 4; ++c) m_columns->setColumnWidth(c, scaled(this, columnWidths[c]));
  m_role = new QComboBox(group);
  m_role->setObjectName(QStringLiteral("role"));
  m_decimalComma = new QCheckBox(QStringLiteral("Decimal comma (1.234,56)"), group);
  m_decimalComma->setObjectName(QStringLiteral("decimalComma"));
  m_skipMoneyMarket = new QCheckBox(QStringLiteral("Skip money market / cash sweep rows"), group);
  m_skipMoneyMarket->setObjectName(QStringLiteral("skipMoneyMarket"));
  auto* hint = new QLabel(QStringLiteral("Click a column in the list, then pick what it holds."), group);
  hint->setWordWrap(true);

  auto* layoutLabel = new QLabel(QStringLiteral("Layout:"), group);
  auto* headerLabel = new QLabel(QStringLiteral("Header line:"), group);
  auto* datesLabel = new QLabel(QStringLiteral("Dates:"), group);
  auto* fileHasLabel = new QLabel(QStringLiteral("File has:"), group);
  auto* roleLabel = new QLabel(QStringLiteral("Selected column holds:"), group);
  auto* settings = new QGridLayout;
  settings->addWidget(layoutLabel, 0, 0);
  settings->addWidget(m_layout, 0, 1);
  settings->addWidget(headerLabel, 0, 2);
  settings->addWidget(m_headerLine, 0, 3);
  settings->addWidget(datesLabel, 1, 0);
  settings->addWidget(m_dates, 1, 1);
  settings->addWidget(fileHasLabel, 1, 2);
  settings->addWidget(m_fileHas, 1, 3);
  settings->setColumnStretch(1, 1);
  settings->setColumnStretch(3, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(roleLabel);
  side->addWidget(m_role);
  side->addWidget(m_decimalComma);
  side->addWidget(m_skipMoneyMarket);
  side->addWidget(hint);
  side->addStretch(1);
  auto* columnsRow = new QHBoxLayout;
  columnsRow->addWidget(m_columns, 1);
  columnsRow->addLayout(side);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addLayout(settings);
  groupLayout->addLayout(columnsRow);
  m_columns->setMaximumHeight(scaled(this, 150));
  // These controls are enabled only for CSV files (see `fillChoosers`).
  m_csvOnly = {m_layout, layoutLabel, m_headerLine, headerLabel, m_fileHas, fileHasLabel, m_columns, hint,
               m_role, roleLabel, m_decimalComma, m_skipMoneyMarket};
  // Date controls are disabled only for OFX files.
  m_datesControls = {m_dates, datesLabel};

  m_rowsModel = new ImportRowsModel(this);
  m_rows = new QTableView(this);
  m_rows->setObjectName(QStringLiteral("rows"));
  m_rows->setModel(m_rowsModel);
  m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_rows->setSelectionMode(QAbstractItemView::SingleSelection);
  m_rows->verticalHeader()->hide();
  m_rows->verticalHeader()->setDefaultSectionSize(m_rows->fontMetrics().height() + 6);
  m_rows->setWordWrap(false);
  m_rows->horizontalHeader()->setHighlightSections(false);
  // The first column also carries the check box.
  const int checkBoxWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_rows) + 8;
  // Each column's base width is scaled to the display, and the first column also gets room for the
  // check box.
  for (int c = 0; c < kReviewColumnCount; ++c)
    m_rows->horizontalHeader()->resizeSection(
        c, scaled(this, ImportRowsModel::columnWidth(c)) + (c == 0 ? checkBoxWidth : 0));
  m_rowsLabel = new QLabel(
      QStringLiteral("Rows to import (uncheck to skip; double-click a row without a symbol to set one):"), this);

  auto* setSymbolButton = new QPushButton(QStringLiteral("Set &Symbol..."), this);
  setSymbolButton->setObjectName(QStringLiteral("setSymbol"));
  auto* checkAllButton = new QPushButton(QStringLiteral("Check &All"), this);
  checkAllButton->setObjectName(QStringLiteral("checkAll"));
  auto* checkNoneButton = new QPushButton(QStringLiteral("Check &None"), this);
  checkNoneButton->setObjectName(QStringLiteral("checkNone"));
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("status"));
  m_status->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  m_commitButton = buttons->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole);
  m_commitButton->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(setSymbolButton);
  buttonRow->addWidget(checkAllButton);
  buttonRow->addWidget(checkNoneButton);
  buttonRow->addStretch(1);
  buttonRow->addWidget(buttons);

  auto* top = new QVBoxLayout(this);
  top->addLayout(fileRow);
  top->addLayout(targetRow);
  top->addWidget(group);
  top->addWidget(m_rowsLabel);
  top->addWidget(m_rows, 1);
  top->addWidget(m_status);
  top->addLayout(buttonRow);
  resize(scaled(this, 1060), scaled(this, 700));
  // These widgets are hidden in action-review mode.
  m_fileOnly = {fileLabel, m_pathLabel, targetLabel, m_target, m_newName, group, setSymbolButton};

  // Each handler returns at once while `m_suppress` is set or before the dialog is initialised.
  connect(m_layout, &QComboBox::currentIndexChanged, this, &CImportDlg::layoutChosen);
  connect(m_headerLine, &QSpinBox::valueChanged, this, &CImportDlg::headerLineChanged);
  connect(m_dates, &QComboBox::currentIndexChanged, this, &CImportDlg::datesChosen);
  connect(m_fileHas, &QComboBox::currentIndexChanged, this, &CImportDlg::fileHasChosen);
  connect(m_columns, &QTreeWidget::itemSelectionChanged, this, &CImportDlg::columnSelected);
  connect(m_role, &QComboBox::currentIndexChanged, this, &CImportDlg::roleChosen);
  connect(m_decimalComma, &QCheckBox::toggled, this, &CImportDlg::decimalCommaToggled);
  connect(m_skipMoneyMarket, &QCheckBox::toggled, this, &CImportDlg::skipMoneyMarketToggled);
  connect(m_account, &QComboBox::currentIndexChanged, this, &CImportDlg::accountChosen);
  connect(m_target, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_suppress && m_initialised) updateTargetName();
  });
  connect(m_rowsModel, &ImportRowsModel::checksChanged, this, &CImportDlg::updateStatus);
  // Double-clicking sets a symbol only in file mode.
  connect(m_rows, &QTableView::doubleClicked, this, [this] {
    if (!m_actionReview) setSymbol();
  });
  connect(setSymbolButton, &QPushButton::clicked, this, &CImportDlg::setSymbol);
  connect(checkAllButton, &QPushButton::clicked, this, [this] { checkAll(true); });
  connect(checkNoneButton, &QPushButton::clicked, this, [this] { checkAll(false); });
  connect(buttons, &QDialogButtonBox::accepted, this, &CImportDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Opens the file into `m_file`, which also sets the starting layout, and fills every control. If
// opening fails, a message is shown and false is returned. The choosers are filled before
// `setLayoutControls` picks their indexes, and `m_result` must exist before the accounts, rows and
// proposed name are filled.
bool CImportDlg::load() {
  const Status opened = openImportFile(m_path, m_file.kind, m_file);
  if (!opened.ok()) {
    showFailure(this, opened);
    return false;
  }
  m_suppress = true;
  fillChoosers();
  m_suppress = false;
  convert();
  setLayoutControls();
  fillColumns();
  fillAccounts();
  fillRows();
  updateTargetName();
  m_initialised = true;
  return true;
}

int CImportDlg::exec() {
  // `load` runs at most once per dialog: a second `exec`, or one in review mode, reuses what is
  // already there.
  if (!m_initialised && !load()) return QDialog::Rejected;
  return QDialog::exec();
}

// Each combo lists items in its enum's order, because the handlers cast the combo index straight
// to DateOrder or ColumnRole. In File has, index 0 means false and index 1 means true.
void CImportDlg::fillChoosers() {
  for (const std::string& name : layoutNames()) m_layout->addItem(toQt(name));
  for (int i = 0; i < kDateOrderCount; ++i) m_dates->addItem(toQt(std::string(dateOrderLabel(static_cast<DateOrder>(i)))));
  m_fileHas->addItem(toQt(std::string(fileHasLabel(false))));
  m_fileHas->addItem(toQt(std::string(fileHasLabel(true))));
  for (int i = 0; i < kColumnRoleCount; ++i) m_role->addItem(toQt(std::string(columnRoleLabel(static_cast<ColumnRole>(i)))));
  m_role->setEnabled(false);

  const bool csv = m_file.kind == ImportKind::csv;
  for (QWidget* w : m_csvOnly) w->setEnabled(csv);
  for (QWidget* w : m_datesControls) w->setEnabled(m_file.kind != ImportKind::ofx);
  m_role->setEnabled(false);

  // Index 0 is a new portfolio, so `m_targets[i]` sits at combo index i+1. The preselected id
  // picks its item; otherwise a new portfolio is chosen.
  m_target->addItem(QStringLiteral("<New portfolio>"));
  m_targets = importTargets(m_store.portfolios());
  int chosen = 0;
  for (size_t i = 0; i < m_targets.size(); ++i) {
    m_target->addItem(toQt(m_targets[i].label));
    if (m_targets[i].id == m_preselected) chosen = static_cast<int>(i) + 1;
  }
  m_target->setCurrentIndex(chosen);
}

// Re-runs the conversion from the current layout. It then re-applies the symbols the user set, so
// they survive every reconversion, and fills the remaining symbols from company names through the
// symbol directory.
void CImportDlg::convert() {
  m_result = convertImport(m_file);
  applySymbolAssignments(m_result, m_assignments);
  const auto directory = symbolDirectory().get();
  completeSymbolsByName(m_result,
                        [&directory](const std::string& name) { return directory->symbolForCompanyName(name); });
}

void CImportDlg::setLayoutControls() {
  const ImportLayout& layout = m_file.layout;
  m_suppress = true;
  const auto& names = layoutNames();
  const auto it = std::find(names.begin(), names.end(), layout.name);
  // A layout name that is not in the list selects the last entry.
  m_layout->setCurrentIndex(it == names.end() ? static_cast<int>(names.size()) - 1 : static_cast<int>(it - names.begin()));
  // The spin box is 1-based. A stored header line of 2 shows as 3, and -1 (no header) shows as 0.
  m_headerLine->setValue(layout.headerLine + 1);
  m_dates->setCurrentIndex(static_cast<int>(layout.dateOrder));
  m_fileHas->setCurrentIndex(layout.holdsPositions ? 1 : 0);
  m_decimalComma->setChecked(layout.decimalComma);
  m_skipMoneyMarket->setChecked(layout.skipMoneyMarket);
  m_suppress = false;
}

void CImportDlg::fillColumns() {
  m_suppress = true;
  m_columns->clear();
  m_role->setEnabled(false);
  if (m_file.kind == ImportKind::csv) {
    const ImportLayout& layout = m_file.layout;
    const CsvTable& table = m_file.table;
    static const CsvRow kNoHeader;
    // Header texts come only from a row index within the table; otherwise all headers are blank.
    const CsvRow& header = layout.headerLine >= 0 && static_cast<size_t>(layout.headerLine) < table.rows.size()
                               ? table.rows[static_cast<size_t>(layout.headerLine)]
                               : kNoHeader;
    // Lists the greater of the role count and the header width, capped at 200.
    const size_t count = std::min<size_t>(std::max(layout.columnRoles.size(), header.size()), kMaxListedColumns);
    for (size_t c = 0; c < count; ++c) {
      const ColumnRole role = c < layout.columnRoles.size() ? layout.columnRoles[c] : ColumnRole::ignore;
      auto* item = new QTreeWidgetItem(m_columns);
      item->setText(0, QString::number(c + 1));
      item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
      item->setText(1, c < header.size() ? toQt(header[c]) : QString());
      item->setText(2, toQt(sampleCell(table, layout.firstDataRow, c)));
      item->setText(3, toQt(std::string(columnRoleLabel(role))));
    }
  }
  m_suppress = false;
}

void CImportDlg::fillAccounts() {
  m_suppress = true;
  // The previous account is kept when its text is still listed. Otherwise `findText` gives -1 and
  // the selection falls back to index 0, which is all accounts.
  const QString previous = m_account->currentIndex() > 0 ? m_account->currentText() : QString();
  m_account->clear();
  m_account->addItem(QStringLiteral("(all accounts)"));
  for (const std::string& account : m_result.accounts) m_account->addItem(toQt(account));
  const int kept = previous.isEmpty() ? 0 : m_account->findText(previous, Qt::MatchExactly);
  m_account->setCurrentIndex(std::max(kept, 0));
  m_account->setEnabled(m_result.accounts.size() > 1);
  m_suppress = false;
}

// Empty means all accounts.
std::string CImportDlg::accountFilter() const {
  return m_account->currentIndex() > 0 ? fromQt(m_account->currentText()) : std::string();
}

void CImportDlg::fillRows() {
  // The current row position is restored after refilling when it is still in range.
  const int current = m_rows->currentIndex().row();
  m_rowsModel->reset(&m_result, accountFilter());
  if (current >= 0 && current < m_rowsModel->rowCount()) m_rows->setCurrentIndex(m_rowsModel->index(current, 0));
  updateStatus();
}

void CImportDlg::updateStatus() { m_status->setText(toQt(reviewStatusText(m_result, m_rowsModel->candidates()))); }

void CImportDlg::updateTargetName() {
  // The proposed name is set again on each call and replaces any name already typed.
  const bool fresh = m_target->currentIndex() == 0;
  m_newName->setEnabled(fresh);
  if (fresh) m_newName->setText(toQt(proposedPortfolioName(m_result, accountFilter(), m_path)));
}

// `rowsOnly` converts and refills the rows. `accounts` also refills the accounts, and
// `columnsAndAccounts` refills the columns as well.
void CImportDlg::reconvert(Refill refill) {
  convert();
  if (refill == Refill::columnsAndAccounts) fillColumns();
  if (refill != Refill::rowsOnly) fillAccounts();
  fillRows();
}

void CImportDlg::layoutChosen(int index) {
  if (m_suppress || !m_initialised || index < 0) return;
  std::string notice;
  // Choosing a layout may produce a notice, which is shown before the controls are reset.
  m_file.layout = chooseLayout(m_file.table, m_file.layout, layoutNames()[static_cast<size_t>(index)], notice);
  if (!notice.empty()) QMessageBox::information(this, appTitle(), toQt(notice));
  setLayoutControls();
  reconvert(Refill::columnsAndAccounts);
}

void CImportDlg::headerLineChanged(int line) {
  if (m_suppress || !m_initialised) return;
  setHeaderLine(m_file.table, m_file.layout, line);
  setLayoutControls();
  reconvert(Refill::columnsAndAccounts);
}

void CImportDlg::datesChosen(int index) {
  if (m_suppress || !m_initialised || index < 0) return;
  m_file.layout.dateOrder = static_cast<DateOrder>(index);
  reconvert(Refill::rowsOnly);
}

void CImportDlg::fileHasChosen(int index) {
  if (m_suppress || !m_initialised || index < 0) return;
  m_file.layout.holdsPositions = index == 1;
  reconvert(Refill::accounts);
}

void CImportDlg::decimalCommaToggled(bool on) {
  if (m_suppress || !m_initialised) return;
  m_file.layout.decimalComma = on;
  reconvert(Refill::rowsOnly);
}

void CImportDlg::skipMoneyMarketToggled(bool on) {
  if (m_suppress || !m_initialised) return;
  m_file.layout.skipMoneyMarket = on;
  reconvert(Refill::rowsOnly);
}

void CImportDlg::columnSelected() {
  if (m_suppress || !m_initialised) return;
  QTreeWidgetItem* item = m_columns->currentItem();
  if (!item) return;
  // The column number is the item's row in the tree.
  const size_t column = static_cast<size_t>(m_columns->indexOfTopLevelItem(item));
  const auto& roles = m_file.layout.columnRoles;
  m_suppress = true;
  // Columns beyond the role list show as ignored.
  m_role->setCurrentIndex(static_cast<int>(column < roles.size() ? roles[column] : ColumnRole::ignore));
  m_role->setEnabled(true);
  m_suppress = false;
}

void CImportDlg::roleChosen(int index) {
  if (m_suppress || !m_initialised || index < 0 || !m_columns->currentItem()) return;
  const int column = m_columns->indexOfTopLevelItem(m_columns->currentItem());
  // Reconverting rebuilds the column tree and loses the selection, so the same column is selected
  // again while muted.
  setColumnRole(m_file.layout, static_cast<size_t>(column), static_cast<ColumnRole>(index));
  setLayoutControls();
  reconvert(Refill::columnsAndAccounts);
  m_suppress = true;
  m_columns->setCurrentItem(m_columns->topLevelItem(column));
  m_role->setEnabled(true);
  m_suppress = false;
}

void CImportDlg::accountChosen() {
  if (m_suppress || !m_initialised) return;
  fillRows();
  if (m_target->currentIndex() == 0) updateTargetName();
}

void CImportDlg::setSymbol() {
  // Maps the view row to the result's row through the account filter; the index is negative when
  // nothing is selected.
  const int at = m_rowsModel->resultIndex(m_rows->currentIndex().row());
  if (at < 0) {
    QMessageBox::information(this, appTitle(), QStringLiteral("Select a row first."));
    return;
  }
  const ImportRow& row = m_result.rows[static_cast<size_t>(at)];
  const QString whose = row.securityName.empty() ? QStringLiteral("this row") : toQt(row.securityName);
  CNameDlg dialog(QStringLiteral("Set Symbol"), QStringLiteral("Ticker symbol for %1:").arg(whose),
                  toQt(row.transaction.symbol), this);
  dialog.setAllowEmpty(true);
  if (dialog.exec() != QDialog::Accepted) return;
  // A text that normalizes to empty is refused.
  const std::string symbol = normalizeSymbol(fromQt(dialog.text()));
  if (symbol.empty()) {
    warnUser(this, QStringLiteral("That is not a valid symbol."));
    return;
  }
  // The assignment is also recorded in `m_assignments`, so `convert` applies it again after a
  // later reconversion.
  assignSymbol(m_result, static_cast<size_t>(at), symbol, m_assignments);
  fillRows();
}

void CImportDlg::checkAll(bool checked) {
  checkAllRows(m_result, checked);
  m_rowsModel->refreshChecks();
  updateStatus();
}

// Returns the portfolio to import into, or null to keep the dialog open.
Node* CImportDlg::chooseTarget() {
  const int index = m_target->currentIndex();
  // A holdings snapshot going into a portfolio that already has transactions needs a Yes; the
  // default answer is No.
  if (index > 0 && static_cast<size_t>(index) <= m_targets.size()) {
    Node* portfolio = m_store.findNode(m_targets[static_cast<size_t>(index) - 1].id);
    if (!portfolio) return nullptr;
    const QString question = QStringLiteral(
        "The file is a holdings snapshot: its positions are added as opening positions on top of what the "
        "portfolio already holds.\n\nImport into this portfolio anyway?");
    if (m_result.holdsPositions && !portfolio->transactions.empty() &&
        QMessageBox::question(this, appTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
            QMessageBox::Yes)
      return nullptr;
    return portfolio;
  }
  // A new portfolio needs a name that is not blank after trimming. Its cash tracking follows the
  // import result.
  const std::string name = trimText(fromQt(m_newName->text()));
  if (name.empty()) {
    warnUser(this, QStringLiteral("Enter a name for the new portfolio."));
    m_newName->setFocus();
    return nullptr;
  }
  Node* created = m_store.addNode(m_store.portfolios(), NodeKind::portfolio, name);
  if (created) created->trackCash = wantsCashTracking(m_result);
  return created;
}

void CImportDlg::acceptActionReview() {
  // The portfolio filter narrows what is listed; OK commits every checked row.
  if (m_result.checkedCount() == 0) {
    warnUser(this, QStringLiteral("No rows are checked."));
    return;
  }
  // The edited rows are copied back into the review before committing.
  m_actionReview->result = m_result;
  const CommitCounts counts = commitActionReview(m_store, *m_actionReview, sharesHeldAt);
  m_store.markDirty();
  m_store.save(SaveNotice::tellUser);
  QMessageBox::information(this, appTitle(),
                           QStringLiteral("Added %1 transactions.").arg(counts.imported) +
                               (counts.duplicates > 0
                                    ? QStringLiteral("\n%1 were already in their portfolios.").arg(counts.duplicates)
                                    : QString()));
  QDialog::accept();
}

// In file mode, only checked rows in the chosen account count.
void CImportDlg::accept() {
  if (m_actionReview) {
    acceptActionReview();
    return;
  }
  const std::string filter = accountFilter();
  const bool anyChecked = std::any_of(m_result.rows.begin(), m_result.rows.end(),
                                      [&](const ImportRow& row) { return row.checked && inAccount(row, filter); });
  if (!anyChecked) {
    warnUser(this, QStringLiteral("No rows are checked."));
    return;
  }
  Node* portfolio = chooseTarget();
  if (!portfolio) return;
  const CommitCounts counts = commitImport(m_store, *portfolio, m_result, filter, sharesHeldAt);
  m_store.markDirty();
  m_store.save(SaveNotice::tellUser);
  // The portfolio is recomputed after the commit so that the report can list its warnings.
  const std::vector<std::string> warnings = computePortfolio(*portfolio).warnings;
  QMessageBox::information(this, appTitle(), toQt(importReport(counts, portfolio->name, warnings)));
  // The portfolio just used is remembered as the preselected target.
  m_preselected = portfolio->id;
  QDialog::accept();
}

}  // namespace pv
