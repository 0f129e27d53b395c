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
      {"\xe2\x80\x93\xc2\xab\xc2\xbb\xc2\xa0", "????"},  // – « » and a no-break space
      {"\xed\x95\x9c", "?"},                             // Hangul
      {"\xf0\x9f\x98\x80.url", "??.url"},                // a surrogate pair: one "?" per unit
      {"bad\xff", "bad?"},
  };
  // The append form, with buffers that hold an earlier text, gives the same.
  std::u16string wide = u"earlier";
  std::string out;
  for (const auto& c : cases) {
    EXPECT_EQ(c.sjis, sjis_from_utf8(c.utf8)) << c.utf8;
    out = "x";
    append_sjis_from_utf8(c.utf8.data(), c.utf8.size(), &wide, &out);
    EXPECT_EQ("x" + c.sjis, out) << c.utf8;
  }
}

// The eight JIS variants give their counterparts' bytes; the counterparts
// keep theirs, and the neighbours of the variants stay "?".
TEST(Unicode, ShiftJisTakesTheEightJisVariants) {
  static const struct {
    std::string utf8;
    std::string sjis;
  } cases[] = {
      {"\xe3\x80\x9c", "\x81\x60"},  // U+301C wave dash
      {"\xe2\x80\x94", "\x81\x5c"},  // U+2014 em dash
      {"\xe2\x80\x96", "\x81\x61"},  // U+2016 double vertical line
      {"\xe2\x88\x92", "\x81\x7c"},  // U+2212 minus sign
      {"\xc2\xa2", "\x81\x91"},      // U+00A2 cent sign
      {"\xc2\xa3", "\x81\x92"},      // U+00A3 pound sign
      {"\xc2\xac", "\x81\xca"},      // U+00AC not sign
      {"\xc2\xa6", "\xfa\x55"},      // U+00A6 broken bar
      {"\xef\xbd\x9e", "\x81\x60"},  // U+FF5E, the counterparts as before
      {"\xe2\x80\x95", "\x81\x5c"},  // U+2015
      {"\xe2\x88\xa5", "\x81\x61"},  // U+2225
      {"\xef\xbc\x8d", "\x81\x7c"},  // U+FF0D
      {"\xef\xbf\xa0\xef\xbf\xa1\xef\xbf\xa2\xef\xbf\xa4", "\x81\x91\x81\x92\x81\xca\xfa\x55"},
      {"\xe2\x80\x93", "?"},  // U+2013 en dash
      {"\xc2\xb7", "?"},      // U+00B7 middle dot
      {"\xc2\xa5", "?"},      // U+00A5 yen sign, never the separator
      {"15\xe9\x81\xb8\xe3\x80\x9c\xe4\xbc\x91\xe6\x97\xa5", "15\x91\x49\x81\x60\x8b\x78\x93\xfa"},
      {"Foo \xe2\x80\x94 Bar", "Foo \x81\x5c Bar"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sjis, sjis_from_utf8(c.utf8)) << c.utf8;
}

// The conversion takes four units a step, four ASCII ones at once: every
// kind of character at every place of a step, after bytes already in the
// output, and a mark or a JIS variant anywhere in the text, which makes it
// start again the careful way, give the same bytes.
TEST(Unicode, ShiftJisAtEveryPlaceOfAStep) {
  static const struct {
    std::u16string wide;
    std::string sjis;
  } cases[] = {
      {u"\u8868", "\x95\x5c"},        // two bytes, the trail 0x5C
      {u"\uff71", "\xb1"},            // one byte beyond ASCII
      {u"abcd", "abcd"},              // a whole step of ASCII
      {u"\u00e9", "?"},               // no mapping
      {u"?", "?"},                    // "?" itself
      {u"\u301c", "\x81\x60"},        // a JIS variant
      {u"\u304b\u3099", "\x82\xaa"},  // a kana and its mark
      {std::u16string(1, u'\0'), std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    for (size_t before = 0; before <= 8; ++before) {
      for (size_t after = 0; after <= 5; ++after) {
        std::u16string wide;
        std::string want = "#";
        for (size_t i = 0; i < before; ++i) {
          wide += i % 2 ? u'x' : u'\u3042';
          want += i % 2 ? "x" : "\x82\xa0";
        }
        wide += c.wide;
        want += c.sjis;
        for (size_t i = 0; i < after; ++i) {
          wide += i % 3 ? u'\uff76' : u'y';
          want += i % 3 ? "\xb6" : "y";
        }
        std::string out = "#";
        append_sjis(wide.data(), wide.size(), &out);
        EXPECT_EQ(want, out) << c.sjis << " " << before << " " << after;
      }
    }
  }
}

std::string utf8_of(const std::u16string& wide) {
  std::string text;
  append_utf8(wide.data(), wide.size(), &text);
  return text;
}

// Every kana with the combining voiced and semi-voiced marks gives the bytes
// of its composed kana, where Unicode has one; the rest keep the base and a
// "?" for the mark.
TEST(Unicode, ShiftJisComposesDecomposedKana) {
  int composed = 0;
  for (char16_t base = 0x3041; base <= 0x30FF; ++base) {
    for (char16_t mark : {u'\x3099', u'\x309a'}) {
      std::u16string pair = {base, mark};
      std::string got = sjis_from_utf8(utf8_of(pair));
      std::u16string alone = {base};
      std::string base_bytes = sjis_from_utf8(utf8_of(alone));
      // The composed kana: ゔ ヴ ヷ ヸ ヹ ヺ ゞ ヾ their own, the rest the
      // base's neighbour one or two places on.
      bool composes = false;
      char16_t result = 0;
      static const char16_t kSpecial[][3] = {{0x3046, 0x3099, 0x3094}, {0x30A6, 0x3099, 0x30F4},
                                             {0x30EF, 0x3099, 0x30F7}, {0x30F0, 0x3099, 0x30F8},
                                             {0x30F1, 0x3099, 0x30F9}, {0x30F2, 0x3099, 0x30FA},
                                             {0x309D, 0x3099, 0x309E}, {0x30FD, 0x3099, 0x30FE}};
      for (const auto& special : kSpecial) {
        if (special[0] == base && special[1] == mark) composes = true, result = special[2];
      }
      if (!composes) {
        // か to ぢ and カ to ヂ by ones, つ to ど, は to ぽ by threes.
        for (char16_t start : {u'\x304b', u'\x30ab'}) {
          if (mark == 0x3099 && base >= start && base <= start + 0x16 && (base - start) % 2 == 0) {
            composes = true, result = (char16_t)(base + 1);
          }
          char16_t tsu = (char16_t)(start + 0x19);
          if (mark == 0x3099 && base >= tsu && base <= tsu + 4 && (base - tsu) % 2 == 0) {
            composes = true, result = (char16_t)(base + 1);
          }
          char16_t ha = (char16_t)(start + 0x24);
          if (base >= ha && base <= ha + 12 && (base - ha) % 3 == 0) {
            composes = true, result = (char16_t)(base + (mark == 0x3099 ? 1 : 2));
          }
        }
      }
      std::string want =
          composes ? sjis_from_utf8(utf8_of(std::u16string(1, result))) : base_bytes + "?";
      EXPECT_EQ(want, got) << std::hex << (unsigned)base << " " << (unsigned)mark;
      if (composes) ++composed;
    }
  }
  // 20 voiced and 5 semi-voiced of each script, and the eight others.
  EXPECT_EQ(2 * (20 + 5) + 8, composed);
  EXPECT_EQ("\x83\x70", sjis_from_utf8("\xe3\x83\x8f\xe3\x82\x9a"));  // ハ U+309A is パ
  EXPECT_EQ("\x83\x4b", sjis_from_utf8("\xe3\x82\xab\xe3\x82\x99"));  // カ U+3099 is ガ
}

// Only a character and the marks after it are composed: a mark with nothing
// to compose with stays a "?" of its own, a composed letter that Shift-JIS
// lacks is one "?", and so is a Hangul syllable made of its jamo.
TEST(Unicode, ShiftJisComposesOnlyMarkRuns) {
  static const struct {
    std::string utf8;
    std::string sjis;
  } cases[] = {
      {"\xe3\x82\x99", "?"},                          // U+3099 alone
      {"\xe3\x81\x82\xe3\x82\x99", "\x82\xa0?"},      // あ U+3099: no such kana
      {"cafe\xcc\x81", "caf?"},                       // e U+0301 is é, which Shift-JIS lacks
      {"e\xcc\x81\xcc\x81", "??"},                    // é and a second acute
      {"\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8", "?"},  // ᄀ ᅡ ᆨ is 각
      {"\xe1\x84\x80\xe1\x85\xa1", "?"},              // ᄀ ᅡ is 가
      {"\xef\xa4\xa9", "\xfa\xe0"},                   // U+F929 without a mark: as it is
      {"\xe2\x84\xa6", "?"},                          // U+2126 without a mark: as it is, not U+03A9
      {"\xe3\x83\x8f\xe3\x82\x9a\xe3\x80\x9c", "\x83\x70\x81\x60"},  // パ〜
      {"\xf0\x9f\x98\x80\xcc\x81", "???"},                           // an emoji and a mark
      // U+037E and U+212A with a mark: composition would give ";" and "K",
      // ASCII that was no ASCII; the run stays as it is.
      {"\xcd\xbe\xcc\x81", "??"},
      {"\xe2\x84\xaa\xcc\xb8", "??"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sjis, sjis_from_utf8(c.utf8)) << c.utf8;
}

// A conversion in pieces keeps the last character and its marks for the
// next piece.
TEST(Unicode, HoldBackKeepsTheLastCharacterWithItsMarks) {
  static const struct {
    std::u16string wide;
    size_t held;
  } cases[] = {
      {u"abc", 1},
      {u"ab\x30cf\x309a", 2},
      {u"a\x0301\x0302\x0303", 4},
      {u"a\U0001F600", 2},
      {u"ab" + std::u16string(1, u'\xd800'), 1},
      {u"\x0301\x0302", 0},
      {u"", 0},
      {u"a" + std::u16string(70, u'\x0301'), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.held, sjis_hold_back(c.wide.data(), c.wide.size()));
}

// RFC 2152's examples and the forms around them; what is not well-formed
// decodes to nothing.
TEST(Unicode, Utf7DecodesRfc2152AndRefusesTheIllFormed) {
  static const struct {
    std::string in;
    int ok;
    std::u16string want;
  } cases[] = {
      {"A+ImIDkQ.", 1, u"A\u2262\u0391."},          // A≢Α.
      {"Hi Mom -+Jjo--!", 1, u"Hi Mom -\u263a-!"},  // a "-" after the shift goes
      {"+ZeVnLIqe-", 1, u"\u65e5\u672c\u8a9e"},     // 日本語
      {"+ZeVnLIqe", 1, u"\u65e5\u672c\u8a9e"},      // the end ends the shift
      {"Item 3 is +AKM-1.", 1, u"Item 3 is \u00a31."},
      {"+2D3eAA-", 1, u"\U0001F600"},  // a surrogate pair
      {"+-", 1, u"+"},
      {"1 +- 1", 1, u"1 + 1"},
      {"+AGE", 1, u"a"},         // two bits left over, zero
      {"+AGEAYgBj", 1, u"abc"},  // a unit's bits across three characters
      {"", 1, u""},
      {"plain/path?q=1", 1, u"plain/path?q=1"},
      {"+", 0, u""},  // a lone "+"
      {"a+", 0, u""},
      {"+!", 0, u""},        // a "+" before no base64
      {"+AGEA", 0, u""},     // cut short: eight bits left over
      {"+AG", 0, u""},       // cut short before its first unit
      {"+AGF-", 0, u""},     // bits left over that are not zero
      {"\xd0\xbd", 0, u""},  // a byte beyond ASCII
  };
  for (const auto& c : cases) {
    std::u16string wide = u"<unset>";
    EXPECT_EQ(c.ok, decode_utf7(c.in.data(), c.in.size(), &wide)) << c.in;
    EXPECT_EQ(c.want, wide) << c.in;
  }
}

TEST(Unicode, Utf8FromShiftJis) {
  EXPECT_EQ("\xe8\xa1\xa8\xe3\x82\xbd", utf8_from_sjis("\x95\x5c\x83\x5c", 4));
  EXPECT_EQ("", utf8_from_sjis("", 0));
}

}  // namespace
