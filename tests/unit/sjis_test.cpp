// Tests of the Shift-JIS byte tests, the byte classes and the A-to-Z fold.
#include "sjis.h"

#include <gtest/gtest.h>

#include <string>

TEST(Sjis, LeadAndTrailBytesAreTheCodePageRanges) {
  static const struct {
    unsigned char byte;
    bool lead;
    bool trail;
  } cases[] = {
      {0x3F, false, false}, {0x40, false, true},  {0x5C, false, true},  // '\\' trails 表
      {0x7E, false, true},  {0x7F, false, false}, {0x80, false, true},  {0x81, true, true},
      {0x9F, true, true},   {0xA0, false, true},  {0xA1, false, true},  {0xDF, false, true},
      {0xE0, true, true},   {0xFC, true, true},   {0xFD, false, false}, {0xFF, false, false},
      {0x00, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.lead, is_sjis_lead(c.byte)) << std::hex << (int)c.byte;
    EXPECT_EQ(c.trail, is_sjis_trail(c.byte)) << std::hex << (int)c.byte;
  }
}

TEST(Sjis, FoldLowersOnlyAToZ) {
  static const struct {
    char in;
    char want;
  } cases[] = {
      {'A', 'a'},       {'Z', 'z'}, {'M', 'm'}, {'a', 'a'}, {'z', 'z'},       {'@', '@'},
      {'[', '['},       {'`', '`'}, {'{', '{'}, {'0', '0'}, {'\x82', '\x82'},  // a lead byte stays
      {'\xc1', '\xc1'},  // \xc1, Á in Latin-1, stays
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, fold_ascii_case(c.in)) << c.in;
}

TEST(Sjis, ByteClassFollowsTheBytesBefore) {
  static const struct {
    const char* text;
    const char* want;  // one class digit for each byte
  } cases[] = {
      {"\x82\xa0"
       "A",
       "120"},
      {"\x81\x81\x81", "121"},
      {"A\x5c", "00"},
      {"\x81\x7f", "10"},       // 0x7F is never a trail byte
      {"\x95\x5c\x5c", "120"},  // 表 and then a separator of its own
      {"\xe0\xfc\xfd", "120"},
      {"\xa0\x81\x3f", "010"},  // half-width kana; 0x3F is below the trail range
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    std::string got;
    for (const char* at = cases[i].text; *at != '\0'; ++at) {
      got += (char)('0' + sjis_byte_class(cases[i].text, at));
    }
    EXPECT_EQ(cases[i].want, got) << cases[i].text;
  }
}

TEST(Sjis, ByteClassIsZeroAtTheTerminator) {
  const char text[] = "\x82";
  EXPECT_EQ(1, sjis_byte_class(text, text));
  EXPECT_EQ(0, sjis_byte_class(text, text + 1));
}
