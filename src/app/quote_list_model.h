#pragma once
#include "accounting/list_cells.h"

#include <QAbstractTableModel>

#include <vector>

namespace pv {

// The rows on screen for the list view. It answers only for the cells the view asks about, so
// thousands of rows cost nothing until they are scrolled into sight.
class QuoteListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kRowRole = Qt::UserRole + 1;  // the index into rows()

  using QAbstractTableModel::QAbstractTableModel;

  // Replaces the rows; a change of mode resets the columns as well.
  void setRows(std::vector<ListRow> rows, ListMode mode);
  const std::vector<ListRow>& rows() const { return m_rows; }
  const ListRow* rowAt(int index) const;
  ListMode mode() const { return m_mode; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<ListRow> m_rows;
  ListMode m_mode = ListMode::portfolio;
};

}  // namespace pv
