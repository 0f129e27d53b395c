// Line and field utilities shared by the tools: byte strings in the ANSI code
// page, cleaned and split in place. Only bytes below 64 are looked for, which
// never occur as the second byte of a Shift-JIS character.
#ifndef NUV_COMMON_LINE_UTILS_H
#define NUV_COMMON_LINE_UTILS_H

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "byte_scan.h"

// Lines are read with this limit into buffers of kLineBufferSize bytes, so a
// line holds at most 8191 bytes; a longer one arrives in pieces.
enum { kLineLimit = 8192, kLineBufferSize = kLineLimit + 1 };

// A text built from one line or split out of it holds at most 8195 bytes and
// the terminator: more than a line read holds, so that every one fits. Why
// 8196 and not kLineBufferSize: it is the size these tools have always split
// and formatted into, kept so that the longest text handled whole, and with
// it every output, stays byte for byte what it was.
enum { kLineTextSize = 8196 };

// The cleaning and cutting below run several times on every line nuvprep
// reads, so they are inline: each step folds them into its own code for
// the line (bench: prep).

inline bool is_line_end_byte(char c) { return c == '\r' || c == '\n'; }
inline bool is_blank_byte(char c) { return c == ' ' || c == '\t'; }

// The length of the |length| bytes at |text| without every CR and LF at
// their end. Almost every line as read ends in one LF after a byte that is
// neither: that end takes one look at two bytes, not a loop (bench: prep).
inline size_t line_end_cut(const char* text, size_t length) {
  if (length >= 2 && text[length - 1] == '\n' && !is_line_end_byte(text[length - 2])) {
    return length - 1;
  }
  size_t end = length;
  while (end > 0 && is_line_end_byte(text[end - 1])) --end;
  return end;
}

// Whether the |length| bytes at |text| end in one LF after a byte that is
// no CR, LF, space or tab: then strip_line_end and trim_trailing_blanks
// after it take the LF and nothing else. The byte is tested against the four
// by a shift, without a branch on what it is (bench: prep).
inline bool ends_in_lf_after_text(const char* text, size_t length) {
  if (length < 2 || text[length - 1] != '\n') return false;
  const uint64_t ends =
      (uint64_t)1 << '\r' | (uint64_t)1 << '\n' | (uint64_t)1 << ' ' | (uint64_t)1 << '\t';
  unsigned last = (unsigned char)text[length - 2];
  return ((ends >> (last & 63)) & (uint64_t)(last < 64)) == 0;
}

// Each removes characters from the end of the |length| bytes at |text|
// (which a NUL follows) in place: returns the length left, and writes a NUL
// at the new end when it removed any.
// Every CR and LF at the end.
inline size_t strip_line_end(char* text, size_t length) {
  size_t end = line_end_cut(text, length);
  if (end != length) text[end] = '\0';
  return end;
}
// Every space and tab at the end.
inline size_t trim_trailing_blanks(char* text, size_t length) {
  size_t end = length;
  while (end > 0 && is_blank_byte(text[end - 1])) --end;
  if (end != length) text[end] = '\0';
  return end;
}

// The count of spaces and tabs that begin the |length| bytes at |text|, for
// a caller that passes over them instead of moving the rest.
inline size_t leading_blanks(const char* text, size_t length) {
  size_t skip = 0;
  // Indents are spaces, compared eight and then four at a time (bench: prep).
  while (length - skip >= 8 && same_bytes(text + skip, "        ", 8)) skip += 8;
  if (length - skip >= 4 && memcmp(text + skip, "    ", 4) == 0) skip += 4;
  while (skip < length && is_blank_byte(text[skip])) ++skip;
  return skip;
}

// The first |separator| among the |length| bytes at |text|, or null:
// find_byte for a byte that most lines hold within their first 16 bytes,
// after a label or a name of any length. The two words are tested together
// and the first that holds it is picked by a select: a loop would end at a
// word that differs from line to line, a branch mispredicted often (bench:
// prep). The second word ends at the end of a shorter text, over bytes that
// the first tested already.
inline const char* find_separator(const char* text, size_t length, char separator) {
  if (length < 8) return find_byte(text, length, separator);
  const uint64_t pattern = 0x0101010101010101u * (unsigned char)separator;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  const size_t second = length < 16 ? length - 8 : 8;
  const uint64_t first_marks = zero_byte_marks(load_word(bytes) ^ pattern);
  const uint64_t second_marks = zero_byte_marks(load_word(bytes + second) ^ pattern);
  if ((first_marks | second_marks) == 0) {
    return length <= 16 ? NULL : find_byte(text + 16, length - 16, separator);
  }
  const size_t start = first_marks != 0 ? 0 : second;
  return text + start + first_marked_byte(first_marks != 0 ? first_marks : second_marks);
}

