// The word-at-a-time search and comparison: the answers of memchr and
// memcmp for every place and length, the bytes next to the one looked for
// included.
#include "byte_scan.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

TEST(ByteScan, FindByteFindsTheFirstOneOrNone) {
  static const struct {
    std::string text;
    char byte;
    long want;  // its place, -1 for none
  } cases[] = {
      {"", '\n', -1},
      {"abc\r\n", '\n', 4},
      {"abcdefgh\n", '\n', 8},  // the byte after a whole word
      {"abcdefg\nabcdefg\n", '\n', 7},
      {"CMD_COPY = CTRL+C", '=', 9},
      {std::string("ab\0cd\0", 6), '\0', 2},
      {"\x81\x40\x83\x7b\x1a", '\x1a', 4},
      {"\x80\x81\x7f\xff\xfe", '\xff', 3},
      {"\x0b\x09\x0b\x09\x0b\x09\x0b\x09\x0b", '\n', -1},  // one bit away from LF
      {"\x8a\x8a\x8a\x8a\x8a\x8a\x8a\x8a\x0a", '\n', 8},   // LF with the high bit set
  };
  for (const auto& c : cases) {
    const char* at = find_byte(c.text.data(), c.text.size(), c.byte);
    EXPECT_EQ(c.want, at == NULL ? -1 : at - c.text.data()) << c.text;
  }
}

TEST(ByteScan, FindByteAnswersAsMemchrAtEveryPlace) {
  // Each byte looked for, among neighbours that differ from it in one bit
  // or hold its bits shifted, at every place of every length up to 72 (two
  // blocks of 32 bytes and a word).
  static const unsigned char kLooked[] = {0x00, 0x0A, 0x1A, 0x3D, 0x80, 0xFF};
  for (unsigned char byte : kLooked) {
    const unsigned char fillers[] = {(unsigned char)(byte ^ 1), (unsigned char)(byte ^ 0x80),
                                     (unsigned char)(byte + 1), (unsigned char)(byte - 1)};
    for (unsigned char filler : fillers) {
      for (size_t length = 0; length <= 72; ++length) {
        for (size_t place = 0; place <= length; ++place) {
          std::string text(length, (char)filler);
          if (place < length) text[place] = (char)byte;
          const void* want = memchr(text.data(), byte, length);
          EXPECT_EQ(want, find_byte(text.data(), length, (char)byte))
              << (int)byte << " in " << (int)filler << " at " << place << " of " << length;
          EXPECT_EQ(want, find_byte_in_run(text.data(), length, (char)byte))
              << (int)byte << " in " << (int)filler << " at " << place << " of " << length;
        }
      }
    }
  }
}

// The first of either byte, as the earlier of two memchr answers, at every
// place of every length up to 72, the other byte after it or not there, among
// neighbours one bit away from each (for the reader's pair, NUL and 0x1A, and
// a pair beyond ASCII).
TEST(ByteScan, FindEitherByteAnswersAsTwoMemchrs) {
  static const struct {
    unsigned char a, b;
  } kPairs[] = {{0x00, 0x1A}, {0x1A, 0x00}, {0x0A, 0x0D}, {0x80, 0xFF}};
  for (const auto& pair : kPairs) {
    const unsigned char fillers[] = {(unsigned char)(pair.a ^ 1), (unsigned char)(pair.b ^ 1),
                                     (unsigned char)(pair.a ^ 0x80), (unsigned char)(pair.b - 1)};
    for (unsigned char filler : fillers) {
      if (filler == pair.a || filler == pair.b) continue;
      for (size_t length = 0; length <= 72; ++length) {
        for (size_t place = 0; place <= length; ++place) {
          for (int later : {-1, 1, 9, 33}) {
            std::string text(length, (char)filler);
            if (place < length) text[place] = (char)pair.a;
            if (later >= 0 && place + later < length) text[place + later] = (char)pair.b;
            const char* at_a = static_cast<const char*>(memchr(text.data(), pair.a, length));
            const char* at_b = static_cast<const char*>(memchr(text.data(), pair.b, length));
            const char* want = at_a == nullptr                  ? at_b
                               : at_b == nullptr || at_a < at_b ? at_a
                                                                : at_b;
            EXPECT_EQ(want,
                      find_either_byte_in_run(text.data(), length, (char)pair.a, (char)pair.b))
                << (int)pair.a << " " << (int)pair.b << " in " << (int)filler << " at " << place
                << " of " << length << " then " << later;
          }
        }
      }
    }
  }
}

