#pragma once
#include "reports/report.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace pv {

class DataStore;
class QuoteTable;
class SettingsStore;
struct PrintableTable;
class ReportTableModel;

// One of the three reports of a node, rebuilt whenever the report, the dates or the grouping
// change; exported as CSV, copied as tab-separated text or printed.
class CReportDlg final : public QDialog {
  Q_OBJECT

 public:
  CReportDlg(const DataStore& store, const QuoteTable& quotes, SettingsStore& settings, ReportKind kind,
             std::int64_t nodeId, bool dark, QWidget* parent = nullptr);

  const Report& report() const;
  QTableView* list() const { return m_list; }
  // Writes the CSV text to the file, replacing it atomically; false with the error shown.
  bool writeCsv(const QString& path);
  void copyToClipboard() const;
  // The report as it is shown, for paper: column widths as on screen, rows styled and coloured.
  PrintableTable printableReport() const;

  void done(int result) override;

 private:
  void rebuild();
  // Wide enough for the columns, as far as the screen allows.
  void sizeToColumns();
  void saveColumnWidths();
  void applyColumnWidths();
  void exportCsv();
  void showControlsForKind();
  ReportKind kind() const;

  const DataStore& m_store;
  const QuoteTable& m_quotes;
  SettingsStore& m_settings;
  std::int64_t m_nodeId;
  bool m_dark;
  int m_shownKind = -1;
  QComboBox* m_kind;
  QCheckBox* m_fromOn;
  QDateEdit* m_from;
  QCheckBox* m_toOn;
  QDateEdit* m_to;
  QLabel* m_byLabel;
  QComboBox* m_by;
  QLabel* m_heading;
  ReportTableModel* m_model;
  QTableView* m_list;
  std::vector<QPushButton*> m_outputs;  // export, copy and print: nothing to give while the range is refused
};

}  // namespace pv
