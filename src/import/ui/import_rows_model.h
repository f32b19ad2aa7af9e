#pragma once
#include "import/import_result.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace pv {

// The proposed rows of an import as a table with a check box in the first column. It lists
// the first rows that pass the account filter, each remembering its index in the result, so a
// file of tens of thousands of rows costs the view nothing more than the rows on screen.
class ImportRowsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ImportRowsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // The result must outlive the model or the next reset.
  void reset(ImportResult* result, const std::string& accountFilter);
  // Lets the user correct the date and the amount (a split's ratio) of the rows that are not
  // questions.
  void setEditable(bool editable) { m_editable = editable; }
  // Repaints every check box after the checks changed all at once.
  void refreshChecks();
  // Index in the result of a listed row; -1 when out of range.
  int resultIndex(int row) const;
  // How many rows passed the filter, listed or not.
  size_t candidates() const { return m_candidates; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Width of each column at 96 dpi.
  static int columnWidth(int column);

 signals:
  void checksChanged();

 private:
  ImportResult* m_result = nullptr;
  std::vector<int> m_listed;
  size_t m_candidates = 0;
  bool m_editable = false;
};

}  // namespace pv
