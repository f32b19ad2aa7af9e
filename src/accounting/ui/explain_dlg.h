#pragma once
#include "accounting/basis_explanation.h"

#include <QDialog>

#include <string>

class QTreeWidget;

namespace pv {

// How a holding's basis came about: every transaction that touched it, in processing order, and
// each open lot's own history.
class CExplainDlg final : public QDialog {
  Q_OBJECT

 public:
  CExplainDlg(const Node& node, const std::string& symbol, QWidget* parent = nullptr);

  const BasisExplanation& explanation() const { return m_explanation; }

 private:
  QTreeWidget* stepsTable();
  QTreeWidget* lotsTree();

  BasisExplanation m_explanation;
};

}  // namespace pv
