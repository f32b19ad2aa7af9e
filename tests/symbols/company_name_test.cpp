// Security descriptions from the listed-symbol files turned into company names.
#include <gtest/gtest.h>

#include "symbols/company_name.h"

namespace pv {
namespace {

// cleanCompanyName removes share descriptions such as common stock, class words, depositary shares
// and beneficial interest from the end, and trims trailing commas and semicolons. It moves a
// trailing "(The)" to the front. Share text it does not recognise keeps the name whole, as the
// limited voting shares case shows. When cleaning would leave nothing, the trimmed input is
// returned.
TEST(CleanCompanyName, RealListingNames) {
  const struct {
    const char* listed;
    const char* name;
  } cases[] = {
      {"Alphabet Inc. - Class A Common Stock", "Alphabet Inc."},
      {"Agilent Technologies, Inc. Common Stock", "Agilent Technologies, Inc."},
      {"Alcoa Corporation Common Stock ", "Alcoa Corporation"},
      {"Advanced Accelerator Applications S.A. - American Depositary Shares", "Advanced Accelerator Applications S.A."},
      {"China Zenix Auto International Limited American Depositary Shares, each representing four ordinary shares.",
       "China Zenix Auto International Limited"},
      {"Artius II Acquisition Inc. - Class A Ordinary Shares", "Artius II Acquisition Inc."},
      {"Acme Holdings Class B Common Stock", "Acme Holdings"},
      {"Brookfield Corp Class A Limited Voting Shares", "Brookfield Corp Class A Limited Voting Shares"},
      {"Widget Company (The)", "The Widget Company"},
      {"Widget Company (The) Common Stock", "The Widget Company"},
      {"XYZ Corp. Common Stock,", "XYZ Corp."},
      {"ABC Trust Units", "ABC Trust Units"},
      {"Adsboard Inc Common Stock", "Adsboard Inc"},  // "ads" only as a whole word
      {"Acme Commonwealth Holdings", "Acme Commonwealth Holdings"},
      {"Foo Corp ADS", "Foo Corp"},
      {"Bar Trust Shares of Beneficial Interest", "Bar Trust"},
      {"Acme Inc.;", "Acme Inc."},
      {" ,; ", ",;"},  // cleans to nothing: the trimmed text
      {"(The)", "(The)"},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanCompanyName(c.listed), c.name) << c.listed;
}

TEST(IsSpecialIssueName, WholeWordsAndPercentSigns) {
  const struct {
    const char* lowerName;
    bool special;
  } cases[] = {
      {"acme corp - warrant", true},
      {"acme corp - rights", true},
      {"acme acquisition corp - units", true},
      {"acme bank 6.5% notes due 2030", true},
      {"acme corp depositary shares each representing 1/1000th", true},
      {"acme corp series a preferred stock", true},
      {"brightsphere investment group", false},
      {"copyright holdings", false},
      {"unity software inc.", false},
      {"acme corp common stock", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSpecialIssueName(c.lowerName), c.special) << c.lowerName;
}

}  // namespace
}  // namespace pv
