#pragma once
#include <QString>

class QWidget;

namespace pv {

// The save dialog of every CSV export: the proposed name, the CSV filter, ".csv" added to a
// name typed without it, and a question before a file is replaced. Empty when cancelled.
QString askCsvSavePath(QWidget* parent, const QString& caption, const QString& proposed);

}  // namespace pv
