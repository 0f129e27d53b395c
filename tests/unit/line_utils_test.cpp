// Line cleaning, key/value splitting and field splitting.
#include "line_utils.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

typedef int (*Cleaner)(char*);

TEST(LineUtils, CleanersRemoveOnlyTheirEnd) {
  static const struct {
    Cleaner clean;
    const char* name;
    const char* in;
    const char* want;
    int result;
  } cases[] = {
      {strip_line_end, "strip", "abc\r\n", "abc", 1},
      {strip_line_end, "strip", "abc\n\r\n", "abc", 1},
      {strip_line_end, "strip", "a\rb\n", "a\rb", 1},
      {strip_line_end, "strip", "abc", "abc", 0},
      {strip_line_end, "strip", "\r\n", "", 1},
      {strip_line_end, "strip", "", "", 0},
      {strip_line_end, "strip", "abc \r\n", "abc ", 1},
      {trim_trailing_spaces, "spaces", "a\t", "a\t", 0},
      {trim_trailing_spaces, "spaces", "ab \t ", "ab \t", 1},
      {trim_trailing_spaces, "spaces", "   ", "", 1},
      {trim_trailing_spaces, "spaces", "", "", 0},
      {trim_trailing_blanks, "blanks", "ab \t ", "ab", 1},
      {trim_trailing_blanks, "blanks", " a b", " a b", 0},
      {trim_trailing_blanks, "blanks", "a\r", "a\r", 0},
      {trim_trailing_blanks, "blanks", "", "", 0},
      {trim_leading_blanks, "leading", " \t x", "x", 1},
      {trim_leading_blanks, "leading", " \t ", "", 1},
      {trim_leading_blanks, "leading", "x ", "x ", 0},
      {trim_leading_blanks, "leading", "\x81\x40x", "\x81\x40x", 0},  // no double-byte space
      {trim_leading_blanks, "leading", "", "", 0},
  };
  for (const auto& c : cases) {
    char text[64];
    strcpy(text, c.in);
    EXPECT_EQ(c.result, c.clean(text)) << c.name << " on \"" << c.in << "\"";
    EXPECT_STREQ(c.want, text) << c.name << " on \"" << c.in << "\"";
  }
}

TEST(LineUtils, SplitKeyValueAcceptsFirstSeparator) {
  static const struct {
    const char* in;
    const char* key;
    const char* value;
  } cases[] = {
      {"size = large ", "size", "large "},
      {"size=\tlarge", "size", "\tlarge"},
      {"size\t=large", "size\t", "large"},
      {"a=b=c", "a", "b=c"},
      {"   =x", "", "x"},
      {"k=   ", "k", ""},
      {" k =v\r\n", " k", "v"},
      {"k=v \t", "k", "v \t"},
  };
  for (const auto& c : cases) {
    char key[64] = "untouched", value[64] = "untouched";
    ASSERT_EQ(1, split_key_value(c.in, '=', key, value)) << c.in;
    EXPECT_STREQ(c.key, key) << c.in;
    EXPECT_STREQ(c.value, value) << c.in;
  }
}

TEST(LineUtils, SplitKeyValueRejectsWithoutTouchingOutputs) {
  static const char* const cases[] = {"=x", "x=", "no separator", "", "\r\n", "x=\r\n", "= x"};
  for (const char* in : cases) {
    char key[64] = "untouched", value[64] = "untouched";
    EXPECT_EQ(0, split_key_value(in, '=', key, value)) << in;
    EXPECT_STREQ("untouched", key) << in;
    EXPECT_STREQ("untouched", value) << in;
  }
}

TEST(LineUtils, SplitKeyValueTakesTheLongestLine) {
  std::string line = std::string(4000, 'k') + "=" + std::string(4190, 'v');  // 8191 bytes
  std::string key(8193, '\0'), value(8193, '\0');
  ASSERT_EQ(1, split_key_value(line.c_str(), '=', &key[0], &value[0]));
  EXPECT_EQ(4000u, strlen(key.c_str()));
  EXPECT_EQ(4190u, strlen(value.c_str()));
}

TEST(LineUtils, SplitFieldsCountsAndCutsAtLimit) {
  static const struct {
    const char* in;
    const char* separator;
    int limit;
    int count;
    const char* fields;  // the fields joined by "|"
  } cases[] = {
      {"CTRL+SHIFT+X", "+", 4, 3, "CTRL|SHIFT|X"},
      {"A+B+C+D+E", "+", 4, 4, "A|B|C|D"},
      {"A+", "+", 4, 2, "A|"},
      {"+X", "+", 4, 2, "|X"},
      {"", "+", 4, 0, ""},
      {"+", "+", 4, 2, "|"},
      {"a, b,,c", ",", 6, 4, "a| b||c"},
      {"1,2,3,4,5,6,7", ",", 6, 6, "1|2|3|4|5|6"},
      {"one", ",", 6, 1, "one"},
  };
  for (const auto& c : cases) {
    char text[64];
    strcpy(text, c.in);
    char* fields[8] = {};
    ASSERT_EQ(c.count, split_fields(text, fields, c.limit, c.separator)) << c.in;
    std::string joined;
    for (int i = 0; i < c.count; ++i) joined += (i ? "|" : "") + std::string(fields[i]);
    EXPECT_EQ(c.fields, joined) << c.in;
  }
}

}  // namespace
