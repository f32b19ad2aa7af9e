// The commands about one holding or portfolio beyond entering transactions: explaining a basis
// and reconciling with the broker's positions.
#include "app/main_frame.h"

#include "accounting/list_row.h"
#include "accounting/node_traits.h"
#include "accounting/ui/explain_dlg.h"
#include "accounting/ui/reconcile_dlg.h"
#include "app/portfolio_picker.h"
#include "app/quote_list.h"
#include "app/transactions_dlg.h"
#include "import/broker_positions.h"
#include "model/app_settings.h"
#include "model/datastore.h"
#include "model/path_text.h"
#include "platform/qt_text.h"
#include "widgets/message_boxes.h"

#include <QFileDialog>

namespace pv {

// Needs a focused row with a symbol and a selected node in the portfolio tree; the node may be a
// group. The dialog only shows information, so nothing is refreshed afterwards.
void CMainFrame::explainHolding() {
  const ListRow* row = m_list->focusedRow();
  const Node* node = selectedNode();
  if (!row || row->symbol.empty() || !node || inWatchlistTree(m_context.store, *node)) return;
  CExplainDlg dialog(*node, row->symbol, this);
  dialog.exec();
}

// The file is chosen and parsed before any portfolio is picked, so a read failure is shown and
// stops the command early. The picker starts on the selection only when that is a portfolio.
void CMainFrame::reconcileWithBroker() {
  const QString file = QFileDialog::getOpenFileName(
      this, QStringLiteral("Reconcile with Broker"), QString(),
      QStringLiteral("Broker positions (*.csv *.txt *.ofx *.qfx);;All files (*)"));
  if (file.isEmpty()) return;
  BrokerPositions broker;
  if (const Status read = readBrokerPositions(pathFromText(fromQt(file)), broker); !read.ok()) {
    showFailure(this, read);
    return;
  }
  const Node* selected = selectedNode();
  Node* portfolio = pickPortfolio(m_context.store, QStringLiteral("Reconcile with Broker"), nullptr, this,
                                  selected && selected->kind == NodeKind::portfolio ? selected : nullptr);
  if (!portfolio) return;
  CReconcileDlg dialog(*portfolio, broker, file, this);
  // The reconcile dialog can open the transactions of one symbol in the chosen portfolio, on top
  // of itself. The reference to dialog stays usable because the connection belongs to that sender
  // and goes away when it is destroyed at the end of this function.
  connect(&dialog, &CReconcileDlg::transactionsRequested, this, [this, portfolio, &dialog](const QString& symbol) {
    CTransactionsDlg transactions(m_context.store, m_context.settings, m_context.appSettings.confirmDelete, *portfolio,
                                  fromQt(symbol), &dialog);
    transactions.exec();
    if (transactions.changed()) refreshAll(ViewRefresh::rows);
  });
  dialog.exec();
}

}  // namespace pv
