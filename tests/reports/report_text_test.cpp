/*
 * Tests the text side of a Report: range wording and inclusion with 0 as an open bound, range
 * checking, CSV and tab-separated export, and the export file name. It also covers the row sign
 * tolerance, and rows whose cells come on request from a ReportRowTexts.
 */
#include "reports/report.h"

#include <gtest/gtest.h>

#include <memory>

namespace pv {
namespace {

TEST(RangeText, EachCombinationOfBounds) {
  const DayNumber jan = parseDate("2024-01-05"), mar = parseDate("2024-03-31");
  EXPECT_EQ(rangeText(0, 0), "All dates");
  EXPECT_EQ(rangeText(0, mar), "Through 2024-03-31");
  EXPECT_EQ(rangeText(jan, 0), "From 2024-01-05");
  EXPECT_EQ(rangeText(jan, mar), "2024-01-05 to 2024-03-31");
}

TEST(InRange, BoundsAreInclusiveAndZeroIsOpen) {
  const DayNumber from = parseDate("2024-01-05"), to = parseDate("2024-01-10");
  EXPECT_TRUE(inRange(from, from, to));
  EXPECT_TRUE(inRange(to, from, to));
  EXPECT_FALSE(inRange(from - 1, from, to));
  EXPECT_FALSE(inRange(to + 1, from, to));
  EXPECT_TRUE(inRange(from - 1000, 0, to));
  EXPECT_TRUE(inRange(to + 1000, from, 0));
}

// Only a From date after the To date is refused; one day, or an open side, is a range.
TEST(CheckReportRange, RefusesOnlyAnInvertedRange) {
  const DayNumber jan = parseDate("2024-01-05"), mar = parseDate("2024-03-31");
  for (const auto& [from, to] : {std::pair{0, 0}, {jan, 0}, {0, mar}, {jan, jan}, {jan, mar}})
    EXPECT_TRUE(checkReportRange(from, to).ok()) << from << " " << to;
  const Status inverted = checkReportRange(mar, jan);
  EXPECT_EQ(inverted.kind, StatusKind::badInput);
  EXPECT_EQ(inverted.text, "The From date (2024-03-31) is after the To date (2024-01-05).");
}

// The title holds separators and quote marks for the file-name test. The cells hold a comma,
// quotes, a grouped negative, a number in parentheses, and text in a right-aligned column.
Report sample() {
  Report r;
  r.title = "Gain/Loss - Mine / Theirs: \"A\"?";
  r.columns = {"Name", "Value", "Weight"};
  r.rightAligned = {false, true, true};
  r.addRow({"Acme, Inc.", "1,234.50", "12.30%"}, kRowOrdinary, 1, 0);
  r.addRow({"Say \"hi\"", "-1,000,000.00", "no quote"}, kRowTotal, 0, 0);
  r.addRow({"1,234.50", "(5.00)", ""}, kRowOrdinary, 0, 0);
  return r;
}

// Rows end in CRLF. In the right-aligned columns grouping commas and trailing zeros go, (5.00)
// becomes -5, and "%" stays. The left-aligned "1,234.50" stays as text. Cells with a comma or
// quote are quoted, with inner quotes doubled.
TEST(ReportCsv, NumbersLoseGroupingOnlyInRightAlignedColumnsAndCellsAreQuoted) {
  EXPECT_EQ(reportCsv(sample()),
            "\xEF\xBB\xBFName,Value,Weight\r\n"
            "\"Acme, Inc.\",1234.5,12.3%\r\n"
            "\"Say \"\"hi\"\"\",-1000000,no quote\r\n"
            "\"1,234.50\",-5,\r\n");
}

// Cells keep their shown text and are never quoted.
TEST(ReportClipboardText, CellsAsShownSeparatedByTabs) {
  EXPECT_EQ(reportClipboardText(sample()),
            "Name\tValue\tWeight\r\n"
            "Acme, Inc.\t1,234.50\t12.30%\r\n"
            "Say \"hi\"\t-1,000,000.00\tno quote\r\n"
            "1,234.50\t(5.00)\t\r\n");
}

// The slashes, colon, quotes and question mark are dropped, the doubled space left behind closes
// up, and ".csv" is added.
TEST(ReportFileName, DropsSeparatorsAndForbiddenCharacters) {
  EXPECT_EQ(reportFileName(sample()), "GainLoss - Mine Theirs A.csv");
}

// 0.01 still counts as negative, while 1e-10 either way gives sign 0.
TEST(ReportRows, SignFollowsTheValueBeyondATinyTolerance) {
  Report r;
  for (const double v : {5.0, -0.01, 1e-10, -1e-10}) r.addRow({}, kRowOrdinary, v, 0);
  std::vector<int> signs;
  for (size_t i = 0; i < r.rowCount(); ++i) signs.push_back(r.rowSign(i));
  EXPECT_EQ(signs, (std::vector<int>{1, -1, 0, 0}));
}

// Texts made when asked for, naming the index and column they were asked with.
class NumberedTexts final : public ReportRowTexts {
 public:
  std::string cell(size_t index, size_t column) const override {
    return std::to_string(index) + "," + std::to_string(column);
  }
};

// copy is taken inside the block, so r is gone before any check. The made rows must still produce
// their texts. A heading with one cell reads "" in later columns and prints as one cell. The made
// cells hold commas, so the CSV quotes them.
TEST(ReportRows, MadeRowsKeepTheirPlaceAmongGivenOnesAndOutliveTheReportTheyWereAddedTo) {
  Report copy;
  {
    Report r;
    r.columns = {"A", "B"};
    r.rightAligned = {false, false};
    r.addRow({"head"}, kRowHeading, 0, 0);
    const std::uint32_t texts = r.addRowTexts(std::make_shared<NumberedTexts>());
    r.addMadeRow(texts, 1, kRowOrdinary, -2, kFlagShort);
    r.addMadeRow(texts, 0, kRowOrdinary, 3, 0);
    r.addRow({"total", "9"}, kRowTotal, 1, 0);
    copy = r;
  }
  ASSERT_EQ(copy.rowCount(), 4u);
  EXPECT_EQ(copy.rowCells(1), (std::vector<std::string>{"1,0", "1,1"}));
  EXPECT_EQ(copy.cell(2, 1), "0,1");
  EXPECT_EQ(copy.cell(0, 1), "");
  EXPECT_EQ(copy.rowFlags(1), kFlagShort);
  EXPECT_EQ(copy.rowSign(1), -1);
  EXPECT_EQ(copy.rowKind(3), kRowTotal);
  EXPECT_EQ(reportClipboardText(copy), "A\tB\r\nhead\r\n1,0\t1,1\r\n0,0\t0,1\r\ntotal\t9\r\n");
  EXPECT_EQ(reportCsv(copy), "\xEF\xBB\xBF" "A,B\r\nhead\r\n\"1,0\",\"1,1\"\r\n\"0,0\",\"0,1\"\r\ntotal,9\r\n");
}

}  // namespace
}  // namespace pv
