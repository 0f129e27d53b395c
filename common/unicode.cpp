// UTF-8, UTF-16 and the way to Shift-JIS through the code page 932 table.
#include "unicode.h"

#include <string.h>

#include "platform.h"
#include "sjis_table.h"

static bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

size_t decode_utf8(const unsigned char* p, size_t left, uint32_t* code) {
  unsigned char first = p[0];
  if (first < 0x80) {
    *code = first;
    return 1;
  }
  if (first >= 0xC2 && first <= 0xDF && left >= 2 && is_continuation(p[1])) {
    *code = (first & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    return 2;
  }
  if (first >= 0xE0 && first <= 0xEF && left >= 3 && is_continuation(p[1]) &&
      is_continuation(p[2])) {
    uint32_t value = (first & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    if (value >= 0x800) {
      *code = value;
      return 3;
    }
  } else if (first >= 0xF0 && first <= 0xF4 && left >= 4 && is_continuation(p[1]) &&
             is_continuation(p[2]) && is_continuation(p[3])) {
    uint32_t value =
        (first & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    if (value >= 0x10000 && value <= 0x10FFFF) {
      *code = value;
      return 4;
    }
  }
  *code = 0xFFFD;
  return 1;
}

void append_utf16(const char* text, size_t length, std::u16string* wide) {
  const unsigned char* p = (const unsigned char*)text;
  const unsigned char* end = p + length;
  while (p < end) {
    uint32_t code;
    p += decode_utf8(p, (size_t)(end - p), &code);
    if (code >= 0x10000) {
      code -= 0x10000;
      wide->push_back((char16_t)(0xD800 + (code >> 10)));
      wide->push_back((char16_t)(0xDC00 + (code & 0x3FF)));
    } else {
      wide->push_back((char16_t)code);
    }
  }
}

void append_utf8(const char16_t* wide, size_t length, std::string* text) {
  for (size_t i = 0; i < length; ++i) {
    uint32_t code = wide[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (wide[++i] - 0xDC00);
    }
    if (code < 0x80) {
      text->push_back((char)code);
    } else if (code < 0x800) {
      text->push_back((char)(0xC0 | code >> 6));
      text->push_back((char)(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      text->push_back((char)(0xE0 | code >> 12));
      text->push_back((char)(0x80 | (code >> 6 & 0x3F)));
      text->push_back((char)(0x80 | (code & 0x3F)));
    } else {
      text->push_back((char)(0xF0 | code >> 18));
      text->push_back((char)(0x80 | (code >> 12 & 0x3F)));
      text->push_back((char)(0x80 | (code >> 6 & 0x3F)));
      text->push_back((char)(0x80 | (code & 0x3F)));
    }
  }
}

// Stores the four ASCII units of |word| (as read from memory) as four bytes
// at |ansi|: on a little-endian processor by packing the word, elsewhere
// one by one.
static inline void store_ascii_units(uint64_t word, char* ansi) {
  const uint16_t probe = 1;
  unsigned char first;
  memcpy(&first, &probe, 1);
  if (first == 1) {
    word = (word | word >> 8) & 0x0000FFFF0000FFFFu;
    uint32_t packed = (uint32_t)((word | word >> 16) & 0xFFFFFFFFu);
    memcpy(ansi, &packed, 4);
    return;
  }
  uint16_t units[4];
  memcpy(units, &word, 8);
  for (int i = 0; i < 4; ++i) ansi[i] = (char)units[i];
}

// Stores the code page 932 bytes of the unit |unit| at |ansi|, which has
// room for two: the count that belong to it. After a one-byte character
// the second byte stored is the next character's to overwrite. |*unmapped|
// becomes nonzero when the unit has no mapping ("?" for another unit).
static inline size_t store_unit(uint16_t unit, char* ansi, unsigned* unmapped) {
  uint16_t value = sjis_value(unit);
  *unmapped |= (unsigned)(value == '?') & (unsigned)(unit != '?');
  return store_sjis_value(value, ansi);
}

// Stores the code page 932 bytes of the |count| units at |wide| at |ansi|,
// which has room for two bytes a unit, and returns their count; |*unmapped|
// as store_unit leaves it. The loop runs for every character of a whole
// file, in text where one- and two-byte characters alternate at random: it
// takes four units a step, four ASCII ones stored at once, others without a
// branch on their width (bench: convert).
static size_t store_units(const uint16_t* wide, size_t count, char* ansi, unsigned* unmapped) {
  char* out = ansi;
  const uint16_t* p = wide;
  const uint16_t* end = wide + count;
  while (p < end) {
    const uint16_t* step_end = end - p >= 4 ? p + 4 : end;
    if (step_end - p == 4) {
      uint64_t word;
      memcpy(&word, p, 8);
      if ((word & 0xFF80FF80FF80FF80u) == 0) {
        store_ascii_units(word, out);
        out += 4;
        p += 4;
        continue;
      }
    }
    // A flag of the loop's own: one behind a pointer would be stored for
    // every unit, as a byte stored at |out| might be a part of it.
    unsigned missing = 0;
    for (; p < step_end; ++p) out += store_unit(*p, out, &missing);
    *unmapped |= missing;
  }
  return (size_t)(out - ansi);
}

int sjis_from_units(const uint16_t* wide, int count, char* ansi, int size) {
  if (count <= 0) return 0;
  if (size == 0) {
    long long total = 0;
    for (int i = 0; i < count; ++i) total += 1 + (sjis_value(wide[i]) > 0xFF);
    return total > 0x7FFFFFFF ? 0 : (int)total;
  }
  unsigned unmapped = 0;
  if (size >= 2 * (long long)count) return (int)store_units(wide, (size_t)count, ansi, &unmapped);
  // Less room than two bytes a unit: each character is held to what is left.
  int total = 0;
  for (int i = 0; i < count; ++i) {
    char bytes[2];
    int length = (int)store_unit(wide[i], bytes, &unmapped);
    if (size - total < length) return 0;
    memcpy(ansi + total, bytes, (size_t)length);
    total += length;
  }
  return total;
}

namespace {

// The eight characters that other platforms read from JIS bytes which code
// page 932 reads as another character, and that character: the wave dash
// problem and its kin.
struct JisVariant {
  char16_t variant, counterpart;
};

const JisVariant kJisVariants[] = {{0x301C, 0xFF5E}, {0x2014, 0x2015}, {0x2016, 0x2225},
                                   {0x2212, 0xFF0D}, {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1},
                                   {0x00AC, 0xFFE2}, {0x00A6, 0xFFE4}};

// A bit for each 16-bit unit that needs more than code page 932: the
// variants and the combining marks. Text without any of them is converted
// as it stands (bench: convert).
struct CareBits {
  uint8_t bits[8192];
};

CareBits make_care_bits() {
  CareBits care;
  for (uint32_t unit = 0; unit < 0x10000; ++unit) {
    bool special = is_combining_mark(unit);
    for (const JisVariant& jis : kJisVariants) special = special || jis.variant == unit;
    if ((unit & 7) == 0) care.bits[unit >> 3] = 0;
    if (special) care.bits[unit >> 3] |= (uint8_t)(1u << (unit & 7));
  }
  return care;
}

bool needs_care(const CareBits& care, char16_t unit) {
  return (care.bits[unit >> 3] >> (unit & 7) & 1) != 0;
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Appends the code page 932 bytes of the |count| units at |wide| to |out|.
void append_cp932(const char16_t* wide, size_t count, std::string* out) {
  if (count == 0) return;
  size_t at = out->size();
  // A Shift-JIS character takes at most two bytes for each UTF-16 unit.
  out->resize(at + 2 * count);
  int written = sjis_from_units(reinterpret_cast<const uint16_t*>(wide), (int)count, &(*out)[at],
                                (int)(2 * count));
  out->resize(at + (written > 0 ? (size_t)written : 0));
}

// Appends the composed form of the run of |count| units at |run| to |text|,
// or the run as it is when the system cannot compose it.
void append_composed(const char16_t* run, size_t count, std::u16string* text) {
  // Composition can also decompose (U+0344 gives two marks): three units
  // for each is the most Unicode allows.
  std::u16string composed(3 * count + 8, u'\0');
  int written =
      normalize_nfc(reinterpret_cast<const unsigned short*>(run), (int)count,
                    reinterpret_cast<unsigned short*>(&composed[0]), (int)composed.size());
  // A singleton such as U+037E GREEK QUESTION MARK composes to ASCII (";"):
  // composition never makes an ASCII byte of a character that was none.
  size_t ascii_before = 0, ascii_after = 0;
  for (size_t i = 0; i < count; ++i) ascii_before += run[i] < 0x80;
  for (int i = 0; i < written; ++i) ascii_after += composed[(size_t)i] < 0x80;
  if (written > 0 && ascii_after <= ascii_before) {
    text->append(composed, 0, (size_t)written);
  } else {
    text->append(run, count);
  }
}

const CareBits& care_bits() {
  static const CareBits care = make_care_bits();
  return care;
}

}  // namespace

uint16_t sjis_unmapped_value(uint16_t unit) {
  char16_t wide = (char16_t)unit;
  if (is_high_surrogate(wide) || is_low_surrogate(wide)) return kSjisNeedsRun;
  if (!needs_care(care_bits(), wide)) return '?';
  for (const JisVariant& jis : kJisVariants) {
    if (wide == jis.variant) return sjis_value(jis.counterpart);
  }
  return kSjisNeedsRun;
}

void append_sjis(const char16_t* wide, size_t count, std::string* out) {
  const CareBits& care = care_bits();
  // Every unit that needs care has no code page 932 mapping of its own
  // (SjisTable holds the table to that): text in which every unit maps is
  // converted in one pass (bench: convert).
  size_t at = out->size();
  out->resize(at + 2 * count);
  unsigned unmapped = 0;
  size_t written =
      store_units(reinterpret_cast<const uint16_t*>(wide), count, &(*out)[at], &unmapped);
  size_t first = 0;
  while (unmapped && first < count && !needs_care(care, wide[first])) ++first;
  if (!unmapped || first == count) {
    out->resize(at + written);
    return;
  }
  out->resize(at);
  // Each mark's run, from the character before it to the last mark after
  // it, is composed; the rest is copied as it is.
  std::u16string text;
  text.reserve(count + 8);
  size_t done = 0;
  for (size_t i = first; i < count; ++i) {
    if (!is_combining_mark(wide[i])) continue;
    size_t start = i;
    if (start > done) --start;
    if (start > done && is_low_surrogate(wide[start]) && is_high_surrogate(wide[start - 1])) {
      --start;
    }
    size_t end = i;
    while (end < count && is_combining_mark(wide[end])) ++end;
    text.append(wide + done, start - done);
    append_composed(wide + start, end - start, &text);
    done = end;
    i = end - 1;
  }
  text.append(wide + done, count - done);
  for (char16_t& unit : text) {
    if (!needs_care(care, unit)) continue;
    for (const JisVariant& jis : kJisVariants) {
      if (unit == jis.variant) unit = jis.counterpart;
    }
  }
  append_cp932(text.data(), text.size(), out);
}

size_t sjis_hold_back(const char16_t* wide, size_t count) {
  // A run of marks longer than this is cut where the piece ends.
  enum { kLongestHeld = 64 };
  size_t start = count;
  while (start > 0 && count - start < kLongestHeld && is_combining_mark(wide[start - 1])) --start;
  if (start == 0 || count - start >= kLongestHeld) return 0;
  --start;
  if (start > 0 && is_low_surrogate(wide[start]) && is_high_surrogate(wide[start - 1])) --start;
  return count - start;
}

std::string sjis_from_utf8(const char* text, size_t length) {
  std::u16string wide;
  std::string sjis;
  append_sjis_from_utf8(text, length, &wide, &sjis);
  return sjis;
}

void append_sjis_from_utf8(const char* text, size_t length, std::u16string* wide,
                           std::string* out) {
  wide->clear();
  append_utf16(text, length, wide);
  append_sjis(wide->data(), wide->size(), out);
}

std::string sjis_from_utf8(const std::string& text) {
  return sjis_from_utf8(text.data(), text.size());
}

std::string utf8_from_sjis(const char* text, size_t length) {
  std::string zero_ended(text, length);
  // Each Shift-JIS byte gives at most one UTF-16 unit.
  std::u16string wide(length + 1, u'\0');
  int count = ansi_to_wide(zero_ended.c_str(), reinterpret_cast<unsigned short*>(&wide[0]),
                           (int)wide.size());
  std::string utf8;
  if (count > 0) append_utf8(wide.data(), (size_t)count - 1, &utf8);
  return utf8;
}

// The value of the base64 character |c|, or -1.
static int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The answer for ill-formed UTF-7.
static int fail_utf7(std::u16string* wide) {
  wide->clear();
  return 0;
}

int decode_utf7(const char* text, size_t length, std::u16string* wide) {
  wide->clear();
  size_t at = 0;
  while (at < length) {
    unsigned char c = (unsigned char)text[at++];
    if (c >= 0x80) return fail_utf7(wide);
    if (c != '+') {
      wide->push_back((char16_t)c);
      continue;
    }
    if (at < length && text[at] == '-') {
      wide->push_back(u'+');
      ++at;
      continue;
    }
    uint32_t bits = 0;
    int held = 0;  // the low bits of |bits| not yet part of a unit
    size_t start = at;
    for (int value; at < length && (value = base64_value(text[at])) >= 0; ++at) {
      bits = (bits << 6 | (uint32_t)value) & 0x3FFFFF;
      held += 6;
      if (held >= 16) {
        held -= 16;
        wide->push_back((char16_t)(bits >> held));
      }
    }
    if (at == start || held >= 6 || (bits & ((1u << held) - 1)) != 0) return fail_utf7(wide);
    if (at < length && text[at] == '-') ++at;
  }
  return 1;
}
