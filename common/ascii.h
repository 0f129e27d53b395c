// Runs of ASCII, tested eight bytes at a time: the bulk of every source and
// bookmark file is ASCII, and one test of a 64-bit word costs what one test
// of a byte does.
#ifndef NUV_COMMON_ASCII_H
#define NUV_COMMON_ASCII_H

#include <stdint.h>
#include <string.h>

// The eight bytes at |at|, any alignment, as one word (memcpy: a cast would
// be a misaligned read). Only the set of its bytes matters to the tests
// below, so their order in the word does not.
inline uint64_t load_word(const unsigned char* at) {
  uint64_t word;
  memcpy(&word, at, 8);
  return word;
}

// Whether the machine puts the lowest byte of a word first in memory, as
// load_word then gives it: asked with a constant, folded away by the
// compiler. For the code that needs to know which byte of a word is which.
inline bool little_endian() {
  const uint16_t one = 1;
  unsigned char first;
  memcpy(&first, &one, 1);
  return first == 1;
}

// The eight bytes at |at| as one word whose lowest byte is the first in
// memory, whichever order the machine keeps: for tests that need to know
// which byte of a word is which (a plain load where the order is that).
inline uint64_t load_word_in_order(const unsigned char* at) {
  if (little_endian()) return load_word(at);
  uint64_t word = 0;
  for (int k = 7; k >= 0; --k) word = word << 8 | at[k];
  return word;
}

// Whether every byte of |word| is ASCII: none has its high bit set.
inline bool ascii_word(uint64_t word) { return (word & 0x8080808080808080u) == 0; }

// Whether every byte of |word| is ASCII other than 0. Subtracting 1 from each
// byte sets the high bit of a zero byte; the borrow it leaves can only set
// more high bits above it, so a word that passes holds no 0 for sure, and one
// that fails is taken byte by byte (ascii_byte_without_zero) by the caller.
inline bool ascii_word_without_zero(uint64_t word) {
  return (((word - 0x0101010101010101u) | word) & 0x8080808080808080u) == 0;
}

// Whether |byte| is ASCII other than 0 (0x01 to 0x7F) in one comparison:
// subtracting 1 turns 0 into 0xFF, past the range with the bytes above 0x7F.
inline bool ascii_byte_without_zero(unsigned char byte) { return (unsigned char)(byte - 1) < 0x7F; }

#endif  // NUV_COMMON_ASCII_H