// find_key_value_cut for the |end| bytes at |line| as they are, a line end
// among them a byte like any other: 1 with the key's end and the value's
// start; 0 when nothing is split.
inline int find_key_value_cut_in_text(const char* line, size_t end, char separator, size_t* key_end,
                                      size_t* value_start) {
  const char* at = find_separator(line, end, separator);
  if (at == NULL || at == line || at == line + end - 1) return 0;
  // The separator has a byte before it and one after it; " = " is the
  // common form, so the first space each side is taken without a branch
  // (bench: prep).
  size_t key = (size_t)(at - line);
  key -= line[key - 1] == ' ';
  while (key > 0 && line[key - 1] == ' ') --key;
  size_t rest = (size_t)(at - line) + 1;
  rest += line[rest] == ' ';
  while (rest < end && line[rest] == ' ') ++rest;
  *key_end = key;
  *value_start = rest;
  return 1;
}

// Finds where split_key_value cuts the |*length| bytes at |line|: 1 with
// |*length| cut to leave the line end out (every CR and LF at the end), the
// value ending there, and the key's end and the value's start (offsets in
// |line|); 0, with |*length| then of no use, when nothing is split.
inline int find_key_value_cut(const char* line, size_t* length, char separator, size_t* key_end,
                              size_t* value_start) {
  if (*length >= kLineTextSize) return 0;  // never reached by lines read with kLineLimit
  size_t end = line_end_cut(line, *length);
  if (!find_key_value_cut_in_text(line, end, separator, key_end, value_start)) return 0;
  *length = end;
  return 1;
}

// Cuts the |length| bytes at |line| where find_key_value_cut found the key
// to end and the value to start, as split_key_value_in_place tells it.
inline void cut_key_value(char* line, size_t length, size_t key_end, size_t value_start,
                          size_t* key_length, char** value, size_t* value_length) {
  // The key ends at the latest at the separator, before the value starts.
  line[key_end] = '\0';
  line[length] = '\0';
  *key_length = key_end;
  *value = line + value_start;
  *value_length = length - value_start;
}

// Splits the |length| bytes at |line| (a NUL among them a byte like any
// other) at the first |separator|, the line end (every CR and LF at the
// end) left out and the line itself unchanged. The key is the text before it
// without trailing spaces; the value the text after it without the spaces
// that directly follow it. Returns 1 and fills |key| and |value| (each at
// least as large as the line, a NUL after each; either may be |line| itself)
// and their lengths |key_length| and |value_length|; returns 0 and writes
// nothing when the line has no separator, starts with it, or ends with its
// only one, or when it is longer than kLineTextSize - 1 bytes.
int split_key_value(const char* line, size_t length, char separator, char* key, size_t* key_length,
                    char* value, size_t* value_length);

// split_key_value without copies, for a caller that may cut its line: the
// |length| bytes at |line| (which a NUL follows) split in place. On 1 the key
// is |line| itself, cut with a NUL after its |*key_length| bytes, and |*value|
// points at the |*value_length| bytes of the value in the line, a NUL after
// them: the same key and value that split_key_value gives. On 0 the line and
// the outputs are as they were.
inline int split_key_value_in_place(char* line, size_t length, char separator, size_t* key_length,
                                    char** value, size_t* value_length) {
  size_t key_end, value_start;
  if (!find_key_value_cut(line, &length, separator, &key_end, &value_start)) return 0;
  cut_key_value(line, length, key_end, value_start, key_length, value, value_length);
  return 1;
}

// split_key_value_in_place for |length| bytes that end in no CR or LF (a
// text whose line end was cut already): the same split, without a second
// look for the line end (bench: prep).
inline int split_text_in_place(char* line, size_t length, char separator, size_t* key_length,
                               char** value, size_t* value_length) {
  size_t key_end, value_start;
  if (length >= kLineTextSize ||
      !find_key_value_cut_in_text(line, length, separator, &key_end, &value_start)) {
    return 0;
  }
  cut_key_value(line, length, key_end, value_start, key_length, value, value_length);
  return 1;
}

#endif  // NUV_COMMON_LINE_UTILS_H
