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
namespace {

// "No chart data for: A, B." or nothing.
std::string missingDataText(const std::vector<std::string>& symbols) {
  std::string text;
  for (const std::string& symbol : symbols) text += (text.empty() ? "No chart data for: " : ", ") + symbol;
  return text.empty() ? text : text + ".";
}

}  // namespace

void CMainFrame::reviewCorporateActions() {
  const Node& node = reportNode(m_context.store, m_selectedId);
  if (inWatchlistTree(m_context.store, node)) return;
  // The program's one chart loader: one cache, one pacing gate with the chart panel.
  CCorporateActionsDlg fetch(node, chartDefaults().loader, this);
  if (fetch.exec() != QDialog::Accepted) return;
  const ActionCheck check = checkCorporateActions(node, fetch.events());
  if (check.proposals.empty() && check.questions.empty()) {
    const std::string missing = missingDataText(fetch.withoutData());
    QMessageBox::information(this, appTitle(),
                             QStringLiteral("No missing splits or dividends were found.") +
                                 (missing.empty() ? QString() : QStringLiteral("\n") + toQt(missing)));
    return;
  }
  ActionReview proposals = actionReview(node, check);
  if (const std::string missing = missingDataText(fetch.withoutData()); !missing.empty())
    proposals.result.messages.push_back(missing);
  CImportDlg review(m_context.store, std::move(proposals), this);
  if (review.exec() == QDialog::Accepted) refreshAll(ViewRefresh::rows);
}

}  // namespace pv
