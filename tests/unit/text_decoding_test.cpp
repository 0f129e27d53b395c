// Tests of the lenient UTF-8 decoding of a dropped text, a piece at a time.
#include "text_decoding.h"

#include <gtest/gtest.h>

#include "encoding_check.h"
#include "unicode.h"

#include <string>
#include <vector>

namespace {

// A literal with its length, zero bytes included.
#define BYTES(s) std::string(s, sizeof(s) - 1)

TEST(TextDecoding, DecodeTakesTheLengthFromTheFirstByte) {
  static const struct {
    std::string in;
    unsigned value;
    size_t length;
  } cases[] = {
      {BYTES("A"), 'A', 1},
      {BYTES("\x80"), 0x80, 1},  // a stray continuation byte stands for itself
      {BYTES("\xbf"
             "A"),
       0xBF, 1},
      {BYTES("\xc3\xa9"), 0xE9, 2},
      {BYTES("\xc0\x80"), 0, 2},     // overlong zero
      {BYTES("\xc1\x41"), 0x41, 2},  // following bytes are not checked
      {BYTES("\xc1\x00"), 0x40, 2},
      {BYTES("\xe3\x81\x82"), 0x3042, 3},
      {BYTES("\xef\xbb\xbf"), 0xFEFF, 3},
      {BYTES("\xf0\x9f\x98\x80"), '?', 4},
      {BYTES("\xf8\x88\x80\x80\x80"), '?', 5},
      {BYTES("\xfc\x84\x80\x80\x80\x80"), '?', 6},
      {BYTES("\xe3\x81"), '?', 2},  // cut short by the end of the data
      {BYTES("\xc3"), '?', 1},
      {BYTES("\xf0\x9f\x98"), '?', 3},
      {BYTES(""), 0, 0},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const unsigned char* at = (const unsigned char*)cases[i].in.data();
    unsigned short value = 0x1234;
    size_t length = decode_utf8_lenient(at, at + cases[i].in.size(), &value);
    EXPECT_EQ(cases[i].value, value) << cases[i].in;
    EXPECT_EQ(cases[i].length, length) << cases[i].in;
  }
}

// Decodes |text| with utf8_to_wide in pieces of |capacity| characters until
// a piece comes short, as the conversion does: the characters and, in
// |*stop|, the offset where the decoding stopped. With |straight_run|, a
// piece that stops before ASCII is followed by that run taken as it stands,
// which must be at least that long.
std::u16string decode_in_pieces(const std::string& text, size_t capacity, size_t* stop,
                                size_t straight_run = 0) {
  const unsigned char* start = (const unsigned char*)text.data();
  const unsigned char* end = start + text.size();
  const unsigned char* at = start;
  std::u16string decoded;
  std::vector<unsigned short> piece(capacity + 1, 0x1234);
  for (;;) {
    size_t count = utf8_to_wide(piece.data(), capacity, &at, end, end, straight_run);
    EXPECT_LE(count, capacity);
    EXPECT_EQ(0x1234, piece[capacity]) << "nothing stored past the capacity";
    decoded.append(piece.begin(), piece.begin() + count);
    if (count == capacity) continue;
    if (straight_run == 0 || at == end || *at == 0 || *at >= 0x80) break;
    size_t run = 0;
    while (at < end && *at != 0 && *at < 0x80) decoded += (char16_t)*at++, ++run;
    EXPECT_GE(run, straight_run) << "a stop before a run of ASCII as long as asked";
  }
  *stop = (size_t)(at - start);
  return decoded;
}

TEST(TextDecoding, WideTextComesInPiecesAndStopsAtZero) {
  static const struct {
    std::string in;
    size_t capacity;
    std::u16string want;
    size_t stop;
  } cases[] = {
      {BYTES("a\xe3\x81\x82\xf0\x9f\x98\x80"
             "b\0c"),
       4, u"a\u3042?b", 9},
      {BYTES("a\xe3\x81\x82\xf0\x9f\x98\x80"
             "b\0c"),
       1, u"a\u3042?b", 9},
      {BYTES("abcdefgh"), 8, u"abcdefgh", 8},  // a full piece, then an empty one
      {BYTES("abcdefghijklmnopq"), 3, u"abcdefghijklmnopq", 17},
      {BYTES("abc\xc0\x80z"), 2, u"abc", 3},  // stops before a zero decoded from two bytes
      {BYTES(""), 5, u"", 0},
  };
  for (const auto& c : cases) {
    size_t stop = 99;
    EXPECT_EQ(c.want, decode_in_pieces(c.in, c.capacity, &stop)) << c.in << " " << c.capacity;
    EXPECT_EQ(c.stop, stop) << c.in << " " << c.capacity;
  }
}

// The ASCII runs are taken eight bytes at a time: a run of every length up
// to two words and more, then whatever ends it, decodes as byte by byte,
// with pieces that end inside, at and after each word.
TEST(TextDecoding, AsciiRunsEndingAnywhereDecodeAsByteByByte) {
  static const struct {
    std::string after;    // what ends the run
    std::u16string want;  // its characters
    size_t stop;          // where in |after| the decoding stops
  } cases[] = {
      {BYTES("\xe3\x81\x82"
             "yz"),
       u"\u3042yz", 5},
      {BYTES("\x80\xbf"
             "y"),
       u"\u0080\u00bfy", 3},  // stray continuation bytes
      {BYTES("\xc1\x00"
             "y"),
       u"@y", 3},  // a zero taken into a character
      {BYTES("\xff"
             "abcde"),
       u"?", 6},  // six bytes, one "?"
      {BYTES("\x7f\x01"), u"\u007f\u0001", 2},
      {BYTES("\0yz"), u"", 0},
      {BYTES("\xc0\x80"
             "yz"),
       u"", 0},
      {BYTES("\xe3\x81"), u"?", 2},  // cut short by the end
      {BYTES("\xe3\x81\x82\xe0\x80\x80"
             "z"),
       u"\u3042", 3},  // a zero from three bytes after a three-byte character
      {BYTES("\xe3\x81\x82\xe3\x81"), u"\u3042?", 5},
      {BYTES("\xe3\x81\x82\xc3\xa9\xe8\xa1\xa8"
             "0123456789abcdefgh"),
       u"\u3042\u00e9\u8868"
       u"0123456789abcdefgh",
       26},
      {BYTES(""), u"", 0},
  };
  static const size_t capacities[] = {1, 5, 8, 9, 16, 4096};
  for (const auto& c : cases) {
    for (size_t run = 0; run <= 17; ++run) {
      std::string ascii(run, ' ');
      for (size_t i = 0; i < run; ++i) ascii[i] = (char)('A' + i);
      std::u16string want(ascii.begin(), ascii.end());
      want += c.want;
      for (size_t capacity : capacities) {
        for (size_t straight : {0, 1, 8, 16}) {
          size_t stop = 99;
          EXPECT_EQ(want, decode_in_pieces(ascii + c.after, capacity, &stop, straight))
              << c.after << " after " << run << ", pieces of " << capacity << ", runs of "
              << straight;
          EXPECT_EQ(run + c.stop, stop) << c.after << " after " << run << ", pieces of " << capacity
                                        << ", runs of " << straight;
        }
      }
    }
  }
}

// The UTF-16 units of |text| up to its first character of value 0, and in
// |*stop| where that one starts.
std::u16string wide_of(const unsigned char* at, const unsigned char* end,
                       const unsigned char** stop) {
  std::vector<unsigned short> piece(end - at + 1);
  size_t count = utf8_to_wide(piece.data(), piece.size(), &at, end, end, 0);
  *stop = at;
  return std::u16string(piece.begin(), piece.begin() + count);
}

// Whether the |length| bytes at |at| are strict UTF-8, as a whole text.
bool strict_utf8(const unsigned char* at, size_t length) {
  EncodingCheck check;
  check.sjis = false;
  check_encoding(&check, at, length);
  finish_encoding_check(&check);
  return check.utf8;
}

// Converts |text| as the conversion does: straight with utf8_to_sjis in
// pieces of |room| bytes, |lookahead| bytes short of the end while they
// last, and from where it asks for UTF-16 on the rest through utf8_to_wide
// and append_sjis. Checks each call's contract; |*strict| as the calls and
// the check of that rest tell it.
std::string convert_in_pieces(const std::string& text, size_t room, size_t lookahead,
                              bool* strict) {
  const unsigned char* start = (const unsigned char*)text.data();
  const unsigned char* end = start + text.size();
  const unsigned char* at = start;
  std::string out;
  std::vector<char> piece(room + 1, '#');
  *strict = true;
  for (;;) {
    const unsigned char* before = at;
    const unsigned char* limit = (size_t)(end - at) > lookahead ? end - lookahead : end;
    size_t written = 99;
    SjisStop stop = utf8_to_sjis(piece.data(), room, &written, &at, limit, end, 0, strict);
    EXPECT_LE(written, room);
    EXPECT_EQ('#', piece[room]) << "nothing stored past the room";
    EXPECT_TRUE(at >= before && at <= end);
    EXPECT_NE(kSjisStopRun, stop) << "no stop before ASCII unless asked";
    out.append(piece.data(), written);
    if (stop == kSjisStopZero) {
      EXPECT_TRUE(at < end && (*at == 0 || *at >= 0xC0));
      break;
    }
    if (stop == kSjisStopUnits) {
      const unsigned char* rest_end;
      std::u16string rest = wide_of(at, end, &rest_end);
      EXPECT_FALSE(rest.empty());
      append_sjis(rest.data(), rest.size(), &out);
      if (!strict_utf8(at, (size_t)(rest_end - at))) *strict = false;
      break;
    }
    if (limit == end && at == end) break;
    EXPECT_TRUE(at > before || limit < end) << "a piece moves on, or waits for more bytes";
  }
  return out;
}

// Straight to code page 932 converts as the way through UTF-16 does, in
// pieces of every size, marks and surrogates where a piece ends included,
// and tells strict UTF-8 as the check of the same bytes does.
TEST(TextDecoding, StraightConversionMatchesTheWayThroughUtf16) {
  static const std::string texts[] = {
      BYTES("abc"),
      BYTES("\xe3\x81\x82\xe8\xa1\xa8 x \xe3\x80\x9c\xe2\x80\x94\xe2\x80\x96\xe2\x88\x92"
            "\xc2\xa2\xc2\xa3\xc2\xac\xc2\xa6"),  // kana, kanji, the eight JIS variants
      BYTES("\xe3\x83\x8f\xe3\x82\x9a\xe3\x81\x8b\xe3\x82\x99\xe3\x82\x99"),  // marks after kana
      BYTES("e\xcc\x81 \xe3\x80\x9c\xe3\x82\x99 \xcc\x81"),    // after ASCII, a variant, alone
      BYTES("\xed\xa0\x80\xed\xb0\x80\xcc\x81\xed\xb0\x80z"),  // a pair and a mark, a lone half
      BYTES("\xe3\x81\x82\0\xe3\x81\x82"),
      BYTES("\xe3\x81\x82\xc0\x80z"),                 // a zero of two bytes
      BYTES("\xe3\x81\x82\xe0\x80\x80z"),             // and of three
      BYTES("\xef\xbd\xb1\xe0\xa0\x80\xed\x9f\xbf"),  // half-width, no mapping, strict
      BYTES("\xe0\x81\x81"),                          // overlong "A"
      BYTES("\xe0\x9f\xbf"),                          // overlong U+07FF
      BYTES("\xe3\x41\x42"),                          // no continuation bytes: U+3042 all the same
      BYTES("\xc1\x81\xe3\x81\x82"),
      BYTES("\xa7\xb0"),  // stray continuation bytes
      BYTES("\xf0\x9f\x98\x80\xf8\x88\x80\x80\x80\xfc\x84\x80\x80\x80\x80\xf5\x80\x80\x80"),
      BYTES("\xef\xbb\xbf\xef\xbf\xbd\xe3\x81"),  // U+FEFF, U+FFFD, cut by the end
      BYTES("\xe3\x81\x82\xf0\x9f"),
  };
  static const size_t rooms[] = {2, 3, 4, 9, 16, 4096};
  for (const std::string& text : texts) {
    const unsigned char* start = (const unsigned char*)text.data();
    const unsigned char* stop;
    std::u16string wide = wide_of(start, start + text.size(), &stop);
    std::string want;
    append_sjis(wide.data(), wide.size(), &want);
    bool want_strict = strict_utf8(start, (size_t)(stop - start));
    // Each text also after ASCII, kana, and a kana with a mark.
    static const std::string befores[] = {"", "0123456789", BYTES("\xe3\x81\x8b"),
                                          BYTES("\xe3\x81\x8b\xe3\x82\x99")};
    static const std::string want_befores[] = {"", "0123456789", BYTES("\x82\xa9"),
                                               BYTES("\x82\xaa")};
    for (size_t b = 0; b < 4; ++b) {
      for (size_t room : rooms) {
        for (size_t lookahead : {0, 5}) {
          bool strict = false;
          EXPECT_EQ(want_befores[b] + want,
                    convert_in_pieces(befores[b] + text, room, lookahead, &strict))
              << text << " after " << befores[b] << ", pieces of " << room << ", " << lookahead;
          EXPECT_EQ(want_strict, strict) << text << ", pieces of " << room << ", " << lookahead;
        }
      }
    }
  }
}

}  // namespace
