#include "accounting/ui/reconcile_dlg.h"

#include "accounting/reconcile.h"
#include "accounting/ui/signed_cells.h"
#include "import/broker_positions.h"
#include "model/path_text.h"
#include "model/write_file_atomic.h"
#include "platform/qt_text.h"
#include "reports/reconcile_report.h"
#include "widgets/message_boxes.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pv {

CReconcileDlg::CReconcileDlg(const Node& portfolio, const BrokerPositions& broker, const QString& brokerFile,
                             QWidget* parent)
    : QDialog(parent),
      m_report(reconcileReport(reconcile(portfolio, broker.holdings, broker.asOf), portfolio.name,
                               fromQt(QFileInfo(brokerFile).fileName()))) {
  setWindowTitle(toQt(m_report.title));
  auto* subtitle = new QLabel(toQt(m_report.subtitle), this);
  m_table = new QTreeWidget(this);
  m_table->setObjectName(QStringLiteral("reconciliation"));
  m_table->setRootIsDecorated(false);
  m_table->setUniformRowHeights(true);
  m_table->setToolTip(QStringLiteral("Double-click a symbol to see its transactions"));
  fillTable();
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
  connect(m_table, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const int row = m_table->indexOfTopLevelItem(item);
    if (row >= 0 && m_report.rowKind(static_cast<size_t>(row)) == kRowOrdinary) emit transactionsRequested(item->text(0));
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(subtitle);
  layout->addWidget(m_table, 1);
  layout->addWidget(notes);
  layout->addWidget(buttons);
  resize(860, 460);
}

void CReconcileDlg::fillTable() {
  m_table->setColumnCount(static_cast<int>(m_report.columns.size()));
  QStringList titles;
  for (const std::string& title : m_report.columns) titles << toQt(title);
  m_table->setHeaderLabels(titles);
  const bool dark = paletteIsDark(m_table);
  QFont bold = m_table->font();
  bold.setBold(true);
  for (size_t r = 0; r < m_report.rowCount(); ++r) {
    auto* item = new QTreeWidgetItem(m_table);
    for (size_t c = 0; c < m_report.columns.size(); ++c) {
      const int column = static_cast<int>(c);
      item->setText(column, toQt(m_report.cell(r, c)));
      if (m_report.rightAligned[c]) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
      if (m_report.rowKind(r) == kRowTotal) item->setFont(column, bold);
    }
    if (m_report.rowSign(r) != 0)
      item->setForeground(5, listColor(m_report.rowSign(r) > 0 ? kListPositive : kListNegative, dark));
    if (m_report.rowFlags(r) & kFlagAlert) {
      item->setForeground(6, listColor(kListNegative, dark));
      item->setFont(6, bold);
    }
  }
  const int widths[] = {90, 100, 110, 110, 110, 120, 130};
  for (int c = 0; c < 7; ++c) {
    m_table->setColumnWidth(c, widths[c]);
    if (m_report.rightAligned[static_cast<size_t>(c)])
      m_table->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
}

void CReconcileDlg::copyToClipboard() { QApplication::clipboard()->setText(toQt(reportClipboardText(m_report))); }

void CReconcileDlg::exportCsv() {
  QFileDialog dialog(this, QStringLiteral("Export Reconciliation"), toQt(reportFileName(m_report) + ".csv"),
                     QStringLiteral("CSV files (*.csv);;All files (*.*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const Status written = writeFileAtomic(pathFromText(fromQt(dialog.selectedFiles().front())), reportCsv(m_report));
  if (!written.ok()) showFailure(this, written);
}

}  // namespace pv
