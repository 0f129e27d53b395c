// Line cleaning, key/value splitting and field splitting: the length forms,
// on C strings as the string forms of the tests take them and on lengths.
#include "line_utils.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "string_line_forms.h"

namespace {

typedef int (*Cleaner)(char*);
typedef size_t (*LengthCleaner)(char*, size_t);

TEST(LineUtils, CleanersRemoveOnlyTheirEnd) {
  static const struct {
    Cleaner clean;
    LengthCleaner clean_length;
    const char* name;
    const char* in;
    const char* want;
    int result;
  } cases[] = {
      {strip_line_end, strip_line_end, "strip", "abc\r\n", "abc", 1},
      {strip_line_end, strip_line_end, "strip", "abc\n\r\n", "abc", 1},
      {strip_line_end, strip_line_end, "strip", "a\rb\n", "a\rb", 1},
      {strip_line_end, strip_line_end, "strip", "abc", "abc", 0},
      {strip_line_end, strip_line_end, "strip", "\r\n", "", 1},
      {strip_line_end, strip_line_end, "strip", "", "", 0},
      {strip_line_end, strip_line_end, "strip", "abc \r\n", "abc ", 1},
      {strip_line_end, strip_line_end, "strip", "abc\n", "abc", 1},
      {strip_line_end, strip_line_end, "strip", "abc\r\n\n", "abc", 1},
      {strip_line_end, strip_line_end, "strip", "\n", "", 1},
      {strip_line_end, strip_line_end, "strip", "\n\n", "", 1},
      {trim_trailing_blanks, trim_trailing_blanks, "blanks", "ab \t ", "ab", 1},
      {trim_trailing_blanks, trim_trailing_blanks, "blanks", " a b", " a b", 0},
      {trim_trailing_blanks, trim_trailing_blanks, "blanks", "a\r", "a\r", 0},
      {trim_trailing_blanks, trim_trailing_blanks, "blanks", "", "", 0},
      {trim_leading_blanks, trim_leading_blanks, "leading", " \t x", "x", 1},
      {trim_leading_blanks, trim_leading_blanks, "leading", " \t ", "", 1},
      {trim_leading_blanks, trim_leading_blanks, "leading", "x ", "x ", 0},
      {trim_leading_blanks, trim_leading_blanks, "leading", "\x81\x40x", "\x81\x40x",
       0},  // no double-byte space
      {trim_leading_blanks, trim_leading_blanks, "leading", "", "", 0},
  };
  for (const auto& c : cases) {
    char text[64];
    strcpy(text, c.in);
    EXPECT_EQ(c.result, c.clean(text)) << c.name << " on \"" << c.in << "\"";
    EXPECT_STREQ(c.want, text) << c.name << " on \"" << c.in << "\"";
    // The length form: the same text, its length returned.
    strcpy(text, c.in);
    size_t length = c.clean_length(text, strlen(c.in));
    EXPECT_EQ(strlen(c.want), length) << c.name << " (length) on \"" << c.in << "\"";
    EXPECT_STREQ(c.want, text) << c.name << " (length) on \"" << c.in << "\"";
  }
}

// The length forms never look past the length they are given: what follows
// is left as it was, and NUL bytes within are bytes like any other.
TEST(LineUtils, LengthFormsStayWithinTheirLength) {
  static const struct {
    LengthCleaner clean;
    const char* name;
    std::string in;  // the text and what follows it
    size_t length;
    std::string want;  // the whole buffer after the call
    size_t result;
  } cases[] = {
      {strip_line_end, "strip", "ab\r\nxy", 4, std::string("ab\0\nxy", 6), 2},
      {strip_line_end, "strip", "ab\r\n", 2, "ab\r\n", 2},
      {strip_line_end, "strip", std::string("a\0\n", 3), 3, std::string("a\0\0", 3), 2},
      {trim_trailing_blanks, "blanks", "a \t b", 3, std::string("a\0\t b", 5), 1},
      {trim_leading_blanks, "leading", " \tab  cd", 4, std::string("ab\0b  cd", 8), 2},
      {trim_leading_blanks, "leading", "   x", 2, std::string("\0  x", 4), 0},
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    EXPECT_EQ(c.result, c.clean(&text[0], c.length)) << c.name << " on \"" << c.in << "\"";
    EXPECT_EQ(c.want, text) << c.name << " on \"" << c.in << "\"";
  }
}

// The shortcut of the line ends: true exactly where strip_line_end would
// take the last byte alone and trim_trailing_blanks nothing after it.
// Bytes whose low six bits are those of CR, LF, space or tab ("I" 0x49,
// "J" 0x4A, "M" 0x4D, "`" 0x60, 0xA0, 0xCD) are none of them.
TEST(LineUtils, EndsInLfAfterTextOnlyWhereTheCleaningTakesTheLfAlone) {
  static const struct {
    std::string in;
    bool want;
  } cases[] = {
      {"abc\n", true},      {"I\n", true},
      {"J\n", true},        {"M\n", true},
      {"`\n", true},        {"\xA0\n", true},
      {"\x81\xCD\n", true}, {"@\n", true},
      {"?\n", true},        {std::string("\0\n", 2), true},
      {"abc \n", false},    {"abc\t\n", false},
      {"abc\r\n", false},   {"abc\n\n", false},
      {"\n", false},        {"abc", false},
      {"abc\r", false},     {"", false},
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    EXPECT_EQ(c.want, ends_in_lf_after_text(text.data(), text.size())) << "\"" << c.in << "\"";
    if (!c.want) continue;
    size_t length = strip_line_end(&text[0], text.size());
    EXPECT_EQ(c.in.size() - 1, length) << "\"" << c.in << "\"";
    EXPECT_EQ(length, trim_trailing_blanks(&text[0], length)) << "\"" << c.in << "\"";
  }
}

TEST(LineUtils, LeadingBlanksCountsWhatTheTrimRemoves) {
  static const struct {
    const char* in;
    size_t length;
    size_t want;
  } cases[] = {
      {" \t x", 4, 3},     {"   ", 3, 3}, {"   x", 2, 2},  {"x ", 2, 0},
      {"\x81\x40x", 3, 0}, {"", 0, 0},    {" \r\n", 3, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.want, leading_blanks(c.in, c.length)) << "\"" << c.in << "\"";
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
      // The key loses the spaces at its end, and a tab stops them.
      {"ab \t =x", "ab \t", "x"},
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
    char key2[64] = "untouched", value2[64] = "untouched";
    size_t key_length = 99, value_length = 99;
    ASSERT_EQ(1, split_key_value(c.in, strlen(c.in), '=', key2, &key_length, value2, &value_length))
        << c.in;
    EXPECT_EQ(std::string(c.key), std::string(key2, key_length)) << c.in;
    EXPECT_EQ(std::string(c.value), std::string(value2, value_length)) << c.in;
    EXPECT_STREQ(c.key, key2) << c.in;
    EXPECT_STREQ(c.value, value2) << c.in;
    // In place: the key is the line, the value points into it.
    char line[64];
    strcpy(line, c.in);
    char* value3 = nullptr;
    key_length = value_length = 99;
    ASSERT_EQ(
        1, split_key_value_in_place(line, strlen(c.in), '=', &key_length, &value3, &value_length))
        << c.in;
    EXPECT_STREQ(c.key, line) << c.in;
    EXPECT_EQ(strlen(c.key), key_length) << c.in;
    ASSERT_TRUE(value3 > line && value3 <= line + strlen(c.in)) << c.in;
    EXPECT_STREQ(c.value, value3) << c.in;
    EXPECT_EQ(strlen(c.value), value_length) << c.in;
  }
}

TEST(LineUtils, SplitKeyValueOfALengthTakesNulBytesAsBytes) {
  static const struct {
    std::string in;
    size_t length;
    std::string key;
    std::string value;
  } cases[] = {
      {std::string("k\0=v\0w", 6), 6, std::string("k\0", 2), std::string("v\0w", 3)},
      {"key=value=rest", 7, "key", "val"},
      {"a =  b\r\nc", 8, "a", "b"},
      {"ab \t  =v  ", 8, "ab \t", "v"},
  };
  for (const auto& c : cases) {
    char key[64], value[64];
    size_t key_length = 99, value_length = 99;
    ASSERT_EQ(1,
              split_key_value(c.in.data(), c.length, '=', key, &key_length, value, &value_length))
        << c.in;
    EXPECT_EQ(c.key, std::string(key, key_length)) << c.in;
    EXPECT_EQ('\0', key[key_length]) << c.in;
    EXPECT_EQ(c.value, std::string(value, value_length)) << c.in;
    EXPECT_EQ('\0', value[value_length]) << c.in;
  }
  // Cut before its "=" or right after it, the line has nothing to split.
  char key[16] = "untouched", value[16] = "untouched";
  size_t key_length = 99, value_length = 99;
  EXPECT_EQ(0, split_key_value("key=value", 3, '=', key, &key_length, value, &value_length));
  EXPECT_EQ(0, split_key_value("key=value", 4, '=', key, &key_length, value, &value_length));
  EXPECT_STREQ("untouched", key);
  EXPECT_EQ(99u, key_length);
  EXPECT_EQ(99u, value_length);
}

// find_separator finds what memchr finds, at every length up to past its
// three cases (under a word, within two words, beyond them) and at every
// place, with a second separator after the first, and among bytes that are
// the separator with its high bit set (0xBD for "=") or next to it.
TEST(LineUtils, FindSeparatorFindsTheFirstAtEveryPlace) {
  for (size_t length = 0; length <= 40; ++length) {
    for (size_t place = 0; place <= length; ++place) {  // |length|: none
      for (int second = 0; second < 2; ++second) {
        std::string text(length, '\xBD');
        for (size_t i = 0; i < length; i += 3) text[i] = (char)('<' + i % 3);  // < = > without =
        for (size_t i = 1; i < length; i += 3) text[i] = '\xBD';
        for (size_t i = 0; i < length; ++i) {
          if (text[i] == '=') text[i] = '>';
        }
        if (place < length) text[place] = '=';
        if (second && place + 1 < length) text[length - 1] = '=';
        const char* want = static_cast<const char*>(memchr(text.data(), '=', length));
        EXPECT_EQ(want, find_separator(text.data(), length, '='))
            << "length " << length << ", place " << place << ", second " << second;
      }
    }
  }
}

// split_text_in_place is split_key_value_in_place for a text that ends in
// no CR or LF: the same result, the same bytes cut, on texts that split and
// on texts that do not. A CR or LF inside stays a byte of the key or value.
TEST(LineUtils, SplitTextInPlaceIsTheSplitOfATextWithoutLineEnd) {
  static const struct {
    std::string in;
    int result;
    std::string key;    // as the split leaves it
    std::string value;  // from the value's start to the end of the text
  } cases[] = {
      {"label = CMD_GO", 1, "label", "CMD_GO"},
      {"a\r =\n b", 1, "a\r", "\n b"},
      {"ab \t  =  v", 1, "ab \t", "v"},
      {"a=b=c", 1, "a", "b=c"},
      {"   =x", 1, "", "x"},
      {std::string("k\0=v", 4), 1, std::string("k\0", 2), "v"},
      {"=x", 0, "", ""},
      {"x=", 0, "", ""},
      {"x", 0, "", ""},
      {"no separator", 0, "", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.in, model = c.in;
    size_t key_length = 99, value_length = 99, model_key = 99, model_value_length = 99;
    char* value = nullptr;
    char* model_value = nullptr;
    ASSERT_EQ(c.result,
              split_text_in_place(&text[0], text.size(), '=', &key_length, &value, &value_length))
        << c.in;
    EXPECT_EQ(c.result, split_key_value_in_place(&model[0], model.size(), '=', &model_key,
                                                 &model_value, &model_value_length))
        << c.in;
    EXPECT_EQ(model, text) << c.in;  // the same bytes cut
    if (c.result == 0) {
      EXPECT_EQ(c.in, text) << c.in;
      EXPECT_EQ(99u, key_length) << c.in;
      EXPECT_EQ(nullptr, value) << c.in;
      continue;
    }
    EXPECT_EQ(c.key, std::string(text.data(), key_length)) << c.in;
    EXPECT_EQ('\0', text[key_length]) << c.in;
    EXPECT_EQ(c.value, std::string(value, value_length)) << c.in;
    EXPECT_EQ(text.data() + text.size(), value + value_length) << c.in;
    EXPECT_EQ(model_key, key_length) << c.in;
    EXPECT_EQ(model_value - &model[0], value - &text[0]) << c.in;
    EXPECT_EQ(model_value_length, value_length) << c.in;
  }
}

TEST(LineUtils, SplitKeyValueRejectsWithoutTouchingOutputs) {
  static const char* const cases[] = {"=x", "x=", "no separator", "", "\r\n", "x=\r\n", "= x"};
  for (const char* in : cases) {
    char key[64] = "untouched", value[64] = "untouched";
    EXPECT_EQ(0, split_key_value(in, '=', key, value)) << in;
    EXPECT_STREQ("untouched", key) << in;
    EXPECT_STREQ("untouched", value) << in;
    size_t key_length = 99, value_length = 99;
    EXPECT_EQ(0, split_key_value(in, strlen(in), '=', key, &key_length, value, &value_length))
        << in;
    EXPECT_STREQ("untouched", key) << in;
    EXPECT_STREQ("untouched", value) << in;
    EXPECT_EQ(99u, key_length) << in;
    EXPECT_EQ(99u, value_length) << in;
    char line[64];
    strcpy(line, in);
    char* value2 = value;
    EXPECT_EQ(0,
              split_key_value_in_place(line, strlen(in), '=', &key_length, &value2, &value_length))
        << in;
    EXPECT_STREQ(in, line) << in;
    EXPECT_EQ(value, value2) << in;
    EXPECT_EQ(99u, key_length) << in;
  }
}

TEST(LineUtils, SplitKeyValueTakesTheLongestLine) {
  std::string line = std::string(4000, 'k') + "=" + std::string(4190, 'v');  // 8191 bytes
  std::string key(8193, '\0'), value(8193, '\0');
  ASSERT_EQ(1, split_key_value(line.c_str(), '=', &key[0], &value[0]));
  EXPECT_EQ(4000u, strlen(key.c_str()));
  EXPECT_EQ(4190u, strlen(value.c_str()));
  size_t key_length = 0, value_length = 0;
  ASSERT_EQ(1, split_key_value(line.c_str(), line.size(), '=', &key[0], &key_length, &value[0],
                               &value_length));
  EXPECT_EQ(4000u, key_length);
  EXPECT_EQ(4190u, value_length);
  // A line as long as the split buffer is rejected, as by the string form.
  line += std::string(kLineTextSize - line.size(), 'v');
  EXPECT_EQ(0, split_key_value(line.c_str(), '=', &key[0], &value[0]));
  EXPECT_EQ(0, split_key_value(line.c_str(), line.size(), '=', &key[0], &key_length, &value[0],
                               &value_length));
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
    // The length form: the same fields, each with its length.
    char text2[64];
    strcpy(text2, c.in);
    char* fields2[8] = {};
    size_t lengths[8] = {};
    ASSERT_EQ(c.count, split_fields(text2, strlen(c.in), fields2, lengths, c.limit, c.separator[0]))
        << c.in;
    std::string joined2;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(fields[i] - text, fields2[i] - text2) << c.in << " field " << i;
      EXPECT_EQ(strlen(fields2[i]), lengths[i]) << c.in << " field " << i;
      joined2 += (i ? "|" : "") + std::string(fields2[i], lengths[i]);
    }
    EXPECT_EQ(c.fields, joined2) << c.in;
  }
}

TEST(LineUtils, SplitFieldsOfALengthStaysWithinIt) {
  static const struct {
    std::string in;
    size_t length;
    int limit;
    int count;
    std::string fields;  // the fields joined by "|"
  } cases[] = {
      {"a,b,c", 3, 6, 2, "a|b"},
      {std::string("a\0b,c", 5), 5, 6, 2, std::string("a\0b|c", 5)},
      {"a,b", 0, 6, 0, ""},
      {"a,b,c,d", 7, 2, 2, "a|b"},
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    char* fields[8] = {};
    size_t lengths[8] = {};
    ASSERT_EQ(c.count, split_fields(&text[0], c.length, fields, lengths, c.limit, ',')) << c.in;
    std::string joined;
    for (int i = 0; i < c.count; ++i) joined += (i ? "|" : "") + std::string(fields[i], lengths[i]);
    EXPECT_EQ(c.fields, joined) << c.in;
  }
}

}  // namespace
