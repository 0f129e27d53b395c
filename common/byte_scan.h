// Searches and comparisons of short byte runs, eight bytes at a time, inline:
// nuvprep makes several of them on every line, and the C runtime of the
// Windows build takes a call and a byte at a time for each (bench: prep,
// prep.exe).
#ifndef NUV_COMMON_BYTE_SCAN_H
#define NUV_COMMON_BYTE_SCAN_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "ascii.h"

// The place, 0 to 7, of the first byte in memory of a word loaded with
// load_word whose high bit is set in |marks| (not 0, and no bit set but the
// bytes' high bits). Which end of the word comes first in memory is the
// machine's (little_endian).
inline size_t first_marked_byte(uint64_t marks) {
  size_t place = 0;
  if (little_endian()) {  // the first byte is the lowest
    // The lowest mark alone, moved down to bit 0 of its byte k, is 256 to
    // the k; times a word whose byte 7 - k holds k it brings k to the top
    // byte. A loop byte by byte cost a step per byte on every line's
    // searches (bench: prep).
    uint64_t lowest = (marks & (0 - marks)) >> 7;
    return (size_t)((lowest * 0x0001020304050607u) >> 56);
  } else {
    while ((marks >> (56 - 8 * place) & 0x80) == 0) ++place;
  }
  return place;
}

// The high bit of each byte of |word| that is 0 set, and only of those: the
// low seven bits of each byte plus 0x7F reach its high bit unless they are
// all 0, with no carry into the next byte.
inline uint64_t zero_byte_marks(uint64_t word) {
  const uint64_t low = 0x7F7F7F7F7F7F7F7Fu;
  return ~(((word & low) + low) | word | low);
}

// The first |byte| among the |length| bytes at |text|, or null: memchr.
inline const char* find_byte(const char* text, size_t length, char byte) {
  const uint64_t pattern = 0x0101010101010101u * (unsigned char)byte;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  // A byte of a word is |byte| exactly where its XOR with the pattern is 0.
  if (length >= 8) {
    size_t i = 0;
    for (; i + 8 < length; i += 8) {
      uint64_t marks = zero_byte_marks(load_word(bytes + i) ^ pattern);
      if (marks != 0) return text + i + first_marked_byte(marks);
    }
    // The last word ends at the end; its bytes before |i| were looked at.
    uint64_t marks = zero_byte_marks(load_word(bytes + length - 8) ^ pattern);
    return marks == 0 ? NULL : text + length - 8 + first_marked_byte(marks);
  }
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == byte) return text + i;
  }
  return NULL;
}

// The same for a caller that changes the bytes it finds.
inline char* find_byte(char* text, size_t length, char byte) {
  return const_cast<char*>(find_byte(static_cast<const char*>(text), length, byte));
}

// The bits of a word loaded with load_word that come before, in memory, its
// first byte marked in |marks| (as first_marked_byte takes them); on a
// big-endian machine the whole word, more than that.
inline uint64_t bits_before_first_mark(uint64_t marks) {
  if (little_endian()) return (marks & (0 - marks)) - 1;  // the bits below the lowest mark
  return ~(uint64_t)0;
}

// find_byte that also tells, from the words it loads anyway, whether the
// bytes before the one found (all |length| when none is) are ASCII: |*ascii|
// true for sure, false when one may not be. The reader's search for a line's
// end checks that the line is ASCII in the same pass (bench: prep).
inline char* find_byte_noting_ascii(char* text, size_t length, char byte, bool* ascii) {
  const uint64_t pattern = 0x0101010101010101u * (unsigned char)byte;
  const uint64_t high = 0x8080808080808080u;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  if (length >= 8) {
    uint64_t seen = 0;  // the bytes looked at, ORed together
    size_t i = 0;
    for (; i + 8 < length; i += 8) {
      uint64_t word = load_word(bytes + i);
      uint64_t marks = zero_byte_marks(word ^ pattern);
      if (marks != 0) {
        *ascii = ((seen | (word & bits_before_first_mark(marks))) & high) == 0;
        return text + i + first_marked_byte(marks);
      }
      seen |= word;
    }
    // The last word ends at the end; its bytes before |i| were looked at.
    uint64_t word = load_word(bytes + length - 8);
    uint64_t marks = zero_byte_marks(word ^ pattern);
    if (marks == 0) {
      *ascii = ((seen | word) & high) == 0;
      return NULL;
    }
    *ascii = ((seen | (word & bits_before_first_mark(marks))) & high) == 0;
    return text + length - 8 + first_marked_byte(marks);
  }
  unsigned char seen = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == byte) {
      *ascii = seen < 0x80;
      return text + i;
    }
    seen |= bytes[i];
  }
  *ascii = seen < 0x80;
  return NULL;
}

// Not 0 when |word| holds a 0 byte: cheaper than zero_byte_marks, which it
// may mark too many of, for words that almost never do.
inline uint64_t zero_byte_hint(uint64_t word) {
  return (word - 0x0101010101010101u) & ~word & 0x8080808080808080u;
}

