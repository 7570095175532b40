#include "inspect/compare/compare_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "told.h"

namespace tova_fw_builder {
namespace {

std::string compare(const std::string& old_text, const std::string& new_text) {
  return told(
      compare_lines(ByteSource::of(old_text), ByteSource::of(new_text)));
}

TEST(CompareLines, LinesBetweenEqualEnds) {
  const struct {
    const char* old_text;
    const char* new_text;
    const char* changes;
  } cases[] = {
      {"a\nb\nc\n", "a\nx\nc\n", "lines[2] b -> x\n"},
      // A line that one side alone has moves none behind it.
      {"a\nb\nc\n", "a\nc\n", "lines[2] b -> -\n"},
      {"a\nc\n", "a\nb\nc\n", "lines[2] - -> b\n"},
      {"a\na\n", "a\na\na\n", "lines[3] - -> a\n"},
      {"a\nb\nc\nd\ne", "a\nx\nc\ny\ne", "lines[2] b -> x\nlines[4] d -> y\n"},
      // A line feed at the end, and bytes that only look equal.
      {"a\nb", "a\nb\n", "lines[3] - -> \n"},
      {"a\r\n", "a\n", "lines[1] a\\x0d -> a\n"},
      {"", "a", "lines[1]  -> a\n"},
      {"a\tb", "a b", "lines[1] a\\x09b -> a b\n"},
      {"same\n", "same\n", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.changes, compare(c.old_text, c.new_text)) << c.new_text;
  }
}

TEST(CompareLines, OnlyShortTexts) {
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += "x\n";
  EXPECT_EQ(12, std::ranges::count(compare(twelve, ""), '>'));
  EXPECT_EQ("", compare(twelve + "y\nz\n", "z\n"));  // 13 lines
  EXPECT_EQ("", compare(std::string("a\0", 2), "a"));
  EXPECT_EQ("", compare("a", "\x1b"));
  const std::string longest = "a\n" + std::string(64 * 1024 - 3, 'x') + "\n";
  std::string other = longest;
  other[0] = 'b';
  EXPECT_NE("", compare(longest, other));
  EXPECT_EQ("", compare(longest + "x", other));
  // What may hold a private number isn't printed.
  EXPECT_EQ("", compare("a\n(1:d256:SECRET", "a\n"));
  EXPECT_EQ("", compare("-----BEGIN EC PRIVATE KEY-----\nMHcC", "a\n"));
}

}  // namespace
}  // namespace tova_fw_builder
