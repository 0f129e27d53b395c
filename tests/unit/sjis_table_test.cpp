// The code page 932 table both builds convert through, against glibc's
// CP932 (the end-to-end tests hold it to Wine's WideCharToMultiByte).
#include <gtest/gtest.h>

#include <string>

#include "cp932.h"
#include "sjis_table.h"
#include "unicode.h"

namespace {

// The bytes the table holds for |unit|.
std::string table_bytes(uint16_t unit) {
  uint16_t value = sjis_value(unit);
  if (value > 0xFF) return std::string{(char)(value >> 8), (char)value};
  return std::string(1, (char)value);
}

// Every unit maps where glibc maps it both ways, to the same bytes, and is
// "?" elsewhere: where glibc maps it one way only (U+2014 reads back as
// U+2015) and for a surrogate. The five single bytes that glibc lacks have
// their Windows meaning.
TEST(SjisTable, EveryUnitAsGlibcConvertsItBothWays) {
  static const struct {
    uint16_t unit;
    const char* bytes;
  } kWindowsOnly[] = {
      {0x0080, "\x80"}, {0xF8F0, "\xa0"}, {0xF8F1, "\xfd"}, {0xF8F2, "\xfe"}, {0xF8F3, "\xff"}};
  int mapped = 0, one_way = 0;
  for (uint32_t unit = 0; unit < 0x10000; ++unit) {
    bool windows_only = false;
    for (const auto& only : kWindowsOnly) windows_only = windows_only || only.unit == unit;
    if (windows_only) continue;
    std::string want = "?";
    if (unit < 0xD800 || unit > 0xDFFF) {
      char16_t wide = (char16_t)unit;
      std::string utf8;
      append_utf8(&wide, 1, &utf8);
      std::string sjis = cp932_from_utf8(unit == 0 ? std::string(1, '\0') : utf8);
      bool both_ways = sjis != kIconvFailed && utf8_from_cp932(sjis) == utf8;
      if (both_ways) want = sjis;
      one_way += !both_ways && sjis != kIconvFailed;
    }
    EXPECT_EQ(want, table_bytes((uint16_t)unit)) << "U+" << std::hex << unit;
    mapped += want != "?";
  }
  EXPECT_GT(mapped, 7000);
  EXPECT_GT(one_way, 0);  // U+2014 and its kind
  for (const auto& only : kWindowsOnly) {
    EXPECT_EQ(only.bytes, table_bytes(only.unit)) << "U+" << std::hex << only.unit;
  }
  EXPECT_EQ("\x81\x5c", table_bytes(0x2015));
  EXPECT_EQ("?", table_bytes(0x2014));
}

// append_sjis converts text in one pass until a unit without a mapping
// comes: that every unit it must compose or turn into its JIS counterpart
// is one is what lets it.
TEST(SjisTable, EveryUnitThatNeedsCareHasNoMapping) {
  static const uint16_t kVariants[] = {0x301C, 0x2014, 0x2016, 0x2212,
                                       0x00A2, 0x00A3, 0x00AC, 0x00A6};
  int marks = 0;
  for (uint32_t unit = 0; unit < 0x10000; ++unit) {
    if (!is_combining_mark(unit)) continue;
    ++marks;
    EXPECT_EQ("?", table_bytes((uint16_t)unit)) << "U+" << std::hex << unit;
  }
  EXPECT_GT(marks, 1300);
  for (uint16_t variant : kVariants) {
    EXPECT_EQ("?", table_bytes(variant)) << "U+" << std::hex << variant;
  }
}

// The way from three UTF-8 bytes to the value gives every unit's value,
// whatever the top bits of the bytes after the lead byte.
TEST(SjisTable, ThreeByteWayGivesEveryUnitsValue) {
  for (uint32_t unit = 0; unit < 0x10000; ++unit) {
    unsigned lead = 0xE0 | unit >> 12, second = 0x80 | (unit >> 6 & 0x3F),
             third = 0x80 | (unit & 0x3F);
    ASSERT_EQ(sjis_value((uint16_t)unit), sjis_value_of_three(lead, second, third))
        << "U+" << std::hex << unit;
    ASSERT_EQ(sjis_value((uint16_t)unit), sjis_value_of_three(lead, second ^ 0xC0, third ^ 0x40))
        << "U+" << std::hex << unit;
  }
}

}  // namespace
