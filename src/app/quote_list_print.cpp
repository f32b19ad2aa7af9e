/*
 * Copies what the quote list shows into a PrintableTable for printing. Columns follow the header's
 * visual order, leaving out hidden or zero-width sections and keeping their screen widths; rows
 * follow the model, so sort and collapsed categories match the screen. Each row gets a style, a
 * background and one ink per cell, always taken from the light colours whatever the list's dark
 * setting.
 */
#include "app/quote_list_print.h"

#include "app/quote_list.h"
#include "platform/qt_text.h"
#include "widgets/theme.h"

#include <QHeaderView>

namespace pv {
namespace {

int styleOf(const ListRow& row) {
  // Style 1 marks headings, 2 totals, 0 every other row.
  if (row.kind == RowKind::header) return 1;
  return row.kind == RowKind::total ? 2 : 0;
}

QColor backgroundOf(const ListRow& row) {
  // An invalid QColor stands for no special background; headings and totals always get one.
  if (row.kind == RowKind::header || row.kind == RowKind::total) return {};
  if (row.alertFired) return listColor(kListFiredAlertBackground, false);
  return row.isShort ? listColor(kListShortBackground, false) : QColor();
}

QColor inkOf(const ListRow& row, ListMode mode, int column) {
  // Precedence differs from the screen: closed holdings win outright, and stale ink applies to any
  // stale column whose value is not coloured.
  if (row.kind == RowKind::holding && row.isClosed) return listColor(kListClosedText, false);
  if (const auto value = colouredValue(row, mode, column)) {
    if (*value > 1e-9) return listColor(kListPositive, false);
    if (*value < -1e-9) return listColor(kListNegative, false);
  }
  if (column == 1 && row.kind == RowKind::lot) return listColor(kListNeutral, false);
  if (isStaleCell(row, mode, column)) return listColor(kListStaleText, false);
  return {};
}

}  // namespace

PrintableTable printableList(const CQuoteList& list, const QString& title) {
  const ListMode mode = list.mode();
  const auto& columns = listColumns(mode);
  const QHeaderView& header = *list.horizontalHeader();
  PrintableTable table;
  table.title = title;
  // Falls back to 96 when the widget reports no DPI.
  table.screenDpi = list.logicalDpiX() > 0 ? list.logicalDpiX() : 96;
  std::vector<int> shown;
  for (int visual = 0; visual < header.count(); ++visual) {
    // Walking visual positions keeps columns the user dragged in their on-screen order.
    const int logical = header.logicalIndex(visual);
    if (logical < 0 || logical >= static_cast<int>(columns.size())) continue;
    if (header.isSectionHidden(logical) || header.sectionSize(logical) <= 0) continue;
    shown.push_back(logical);
    const ListColumn& column = columns[static_cast<size_t>(logical)];
    table.columns.push_back({QString::fromUtf8(column.title), column.rightAligned, header.sectionSize(logical)});
  }
  int ordinary = 0;
  for (const ListRow& row : list.model().rows()) {
    QStringList cells;
    std::vector<QColor> colours;
    for (const int column : shown) {
      QString text = toQt(cellText(row, mode, column));
      // Indents with 4 spaces per level, e.g. 8 spaces for a level 2 row.
      if (column == 0) text.prepend(QString(4 * row.level, QLatin1Char(' ')));
      cells << text;
      colours.push_back(inkOf(row, mode, column));
    }
    table.rows.push_back(cells);
    table.rowStyle.push_back(styleOf(row));
    table.rowBackground.push_back(backgroundOf(row));
    table.cellColour.push_back(std::move(colours));
    // The subtitle's row count leaves out headings and totals.
    if (styleOf(row) == 0) ++ordinary;
  }
  table.subtitle =
      (mode == ListMode::watchlist ? QStringLiteral("Watchlist, %1 rows") : QStringLiteral("Holdings, %1 rows"))
          .arg(ordinary);
  return table;
}

}  // namespace pv
