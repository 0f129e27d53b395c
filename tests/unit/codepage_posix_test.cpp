// The POSIX code-page conversion: code page 932 both ways as the Windows
// calls convert, where glibc's table departs from Windows included.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "platform.h"
#include "unicode.h"

namespace {

// A literal with its length, zero bytes included.
#define BYTES(s) std::string(s, sizeof(s) - 1)

TEST(CodepagePosix, WideToAnsiAsWideCharToMultiByte) {
  static const struct {
    std::u16string wide;
    std::string want;
  } cases[] = {
      {u"abc\r\n", "abc\r\n"},
      {u"\u3042\u8868", "\x82\xa0\x95\x5c"},
      {u"\U0001F600x", "??x"},            // beyond 16 bits: one "?" per unit
      {u"\u00e9\uFEFF", "??"},            // not in CP932
      {u"\xd800x", "?x"},                 // a lone surrogate
      {u"\uff76\u3000", "\xb6\x81\x40"},  // half-width katakana, ideographic space
      {u"", ""},
  };
  for (const auto& c : cases) {
    const unsigned short* wide = reinterpret_cast<const unsigned short*>(c.wide.c_str());
    int needed = wide_to_ansi(wide, nullptr, 0);
    ASSERT_EQ((int)c.want.size() + 1, needed) << c.want;
    std::string out(needed, '\x7f');
    ASSERT_EQ(needed, wide_to_ansi(wide, &out[0], needed));
    EXPECT_EQ(c.want + '\0', out);
    if (needed > 1) {
      EXPECT_EQ(0, wide_to_ansi(wide, &out[0], needed - 1)) << c.want;
    }
  }
}

// A span converts as WideCharToMultiByte with a count: no terminator, a
// unit 0 is the byte 0. ASCII runs are stored eight units at a time: a run
// of every length up to two words and more, then what ends it.
TEST(CodepagePosix, WideSpanToAnsiStoresAsciiRunsOfEveryLength) {
  static const struct {
    std::u16string after;
    std::string want;
  } cases[] = {
      {u"\u3042", "\x82\xa0"},
      {u"\u00e9x", "?x"},
      {u"\u0080\uf8f0", "\x80\xa0"},  // the single bytes that glibc lacks
      {std::u16string(1, u'\0') + u"x", BYTES("\0x")},
      {u"\uff76\u8868", "\xb6\x95\x5c"},
      {u"\\~\x7f", "\\~\x7f"},
      {u"", ""},
  };
  for (const auto& c : cases) {
    for (size_t run = 0; run <= 17; ++run) {
      std::u16string wide;
      std::string want;
      for (size_t i = 0; i < run; ++i) {
        wide += (char16_t)('a' + i);
        want += (char)('a' + i);
      }
      wide += c.after;
      want += c.want;
      const unsigned short* units = reinterpret_cast<const unsigned short*>(wide.data());
      int count = (int)wide.size();
      EXPECT_EQ((int)want.size(), wide_span_to_ansi(units, count, nullptr, 0)) << run << c.want;
      std::string out(want.size() + 2, '#');
      if (want.empty()) continue;
      EXPECT_EQ((int)want.size(), wide_span_to_ansi(units, count, &out[0], (int)want.size()))
          << run << c.want;
      EXPECT_EQ(want + "##", out) << run << c.want;
      if (want.size() < 2) continue;  // a size of 0 asks for the count
      EXPECT_EQ(0, wide_span_to_ansi(units, count, &out[0], (int)want.size() - 1)) << run << c.want;
    }
  }
}

// Every ASCII unit stands for its own byte, in a run as alone.
TEST(CodepagePosix, WideSpanToAnsiKeepsEveryAsciiByte) {
  unsigned short units[128];
  for (int i = 0; i < 128; ++i) units[i] = (unsigned short)i;
  char ansi[128];
  ASSERT_EQ(128, wide_span_to_ansi(units, 128, ansi, sizeof ansi));
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(i, (unsigned char)ansi[i]) << i;
    char alone = '#';
    ASSERT_EQ(1, wide_span_to_ansi(&units[i], 1, &alone, 1)) << i;
    EXPECT_EQ(i, (unsigned char)alone) << i;
  }
}

TEST(CodepagePosix, AnsiToWideAsMultiByteToWideChar) {
  const char* ansi = "a\x95\x5c\xb6";
  unsigned short wide[8];
  ASSERT_EQ(4, ansi_to_wide(ansi, nullptr, 0));
  ASSERT_EQ(4, ansi_to_wide(ansi, wide, 8));
  EXPECT_EQ(u"a\u8868\uff76", std::u16string(reinterpret_cast<char16_t*>(wide)));
  EXPECT_EQ(0, ansi_to_wide(ansi, wide, 3));
}

// Windows' code page 932 as Wine converts it: five single bytes that glibc
// lacks, and "?" where glibc maps a character one way only.
TEST(CodepagePosix, CodePageFollowsWindowsWhereGlibcDiffers) {
  static const struct {
    unsigned short unit;
    const char* ansi;
  } cases[] = {
      {0x0080, "\x80"},     {0xF8F0, "\xa0"}, {0xF8F3, "\xff"}, {0x2015, "\x81\x5c"},
      {0xFF5E, "\x81\x60"}, {0x2014, "?"},    {0x301C, "?"},    {0x2212, "?"},
  };
  for (const auto& c : cases) {
    unsigned short wide[2] = {c.unit, 0};
    char ansi[8];
    ASSERT_LT(0, wide_to_ansi(wide, ansi, sizeof ansi)) << std::hex << c.unit;
    EXPECT_STREQ(c.ansi, ansi) << std::hex << c.unit;
    if (c.ansi[0] == '?') continue;
    unsigned short back[4];
    ASSERT_EQ(2, ansi_to_wide(c.ansi, back, 4)) << std::hex << c.unit;
    EXPECT_EQ(c.unit, back[0]) << std::hex << c.unit;
  }
  // 0xA0 after a lead byte is a trail byte: 0x82 0xA0 is U+3042.
  unsigned short back[4];
  ASSERT_EQ(3, ansi_to_wide("\x82\xa0\xa0", back, 4));
  EXPECT_EQ(0x3042, back[0]);
  EXPECT_EQ(0xF8F0, back[1]);
  EXPECT_EQ("\xc2\x80\xef\xa3\xb1", utf8_from_sjis("\x80\xfd", 2));
}

}  // namespace
