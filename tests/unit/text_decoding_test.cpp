// Tests of the lenient UTF-8 decoding of a dropped text, a piece at a time.
#include "text_decoding.h"

#include <gtest/gtest.h>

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

}  // namespace