// find_byte for a run of kilobytes that seldom holds |byte| (a buffer of the
// source): 32 bytes a test up to the word where it is. Plain words, not the
// compiler's vector types: those are an extension of GCC's, and the code
// stays standard C++.
inline const char* find_byte_in_run(const char* text, size_t length, char byte) {
  const uint64_t pattern = 0x0101010101010101u * (unsigned char)byte;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i + 32 <= length && (zero_byte_hint(load_word(bytes + i) ^ pattern) |
                              zero_byte_hint(load_word(bytes + i + 8) ^ pattern) |
                              zero_byte_hint(load_word(bytes + i + 16) ^ pattern) |
                              zero_byte_hint(load_word(bytes + i + 24) ^ pattern)) == 0) {
    i += 32;
  }
  return find_byte(text + i, length - i, byte);
}

// The first |a| or |b| among the |length| bytes at |text|, or null:
// find_byte_in_run for two bytes in one pass, where a buffer of the source is
// searched for both (bench: prep).
inline const char* find_either_byte_in_run(const char* text, size_t length, char a, char b) {
  const uint64_t pattern_a = 0x0101010101010101u * (unsigned char)a;
  const uint64_t pattern_b = 0x0101010101010101u * (unsigned char)b;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  const uint64_t ones = 0x0101010101010101u;
  size_t i = 0;
  // Both bytes are ASCII (the reader's NUL and 0x1A), so a byte and its XOR
  // with either pattern have the same high bit: zero_byte_hint of the two,
  // taken together, needs the high bits cleared once (bench: prep).
  const bool both_ascii = ((unsigned char)a | (unsigned char)b) < 0x80;
  // The four words of a block written out, not left to the compiler's
  // unrolling, which -O2 of the Windows build may not do.
  for (; both_ascii && i + 32 <= length; i += 32) {
    uint64_t w0 = load_word(bytes + i), w1 = load_word(bytes + i + 8);
    uint64_t w2 = load_word(bytes + i + 16), w3 = load_word(bytes + i + 24);
    uint64_t a0 = w0 ^ pattern_a, a1 = w1 ^ pattern_a, a2 = w2 ^ pattern_a, a3 = w3 ^ pattern_a;
    uint64_t b0 = w0 ^ pattern_b, b1 = w1 ^ pattern_b, b2 = w2 ^ pattern_b, b3 = w3 ^ pattern_b;
    uint64_t hint = (((a0 - ones) | (b0 - ones)) & ~a0) | (((a1 - ones) | (b1 - ones)) & ~a1) |
                    (((a2 - ones) | (b2 - ones)) & ~a2) | (((a3 - ones) | (b3 - ones)) & ~a3);
    if ((hint & 0x8080808080808080u) != 0) break;
  }
  for (; i + 8 <= length; i += 8) {
    uint64_t word = load_word(bytes + i);
    uint64_t marks = zero_byte_marks(word ^ pattern_a) | zero_byte_marks(word ^ pattern_b);
    if (marks != 0) return text + i + first_marked_byte(marks);
  }
  for (; i < length; ++i) {
    if (text[i] == a || text[i] == b) return text + i;
  }
  return NULL;
}

// Whether the |length| bytes at |a| and at |b| are the same: memcmp() == 0.
inline bool same_bytes(const char* a, const char* b, size_t length) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  if (length >= 8) {
    for (size_t i = 0; i + 8 < length; i += 8) {
      if (load_word(x + i) != load_word(y + i)) return false;
    }
    return load_word(x + length - 8) == load_word(y + length - 8);
  }
  for (size_t i = 0; i < length; ++i) {
    if (x[i] != y[i]) return false;
  }
  return true;
}

// Copies the |length| bytes at |from| to |to|, which do not overlap:
// memcpy, for the few bytes of a field.
inline void copy_bytes(char* to, const char* from, size_t length) {
  if (length >= 8) {
    for (size_t i = 0; i + 8 < length; i += 8) memcpy(to + i, from + i, 8);
    // The last word ends at the end, over bytes copied already.
    memcpy(to + length - 8, from + length - 8, 8);
    return;
  }
  for (size_t i = 0; i < length; ++i) to[i] = from[i];
}

// The count of ASCII bytes that begin the |length| bytes at |text|.
inline size_t ascii_prefix(const unsigned char* text, size_t length) {
  if (length >= 8) {
    size_t i = 0;
    for (; i + 8 < length; i += 8) {
      uint64_t marks = load_word(text + i) & 0x8080808080808080u;
      if (marks != 0) return i + first_marked_byte(marks);
    }
    uint64_t marks = load_word(text + length - 8) & 0x8080808080808080u;
    return marks == 0 ? length : length - 8 + first_marked_byte(marks);
  }
  size_t i = 0;
  while (i < length && !(text[i] & 0x80)) ++i;
  return i;
}

// |marks| (not 0) without the mark of its first byte in memory, the one
// first_marked_byte finds: for taking each marked byte of a word in turn.
inline uint64_t without_first_marked_byte(uint64_t marks) {
  if (little_endian()) return marks & (marks - 1);  // the lowest mark
  return marks & ~((uint64_t)0x80 << (56 - 8 * first_marked_byte(marks)));
}

#endif  // NUV_COMMON_BYTE_SCAN_H
