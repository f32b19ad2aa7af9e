#include "import/remembered_lookups.h"
#include "import/shared_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pv {
namespace {

// Many distinct texts, some sharing long prefixes and some differing only past the eighth
// byte or in length, make the table grow several times and probe past collisions.
TEST(RememberedLookups, EachDistinctTextIsWorkedOutOnceAndKeepsItsValue) {
  std::vector<std::string> texts = {"", "A", "AB", "ABCDEFGH", "ABCDEFGHI", std::string("AB\0", 3)};
  for (int i = 0; i < 2000; ++i) texts.push_back("YOU BOUGHT SECURITY NUMBER " + std::to_string(i));
  RememberedLookups<int> lookups;
  int made = 0;
  std::vector<int*> first;
  for (size_t i = 0; i < texts.size(); ++i) {
    int& value = lookups.get(texts[i], [&] { return ++made; });
    EXPECT_EQ(value, static_cast<int>(i) + 1) << texts[i];
    first.push_back(&value);
  }
  for (size_t i = texts.size(); i-- > 0;) EXPECT_EQ(&lookups.get(texts[i], [&] { return ++made; }), first[i]);
  EXPECT_EQ(made, static_cast<int>(texts.size()));
}

TEST(SharedText, ComparesAndCopiesLikeTheTextItHolds) {
  const std::string owned = "Individual TOD Z00000003";
  const SharedText text = owned;
  const SharedText copy = text;
  EXPECT_EQ(copy, text);
  EXPECT_EQ(copy, owned);
  EXPECT_EQ(copy, std::string_view(owned));
  EXPECT_EQ(copy.str().data(), text.str().data());  // one text, not two
  EXPECT_NE(copy, "Individual");
  EXPECT_TRUE(SharedText("").empty());
  EXPECT_EQ(SharedText(), "");
}

}  // namespace
}  // namespace pv
