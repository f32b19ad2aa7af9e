// Expected-output files for the list rows: tests/data/accounting/rows/NAME.json with its quote
// cache NAME.quotes.json and the text `rows` prints for one node, NAME.expected.txt.
#include "cli/cli_run.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pv {
namespace {

std::string withoutTrailingBlanks(const std::string& text) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  return out;
}

TEST(CliRows, PrintsTheExpectedRows) {
  struct Case {
    const char* name;
    const char* node;
  };
  // A group of a cash-tracking portfolio and one that does not track cash: only the first
  // one's cash enters the Cash row and the total value.
  const Case cases[] = {{"group_cash", "100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = "accounting/rows/" + std::string(c.name);
    const auto run = test::runCli({"rows", "--file", test::testDataPath(base + ".json").string(), "--node", c.node,
                                   "--quotes", test::testDataPath(base + ".quotes.json").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(withoutTrailingBlanks(run.out), test::readFile(test::testDataPath(base + ".expected.txt")));
  }
}

}  // namespace
}  // namespace pv
