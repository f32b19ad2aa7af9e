#pragma once
#include "reports/report.h"

#include <QDialog>
#include <QString>

class QTableView;

namespace pv {

struct BrokerPositions;
struct Node;
class ReportTableModel;

// The broker's positions held against the portfolio's, one row per symbol, with totals; copies
// and exports as CSV. Double-clicking a row asks for that symbol's transactions.
class CReconcileDlg final : public QDialog {
  Q_OBJECT

 public:
  CReconcileDlg(const Node& portfolio, const BrokerPositions& broker, const QString& brokerFile,
                QWidget* parent = nullptr);

  const Report& report() const;

 signals:
  void transactionsRequested(const QString& symbol);

 private:
  void copyToClipboard();
  void exportCsv();

  ReportTableModel* m_model = nullptr;
  QTableView* m_table = nullptr;
};

}  // namespace pv