// find_byte_noting_ascii finds what memchr finds, and says the bytes before
// it are ASCII when no byte at all is beyond ASCII, never when one before it
// is: a byte beyond ASCII at every place before, at and after the LF.
TEST(ByteScan, FindByteNotingAsciiTellsTheBytesBefore) {
  for (size_t length = 0; length <= 40; ++length) {
    for (size_t lf = 0; lf <= length; ++lf) {
      for (size_t high = 0; high <= length; ++high) {
        std::string text(length, 'A');
        if (lf < length) text[lf] = '\n';
        if (high < length && high != lf) text[high] = '\x82';
        bool ascii = false;
        const char* at = find_byte_noting_ascii(&text[0], length, '\n', &ascii);
        EXPECT_EQ(memchr(text.data(), '\n', length), at) << lf << " " << high << " of " << length;
        if (high >= length || high == lf) {
          EXPECT_TRUE(ascii) << lf << " " << high << " of " << length;
        } else if (high < lf) {
          EXPECT_FALSE(ascii) << lf << " " << high << " of " << length;
        }
      }
    }
  }
}

// find_byte finds the first of the byte wherever it stands, in texts of
// every length around a word, among bytes that differ from it in one bit
// each (the high bit included) and after earlier matches cut off.
TEST(ByteScan, FindByteFindsTheFirstOfSeveralAtEveryPlace) {
  static const struct {
    unsigned char byte;
    unsigned char filler;
  } cases[] = {{'<', '='}, {'<', 0xBC}, {'<', '>'}, {0x80, 0x00}, {0xFF, 0x7F}, {0x00, 0x01}};
  for (const auto& c : cases) {
    for (size_t length = 0; length <= 20; ++length) {
      std::string text(length, (char)c.filler);
      EXPECT_EQ(nullptr, find_byte(text.data(), length, (char)c.byte))
          << (int)c.byte << " " << length;
      for (size_t at = 0; at < length; ++at) {
        std::string with = text;
        with[at] = (char)c.byte;
        if (at + 3 < length) with[at + 3] = (char)c.byte;  // a later one is not the answer
        EXPECT_EQ(with.data() + at, find_byte(with.data(), length, (char)c.byte))
            << (int)c.byte << " " << (int)c.filler << " " << length << " " << at;
        // Searched short of it, it is not there.
        EXPECT_EQ(nullptr, find_byte(with.data(), at, (char)c.byte)) << length << " " << at;
      }
    }
  }
}

// Every first place, with each set of marks after it: only the first counts.
TEST(ByteScan, FirstMarkedByteIsTheFirstInMemory) {
  for (size_t place = 0; place < 8; ++place) {
    for (unsigned later = 0; later < 256; ++later) {
      unsigned char bytes[8] = {};
      bytes[place] = 0x80;
      for (size_t i = place + 1; i < 8; ++i) {
        if (later >> i & 1) bytes[i] = 0x80;
      }
      EXPECT_EQ(place, first_marked_byte(load_word(bytes))) << place << " " << later;
    }
  }
}

// The first byte in memory is the lowest of the word, whatever the machine.
TEST(ByteScan, LoadWordInOrderPutsTheFirstByteLowest) {
  const unsigned char bytes[9] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
  EXPECT_EQ(0x0807060504030201u, load_word_in_order(bytes));
  EXPECT_EQ(0x0908070605040302u, load_word_in_order(bytes + 1));
}

TEST(ByteScan, SameBytesAnswersAsMemcmp) {
  const std::string base = "CMD_SET_CHARSET_UTF8\x82\xa0";
  for (size_t length = 0; length <= base.size(); ++length) {
    for (size_t place = 0; place <= length; ++place) {
      std::string other = base;
      if (place < length) other[place] ^= 0x20;
      EXPECT_EQ(memcmp(base.data(), other.data(), length) == 0,
                same_bytes(base.data(), other.data(), length))
          << "a change at " << place << " of " << length;
    }
  }
  EXPECT_TRUE(same_bytes("        ", "        ", 8));
  EXPECT_FALSE(same_bytes("       \t", "        ", 8));
}

TEST(ByteScan, CopyBytesCopiesExactlyTheLengthGiven) {
  const std::string from = "CTRL+SHIFT+ALT+PGDN\x82\xa0";
  for (size_t length = 0; length <= from.size(); ++length) {
    std::string to(from.size() + 2, '#');
    copy_bytes(&to[1], from.data(), length);
    EXPECT_EQ("#" + from.substr(0, length) + std::string(from.size() + 1 - length, '#'), to)
        << length;
  }
}

TEST(ByteScan, AsciiPrefixStopsAtTheFirstByteWithItsHighBit) {
  for (size_t length = 0; length <= 24; ++length) {
    for (size_t place = 0; place <= length; ++place) {
      for (unsigned char high : {0x80, 0x82, 0xff}) {
        std::string text(length, 'A');
        if (place < length) text[place] = (char)high;
        if (place + 1 < length) text[place + 1] = '\x81';  // more after the first
        EXPECT_EQ(place, ascii_prefix(reinterpret_cast<const unsigned char*>(text.data()), length))
            << (int)high << " at " << place << " of " << length;
      }
    }
  }
}

}  // namespace
