// Strict UTF-8 and Shift-JIS checks, and the repair of broken UTF-8.
#include "text_check.h"

#include <stdint.h>
#include <string.h>

#include "ascii.h"
#include "sjis.h"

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

static bool is_sjis_single(unsigned char byte) {
  return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF);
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
    // Where Shift-JIS is not asked, the common whole characters of two and
    // three bytes (no overlong form, no surrogate possible) pass at once
    // (bench: convert).
    if (!check->sjis && check->utf8 && check->utf8_needed == 0) {
      if (*at >= 0xC2 && *at <= 0xDF && end - at >= 2 && (at[1] & 0xC0) == 0x80) {
        at += 2;
        continue;
      }
      if (((*at >= 0xE1 && *at <= 0xEC) || *at == 0xEE || *at == 0xEF) && end - at >= 3 &&
          (at[1] & 0xC0) == 0x80 && (at[2] & 0xC0) == 0x80) {
        at += 3;
        continue;
      }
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

// The sequence at |at| before |end|: its length when it is strict UTF-8
// (1 to 4), else 0 with the length of its ill-formed part in |*broken|: the
// lead byte and the continuation bytes that fit it, so that each such part
// becomes one U+FFFD, as browsers decode it.
static size_t valid_sequence(const unsigned char* at, const unsigned char* end, size_t* broken) {
  *broken = 1;
  if (*at < 0x80) return 1;
  EncodingCheck check;
  check.sjis = false;
  if (!start_sequence(&check, *at)) return 0;
  size_t length = (size_t)check.utf8_needed + 1;
  size_t fitting = 1;
  while (fitting < length && at + fitting < end) {
    check_encoding(&check, at + fitting, 1);
    if (!check.utf8) break;
    ++fitting;
  }
  if (fitting == length) return length;
  *broken = fitting;
  return 0;
}

static int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The unit of the escape "\uXXXX" at |at| (before |end|), or -1.
static long escaped_unit(const unsigned char* at, const unsigned char* end) {
  if (end - at < 6 || at[0] != '\\' || at[1] != 'u') return -1;
  long unit = 0;
  for (int i = 2; i < 6; ++i) {
    int digit = hex_value(at[i]);
    if (digit < 0) return -1;
    unit = unit << 4 | digit;
  }
  return unit;
}

// Walks the text as repair_utf8 does; |out| null only tells whether any
// repair is needed.
static bool repair(const unsigned char* bytes, size_t length, std::string* out) {
  const unsigned char* at = bytes;
  const unsigned char* end = bytes + length;
  const unsigned char* plain = at;  // the start of the bytes kept as they are
  bool in_string = false;
  bool repaired = false;
  auto replace = [&](size_t span, const char* with) {
    repaired = true;
    if (out != nullptr) {
      out->append((const char*)plain, (size_t)(at - plain));
      out->append(with);
    }
    at += span;
    plain = at;
  };
  while (at < end) {
    unsigned char c = *at;
    if (c >= 0x80) {
      size_t broken;
      size_t length_here = valid_sequence(at, end, &broken);
      if (length_here == 0) {
        replace(broken, "\xEF\xBF\xBD");
      } else {
        at += length_here;
      }
      continue;
    }
    if (!in_string && (c == '-' || (c >= '0' && c <= '9'))) {
      // A number whose value a double may not hold (an exponent, or more
      // digits than one holds exactly) stops the JSON reader; numbers are
      // never used, so such a one is read as 0.
      size_t span = 0;
      bool large = false;
      while (at + span < end &&
             (at[span] == '-' || at[span] == '+' || at[span] == '.' || at[span] == 'e' ||
              at[span] == 'E' || (at[span] >= '0' && at[span] <= '9'))) {
        if (at[span] == 'e' || at[span] == 'E') large = true;
        ++span;
      }
      if (large || span > 15) {
        replace(span, "0");
      } else {
        at += span;
      }
      continue;
    }
    if (c == '"') {
      in_string = !in_string;
    } else if (in_string && c == '\\' && end - at >= 2) {
      long unit = escaped_unit(at, end);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        long next = escaped_unit(at + 6, end);
        if (next >= 0xDC00 && next <= 0xDFFF) {
          at += 12;
        } else {
          replace(6, "\\uFFFD");
        }
        continue;
      }
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        replace(6, "\\uFFFD");
        continue;
      }
      at += 2;  // the escaped character, '"' and '\\' included
      continue;
    }
    ++at;
  }
  if (out != nullptr) out->append((const char*)plain, (size_t)(end - plain));
  return repaired;
}

bool needs_utf8_repair(const unsigned char* bytes, size_t length) {
  return repair(bytes, length, nullptr);
}

std::string repair_utf8(const unsigned char* bytes, size_t length) {
  std::string out;
  out.reserve(length);
  repair(bytes, length, &out);
  return out;
}
