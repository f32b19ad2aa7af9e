#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

namespace pv {

// A table as the caller wants it on paper: columns in print order with their screen widths, the
// cell texts, and per row a style, a background and cell colours. An invalid colour means none.
struct PrintableTable {
  struct Column {
    QString header;
    bool rightAligned = false;
    int width = -1;  // screen pixels; below 0 when the column has no width of its own
  };
  QString title;
  QString subtitle;
  std::vector<Column> columns;
  int screenDpi = 96;
  std::vector<QStringList> rows;  // a row may have fewer cells than there are columns
  std::vector<int> rowStyle;      // 0 normal, 1 heading, 2 total; missing entries are 0
  std::vector<QColor> rowBackground;
  std::vector<std::vector<QColor>> cellColour;
};

}  // namespace pv
