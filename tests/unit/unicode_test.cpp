// UTF-8 (WTF-8) and UTF-16, and Shift-JIS reached through them.
#include "unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Unicode, Utf8DecodesWellFormedSequencesAndRefusesTheRest) {
  static const struct {
    std::string in;
    uint32_t code;
    size_t length;
  } cases[] = {
      {"A", 'A', 1},
      {"\xc3\xa9", 0xE9, 2},
      {"\xe8\xa1\xa8", 0x8868, 3},
      {"\xed\xa0\x80", 0xD800, 3},  // a lone surrogate of a Windows name
      {"\xf0\x9f\x98\x80", 0x1F600, 4},
      {"\xc0\x80", 0xFFFD, 1},          // overlong
      {"\xe0\x80\xaf", 0xFFFD, 1},      // overlong
      {"\xe8\xa1", 0xFFFD, 1},          // cut short
      {"\xf4\x90\x80\x80", 0xFFFD, 1},  // beyond U+10FFFF
      {"\x80", 0xFFFD, 1},
      {"\xff", 0xFFFD, 1},
  };
  for (const auto& c : cases) {
    uint32_t code = 0;
    EXPECT_EQ(c.length, decode_utf8((const unsigned char*)c.in.data(), c.in.size(), &code)) << c.in;
    EXPECT_EQ(c.code, code) << c.in;
  }
}

TEST(Unicode, Utf16RoundTripKeepsEveryUnitLoneSurrogatesIncluded) {
  static const std::u16string cases[] = {
      u"plain",
      u"\u8868\u30bd",
      u"caf\u00e9",
      u"\U0001F600",
      std::u16string(1, u'\xd800') + u"x",
      u"x" + std::u16string(1, u'\xdc00'),
      std::u16string(1, u'\xdc00') + std::u16string(1, u'\xd800'),
  };
  for (const std::u16string& wide : cases) {
    std::string utf8;
    append_utf8(wide.data(), wide.size(), &utf8);
    std::u16string back;
    append_utf16(utf8.data(), utf8.size(), &back);
    EXPECT_EQ(wide, back) << utf8;
  }
  std::string utf8;
  append_utf8(u"\u00e9\U0001F600", 3, &utf8);
  EXPECT_EQ("\xc3\xa9\xf0\x9f\x98\x80", utf8);
}

// Only exact mappings: ¥ never becomes the separator 0x5C, é never e.
TEST(Unicode, ShiftJisFromUtf8HasNoLookAlikes) {
  static const struct {
    std::string utf8;
    std::string sjis;
  } cases[] = {
      {"plain.url", "plain.url"},
      {"\xe8\xa1\xa8\xe7\xa4\xba\xe3\x82\xbd", "\x95\x5c\x8e\xa6\x83\x5c"},
      {"x\xc2\xa5..\xc2\xa5y", "x?..?y"},
      {"caf\xc3\xa9", "caf?"},
      {"\xe2\x80\x94\xc2\xab\xc2\xbb\xc2\xa0", "????"},
      {"\xed\x95\x9c", "?"},               // Hangul
      {"\xf0\x9f\x98\x80.url", "??.url"},  // a surrogate pair: one "?" per unit
      {"bad\xff", "bad?"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sjis, sjis_from_utf8(c.utf8)) << c.utf8;
}

TEST(Unicode, Utf8FromShiftJis) {
  EXPECT_EQ("\xe8\xa1\xa8\xe3\x82\xbd", utf8_from_sjis("\x95\x5c\x83\x5c", 4));
  EXPECT_EQ("", utf8_from_sjis("", 0));
}

}  // namespace
