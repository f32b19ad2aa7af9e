/*
 * Tests researchPageName: symbols come out lowercased with "." turned into "-". Index,
 * currency-pair, trailing-dot and empty symbols get an empty name. researchPageUrl puts the name
 * under an etfs or stocks folder of the site and gives "" when there is no name.
 */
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

TEST(ResearchPage, EtfsAndStocksHavePagesOfTheirOwn) {
  const std::string site = "https://maker.test/";
  EXPECT_EQ(researchPageUrl(site, "VTI", true), "https://maker.test/etfs/vti.html");
  EXPECT_EQ(researchPageUrl(site, "BRK.B", false), "https://maker.test/stocks/brk-b.html");
  EXPECT_EQ(researchPageUrl(site, "^GSPC", true), "");
}

}  // namespace
}  // namespace pv
