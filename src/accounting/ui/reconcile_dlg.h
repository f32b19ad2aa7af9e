#pragma once
#include "reports/report.h"

#include <QDialog>
#include <QString>

class QTreeWidget;

namespace pv {

struct BrokerPositions;
struct Node;

// The broker's positions held against the portfolio's, one row per symbol, with totals; copies
// and exports as CSV. Double-clicking a row asks for that symbol's transactions.
class CReconcileDlg final : public QDialog {
  Q_OBJECT

 public:
  CReconcileDlg(const Node& portfolio, const BrokerPositions& broker, const QString& brokerFile,
                QWidget* parent = nullptr);

  const Report& report() const { return m_report; }

 signals:
  void transactionsRequested(const QString& symbol);

 private:
  void fillTable();
  void copyToClipboard();
  void exportCsv();

  Report m_report;
  QTreeWidget* m_table = nullptr;
};

}  // namespace pv
