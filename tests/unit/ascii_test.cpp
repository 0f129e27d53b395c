// The word-at-a-time search of common/ascii.h against a byte-by-byte one.
#include <gtest/gtest.h>

#include <string>

#include "ascii.h"

namespace {

// find_byte finds the first of the byte wherever it stands, in texts of
// every length around a word, among bytes that differ from it in one bit
// each (the high bit included) and after earlier matches cut off.
TEST(Ascii, FindByteFindsTheFirstAtEveryPlace) {
  static const struct {
    unsigned char byte;
    unsigned char filler;
  } cases[] = {{'<', '='}, {'<', 0xBC}, {'<', '>'}, {0x80, 0x00}, {0xFF, 0x7F}, {0x00, 0x01}};
  for (const auto& c : cases) {
    for (size_t length = 0; length <= 20; ++length) {
      std::string text(length, (char)c.filler);
      EXPECT_EQ(nullptr, find_byte(text.data(), length, c.byte)) << (int)c.byte << " " << length;
      for (size_t at = 0; at < length; ++at) {
        std::string with = text;
        with[at] = (char)c.byte;
        if (at + 3 < length) with[at + 3] = (char)c.byte;  // a later one is not the answer
        EXPECT_EQ(with.data() + at, find_byte(with.data(), length, c.byte))
            << (int)c.byte << " " << (int)c.filler << " " << length << " " << at;
        // Searched short of it, it is not there.
        EXPECT_EQ(nullptr, find_byte(with.data(), at, c.byte)) << length << " " << at;
      }
    }
  }
}

}  // namespace
