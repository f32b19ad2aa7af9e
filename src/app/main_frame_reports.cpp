// The main window's reports, performance, printing and transaction export commands.
#include "app/main_frame.h"

#include "app/quote_list.h"
#include "app/quote_list_print.h"
#include "chart/chart_defaults.h"
#include "model/datastore.h"
#include "model/path_text.h"
#include "model/text_utils.h"
#include "model/write_file_atomic.h"
#include "platform/qt_text.h"
#include "platform/qt_user_notifier.h"
#include "reports/report_builders.h"
#include "reports/ui/performance_dlg.h"
#include "reports/ui/print_job.h"
#include "reports/ui/report_dlg.h"
#include "widgets/save_dialog.h"

namespace pv {

// Prints the list as it stands now, titled with the selected node's name, or Quotes when nothing
// is selected.
void CMainFrame::printList() {
  const Node* node = selectedNode();
  printTable(this, printableList(*m_list, node ? toQt(node->name) : QStringLiteral("Quotes")));
}

// The report is scoped to the selected node id; the dark flag carries the window's colour scheme
// into the dialog.
void CMainFrame::showReport(ReportKind kind) {
  CReportDlg dialog(m_context.store, m_context.quotes, m_context.settings, kind, m_selectedId, m_dark, this);
  dialog.exec();
}

void CMainFrame::showPerformance() {
  // The program's one chart loader, which the chart panel uses too: one cache, one pacing gate.
  CPerformanceDlg dialog(m_context.store, m_context.settings, chartDefaults().loader, m_selectedId, m_dark, this);
  dialog.exec();
}

// Proposes the node's name passed through fileNameFrom plus " transactions.csv". A cancelled
// dialog yields an empty path and writes nothing. The result is not checked here because
// writeTransactionsCsv reports its own failure.
void CMainFrame::exportTransactions() {
  const Node& node = reportNode(m_context.store, m_selectedId);
  const std::string proposed = fileNameFrom(node.name + " transactions") + ".csv";
  const QString path = askCsvSavePath(this, QStringLiteral("Export Transactions"), toQt(proposed));
  if (!path.isEmpty()) writeTransactionsCsv(path);
}

// Builds the transactions report for the selected node and writes it as CSV through an atomic
// write. A failure shows the status text as an error message, and the return value tells whether
// the file was written.
bool CMainFrame::writeTransactionsCsv(const QString& path) {
  const Node& node = reportNode(m_context.store, m_selectedId);
  const Report report = buildTransactionsReport(m_context.store, node, 0, 0);
  const Status written = writeFileAtomic(pathFromText(fromQt(path)), reportCsv(report));
  if (!written.ok()) m_context.notifier.showMessage(written.text, MessageIcon::error);
  return written.ok();
}

}  // namespace pv
