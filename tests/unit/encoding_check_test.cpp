// Tests of the one check of what a text's bytes are: strict UTF-8,
// Shift-JIS, both or neither.
#include "encoding_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#define BYTES(s) std::string(s, sizeof(s) - 1)

// Every text is checked whole and cut in two at every offset: the state
// carried between pieces gives the same answer.
TEST(EncodingCheck, TellsStrictUtf8AndShiftJisInAnyPieces) {
  static const struct {
    const char* in;
    std::string bytes;
    bool utf8;
    bool sjis;
  } cases[] = {
      {"empty", "", true, true},
      {"ASCII", "<dl><p>\r\n", true, true},
      {"a NUL", BYTES("a\0b"), true, true},
      {"kana in UTF-8 that also reads as Shift-JIS", "\xe3\x82\xa2", true, true},
      {"kanji in UTF-8, valid Shift-JIS as well", "\xe8\xa1\xa8\xe7\xa4\xba", true, true},
      {"kana in UTF-8, no Shift-JIS: a lead byte last", "\xe3\x81\x82", true, false},
      {"kanji in Shift-JIS", "\x95\x5c\x8e\xa6", false, true},
      {"half-width kana in Shift-JIS", "\xb1\xb2", false, true},
      {"a four-byte sequence", "\xf0\x9f\x98\x80", true, true},
      {"an overlong slash, two kana in Shift-JIS", "\xc0\xaf", false, true},
      {"an overlong three-byte form", "\xe0\x80\xaf", false, true},
      {"a surrogate's three bytes", "\xed\xa0\x80", false, false},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", false, false},
      {"a stray continuation byte", "a\x80", false, false},
      {"a lead byte at the end", "a\x95", false, false},
      {"a UTF-8 sequence cut by the end", "\xe3\x81", false, true},
      {"a lead byte before a byte no trail", "\x81\x7f", false, false},
      {"0xA0, 0xFD, 0xFF", "\xa0", false, false},
      {"0xFF", "a\xff", false, false},
      {"Shift-JIS with markup", "<b>\x88\xea</b>", false, true},
      {"two- and three-byte characters between ASCII",
       "a\xc3\xa9"
       "b\xe3\x81\x82"
       "c\xef\xbd\x9e",
       true, false},
      {"a three-byte lead before a byte no continuation",
       "\xe3"
       "Ab",
       false, true},
      {"a two-byte lead before ASCII, half-width kana in Shift-JIS", "\xc3(", false, true},
  };
  for (const auto& c : cases) {
    for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      // Each check alone (the conversion asks UTF-8 alone, a file kept
      // whole Shift-JIS alone), and both at once.
      for (int asked : {0, 1, 2}) {
        EncodingCheck check;
        if (asked == 1) check.sjis = false;
        if (asked == 2) check.utf8 = false;
        const unsigned char* bytes = (const unsigned char*)c.bytes.data();
        check_encoding(&check, bytes, cut);
        check_encoding(&check, bytes + cut, c.bytes.size() - cut);
        finish_encoding_check(&check);
        if (asked != 2) {
          EXPECT_EQ(c.utf8, check.utf8) << c.in << ", cut at " << cut << ", " << asked;
        }
        if (asked != 1) {
          EXPECT_EQ(c.sjis, check.sjis) << c.in << ", cut at " << cut << ", " << asked;
        }
      }
    }
  }
}

}  // namespace
