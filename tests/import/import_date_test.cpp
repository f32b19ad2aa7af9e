/*
 * Checks parseImportDate against a table of broker date spellings. Each one is read under a given
 * day/month order, and the result is compared as formatDate text.
 */
#include "import/import_date.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

struct DateCase {
  const char* text;
  DateOrder order;
  const char* expected;  // "" for no date
};

TEST(ParseImportDate, ReadsTheWaysBrokersWriteDates) {
  using O = DateOrder;
  // Two-digit years turn over between 69 (2069) and 70 (1970), and a trailing time is dropped.
  // With an "as of" date, the second date is the one kept. Impossible dates such as 30 February,
  // two-part dates and oversized numbers all give no date.
  const DateCase cases[] = {
      {"01/05/2024", O::monthDayYear, "2024-01-05"},
      {"01/05/2024", O::dayMonthYear, "2024-05-01"},
      {"24/01/05", O::yearMonthDay, "2024-01-05"},
      {"2024/01/05", O::dayMonthYear, "2024-01-05"},  // four leading digits are always the year
      {"2024-01-13", O::dayMonthYear, "2024-01-13"},
      {"20240113", O::monthDayYear, "2024-01-13"},
      {"Jan 5, 2024", O::monthDayYear, "2024-01-05"},
      {"5-Jan-24", O::monthDayYear, "2024-01-05"},
      {"2024-Jan-05", O::monthDayYear, "2024-01-05"},
      {"05 January 2024", O::monthDayYear, "2024-01-05"},
      {"5/1/69", O::monthDayYear, "2069-05-01"},
      {"5/1/70", O::monthDayYear, "1970-05-01"},
      {"2024-01-05T14:30:00", O::monthDayYear, "2024-01-05"},
      {"01/05/2024 10:30", O::monthDayYear, "2024-01-05"},
      {"01/05/2024 as of 01/03/2024", O::monthDayYear, "2024-01-03"},
      {" 1/ 5'24", O::monthDayYear, "2024-01-05"},
      {"02/30/2024", O::monthDayYear, ""},
      {"13/13/2024", O::monthDayYear, ""},
      {"Foo 5 2024", O::monthDayYear, ""},
      {"1/2", O::monthDayYear, ""},
      {"hello", O::monthDayYear, ""},
      {"99999999999/1/1", O::monthDayYear, ""},
      {"", O::monthDayYear, ""},
  };
  // The case text is streamed into the failure message, so a failing entry names its input.
  for (const DateCase& c : cases)
    EXPECT_EQ(formatDate(parseImportDate(c.text, c.order)), c.expected) << c.text;
}

}  // namespace
}  // namespace pv
