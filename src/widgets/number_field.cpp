/*
 * Converts between numbers and dates and the text fields and date pickers that the entry dialogs
 * use.
 */
#include "widgets/number_field.h"

#include "model/number_format.h"
#include "model/text_utils.h"
#include "platform/qt_text.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>

#include <cmath>

namespace pv {

QString fieldText(double value, int decimals) {
  if (value == 0) return {};
  return toQt(formatTrimmed(value, decimals));
}

double fieldValue(const QLineEdit* field) {
  const auto parsed = parseNumber(trimText(fromQt(field->text())));
  // Unreadable, infinite or NaN text reads as 0, and the sign is dropped: "-12.5" reads as 12.5.
  return parsed && std::isfinite(*parsed) ? std::fabs(*parsed) : 0.0;
}

QDate toQDate(DayNumber date) {
  // Day number 0 means no date and maps to a null QDate; fromQDate maps an invalid date back to 0.
  if (date == 0) return {};
  int year = 0, month = 0, day = 0;
  splitDate(date, year, month, day);
  return QDate(year, month, day);
}

DayNumber fromQDate(const QDate& date) {
  return date.isValid() ? makeDate(date.year(), date.month(), date.day()) : 0;
}

QDateEdit* makeDatePicker(QWidget* parent) {
  auto* picker = new QDateEdit(parent);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  // Dates outside these years cannot be picked.
  picker->setDateRange(QDate(1900, 1, 1), QDate(2999, 12, 31));
  return picker;
}


}  // namespace pv
