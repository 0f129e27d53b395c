// The repair of broken UTF-8 in a Bookmarks file.
#include "text_check.h"

#include "encoding_check.h"

// The sequence at |at| before |end|: its length when it is strict UTF-8
// (1 to 4), else 0 with the length of its ill-formed part in |*broken|: the
// lead byte and the continuation bytes that fit it, so that each such part
// becomes one U+FFFD, as browsers decode it.
static size_t valid_sequence(const unsigned char* at, const unsigned char* end, size_t* broken) {
  *broken = 1;
  if (*at < 0x80) return 1;
  EncodingCheck check;
  check.sjis = false;
  // A lead byte alone: what it starts, or that it starts nothing.
  check_encoding(&check, at, 1);
  if (!check.utf8) return 0;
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
