/*
 * Turns the date text of broker files into a DayNumber, or 0 when no date can be read. A
 * ten-character "dd/dd/dddd" shape goes straight to the numeric reading. Other text first loses an
 * " as of " prefix and any time of day, then goes to parseDate. When that fails, the text is split
 * into runs of letters and digits, and the first three runs are read either with a month name or
 * as numbers in the given DateOrder.
 */
#include "import/import_date.h"

#include "model/text_utils.h"

#include <array>

namespace pv {
namespace {

// Only the first three tokens are ever read; the fixed array of views means tokenizing needs no
// allocation, and tokens past the fifth are dropped.
constexpr size_t kMaxTokens = 5;
// Nine digits reach at most 999,999,999, below the int limit of 2,147,483,647.
constexpr size_t kMaxDigits = 9;  // keeps the value inside an int

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct Tokens {
  std::array<std::string_view, kMaxTokens> items;
  size_t count = 0;
};

// Runs of letters and runs of digits; everything else separates them.
Tokens tokenize(std::string_view text) {
  Tokens tokens;
  size_t i = 0;
  // For example, "5-Jan-24" gives the tokens "5", "Jan" and "24", and the dashes are skipped.
  while (i < text.size() && tokens.count < kMaxTokens) {
    if (!isDigit(text[i]) && !isLetter(text[i])) {
      ++i;
      continue;
    }
    const bool digits = isDigit(text[i]);
    const size_t start = i;
    while (i < text.size() && (digits ? isDigit(text[i]) : isLetter(text[i]))) ++i;
    tokens.items[tokens.count++] = text.substr(start, i - start);
  }
  return tokens;
}

bool allDigits(std::string_view s) {
  if (s.empty() || s.size() > kMaxDigits) return false;
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

int toInt(std::string_view digits) {
  int v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

// Two-digit years pivot at 70; longer year tokens are the year itself.
int yearOf(std::string_view token) {
  const int value = toInt(token);
  // For example, "2024" gives 2024, "05" gives 2005 and "85" gives 1985.
  if (token.size() > 2) return value;
  return value < 70 ? 2000 + value : 1900 + value;
}

int monthFromName(std::string_view token) {
  static constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // Only the first three letters are compared, so "Sept" and "September" both give 9, and "Ju"
  // gives 0.
  if (token.size() < 3) return 0;
  const std::string head = upperAscii(token.substr(0, 3));
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (head == kMonths[i]) return static_cast<int>(i) + 1;
  return 0;
}

DayNumber dateWithMonthName(const Tokens& t, size_t monthIndex) {
  const int month = monthFromName(t.items[monthIndex]);
  if (month == 0) return 0;
  std::array<std::string_view, 2> rest;
  size_t k = 0;
  // The two tokens besides the month name, in their order, become the year and the day; DateOrder
  // plays no part here.
  for (size_t i = 0; i < 3; ++i)
    if (i != monthIndex) rest[k++] = t.items[i];
  const std::string_view x = rest[0], y = rest[1];
  if (!allDigits(x) || !allDigits(y)) return 0;
  // For example, "Jan 5 2024" gives x="5" and y="2024", so the year is 2024 and the day is 5.
  // "5-Jan-24" takes the last line, with yearOf("24") giving 2024.
  if (x.size() == 4) return makeDate(toInt(x), month, toInt(y));
  if (y.size() > 2) return makeDate(toInt(y), month, toInt(x));
  return makeDate(yearOf(y), month, toInt(x));
}

DayNumber numericDate(const Tokens& t, DateOrder order) {
  const std::string_view t1 = t.items[0], t2 = t.items[1], t3 = t.items[2];
  if (!allDigits(t1) || !allDigits(t2) || !allDigits(t3)) return 0;
  // A four-digit first token always means year, month, day, whatever the order, as in
  // "2024/01/05".
  if (t1.size() == 4) return makeDate(toInt(t1), toInt(t2), toInt(t3));
  switch (order) {
    case DateOrder::dayMonthYear: return makeDate(yearOf(t3), toInt(t2), toInt(t1));
    case DateOrder::yearMonthDay: return makeDate(yearOf(t1), toInt(t2), toInt(t3));
    case DateOrder::monthDayYear: break;
  }
  // Month/day/year falls through to here, so "01/05/24" gives 5 January 2024.
  return makeDate(yearOf(t3), toInt(t1), toInt(t2));
}

// The shape most broker files use, "01/31/2024" (or with - or . between), gives its three
// numbers without the search for times, "as of" and month names.
bool readCommonShape(std::string_view text, Tokens& tokens) {
  // "2024-01-05" fails here because text[2] is a digit, so it takes the general path.
  if (text.size() != 10) return false;
  const char separator = text[2];
  if ((separator != '/' && separator != '-' && separator != '.') || text[5] != separator) return false;
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!isDigit(text[i])) return false;
  tokens.items = {text.substr(0, 2), text.substr(3, 2), text.substr(6, 4)};
  tokens.count = 3;
  return true;
}

}  // namespace

DayNumber parseImportDate(std::string_view raw, DateOrder order) {
  std::string_view text = trimView(raw);
  if (text.empty()) return 0;
  // The fast path returns numericDate's answer directly, even when that answer is 0.
  if (Tokens common; readCommonShape(text, common)) return numericDate(common, order);
  // Only a text with a blank can say "as of"; most dates have none, so they skip the copy.
  if (text.find(' ') != std::string_view::npos) {
    const std::string lower = lowerAscii(text);
    // The seven characters of " as of " are skipped, so "01/05/2024 as of 01/03/2024" keeps
    // "01/03/2024". The offset is found in the lower-cased copy.
    if (const size_t asOf = lower.find(" as of "); asOf != std::string::npos) text = trimView(text.substr(asOf + 7));
  }
  // A time is cut off only from text that starts with a digit and holds a colon, and only at a 'T'
  // or a blank past position 7. For example, "2024-01-05T14:30:00" is cut at 10 and becomes
  // "2024-01-05".
  if (!text.empty() && isDigit(text.front()) && text.find(':') != std::string_view::npos) {
    const size_t cut = text.find_first_of("T ");
    if (cut != std::string_view::npos && cut > 7) text = text.substr(0, cut);
  }
  if (const DayNumber direct = parseDate(text)) return direct;
  const Tokens tokens = tokenize(text);
  if (tokens.count < 3) return 0;
  // The first of the three tokens that starts with a letter is taken as the month name.
  for (size_t i = 0; i < 3; ++i)
    if (isLetter(tokens.items[i].front())) return dateWithMonthName(tokens, i);
  return numericDate(tokens, order);
}

}  // namespace pv
