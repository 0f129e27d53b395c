// The streaming checks of strict UTF-8 and Shift-JIS.
#include "encoding_check.h"

#include "ascii.h"
#include "sjis.h"

// Whether |byte| is a character of one byte in Shift-JIS.
static bool is_sjis_single(unsigned char byte) {
  return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF);
}

// Starts a UTF-8 sequence at |first|: false when no sequence starts so.
static bool start_sequence(EncodingCheck* check, unsigned char first) {
  check->low = 0x80;
  check->high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    check->utf8_needed = 1;
  } else if (first >= 0xE0 && first <= 0xEF) {
    check->utf8_needed = 2;
    if (first == 0xE0) check->low = 0xA0;   // overlong below
    if (first == 0xED) check->high = 0x9F;  // surrogates above
  } else if (first >= 0xF0 && first <= 0xF4) {
    check->utf8_needed = 3;
    if (first == 0xF0) check->low = 0x90;
    if (first == 0xF4) check->high = 0x8F;  // beyond U+10FFFF above
  } else {
    return false;
  }
  return true;
}

// The end of the run from |at| of ASCII and of whole characters of two and
// three bytes that have no overlong form and no surrogate: strict UTF-8
// whatever comes before or after them.
static const unsigned char* skip_common_utf8(const unsigned char* at, const unsigned char* end) {
  while (end - at >= 3) {
    unsigned char first = at[0];
    if (first < 0x80) {
      ++at;
      while (end - at >= 8 && ascii_word(load_word(at))) at += 8;
    } else if (first >= 0xE1 && first != 0xED && first <= 0xEF && (at[1] & 0xC0) == 0x80 &&
               (at[2] & 0xC0) == 0x80) {
      at += 3;
    } else if (first >= 0xC2 && first <= 0xDF && (at[1] & 0xC0) == 0x80) {
      at += 2;
    } else {
      return at;
    }
  }
  while (at < end && *at < 0x80) ++at;
  return at;
}

void check_encoding(EncodingCheck* check, const unsigned char* bytes, size_t length) {
  const unsigned char* at = bytes;
  const unsigned char* end = bytes + length;
  while (at < end && (check->utf8 || check->sjis)) {
    // Runs of ASCII between characters pass both checks as they are.
    if (check->utf8_needed == 0 && !check->sjis_lead) {
      while (end - at >= 8 && ascii_word(load_word(at))) at += 8;
      while (at < end && *at < 0x80) ++at;
      if (at == end) break;
    }
    // Where Shift-JIS is not asked, the common whole characters pass in a
    // loop of their own (bench: convert).
    if (!check->sjis && check->utf8 && check->utf8_needed == 0) {
      at = skip_common_utf8(at, end);
      if (at == end) break;
    }
    unsigned char byte = *at++;
    if (check->utf8) {
      if (check->utf8_needed > 0) {
        if (byte < check->low || byte > check->high) {
          check->utf8 = false;
        } else {
          --check->utf8_needed;
          check->low = 0x80;
          check->high = 0xBF;
        }
      } else if (byte >= 0x80 && !start_sequence(check, byte)) {
        check->utf8 = false;
      }
    }
    if (check->sjis) {
      if (check->sjis_lead) {
        check->sjis = is_sjis_trail(byte);
        check->sjis_lead = false;
      } else if (is_sjis_lead(byte)) {
        check->sjis_lead = true;
      } else {
        check->sjis = is_sjis_single(byte);
      }
    }
    if (!check->utf8) check->utf8_needed = 0;
    if (!check->sjis) check->sjis_lead = false;
  }
}

void finish_encoding_check(EncodingCheck* check) {
  if (check->utf8_needed > 0) check->utf8 = false;
  if (check->sjis_lead) check->sjis = false;
}
