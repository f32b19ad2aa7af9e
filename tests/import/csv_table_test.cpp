#include "import/csv_table.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace pv {
namespace {

using Cells = std::vector<std::string_view>;

Cells cellsOf(CsvRow row) { return {row.begin(), row.end()}; }

TEST(CsvTable, DelimiterIsTheMostFrequentOutsideQuotes) {
  struct Case {
    const char* text;
    char expected;
  };
  const Case cases[] = {
      {"a;b,c\n", ','},               // a tie goes to comma
      {"a;b;c,d\n", ';'},
      {"a\tb\tc\td;e;f,g\n", '\t'},
      {"abc\n", ','},                 // none at all
      {"\"x;y;z\",a\n", ','},         // quoted semicolons do not count
  };
  for (const Case& c : cases) EXPECT_EQ(guessDelimiter(c.text), c.expected) << c.text;
}

TEST(CsvTable, DelimiterLooksAtTheFirstThirtyLinesOnly) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "a,b\n";
  text += "c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;s;t;u;v;w;x;y;z;a;b;c;d;e;f;g;h;i;j\n";
  EXPECT_EQ(guessDelimiter(text), ',');
}

TEST(CsvTable, QuotesFollowTheBrokerConventions) {
  const CsvTable t = splitCsv("  \"a\"\"b\"\"c\" , x\"y , \"p,q\"\n\"multi\nline\",z\n");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(cellsOf(t.rows[0]), (Cells{"a\"b\"c", "x\"y", "p,q"}));
  EXPECT_EQ(cellsOf(t.rows[1]), (Cells{"multi\nline", "z"}));
}

// The splitter looks at many bytes at a time: cells of every length must end where their
// delimiter, quote or line end stands, wherever that falls in the text.
TEST(CsvTable, CellsOfEveryLengthEndAtTheirDelimiter) {
  constexpr size_t kWidths = 80;
  std::string text;
  for (size_t width = 0; width < kWidths; ++width) {
    const std::string word(width, 'x');
    text += word + ",\"" + word + "\"\"\"," + word + "\r\n";
  }
  const CsvTable t = splitCsv(text);
  ASSERT_EQ(t.rows.size(), kWidths);
  for (size_t width = 0; width < kWidths; ++width) {
    const std::string word(width, 'x');
    const std::string quoted = word + "\"";
    EXPECT_EQ(cellsOf(t.rows[width]), (Cells{word, quoted, word})) << width;
  }
}

TEST(CsvTable, BlankLinesKeepLineNumbersAndLineEndsAreAllRead) {
  const CsvTable t = splitCsv("a,b\r\n\r\n  \t \rc,d\n,\ne");
  ASSERT_EQ(t.rows.size(), 6u);
  EXPECT_EQ(cellsOf(t.rows[0]), (Cells{"a", "b"}));
  EXPECT_TRUE(t.rows[1].empty());
  EXPECT_TRUE(t.rows[2].empty());  // blanks only, ended by a lone CR
  EXPECT_EQ(cellsOf(t.rows[3]), (Cells{"c", "d"}));
  EXPECT_EQ(cellsOf(t.rows[4]), (Cells{"", ""}));
  EXPECT_EQ(cellsOf(t.rows[5]), (Cells{"e"}));
  const CsvTable last = splitCsv("x\ne");
  EXPECT_EQ(cellsOf(last.rows.back()), (Cells{"e"}));
}

// Each delimiter and line end here ends a cell, so the cells fill all the room the splitter
// sets aside for them.
TEST(CsvTable, EveryDelimiterAndLineEndCanEndACell) {
  const CsvTable t = splitCsv(",,\n,\r,");
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(cellsOf(t.rows[0]), Cells(3));
  EXPECT_EQ(cellsOf(t.rows[1]), Cells(2));
  EXPECT_EQ(cellsOf(t.rows[2]), Cells(2));
}

TEST(CsvTable, CellsAreTrimmedOfBlanksAndNoBreakSpaces) {
  const CsvTable t = splitCsv("\xC2\xA0" "12.5\xC2\xA0, x \n");
  EXPECT_EQ(cellsOf(t.rows[0]), (Cells{"12.5", "x"}));
}

TEST(CsvTable, ReadCsvDecodesWindows1252AndUtf16) {
  EXPECT_EQ(readCsv("caf\xE9,1\n").rows[0][0], "caf\xC3\xA9");
  const std::string utf16("\xFF\xFE" "a\0,\0b\0\n\0", 10);
  EXPECT_EQ(cellsOf(readCsv(utf16).rows[0]), (Cells{"a", "b"}));
}

// Rows view the cells and text the table owns; copies share them, so they stay valid after
// the table they were read into is gone.
TEST(CsvTable, CopiesAndMovesKeepTheirCells) {
  CsvTable copy;
  {
    CsvTable original = splitCsv("\"a\"\"b\",  c  \ntext longer than a short string,d\n");
    copy = original;
    const CsvTable moved = std::move(original);
    EXPECT_EQ(cellsOf(moved.rows[1]), (Cells{"text longer than a short string", "d"}));
  }
  EXPECT_EQ(cellsOf(copy.rows[0]), (Cells{"a\"b", "c"}));
  EXPECT_EQ(cellsOf(copy.rows[1]), (Cells{"text longer than a short string", "d"}));
}

}  // namespace
}  // namespace pv
