/*
 * Builds a read-only reconciliation window. The constructor runs reconcile on the portfolio and
 * the broker's holdings as of the broker's date. It turns the result into a report titled with the
 * portfolio name and the broker file's bare name, and hands that report to a ReportTableModel
 * shown in a report view. From then on, report(), copying and CSV export all read the report back
 * from the model. Double-clicking an ordinary row emits transactionsRequested with that row's
 * first cell, and the receiver decides what to open.
 */
#include "accounting/ui/reconcile_dlg.h"

#include "accounting/reconcile.h"
#include "accounting/ui/signed_cells.h"
#include "import/broker_positions.h"
#include "model/path_text.h"
#include "model/write_file_atomic.h"
#include "platform/qt_text.h"
#include "reports/reconcile_report.h"
#include "reports/ui/report_table_model.h"
#include "widgets/message_boxes.h"
#include "widgets/save_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <iterator>

namespace pv {

CReconcileDlg::CReconcileDlg(const Node& portfolio, const BrokerPositions& broker, const QString& brokerFile,
                             QWidget* parent)
    : QDialog(parent), m_model(new ReportTableModel(this)), m_table(makeReportView(m_model, this)) {
  m_table->setObjectName(QStringLiteral("reconciliation"));
  m_table->setToolTip(QStringLiteral("Double-click a symbol to see its transactions"));
  // The report must be set before the column-width loop below, because the model's column count
  // comes from it.
  m_model->setReport(reconcileReport(reconcile(portfolio, broker.holdings, broker.asOf), portfolio.name,
                                     fromQt(QFileInfo(brokerFile).fileName())),
                     paletteIsDark(m_table), m_table->font());
  const int widths[] = {90, 100, 110, 110, 110, 120, 130};
  // Only as many widths as both the array and the model have are applied. With five columns the
  // last two numbers go unused; with nine, the last two columns keep their default width.
  for (int c = 0; c < m_model->columnCount() && c < static_cast<int>(std::size(widths)); ++c)
    m_table->setColumnWidth(c, widths[c]);
  setWindowTitle(toQt(report().title));
  auto* subtitle = new QLabel(toQt(report().subtitle), this);

  auto* notes = new QLabel(this);
  notes->setObjectName(QStringLiteral("notes"));
  notes->setWordWrap(true);
  QStringList lines;
  for (const std::string& message : broker.messages) lines << toQt(message);
  lines << QStringLiteral("Shares count as equal within half a thousandth of a share; cost within one cent per lot or 0.01 %.");
  notes->setText(lines.join('\n'));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* copy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
  QPushButton* exportButton = buttons->addButton(QStringLiteral("&Export..."), QDialogButtonBox::ActionRole);
  connect(copy, &QPushButton::clicked, this, &CReconcileDlg::copyToClipboard);
  connect(exportButton, &QPushButton::clicked, this, &CReconcileDlg::exportCsv);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    const auto row = static_cast<size_t>(index.row());
    // isValid is tested first, so the row of an invalid index (-1, a huge value once cast) is
    // never passed to rowKind. Totals and other non-ordinary rows emit nothing.
    if (index.isValid() && report().rowKind(row) == kRowOrdinary) emit transactionsRequested(toQt(report().cell(row, 0)));
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(subtitle);
  layout->addWidget(m_table, 1);
  layout->addWidget(notes);
  layout->addWidget(buttons);
  resize(860, 460);
}

const Report& CReconcileDlg::report() const { return m_model->report(); }

void CReconcileDlg::copyToClipboard() { QApplication::clipboard()->setText(toQt(reportClipboardText(report()))); }

void CReconcileDlg::exportCsv() {
  const QString path =
      askCsvSavePath(this, QStringLiteral("Export Reconciliation"), toQt(reportFileName(report())));
  // An empty path means the save dialog was cancelled, so nothing is written.
  if (path.isEmpty()) return;
  const Status written = writeFileAtomic(pathFromText(fromQt(path)), reportCsv(report()));
  if (!written.ok()) showFailure(this, written);
}

}  // namespace pv
