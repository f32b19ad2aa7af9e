/*
 * A dialog that shows a transactions, gain/loss or allocation report for one node, rebuilt from
 * the data store each time a chooser changes. rebuild() checks the date range, builds the report
 * into the table model, and enables the output buttons only for a valid range. Column widths are
 * kept per report kind in 96-dpi units. They are saved before each rebuild and on close, and
 * restored after each rebuild. The window's placement is restored from settings, and when nothing
 * is saved the window is sized to its columns. Export, copy and print all work from the report the
 * model holds.
 */
#include "reports/ui/report_dlg.h"

#include "accounting/list_cells.h"
#include "model/datastore.h"
#include "model/path_text.h"
#include "model/settings_store.h"
#include "model/write_file_atomic.h"
#include "platform/qt_text.h"
#include "reports/report_builders.h"
#include "reports/report_row_look.h"
#include "reports/ui/print_job.h"
#include "reports/ui/report_colours.h"
#include "reports/ui/report_table_model.h"
#include "widgets/message_boxes.h"
#include "widgets/number_field.h"
#include "widgets/save_dialog.h"
#include "widgets/theme.h"
#include "widgets/window_placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace pv {
namespace {

constexpr const char* kLayoutSection = "Layout";
constexpr const char* kPlacementName = "ReportPlacement";
constexpr int kOpeningWidth = 980;
constexpr int kOpeningHeight = 560;
// Room for a window frame, which the screen's work area has to hold too but the window's own
// size does not count.
constexpr int kFrameAllowance = 32;

// One settings key per report kind, so each kind keeps its own column widths.
std::string widthsKey(int kind) { return "Report" + std::to_string(kind); }

// Starts at today and disabled. Its check box's toggled connection enables it.
QDateEdit* datePicker(QWidget* parent, const char* name) {
  QDateEdit* picker = makeDatePicker(parent);
  picker->setObjectName(QString::fromUtf8(name));
  picker->setDate(toQDate(todayDate()));
  picker->setEnabled(false);
  return picker;
}

QCheckBox* boundCheck(QWidget* parent, const char* text, const char* name) {
  auto* check = new QCheckBox(QString::fromUtf8(text), parent);
  check->setObjectName(QString::fromUtf8(name));
  return check;
}

}  // namespace

