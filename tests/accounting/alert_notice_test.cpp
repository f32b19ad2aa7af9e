/*
 * Checks how fired alerts become a notice: a singular or plural title, at most four messages
 * followed by a count of the rest, and text cut at 255 characters counted by UTF-8 sequence, not
 * by byte.
 */
#include "accounting/alert_notice.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

std::vector<FiredAlert> firedAlerts(int count, const std::string& message = "line ") {
  std::vector<FiredAlert> fired;
  for (int i = 0; i < count; ++i) fired.push_back({i, message + std::to_string(i)});
  return fired;
}

TEST(AlertNotice, TitleAndTheFirstFourMessages) {
  const struct {
    int fired;
    const char* title;
    const char* text;
  } cases[] = {
      {1, "Stock alert", "line 0"},
      {2, "Stock alerts", "line 0\nline 1"},
      {4, "Stock alerts", "line 0\nline 1\nline 2\nline 3"},
      {6, "Stock alerts", "line 0\nline 1\nline 2\nline 3\n... and 2 more"},
  };
  // Six alerts trace as four lines shown, then the remaining 6 - 4 = 2 counted.
  for (const auto& c : cases) {
    const AlertNotice notice = alertNotice(firedAlerts(c.fired));
    EXPECT_EQ(notice.title, c.title) << c.fired;
    EXPECT_EQ(notice.text, c.text) << c.fired;
  }
}

TEST(AlertNotice, TextIsCutAt255CharactersNotBytes) {
  // "é" takes two bytes: 255 characters of it are 510 bytes, and no byte of a pair is lost.
  const std::string accented = "\xC3\xA9";
  std::string message;
  for (int i = 0; i < 300; ++i) message += accented;
  const AlertNotice notice = alertNotice({{1, message}});
  ASSERT_EQ(notice.text.size(), 510u);
  EXPECT_EQ(notice.text, message.substr(0, 510));

  const struct {
    std::string text;
    size_t count;
    std::string kept;
  } cuts[] = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"a\xE2\x82\xAC" "b", 2, "a\xE2\x82\xAC"},
      {"a\xF0\x9F\x98\x80" "b", 1, "a"},
      {"a\xF0\x9F\x98\x80" "b", 2, "a\xF0\x9F\x98\x80"},
      {"", 3, ""},
  };
  // Each cut keeps whole escaped multi-byte sequences, never part of one; a count beyond the
  // text's length returns it unchanged, empty included.
  for (const auto& c : cuts) EXPECT_EQ(firstCharacters(c.text, c.count), c.kept) << c.text << " " << c.count;
}

}  // namespace
}  // namespace pv
