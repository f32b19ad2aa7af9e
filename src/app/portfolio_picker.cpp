/*
 * Finds the portfolios under a node and lets the user choose one by its path below the root.
 * Portfolios are gathered depth-first. pickPortfolio shows a message and returns null when there
 * are none, returns a lone portfolio without asking, and otherwise offers the paths in a name
 * dialog in pick mode.
 */
#include "app/portfolio_picker.h"

#include "widgets/name_dlg.h"
#include "widgets/number_field.h"
#include "model/datastore.h"
#include "platform/qt_text.h"

#include <QMessageBox>
#include <QStringList>

namespace pv {
namespace {

// Pre-order: a node comes before its children, which keep their order; the start node counts if it
// is a portfolio.
void collectPortfolios(Node& node, std::vector<Node*>& out) {
  if (node.kind == NodeKind::portfolio) out.push_back(&node);
  for (const auto& child : node.children) collectPortfolios(*child, out);
}

}  // namespace

std::vector<Node*> portfoliosUnder(Node& node) {
  std::vector<Node*> out;
  collectPortfolios(node, out);
  return out;
}

QString pathBelowRoot(const Node& node) {
  QStringList names;
  // Stops at the node without a parent, so the root's name is left out: Root > Retirement > IRA
  // gives "Retirement / IRA".
  for (const Node* n = &node; n && n->parent; n = n->parent) names.prepend(toQt(n->name));
  return names.join(QStringLiteral(" / "));
}

Node* pickPortfolio(DataStore& store, const QString& title, Node* start, QWidget* parent, const Node* preselected) {
  const std::vector<Node*> portfolios = portfoliosUnder(start ? *start : store.portfolios());
  if (portfolios.empty()) {
    QMessageBox::information(parent, appTitle(), QStringLiteral("Create a portfolio first (File > New Portfolio)."));
    return nullptr;
  }
  if (portfolios.size() == 1) return portfolios.front();
  QStringList paths;
  QString first;
  for (const Node* node : portfolios) {
    paths << pathBelowRoot(*node);
    if (node == preselected) first = paths.back();
  }
  // Opens on the preselected portfolio's path when it is in the list, otherwise on the first path.
  CNameDlg dialog(title, QStringLiteral("Portfolio:"), first.isEmpty() ? paths.front() : first, parent);
  dialog.setMode(CNameDlg::Mode::pick);
  dialog.setEntries(paths);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  // Matched by exact text, so duplicate paths resolve to the first one, and text matching no path
  // returns null.
  const qsizetype index = paths.indexOf(dialog.text());
  return index >= 0 ? portfolios[static_cast<size_t>(index)] : nullptr;
}

}  // namespace pv
