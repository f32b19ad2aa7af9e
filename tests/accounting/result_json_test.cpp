#include "accounting/result_json.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pv {
namespace {

// A result far larger than one streamed piece: the pieces must join into exactly the text
// written at once, with no member lost or doubled at a seam.
TEST(ResultJson, StreamedTextEqualsTheWholeText) {
  PortfolioResult result;
  for (int i = 0; i < 20000; ++i)
    result.realized.push_back({"SYM" + std::to_string(i % 37), 100, 1000 + i, makeDate(2020, 1, 2),
                               makeDate(2021, 3, 4), 1.5 + i, 10.25 * i, 11.5 * i, i % 5 == 0});
  result.positions["ABC"].symbol = "ABC";
  result.positions["ABC"].lots.push_back({7, 100, makeDate(2020, 1, 2), 3, 30.5});
  result.warnings.push_back("A \"quoted\" warning");

  std::ostringstream streamed;
  writePortfolioResultJson(result, streamed);
  const std::string whole = portfolioResultJson(result);
  EXPECT_GT(whole.size(), 3u << 20);
  EXPECT_EQ(streamed.str(), whole);
}

}  // namespace
}  // namespace pv
