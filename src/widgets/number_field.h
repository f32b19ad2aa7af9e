#pragma once
#include "widgets/message_boxes.h"
#include "model/day_number.h"

#include <QDate>
#include <QString>

class QDateEdit;
class QLineEdit;
class QWidget;

namespace pv {

// A number as the entry fields show it: up to `decimals` places, no trailing zeros, and an
// empty field for 0 so that untouched inputs stay blank.
QString fieldText(double value, int decimals);
// What a field holds as an absolute value; empty or unreadable text counts as 0.
double fieldValue(const QLineEdit* field);

QDate toQDate(DayNumber date);
DayNumber fromQDate(const QDate& date);
// The date picker every entry dialog uses: a calendar drop-down and ISO dates.
QDateEdit* makeDatePicker(QWidget* parent);

// The title of every message box the dialogs show.

}  // namespace pv
