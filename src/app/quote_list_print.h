#pragma once
#include "reports/ui/printable_table.h"

namespace pv {

class CQuoteList;

// The list as it stands, for paper: visible columns in display order, the first column indented
// by level, category headings and the Total row styled, backgrounds and value colours as on
// screen (in the light colours). The subtitle counts the ordinary rows.
PrintableTable printableList(const CQuoteList& list, const QString& title);

}  // namespace pv
