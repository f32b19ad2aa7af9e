#include "accounting/position_engine.h"

namespace pv {

bool isLongTerm(const RealizedLot& piece) {
  if (piece.isShort || piece.openDate == 0 || piece.closeDate == 0) return false;
  // The anniversary lies 365 or 366 days on: the calendar settles only the days in between.
  const DayNumber held = piece.closeDate - piece.openDate;
  if (held <= 365) return false;
  if (held > 366) return true;
  int year = 0, month = 0, day = 0;
  splitDate(piece.openDate, year, month, day);
  if (month == 2 && day == 29) day = 28;
  DayNumber anniversary = makeDate(year + 1, month, day);
  // Outside the calendar range a plain year of days stands in for the anniversary.
  if (anniversary == 0) anniversary = piece.openDate + 365;
  return piece.closeDate > anniversary;
}

}  // namespace pv
