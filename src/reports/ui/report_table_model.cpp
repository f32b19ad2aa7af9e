/*
 * Shows a Report in a QTableView. setReport swaps in the whole report inside a model reset. data
 * answers each role only when the view asks, taking texts, colours and fonts from the report's
 * cells and row looks. makeReportView builds the view every report window uses. spanReportRows
 * sets spans on the view rather than the model, so they stay until it is called again.
 */
#include "reports/ui/report_table_model.h"

#include "platform/qt_text.h"
#include "reports/report_row_look.h"
#include "reports/ui/report_colours.h"

#include <QHeaderView>
#include <QTableView>

namespace pv {

ReportTableModel::ReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Both fonts are derived from the one given, so bold and italic rows match the view's own font;
// the reset makes attached views drop their cached row and column counts.
void ReportTableModel::setReport(Report report, bool dark, const QFont& font) {
  beginResetModel();
  m_report = std::move(report);
  m_dark = dark;
  m_bold = font;
  m_bold.setBold(true);
  m_italic = font;
  m_italic.setItalic(true);
  endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent asks for a child level, which has no rows.
  return parent.isValid() ? 0 : static_cast<int>(m_report.rowCount());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_report.columns.size());
}

Qt::Alignment ReportTableModel::alignment(size_t column) const {
  // Columns past the end of rightAligned are left-aligned, so a shorter list is accepted.
  const bool right = column < m_report.rightAligned.size() && m_report.rightAligned[column];
  return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<size_t>(index.row());
  const auto column = static_cast<size_t>(index.column());
  switch (role) {
    case Qt::DisplayRole: return toQt(m_report.cell(row, column));
    case Qt::TextAlignmentRole: return static_cast<int>(alignment(column));
    case Qt::ForegroundRole: return reportInkColour(reportCellInk(m_report, row, column), m_dark);
    case Qt::BackgroundRole: {
      // An invalid colour means the row has no fill of its own; an empty QVariant then leaves the
      // view's default background.
      const QColor fill = reportFillColour(reportRowLook(m_report, row).fill, m_dark);
      return fill.isValid() ? QVariant(fill) : QVariant();
    }
    case Qt::SizeHintRole:
      // A text that runs on over its neighbours must not size its own column.
      return reportCellSpan(m_report, row, column) > 1 ? QVariant(QSize(0, 0)) : QVariant();
    case Qt::FontRole: {
      const ReportRowLook look = reportRowLook(m_report, row);
      // Bold wins when a row look asks for both bold and italic.
      if (look.bold) return m_bold;
      if (look.italic) return m_italic;
      return {};
    }
    default: return {};
  }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal sections get a header, since makeReportView hides the vertical header.
  if (orientation != Qt::Horizontal || section < 0 || static_cast<size_t>(section) >= m_report.columns.size()) return {};
  if (role == Qt::DisplayRole) return toQt(m_report.columns[static_cast<size_t>(section)]);
  if (role == Qt::TextAlignmentRole) return static_cast<int>(alignment(static_cast<size_t>(section)));
  return {};
}

QTableView* makeReportView(ReportTableModel* model, QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->verticalHeader()->hide();
  // Each row is one text line plus 6 pixels, taken once from the view's font; word wrap is off, so
  // no row needs more.
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setWordWrap(false);
  view->horizontalHeader()->setHighlightSections(false);
  return view;
}

void spanReportRows(QTableView* view, const Report& report) {
  view->clearSpans();
  for (size_t row = 0; row < report.rowCount(); ++row) {
    // Ordinary rows are never spanned; only heading and total rows let their text run on.
    if (report.rowKind(row) == kRowOrdinary) continue;
    for (size_t column = 0; column < report.columns.size();) {
      // The loop jumps by the span, so covered cells are not asked again: in a five-column heading
      // row whose first text spans 3, setSpan(row, 0, 1, 3) is made and the next cell checked is
      // column 3.
      const size_t span = reportCellSpan(report, row, column);
      if (span > 1) view->setSpan(static_cast<int>(row), static_cast<int>(column), 1, static_cast<int>(span));
      column += span;
    }
  }
}

}  // namespace pv
