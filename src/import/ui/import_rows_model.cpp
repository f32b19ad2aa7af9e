/*
 * Presents an import's proposed rows to a Qt table view. reset walks the result once, counts every
 * row that passes the account filter and keeps the result indices of only the first
 * kReviewListedRows of them; every other method maps a view row back through that list with
 * resultIndex. Column 0 carries each row's check box, the date and amount columns can be edited
 * once setEditable(true) is called, and question rows are shown greyed. Edits and checks are
 * written straight into the borrowed ImportResult.
 */
#include "import/ui/import_rows_model.h"

#include "import/import_review.h"
#include "model/number_format.h"
#include "model/text_utils.h"
#include "platform/qt_text.h"

namespace pv {
namespace {

struct ColumnInfo {
  const char* title;
  int width;
  bool rightAligned;
};

// data and headerData index this table directly by column number, so its order must follow
// ReviewColumn.
constexpr ColumnInfo kColumns[kReviewColumnCount] = {
    {"Date", 84, false},   {"Type", 80, false},    {"Symbol", 60, false},  {"Security", 150, false},
    {"Shares", 70, true},  {"Price", 66, true},    {"Fees", 50, true},     {"Amount", 74, true},
    {"Account", 80, false}, {"In file", 160, false}, {"Note", 200, false}};

bool isEditableColumn(int column) {
  return column == static_cast<int>(ReviewColumn::date) || column == static_cast<int>(ReviewColumn::amount);
}

// Any column other than the date is taken as the amount column; for a split the editable number is
// the ratio, not the amount, formatted with 6 as the precision.
std::string editText(const Transaction& t, int column) {
  if (column == static_cast<int>(ReviewColumn::date)) return formatDate(t.date);
  return formatTrimmed(t.type == TransactionType::split ? t.ratio : t.amount, 6);
}

// False when the text is no date, or no amount above 0.
bool applyEdit(Transaction& t, int column, const std::string& text) {
  if (column == static_cast<int>(ReviewColumn::date)) {
    const DayNumber date = parseDate(trimText(text));
    // A parseDate result of 0 counts as failure, and the row keeps its old date.
    if (date == 0) return false;
    t.date = date;
    return true;
  }
  const std::optional<double> value = parseNumber(trimText(text));
  // Zero and negative values are refused as well as unparsable text: "0" or "-5" leave the
  // transaction unchanged and make setData return false.
  if (!value || *value <= 0) return false;
  (t.type == TransactionType::split ? t.ratio : t.amount) = *value;
  return true;
}

}  // namespace

void ImportRowsModel::reset(ImportResult* result, const std::string& accountFilter) {
  // The begin/end bracket makes attached views drop their old rows before m_listed changes.
  beginResetModel();
  m_result = result;
  m_listed.clear();
  m_candidates = 0;
  if (result) {
    for (size_t i = 0; i < result->rows.size(); ++i) {
      if (!inAccount(result->rows[i], accountFilter)) continue;
      ++m_candidates;
      // Rows past the limit still count, so candidates() can exceed rowCount() for a large file.
      if (m_listed.size() < kReviewListedRows) m_listed.push_back(static_cast<int>(i));
    }
  }
  endResetModel();
}

void ImportRowsModel::refreshChecks() {
  // Only column 0 has a check box, so only that column is signalled. An empty list skips the
  // signal, because index(-1, 0) would be invalid.
  if (!m_listed.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

int ImportRowsModel::resultIndex(int row) const {
  return row >= 0 && row < static_cast<int>(m_listed.size()) ? m_listed[static_cast<size_t>(row)] : -1;
}

int ImportRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_listed.size());
}

int ImportRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kReviewColumnCount; }

QVariant ImportRowsModel::data(const QModelIndex& index, int role) const {
  const int at = resultIndex(index.row());
  // Covers both an out-of-range row and a model that was reset with no result.
  if (at < 0 || !m_result) return {};
  const ImportRow& row = m_result->rows[static_cast<size_t>(at)];
  switch (role) {
    case Qt::DisplayRole: return toQt(reviewCellText(row, static_cast<ReviewColumn>(index.column())));
    case Qt::EditRole: return toQt(editText(row.transaction, index.column()));
    case Qt::ToolTipRole: return row.importNote.empty() ? QVariant() : QVariant(toQt(row.importNote));
    case Qt::CheckStateRole:
      if (index.column() == 0) return row.checked ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::TextAlignmentRole:
      return kColumns[index.column()].rightAligned ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                                  : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
  }
}

bool ImportRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int at = resultIndex(index.row());
  // Edits go through only where flags allows them, so question rows and columns other than date
  // and amount are refused even if an EditRole arrives.
  if (role == Qt::EditRole && at >= 0 && m_result && (flags(index) & Qt::ItemIsEditable)) {
    if (!applyEdit(m_result->rows[static_cast<size_t>(at)].transaction, index.column(), fromQt(value.toString())))
      return false;
    emit dataChanged(index, index, {Qt::DisplayRole});
    return true;
  }
  // Past this point, only check changes in column 0 are handled.
  if (role != Qt::CheckStateRole || index.column() != 0 || at < 0 || !m_result) return false;
  ImportRow& row = m_result->rows[static_cast<size_t>(at)];
  const bool checked = value.toInt() == Qt::Checked;
  // A row that needs a symbol can't be imported without one: the click is undone.
  if (checked && (lacksSymbol(row) || row.question)) {
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return false;
  }
  row.checked = checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  // This signal fires for single-row changes only; bulk changes go through refreshChecks, which
  // does not emit it.
  emit checksChanged();
  return true;
}

Qt::ItemFlags ImportRowsModel::flags(const QModelIndex& index) const {
  const int at = resultIndex(index.row());
  // A question row is greyed: it is there to be read.
  if (at >= 0 && m_result && m_result->rows[static_cast<size_t>(at)].question) return Qt::ItemIsSelectable;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
  if (m_editable && isEditableColumn(index.column())) flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant ImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kReviewColumnCount) return {};
  if (role == Qt::DisplayRole) return QString::fromUtf8(kColumns[section].title);
  if (role == Qt::TextAlignmentRole)
    return QVariant(int((kColumns[section].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  return {};
}

int ImportRowsModel::columnWidth(int column) {
  // Columns outside the table fall back to a width of 80.
  return column >= 0 && column < kReviewColumnCount ? kColumns[column].width : 80;
}

}  // namespace pv
