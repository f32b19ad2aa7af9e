// Symbols guessed from security names for rows that have none.
#include <gtest/gtest.h>

#include "import/import_review.h"

namespace pv {
namespace {

// A row is checked exactly when it has no import note. This lets the test see
// completeSymbolsByName clear the note and check the row once a symbol is found.
ImportRow rowOf(const char* symbol, const char* securityName, const char* note = "") {
  ImportRow row;
  row.transaction.type = TransactionType::buy;
  row.transaction.symbol = symbol;
  row.securityName = securityName;
  row.importNote = note;
  row.checked = std::string(note).empty();
  return row;
}

TEST(CompleteSymbolsByName, EachNameAskedOnceAndAppliedToAllItsRows) {
  ImportResult result;
  result.rows = {rowOf("", "Apple Inc.", "No symbol for this row"), rowOf("", "Apple Inc.", "No symbol"),
                 rowOf("", "Unknown Fund", "No symbol"), rowOf("MSFT", "Microsoft Corporation"),
                 rowOf("", "brk-b holder")};
  std::map<std::string, int> asked;
  // The lookup is asked once per distinct name among rows without a symbol; the MSFT row is never
  // asked about. Answers are upper-cased and a dash becomes a dot (brk-b gives BRK.B). The found
  // name is recorded under the symbol in names, and an empty answer leaves the row unchecked with
  // its symbol empty.
  completeSymbolsByName(result, [&asked](const std::string& name) {
    ++asked[name];
    if (name == "Apple Inc.") return std::string("aapl");
    if (name == "brk-b holder") return std::string("brk-b");
    return std::string();
  });
  EXPECT_EQ(asked, (std::map<std::string, int>{{"Apple Inc.", 1}, {"Unknown Fund", 1}, {"brk-b holder", 1}}));
  EXPECT_EQ(result.rows[0].transaction.symbol, "AAPL");
  EXPECT_EQ(result.rows[1].transaction.symbol, "AAPL");
  EXPECT_TRUE(result.rows[0].checked);
  EXPECT_EQ(result.rows[0].importNote, "");
  EXPECT_EQ(result.rows[2].transaction.symbol, "");
  EXPECT_FALSE(result.rows[2].checked);
  EXPECT_EQ(result.rows[4].transaction.symbol, "BRK.B");
  EXPECT_EQ(result.names.at("AAPL"), "Apple Inc.");
}

}  // namespace
}  // namespace pv
