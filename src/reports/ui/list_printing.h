#pragma once
#include "reports/ui/printable_table.h"

class QTableView;

namespace pv {

// The view's columns in their display order, hidden and zero-width ones left out, with header
// text, alignment and current width; one row per item with its cell texts; no styles or colours.
PrintableTable tableFromListControl(const QString& title, const QString& subtitle, const QTableView& list);

}  // namespace pv
