#pragma once
#include "import/action_review.h"
#include "import/import_file.h"
#include "import/import_review.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTreeWidget;

namespace pv {

class DataStore;
class ImportRowsModel;

// The review every import passes through: shows how the file was understood, lets the user
// correct the layout (CSV) and the rows, and commits the checked rows into a new or existing
// portfolio. Every change re-converts the unchanged file text, so the rows always match the
// settings; symbols typed for security names survive those conversions.
class CImportDlg final : public QDialog {
  Q_OBJECT

 public:
  CImportDlg(DataStore& store, ImportKind kind, std::filesystem::path path, std::int64_t preselected,
             QWidget* parent = nullptr);
  // Reviews the corporate-action check's proposals instead of a file: no file settings, one
  // account per portfolio, and OK commits each row into its own portfolio.
  CImportDlg(DataStore& store, ActionReview review, QWidget* parent = nullptr);
  ~CImportDlg() override;

  // Reads the file and fills the dialog; on failure tells the user and returns false.
  bool load();
  // Loads, then runs the review; a file that can't be read ends as cancelled.
  int exec() override;
  // The portfolio imported into after OK, else the one given.
  std::int64_t preselected() const { return m_preselected; }
  const ImportResult& importResult() const { return m_result; }
  const ImportLayout& importLayout() const { return m_file.layout; }
  ImportRowsModel& rowsModel() const { return *m_rowsModel; }

  void accept() override;

 private:
  void buildControls();
  void showAsActionReview();
  void acceptActionReview();
  void fillChoosers();
  void convert();
  void setLayoutControls();
  void fillColumns();
  void fillAccounts();
  void fillRows();
  void updateStatus();
  void updateTargetName();
  std::string accountFilter() const;

  void layoutChosen(int index);
  void headerLineChanged(int line);
  void datesChosen(int index);
  void fileHasChosen(int index);
  void columnSelected();
  void roleChosen(int index);
  void decimalCommaToggled(bool on);
  void skipMoneyMarketToggled(bool on);
  void accountChosen();
  void setSymbol();
  void checkAll(bool checked);
  // Re-converts after a layout change and refills what the change may have touched.
  // What a settings change makes stale besides the rows: the column list, the account list, both.
  enum class Refill { rowsOnly, accounts, columnsAndAccounts };
  void reconvert(Refill refill);

  Node* chooseTarget();

  DataStore& m_store;
  std::filesystem::path m_path;
  ImportFile m_file;
  ImportResult m_result;
  SymbolAssignments m_assignments;
  std::vector<ImportTarget> m_targets;
  std::optional<ActionReview> m_actionReview;
  std::int64_t m_preselected = 0;
  bool m_suppress = false;
  bool m_initialised = false;

  QLabel* m_pathLabel = nullptr;
  QComboBox* m_account = nullptr;
  QComboBox* m_target = nullptr;
  QLineEdit* m_newName = nullptr;
  QComboBox* m_layout = nullptr;
  QSpinBox* m_headerLine = nullptr;
  QComboBox* m_dates = nullptr;
  QComboBox* m_fileHas = nullptr;
  QTreeWidget* m_columns = nullptr;
  QComboBox* m_role = nullptr;
  QCheckBox* m_decimalComma = nullptr;
  QCheckBox* m_skipMoneyMarket = nullptr;
  QTableView* m_rows = nullptr;
  ImportRowsModel* m_rowsModel = nullptr;
  QLabel* m_status = nullptr;
  QLabel* m_accountLabel = nullptr;
  QPushButton* m_commitButton = nullptr;
  QLabel* m_rowsLabel = nullptr;
  std::vector<QWidget*> m_fileOnly;  // hidden when reviewing corporate actions
  std::vector<QWidget*> m_csvOnly;
  std::vector<QWidget*> m_datesControls;
};

}  // namespace pv
