#include <gtest/gtest.h>

#include "reports/research_page.h"

namespace pv {
namespace {

TEST(ResearchPage, NamesOnlySymbolsTheSiteHasPagesFor) {
  const struct {
    const char* symbol;
    const char* page;
  } cases[] = {
      {"AAPL", "aapl"}, {"BRK.B", "brk-b"}, {"^GSPC", ""}, {"EURUSD=X", ""}, {"ABC.", ""}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(researchPageName(c.symbol), c.page) << c.symbol;
}

}  // namespace
}  // namespace pv
