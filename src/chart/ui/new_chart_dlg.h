#pragma once
#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

namespace pv {

// Asks for one or more chart symbols: another symbol for the chart, or symbols to compare with.
class CNewChartDlg final : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { changeSymbol, compare };
  CNewChartDlg(Mode mode, const std::string& symbol, QWidget* parent = nullptr);

  std::string text() const;
  void accept() override;

 private:
  QLineEdit* m_edit;
};

}  // namespace pv
