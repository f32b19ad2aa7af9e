// The corporate-action check: fetch the chart data's splits and dividends, then review what the
// portfolios miss in the import review window.
#include "app/main_frame.h"

#include "accounting/corporate_actions.h"
#include "accounting/node_traits.h"
#include "app/corporate_actions_dlg.h"
#include "chart/chart_defaults.h"
#include "import/action_review.h"
#include "import/ui/import_dlg.h"
#include "model/datastore.h"
#include "platform/qt_text.h"
#include "reports/report_builders.h"
#include "widgets/message_boxes.h"

#include <QMessageBox>

namespace pv {

void CMainFrame::reviewCorporateActions() {
  const Node& node = reportNode(m_context.store, m_selectedId);
  if (inWatchlistTree(m_context.store, node)) return;
  // The program's one chart loader: one cache, one pacing gate with the chart panel.
  CCorporateActionsDlg fetch(node, chartDefaults().loader, this);
  if (fetch.exec() != QDialog::Accepted) return;
  const ActionCheck check = checkCorporateActions(node, fetch.events());
  if (check.proposals.empty() && check.questions.empty()) {
    QString text = QStringLiteral("No missing splits or dividends were found.");
    const std::vector<std::string> missing = fetch.withoutData();
    for (size_t i = 0; i < missing.size(); ++i)
      text += (i == 0 ? QStringLiteral("\nNo chart data for: ") : QStringLiteral(", ")) + toQt(missing[i]);
    QMessageBox::information(this, appTitle(), text);
    return;
  }
  CImportDlg review(m_context.store, actionReview(node, check), this);
  if (review.exec() == QDialog::Accepted) refreshAll(ViewRefresh::rows);
}

}  // namespace pv
