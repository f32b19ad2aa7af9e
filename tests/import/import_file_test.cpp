/*
 * Tests the entry point of importing: picking a reader from the file extension, opening a file or
 * raw bytes into an ImportFile, and converting it into an ImportResult. openImportFile and
 * openImportBytes report hard failures as a Status with a kind and text. Content that opens but
 * holds nothing usable only shows up later, as a message in the converted result. Opening a CSV
 * also sets a layout on the ImportFile, which convertImport then follows.
 */
#include "import/import_file.h"
#include "model/path_text.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pv {
namespace {

// Extension matching ignores case, and .qfx goes to the OFX reader. Anything else, even a path
// with no extension, falls back to CSV.
TEST(ImportFile, KindFollowsTheExtension) {
  EXPECT_EQ(importKindForPath("a/b.QIF"), ImportKind::qif);
  EXPECT_EQ(importKindForPath("b.qfx"), ImportKind::ofx);
  EXPECT_EQ(importKindForPath("b.Ofx"), ImportKind::ofx);
  EXPECT_EQ(importKindForPath("b.txt"), ImportKind::csv);
  EXPECT_EQ(importKindForPath("noextension"), ImportKind::csv);
  EXPECT_EQ(importKindName(ImportKind::ofx), "OFX / QFX");
}

TEST(ImportFile, RefusesFilesItCannotRead) {
  test::TempFolder folder;
  ImportFile file;
  // resize_file grows the file to one byte past kMaxImportFileBytes, so the size limit is tested
  // without writing that much data.
  const auto huge = folder / "huge.csv";
  test::writeFile(huge, "Date,Symbol\n");
  std::filesystem::resize_file(huge, kMaxImportFileBytes + 1);
  const auto missing = folder / "missing.csv";
  const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // Every call runs while the table is built, all reusing one ImportFile. A missing file is an I/O
  // error, while an oversized or unreadable file is bad input.
  const struct {
    Status status;
    StatusKind kind;
    std::string text;
  } cases[] = {
      {openImportFile(huge, ImportKind::csv, file), StatusKind::badInput, "The file is too large to import (over 50 MB)."},
      {openImportFile(missing, ImportKind::csv, file), StatusKind::ioError, "Could not read " + pathText(missing)},
      {openImportBytes(binary, ImportKind::csv, file), StatusKind::badInput, "This file could not be read as a CSV file."},
      {openImportBytes(binary, ImportKind::ofx, file), StatusKind::badInput,
       "This file could not be read as a OFX / QFX file."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.status.kind, c.kind) << c.text;
    EXPECT_EQ(c.status.text, c.text);
  }
}

TEST(ImportFile, OpensUtf16WithoutAByteOrderMark) {
  const std::string text = "Date,Symbol,Quantity,Price\n01/02/2024,AAA,1,5\n01/03/2024,BBB,2,6\n";
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
    std::string bytes;
    // Each character is paired with a zero byte, on one side or the other, and no byte order mark
    // is added. The encoding must therefore be inferred from where the zeros fall.
    for (char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    ImportFile file;
    const Status status = openImportBytes(bytes, ImportKind::csv, file);
    ASSERT_TRUE(status.ok()) << status.text;
    const ImportResult result = convertImport(file);
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[1].transaction.symbol, "BBB");
  }
}

// One ImportFile is reopened for each kind in turn, and each open replaces what the previous one
// left.
TEST(ImportFile, EachKindRunsItsReader) {
  ImportFile file;
  ASSERT_TRUE(openImportBytes("Date,Symbol,Quantity,Price\n01/02/2024,AAA,1,5\n", ImportKind::csv, file).ok());
  EXPECT_EQ(file.layout.name, "Generic");
  EXPECT_EQ(convertImport(file).rows.size(), 1u);

  ASSERT_TRUE(openImportBytes("!Type:Invst\nD02/01/2024\nNDiv\nYAAA\nT5\n^\n", ImportKind::qif, file).ok());
  // Setting dateOrder after opening still changes the result: 02/01 reads as 2 January.
  // convertImport takes the order from the layout when it runs.
  file.layout.dateOrder = DateOrder::dayMonthYear;
  const ImportResult qif = convertImport(file);
  ASSERT_EQ(qif.rows.size(), 1u);
  EXPECT_EQ(formatDate(qif.rows[0].transaction.date), "2024-01-02");

  // A lone OFX tag is enough to open successfully. The converted result still names its source
  // even with no rows.
  ASSERT_TRUE(openImportBytes("<OFX>", ImportKind::ofx, file).ok());
  EXPECT_EQ(convertImport(file).source, "OFX / QFX");
}

// Every case opens without error. The problem appears only as the last message of the converted
// result, including an empty CSV and a CSV handed to the OFX reader.
TEST(ImportFile, OddContentGivesMessagesNotFailures) {
  struct Case {
    ImportKind kind;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {ImportKind::csv, "just some words\nand more words\n", "Map a column to Symbol (or Security name) to import."},
      {ImportKind::csv, "", "Map a column to Symbol (or Security name) to import."},
      {ImportKind::qif, "!Type:Bank\nD1/1/24\nT5\n^\n", "The file has no investment (!Type:Invst) transactions."},
      {ImportKind::ofx, "<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><INVTRANLIST><BUYSTOCK><INVBUY>",
       "No investment transactions or positions were found."},
      {ImportKind::ofx, "Date,Symbol\n", "This is not an OFX / QFX file."},
  };
  for (const Case& c : cases) {
    ImportFile file;
    ASSERT_TRUE(openImportBytes(c.bytes, c.kind, file).ok());
    const ImportResult result = convertImport(file);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages.back(), c.message);
  }
}

// One line holds a multi-byte UTF-8 sequence and the next a lone high byte that is not valid
// UTF-8. The whole file is then decoded as Windows-1252, so each byte of the first name's sequence
// becomes a character of its own.
TEST(ImportFile, MixedEncodingsAreReadAsWindows1252) {
  ImportFile file;
  ASSERT_TRUE(openImportBytes("Date,Symbol,Description,Quantity,Price\n"
                              "01/02/2024,AAA,Caf\xC3\xA9 Corp,1,5\n"
                              "01/03/2024,BBB,Caf\xE9 Corp,1,5\n",
                              ImportKind::csv, file)
                  .ok());
  const ImportResult result = convertImport(file);
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0].securityName, "Caf\xC3\x83\xC2\xA9 Corp");
  EXPECT_EQ(result.rows[1].securityName, "Caf\xC3\xA9 Corp");
}

}  // namespace
}  // namespace pv
