// The decoding of a dropped text's UTF-8 and UTF-16 into UTF-16 units.
#include "text_decoding.h"

#include <stdint.h>
#include <string.h>

#include "ascii.h"
#include "encoding_check.h"
#include "sjis_table.h"
#include "unicode.h"

// Stores the eight ASCII bytes at |at|, read into |word|, as eight units at
// |wide|: on a little-endian processor by spreading the word, elsewhere one
// by one.
static inline void store_ascii_bytes(uint64_t word, const unsigned char* at, unsigned short* wide) {
  if (!little_endian()) {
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
  // One bound for both loops: the run is measured to |most| at the most.
  const unsigned char* stop = (size_t)(end - at) > most ? at + most : end;
  const unsigned char* p = at;
  while (stop - p >= 8 && ascii_word_without_zero(load_word(p))) p += 8;
  while (p < stop && ascii_byte_without_zero(*p)) ++p;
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

// The code page 932 value of |unit| standing alone, or kSjisNeedsRun.
static inline uint16_t sjis_alone(uint16_t unit) {
  uint16_t value = sjis_value(unit);
  // What needs more than the table is all "?" there.
  if (value != '?' || unit == '?') return value;
  return sjis_unmapped_value(unit);
}

// The length decode_utf8_lenient gives a sequence that |first| starts.
static size_t lenient_length(unsigned char first) {
  return first < 0xC0   ? 1
         : first < 0xE0 ? 2
         : first < 0xF0 ? 3
         : first < 0xF8 ? 4
         : first < 0xFC ? 5
                        : 6;
}

// Whether the |length| bytes at |at|, one sequence as decode_utf8_lenient
// cuts it, are strict UTF-8: for the characters the three-byte loop of
// utf8_to_sjis does not take. Two and three bytes are told here, the rare
// rest by the check itself.
static bool strict_sequence(const unsigned char* at, size_t length) {
  unsigned char first = at[0];
  if (first < 0x80) return true;
  if (first >= 0xC2 && first <= 0xDF && length == 2) return (at[1] & 0xC0) == 0x80;
  if (first >= 0xE0 && first <= 0xEF && length == 3) {
    unsigned char second = at[1];
    if ((second & 0xC0) != 0x80 || (at[2] & 0xC0) != 0x80) return false;
    if (first == 0xE0) return second >= 0xA0;  // overlong below
    if (first == 0xED) return second < 0xA0;   // surrogates above
    return true;
  }
  EncodingCheck check;
  check.sjis = false;
  check_encoding(&check, at, length);
  return check.utf8 && check.utf8_needed == 0;
}

SjisStop utf8_to_sjis(char* out, size_t room, size_t* written, const unsigned char** text,
                      const unsigned char* limit, const unsigned char* end, size_t straight_run,
                      bool* strict) {
  const unsigned char* at = *text;
  char* to = out;
  char* const room_end = out + room;
  // The last character converted and its bytes, where a conversion through
  // UTF-16 starts when a mark comes after it.
  const unsigned char* last = NULL;
  char* last_to = NULL;
  const unsigned char* three_limit = end - at < 3 ? at : limit < end - 2 ? limit : end - 2;
  unsigned broken = 0;  // nonzero once a character is not strict UTF-8
  // The three-byte loop's continuation bytes with their top bit flipped,
  // all together: the next bit set once one of them is none.
  unsigned not_continuation = 0;
  SjisStop stop = kSjisStopMore;
  while (at < limit && room_end - to >= 2) {
    if (straight_run > 0 && ascii_run(at, end, straight_run) >= straight_run) {
      stop = kSjisStopRun;
      break;
    }
    // ASCII is its own code page 932 byte: copied eight bytes at a time.
    const unsigned char* ascii = at;
    while (end - at >= 8 && room_end - to >= 8) {
      uint64_t word = load_word(at);
      if (!ascii_word_without_zero(word)) break;
      memcpy(to, &word, 8);
      to += 8;
      at += 8;
    }
    while (at < limit && room_end - to >= 2 && ascii_byte_without_zero(*at)) *to++ = (char)*at++;
    if (at != ascii) last = at - 1, last_to = to - 1;
    while (at < limit && room_end - to >= 2 && *at >= 0x80) {
      // The three bytes of kana and kanji, taken in a loop of their own
      // (bench: convert) while two bytes for each fit. It takes the lead
      // bytes 0xE1 to 0xEF, which have no overlong form, and characters of
      // two code page 932 bytes: the rest (a value 0, "?" or another one-
      // byte value, no mapping, a surrogate) goes below. Its sequences are
      // strict unless a continuation byte is none.
      size_t fit = (size_t)(room_end - to) / 2 * 3;
      const unsigned char* fast_end = at >= three_limit                  ? at
                                      : (size_t)(three_limit - at) < fit ? three_limit
                                                                         : at + fit;
      const unsigned char* three_start = at;
      while (at < fast_end && (unsigned)(at[0] - 0xE1) <= 0xEF - 0xE1) {
        // The way to the value reads only the low six bits of these two:
        // flipped once, the top ones serve the check as well.
        unsigned second = at[1] ^ 0x80u, third = at[2] ^ 0x80u;
        uint16_t value = sjis_value_of_three(at[0], second, third);
        if (value <= 0xFF) break;
        not_continuation |= second | third;
        to[0] = (char)(value >> 8);
        to[1] = (char)value;
        to += 2;
        at += 3;
      }
      if (at != three_start) last = at - 3, last_to = to - 2;
      if (at >= limit || room_end - to < 2 || *at < 0x80) break;
      uint16_t unit;
      size_t length = decode_utf8_lenient(at, end, &unit);
      if (unit == 0) {
        stop = kSjisStopZero;
        break;
      }
      uint16_t value = sjis_alone(unit);
      if (value == kSjisNeedsRun) {
        stop = kSjisStopUnits;
        break;
      }
      if (!strict_sequence(at, length)) broken = 1;
      last = at, last_to = to;
      to += store_sjis_value(value, to);
      at += length;
    }
    if (stop != kSjisStopMore) break;
    if (at < limit && room_end - to >= 2 && *at == 0) {
      stop = kSjisStopZero;
      break;
    }
  }
  bool hold_last = stop == kSjisStopUnits;
  if (stop == kSjisStopMore && last != NULL && at < end) {
    // A mark after the last character would change its bytes: the next
    // character tells, or when more bytes are to come for it, the last one
    // waits for them.
    if ((size_t)(end - at) < lenient_length(*at) && limit < end) {
      hold_last = true;
    } else {
      uint16_t unit;
      decode_utf8_lenient(at, end, &unit);
      if (unit != 0 && sjis_alone(unit) == kSjisNeedsRun) stop = kSjisStopUnits, hold_last = true;
    }
  }
  if (hold_last && last != NULL) at = last, to = last_to;
  if (broken || (not_continuation & 0xC0) != 0) *strict = false;
  *written = (size_t)(to - out);
  *text = at;
  return stop;
}
