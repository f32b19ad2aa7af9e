#pragma once
#include "reports/report.h"

#include <QAbstractTableModel>
#include <QFont>

class QTableView;
class QWidget;

namespace pv {

// A report as a table view shows it: texts are made for the rows on screen only, so a report of
// a hundred thousand lots opens at once. Rows are painted by the rule paper uses too.
class ReportTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ReportTableModel(QObject* parent = nullptr);

  void setReport(Report report, bool dark, const QFont& font);
  const Report& report() const { return m_report; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  Qt::Alignment alignment(size_t column) const;

  Report m_report;
  bool m_dark = false;
  QFont m_bold;
  QFont m_italic;
};

// A table view over the model as every report window shows one: whole rows selected, one line
// per row, no row numbers.
QTableView* makeReportView(ReportTableModel* model, QWidget* parent);

// Lets the texts of the report's headings and totals run on over the empty cells after them.
void spanReportRows(QTableView* view, const Report& report);

}  // namespace pv
