#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pv {

struct Node;

// A portfolio's name, currency, shown cost basis, lot method and cash tracking; OK writes the
// checked values into the node.
class CPortfolioDlg final : public QDialog {
  Q_OBJECT

 public:
  CPortfolioDlg(Node& portfolio, QWidget* parent = nullptr);
  void accept() override;

 private:
  Node& m_node;
  QLineEdit* m_name;
  QLineEdit* m_currency;
  QComboBox* m_costMethod;
  QComboBox* m_lotMethod;
  QCheckBox* m_trackCash;
};

}  // namespace pv
