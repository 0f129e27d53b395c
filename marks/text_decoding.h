// The decoding of a dropped text into UTF-16 units, a piece at a time: its
// UTF-8 read leniently, as the conversion always has, or its UTF-16.
#ifndef NUV_MARKS_TEXT_DECODING_H
#define NUV_MARKS_TEXT_DECODING_H

#include <stddef.h>

// Decodes the sequence that starts at |at| (before |end|) by its first byte
// alone: 0x00-0x7F and stray 0x80-0xBF stand for themselves, 0xC0-0xDF and
// 0xE0-0xEF take the low 6 bits of the next one or two bytes whatever they
// are, 0xF0-0xFF (four to six bytes) stand for "?". Writes the value to
// |*value| and returns the sequence's length in bytes. At |end| the value is
// 0 and the length 0; a sequence that |end| cuts short is "?" and its length
// reaches exactly to |end|.
// Lenient on purpose, unlike decode_utf8 (common/unicode.h): the conversion
// has always read any bytes this way, so a file converts as it did before.
// Inline: a call for every non-ASCII character cost as much as the
// decoding itself.
inline size_t decode_utf8_lenient(const unsigned char* at, const unsigned char* end,
                                  unsigned short* value) {
  if (at >= end) {
    *value = 0;
    return 0;
  }
  unsigned char first = at[0];
  size_t length = first < 0xC0   ? 1
                  : first < 0xE0 ? 2
                  : first < 0xF0 ? 3
                  : first < 0xF8 ? 4
                  : first < 0xFC ? 5
                                 : 6;
  if ((size_t)(end - at) < length) {
    *value = '?';
    return (size_t)(end - at);
  }
  switch (length) {
    case 1:
      *value = first;
      break;
    case 2:
      *value = (unsigned short)(((first & 0x1F) << 6) | (at[1] & 0x3F));
      break;
    case 3:
      *value = (unsigned short)(((first & 0x0F) << 12) | ((at[1] & 0x3F) << 6) | (at[2] & 0x3F));
      break;
    default:
      *value = '?';  // beyond 16 bits: never formed
      break;
  }
  return length;
}

// Decodes the UTF-8 text from |*text| into |wide|, each character as
// decode_utf8_lenient gives it with the bytes ending at |end|: at most
// |capacity| characters, stopping before the first character of value 0 and
// once |*text| has reached |limit| (at most |end|; a character that starts
// before it is decoded whole, and a run of ASCII may go past it). With
// |straight_run| above 0 it also stops before a run of at least that many
// ASCII bytes other than 0, which the caller may take as they are. Returns
// the count stored and moves |*text| past those characters, so that the next
// call goes on from there: for a text that comes in pieces, |limit| leaves
// the bytes of a sequence that the end of the piece may cut for the next.
size_t utf8_to_wide(unsigned short* wide, size_t capacity, const unsigned char** text,
                    const unsigned char* limit, const unsigned char* end, size_t straight_run);

// Why utf8_to_sjis stopped: |more| room or bytes are needed (at the end of
// the text, it is done), |run| before a run of ASCII as utf8_to_wide stops,
// |zero| at a character of value 0, |units| where the text must go through
// utf8_to_wide and append_sjis (common/unicode.h) instead.
enum SjisStop { kSjisStopMore, kSjisStopRun, kSjisStopZero, kSjisStopUnits };

// Converts the UTF-8 text from |*text| straight to code page 932 bytes at
// |out|, which has room for |room|: each character as decode_utf8_lenient
// reads it with the bytes ending at |end| and as append_sjis converts it
// when it stands alone. Stops once |*text| has reached |limit|, before the
// first character of value 0 and before a run of |straight_run| ASCII bytes
// as utf8_to_wide does, and before the character before a combining mark or
// a surrogate, whose bytes depend on the characters around them (at that
// one when nothing came before it in this call). Where it stops for room or
// for |limit|, a last character that a mark may follow is left for the next
// call. Sets |*written| to the bytes stored, moves |*text| past their
// characters, and sets |*strict| false when one of them is not strict UTF-8
// (encoding_check.h), which all of them together then are not.
SjisStop utf8_to_sjis(char* out, size_t room, size_t* written, const unsigned char** text,
                      const unsigned char* limit, const unsigned char* end, size_t straight_run,
                      bool* strict);

// Decodes the UTF-16 text from |*text| up to a unit of value 0, in the byte
// order given, as utf8_to_wide does UTF-8, with its contract (no
// |straight_run|). A character beyond 16 bits, a lone surrogate and an odd
// last byte each stand for one "?", as a four-byte UTF-8 sequence does.
size_t utf16_to_wide(unsigned short* wide, size_t capacity, const unsigned char** text,
                     const unsigned char* limit, const unsigned char* end, bool big_endian);

// The length of the run of ASCII other than the zero byte at |at|, before
// |end|: all of it, or |most| bytes when it is longer.
size_t ascii_run(const unsigned char* at, const unsigned char* end, size_t most);

#endif  // NUV_MARKS_TEXT_DECODING_H
