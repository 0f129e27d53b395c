// The decoding of a dropped text's UTF-8 and UTF-16 into UTF-16 units.
#include "text_decoding.h"

#include <stdint.h>
#include <string.h>

#include "ascii.h"

// Stores the eight ASCII bytes at |at|, read into |word|, as eight units at
// |wide|: on a little-endian processor by spreading the word, elsewhere one
// by one.
static inline void store_ascii_bytes(uint64_t word, const unsigned char* at, unsigned short* wide) {
  const uint16_t probe = 1;
  unsigned char first;
  memcpy(&first, &probe, 1);
  if (first != 1) {
    for (int i = 0; i < 8; ++i) wide[i] = at[i];
    return;
  }
  uint64_t low = word & 0xFFFFFFFFu, high = word >> 32;
  low = (low | low << 16) & 0x0000FFFF0000FFFFu;
  high = (high | high << 16) & 0x0000FFFF0000FFFFu;
  low = (low | low << 8) & 0x00FF00FF00FF00FFu;
  high = (high | high << 8) & 0x00FF00FF00FF00FFu;
  memcpy(wide, &low, 8);
  memcpy(wide + 4, &high, 8);
}

size_t ascii_run(const unsigned char* at, const unsigned char* end, size_t most) {
  const unsigned char* p = at;
  while (end - p >= 8 && (size_t)(p - at) < most && ascii_word_without_zero(load_word(p))) p += 8;
  while (p < end && (size_t)(p - at) < most && ascii_byte_without_zero(*p)) ++p;
  return (size_t)(p - at);
}

size_t utf8_to_wide(unsigned short* wide, size_t capacity, const unsigned char** text,
                    const unsigned char* limit, const unsigned char* end, size_t straight_run) {
  const unsigned char* at = *text;
  // A three-byte sequence that starts before this starts before |limit| and
  // ends before |end|.
  const unsigned char* three_limit = end - at < 3 ? at : limit < end - 2 ? limit : end - 2;
  size_t count = 0;
  bool stopped = false;
  while (count < capacity && at < limit && !stopped) {
    if (straight_run > 0 && ascii_run(at, end, straight_run) >= straight_run) break;
    // Runs of ASCII other than the zero byte are the bulk of a bookmark file:
    // eight bytes at a time while none of them is 0 or above 0x7F.
    while (end - at >= 8 && capacity - count >= 8) {
      uint64_t word = load_word(at);
      if (!ascii_word_without_zero(word)) break;
      store_ascii_bytes(word, at, wide + count);
      count += 8;
      at += 8;
    }
    while (count < capacity && at < limit && ascii_byte_without_zero(*at)) wide[count++] = *at++;
    // Japanese text comes in runs of multi-byte sequences: a run is decoded
    // to its end before the ASCII tests above are tried again.
    while (count < capacity && at < limit && *at >= 0x80) {
      // The three bytes of kana and kanji, taken in a loop of their own.
      while (at < three_limit && count < capacity && (*at & 0xF0) == 0xE0) {
        unsigned short value =
            (unsigned short)((at[0] & 0x0F) << 12 | (at[1] & 0x3F) << 6 | (at[2] & 0x3F));
        if (value == 0) break;
        wide[count++] = value;
        at += 3;
      }
      if (count == capacity || at >= limit || *at < 0x80) break;
      unsigned short value;
      size_t length = decode_utf8_lenient(at, end, &value);
      if (value == 0) break;
      wide[count++] = value;
      at += length;
    }
    // A zero byte, or a sequence that decodes to 0.
    stopped = at < limit && count < capacity && (*at == 0 || *at >= 0x80);
  }
  *text = at;
  return count;
}

size_t utf16_to_wide(unsigned short* wide, size_t capacity, const unsigned char** text,
                     const unsigned char* limit, const unsigned char* end, bool big_endian) {
  const unsigned char* at = *text;
  size_t count = 0;
  while (count < capacity && at < limit) {
    unsigned short unit = '?';
    size_t length = 1;
    if (end - at >= 2) {
      unit =
          big_endian ? (unsigned short)(at[0] << 8 | at[1]) : (unsigned short)(at[1] << 8 | at[0]);
      length = 2;
      if (unit >= 0xD800 && unit <= 0xDFFF) {
        unsigned short next = 0;
        if (unit <= 0xDBFF && end - at >= 4) {
          next = big_endian ? (unsigned short)(at[2] << 8 | at[3])
                            : (unsigned short)(at[3] << 8 | at[2]);
        }
        if (next >= 0xDC00 && next <= 0xDFFF) length = 4;
        unit = '?';
      }
    }
    if (unit == 0) break;
    wide[count++] = unit;
    at += length;
  }
  *text = at;
  return count;
}
