#pragma once
#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace pv {

// Finds symbols by company name for the dialog's "&Search..." button and returns the chosen ones
// as text ("ACME, BRK.B"), empty when none. The program sets it once it has its network client and settings;
// without it the button is not offered.
using ChartSymbolSearch = std::function<std::string(QWidget* parent)>;
void setChartSymbolSearch(ChartSymbolSearch search);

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