CReportDlg::CReportDlg(const DataStore& store, const QuoteTable& quotes, SettingsStore& settings, ReportKind kind,
                       std::int64_t nodeId, bool dark, QWidget* parent)
    : QDialog(parent),
      m_store(store),
      m_quotes(quotes),
      m_settings(settings),
      m_nodeId(nodeId),
      m_dark(dark),
      m_kind(new QComboBox(this)),
      m_fromOn(boundCheck(this, "From:", "fromOn")),
      m_from(datePicker(this, "from")),
      m_toOn(boundCheck(this, "To:", "toOn")),
      m_to(datePicker(this, "to")),
      m_byLabel(new QLabel(QStringLiteral("By:"), this)),
      m_by(new QComboBox(this)),
      m_heading(new QLabel(this)),
      m_model(new ReportTableModel(this)),
      m_list(makeReportView(m_model, this)) {
  setWindowTitle(QStringLiteral("Report"));
  setSizeGripEnabled(true);
  m_kind->setObjectName(QStringLiteral("report"));
  m_by->setObjectName(QStringLiteral("by"));
  m_heading->setObjectName(QStringLiteral("heading"));
  m_list->setObjectName(QStringLiteral("list"));
  // kind() casts the combo index straight back to ReportKind, and the constructor sets the index
  // from one. So the items must stay in the order of the enum's values.
  for (const ReportKind k : {ReportKind::transactions, ReportKind::gainLoss, ReportKind::allocation})
    m_kind->addItem(QString::fromUtf8(reportKindText(k)));
  // The By combo's index is likewise cast to AllocationGrouping in rebuild(), so this order must
  // match that enum's values.
  for (const AllocationGrouping g :
       {AllocationGrouping::symbol, AllocationGrouping::category, AllocationGrouping::portfolio})
    m_by->addItem(QString::fromUtf8(groupingText(g)));
  m_kind->setCurrentIndex(static_cast<int>(kind));
  m_byLabel->setBuddy(m_by);
  QFont headingFont = m_heading->font();
  headingFont.setBold(true);
  m_heading->setFont(headingFont);


  auto* exportButton = new QPushButton(QStringLiteral("&Export CSV..."), this);
  auto* copy = new QPushButton(QStringLiteral("&Copy"), this);
  auto* print = new QPushButton(QStringLiteral("&Print..."), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  m_outputs = {exportButton, copy, print};
  // Turned off so that pressing Enter does not trigger an export or a print. m_outputs is also
  // used to enable or disable the three buttons together.
  for (QPushButton* button : m_outputs) button->setAutoDefault(false);
  connect(exportButton, &QPushButton::clicked, this, &CReportDlg::exportCsv);
  connect(copy, &QPushButton::clicked, this, &CReportDlg::copyToClipboard);
  // Printing takes the list's current column widths, so the paper follows what is on screen.
  connect(print, &QPushButton::clicked, this, [this] { printTable(this, printableReport()); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  connect(m_kind, &QComboBox::currentIndexChanged, this, &CReportDlg::rebuild);
  connect(m_by, &QComboBox::currentIndexChanged, this, &CReportDlg::rebuild);
  for (auto [check, picker] : {std::pair{m_fromOn, m_from}, std::pair{m_toOn, m_to}}) {
    connect(check, &QCheckBox::toggled, picker, &QWidget::setEnabled);
    connect(check, &QCheckBox::toggled, this, &CReportDlg::rebuild);
    connect(picker, &QDateEdit::dateChanged, this, &CReportDlg::rebuild);
  }

  auto* choosers = new QHBoxLayout;
  auto* kindLabel = new QLabel(QStringLiteral("Report:"), this);
  kindLabel->setBuddy(m_kind);
  for (QWidget* w : std::initializer_list<QWidget*>{kindLabel, m_kind, m_fromOn, m_from, m_toOn, m_to, m_byLabel, m_by})
    choosers->addWidget(w);
  choosers->addStretch(1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {exportButton, copy, print}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choosers);
  layout->addWidget(m_heading);
  layout->addWidget(m_list, 1);
  layout->addLayout(buttons);

  // Builds the report first, so the columns have widths before the window is sized from them when
  // no placement is saved.
  rebuild();
  if (!restorePlacement(*this, m_settings, kLayoutSection, kPlacementName)) sizeToColumns();
}

void CReportDlg::sizeToColumns() {
  int columns = 0;
  for (int c = 0; c < m_model->columnCount(); ++c) columns += m_list->columnWidth(c);
  const QMargins margins = layout()->contentsMargins();
  // Chrome covers the list's frame on both sides, a vertical scroll bar, the layout's side margins
  // and 2 spare pixels.
  const int chrome = 2 * m_list->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list) +
                     margins.left() + margins.right() + 2;
  // Shown over its parent, on the parent's screen.
  const QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
  const QRect area = shownOn->availableGeometry();
  // Opens at least 980 wide, wider when the columns need it, and never wider or taller than the
  // work area less a frame. For example, 1200 of columns plus 40 of chrome on a 1920-wide area
  // opens 1240 wide.
  resize(std::min(std::max(kOpeningWidth, columns + chrome), area.width() - kFrameAllowance),
         std::min(kOpeningHeight, area.height() - kFrameAllowance));
}

ReportKind CReportDlg::kind() const { return static_cast<ReportKind>(m_kind->currentIndex()); }

void CReportDlg::showControlsForKind() {
  const bool allocation = kind() == ReportKind::allocation;
  m_byLabel->setVisible(allocation);
  m_by->setVisible(allocation);
  for (QWidget* w : std::initializer_list<QWidget*>{m_fromOn, m_from, m_toOn, m_to}) w->setVisible(!allocation);
}

const Report& CReportDlg::report() const { return m_model->report(); }

void CReportDlg::rebuild() {
  // m_shownKind still names the kind that was on show, so its widths are saved under that kind's
  // key before the model changes.
  saveColumnWidths();
  showControlsForKind();
  // An unchecked bound is passed as 0.
  const DayNumber from = m_fromOn->isChecked() ? fromQDate(m_from->date()) : 0;
  const DayNumber to = m_toOn->isChecked() ? fromQDate(m_to->date()) : 0;
  // Allocation has no dates: pickers left inverted from another report do not stop it.
  const Status range = kind() == ReportKind::allocation ? Status::success() : checkReportRange(from, to);
  for (QPushButton* button : m_outputs) button->setEnabled(range.ok());
  // The palette is set whether or not it is red, so an error colour clears once the range is valid
  // again.
  QPalette headingPalette;  // nothing of its own: the dialog's colours
  if (!range.ok()) headingPalette.setColor(QPalette::WindowText, listColor(kListNegative, m_dark));
  m_heading->setPalette(headingPalette);
  // A range that covers no day shows no rows, rather than totals of nothing that read like a result.
  m_model->setReport(range.ok() ? buildReport(m_store, reportNode(m_store, m_nodeId), m_quotes, kind(), from, to,
                                              static_cast<AllocationGrouping>(m_by->currentIndex()))
                                : Report(),
                     m_dark, m_list->font());
  spanReportRows(m_list, report());
  if (range.ok()) {
    setWindowTitle(toQt(report().title));
    m_heading->setText(toQt(report().title) + QStringLiteral("  \u2212  ") + toQt(report().subtitle));
  } else {
    m_heading->setText(toQt(range.text) + QStringLiteral(" Choose a From date on or before the To date."));
  }
  // Updated only after the new report is in the model, so applyColumnWidths reads the new kind's
  // widths.
  m_shownKind = static_cast<int>(kind());
  applyColumnWidths();
}

void CReportDlg::saveColumnWidths() {
  const int columns = m_model->columnCount();
  // Skips saving while no kind has been shown yet (m_shownKind below 0) or while the list has no
  // columns.
  if (m_shownKind < 0 || columns == 0) return;
  const int dpi = std::max(1, m_list->logicalDpiX());
  std::vector<int> widths;
  // Stored in 96-dpi units, with the dpi at least 1 to avoid dividing by zero. For example, 150
  // pixels at 144 dpi is stored as 100.
  for (int c = 0; c < columns; ++c) widths.push_back(m_list->columnWidth(c) * 96 / dpi);
  m_settings.writeText("Columns", widthsKey(m_shownKind), columnWidthsText(widths));
}

void CReportDlg::applyColumnWidths() {
  // Fits the columns to their contents first, so with nothing saved they keep these widths. The
  // fitted widths are also handed to columnWidthsFrom with the saved text.
  m_list->resizeColumnsToContents();
  const std::string saved = m_settings.text("Columns", widthsKey(m_shownKind));
  if (saved.empty()) return;
  const int dpi = std::max(1, m_list->logicalDpiX());
  const int columns = m_model->columnCount();
  std::vector<int> sized;
  for (int c = 0; c < columns; ++c) sized.push_back(m_list->columnWidth(c) * 96 / dpi);
  const std::vector<int> widths = columnWidthsFrom(saved, sized);
  // Converts back to device pixels, for example 100 * 144 / 96 = 150.
  for (int c = 0; c < columns; ++c) m_list->setColumnWidth(c, widths[static_cast<size_t>(c)] * dpi / 96);
}

void CReportDlg::done(int result) {
  saveColumnWidths();
  // The placement is saved only while the dialog is visible.
  if (isVisible()) savePlacement(*this, m_settings, kLayoutSection, kPlacementName);
  QDialog::done(result);
}

void CReportDlg::exportCsv() {
  const QString path = askCsvSavePath(this, QStringLiteral("Export CSV"), toQt(reportFileName(report())));
  // An empty path means the save dialog was cancelled.
  if (!path.isEmpty()) writeCsv(path);
}

bool CReportDlg::writeCsv(const QString& path) {
  // Writes through an atomic replace. A failure is shown to the user and also returned to the
  // caller.
  const Status written = writeFileAtomic(pathFromText(fromQt(path)), reportCsv(report()));
  if (!written.ok()) showFailure(this, written);
  return written.ok();
}

void CReportDlg::copyToClipboard() const { QApplication::clipboard()->setText(toQt(reportClipboardText(report()))); }

PrintableTable CReportDlg::printableReport() const {
  const Report& shown = report();
  std::vector<QStringList> rows;
  for (size_t r = 0; r < shown.rowCount(); ++r) {
    QStringList cells;
    for (const std::string& cell : shown.rowCells(r)) cells << toQt(cell);
    rows.push_back(std::move(cells));
  }
  PrintableTable table;
  table.title = toQt(shown.title);
  table.subtitle = toQt(shown.subtitle);
  // The table carries the list's on-screen column widths in pixels together with their dpi, so the
  // printing code can convert them.
  table.screenDpi = m_list->logicalDpiX() > 0 ? m_list->logicalDpiX() : 96;
  for (size_t c = 0; c < shown.columns.size(); ++c)
    table.columns.push_back({toQt(shown.columns[c]), shown.rightAligned[c], m_list->columnWidth(static_cast<int>(c))});
  for (size_t r = 0; r < shown.rowCount(); ++r) {
    std::vector<QColor> colours;
    for (qsizetype c = 0; c < rows[r].size(); ++c) {
      const ReportInk ink = reportCellInk(shown, r, static_cast<size_t>(c));
      // Always uses the light colours, whatever the screen's theme, since the report prints on
      // paper. Normal ink is left invalid, so the printer's default ink applies.
      colours.push_back(ink == ReportInk::normal ? QColor() : reportInkColour(ink, false));
    }
    table.rows.push_back(std::move(rows[r]));
    table.rowStyle.push_back(shown.rowKind(r));
    table.rowBackground.push_back(reportFillColour(reportRowLook(shown, r).fill, false));
    table.cellColour.push_back(std::move(colours));
  }
  return table;
}

}  // namespace pv
