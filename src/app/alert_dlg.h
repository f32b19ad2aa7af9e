#pragma once
#include "model/records.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pv {

class DataStore;
class QuoteTable;

// One alert: its symbol, the quantity watched, the direction, the threshold, the portfolio
// whose position gives Gain %, a note and the switch; the current value is shown as it changes.
class CAlertDlg final : public QDialog {
  Q_OBJECT

 public:
  CAlertDlg(const DataStore& store, const QuoteTable& quotes, Alert alert, bool isNew, QWidget* parent = nullptr);
  // The edited alert after OK (re-armed when its condition or symbol changed).
  const Alert& alert() const { return m_alert; }

  void accept() override;

 private:
  void updateCurrentValue();
  Alert editedAlert() const;

  const DataStore& m_store;
  const QuoteTable& m_quotes;
  Alert m_alert;
  QLineEdit* m_symbol;
  QComboBox* m_field;
  QComboBox* m_direction;
  QLineEdit* m_value;
  QLabel* m_portfolioLabel;
  QComboBox* m_portfolio;
  QLineEdit* m_note;
  QCheckBox* m_enabled;
  QLabel* m_now;
};

// The number forms of the alert lists: volume as money, percents with "%", prices.
std::string alertListNumber(AlertField field, double value);

}  // namespace pv
