/*
 * Copies what a table view shows into a PrintableTable. Columns are visible ones in the header's
 * display order, with header text cut to 255 characters, right alignment from the header's
 * alignment role and the current width in screen pixels. Rows hold every model row's display texts
 * for those columns.
 */
#include "reports/ui/list_printing.h"

#include <QHeaderView>
#include <QTableView>

namespace pv {

PrintableTable tableFromListControl(const QString& title, const QString& subtitle, const QTableView& list) {
  PrintableTable table;
  table.title = title;
  table.subtitle = subtitle;
  // A view reporting no positive dpi is treated as 96.
  table.screenDpi = list.logicalDpiX() > 0 ? list.logicalDpiX() : 96;
  const QHeaderView& header = *list.horizontalHeader();
  const QAbstractItemModel* model = list.model();
  std::vector<int> shown;
  for (int visual = 0; visual < header.count(); ++visual) {
    const int logical = header.logicalIndex(visual);
    if (header.isSectionHidden(logical) || header.sectionSize(logical) <= 0) continue;
    // shown keeps logical indexes in visual order, so each row's cells line up with the columns
    // pushed here.
    shown.push_back(logical);
    const int align = model->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    table.columns.push_back({model->headerData(logical, Qt::Horizontal).toString().left(255),
                             (align & Qt::AlignRight) != 0, header.sectionSize(logical)});
  }
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (const int logical : shown) cells << model->index(row, logical).data().toString();
    table.rows.push_back(cells);
  }
  return table;
}

}  // namespace pv
