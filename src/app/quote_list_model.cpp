/*
 * Holds the rows on screen and the list mode, and answers Qt's table queries from them, with the
 * columns taken from listColumns for the mode. setRows either keeps the model's shape and signals
 * a repaint, or resets the model when the row count or mode changes.
 */
#include "app/quote_list_model.h"

#include "platform/qt_text.h"

namespace pv {

void QuoteListModel::setRows(std::vector<ListRow> rows, ListMode mode) {
  // Example: refreshing 40 rows into 40 rows of the same mode only repaints; collapsing a category
  // to 35 rows resets.
  const bool sameShape = mode == m_mode && rows.size() == m_rows.size();
  if (sameShape) {
    // Same number of rows: repaint in place so the scroll position and selection survive.
    m_rows = std::move(rows);
    // An empty vector sends no signal, since index(-1, …) would be invalid.
    if (!m_rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return;
  }
  // A reset drops the view's selection and scroll position; CQuoteList::refresh puts them back.
  beginResetModel();
  m_rows = std::move(rows);
  m_mode = mode;
  endResetModel();
}

const ListRow* QuoteListModel::rowAt(int index) const {
  // Out-of-range indexes, negative ones included, give null rather than failing.
  return index >= 0 && static_cast<size_t>(index) < m_rows.size() ? &m_rows[static_cast<size_t>(index)] : nullptr;
}

int QuoteListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int QuoteListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(listColumns(m_mode).size());
}

QVariant QuoteListModel::data(const QModelIndex& index, int role) const {
  const ListRow* row = rowAt(index.row());
  if (!row) return {};
  switch (role) {
    case Qt::DisplayRole: return toQt(cellText(*row, m_mode, index.column()));
    case Qt::TextAlignmentRole:
      return static_cast<int>((listColumns(m_mode)[static_cast<size_t>(index.column())].rightAligned ? Qt::AlignRight : Qt::AlignLeft) |
                              Qt::AlignVCenter);
    // Gives the row's index in rows(), which is the model row number itself.
    case kRowRole: return index.row();
    default: return {};
  }
}

QVariant QuoteListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and out-of-range sections have no data.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const ListColumn& column = listColumns(m_mode)[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return QString::fromUtf8(column.title);
  if (role == Qt::TextAlignmentRole)
    return static_cast<int>((column.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return {};
}

}  // namespace pv
