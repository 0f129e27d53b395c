// Line and field utilities shared by the tools.
#include "line_utils.h"

#include <string.h>

#include "byte_scan.h"

static int is_line_end(char c) { return c == '\r' || c == '\n'; }
static int is_space(char c) { return c == ' '; }
static int is_blank(char c) { return c == ' ' || c == '\t'; }

static size_t trim_end(char* text, size_t length, int (*removable)(char)) {
  size_t end = length;
  while (end > 0 && removable(text[end - 1])) --end;
  if (end != length) text[end] = '\0';
  return end;
}

size_t strip_line_end(char* text, size_t length) { return trim_end(text, length, is_line_end); }
size_t trim_trailing_blanks(char* text, size_t length) { return trim_end(text, length, is_blank); }

size_t leading_blanks(const char* text, size_t length) {
  size_t skip = 0;
  // Indents are spaces, compared eight at a time (bench: prep).
  while (length - skip >= 8 && same_bytes(text + skip, "        ", 8)) skip += 8;
  while (skip < length && is_blank(text[skip])) ++skip;
  return skip;
}

// Finds where split_key_value cuts the |length| bytes at |line|: 1 with the
// key's end, the value's start and the value's end (offsets in |line|), or 0.
static int find_key_value(const char* line, size_t length, char separator, size_t* key_end,
                          size_t* value_start, size_t* value_end) {
  if (length >= kLineTextSize) return 0;  // never reached by lines read with kLineLimit
  // The line end is left out, as strip_line_end would cut it; the line
  // itself stays as it is.
  while (length > 0 && is_line_end(line[length - 1])) --length;

  const char* at = find_byte(line, length, separator);
  if (at == NULL || at == line || at == line + length - 1) return 0;

  size_t key = (size_t)(at - line);
  while (key > 0 && is_space(line[key - 1])) --key;
  size_t rest = (size_t)(at - line) + 1;
  while (rest < length && line[rest] == ' ') ++rest;
  *key_end = key;
  *value_start = rest;
  *value_end = length;
  return 1;
}

int split_key_value(const char* line, size_t length, char separator, char* key, size_t* key_length,
                    char* value, size_t* value_length) {
  size_t key_end, value_start, value_end;
  if (!find_key_value(line, length, separator, &key_end, &value_start, &value_end)) return 0;
  // memmove and this order: an output that is the line itself still works.
  memmove(key, line, key_end);
  key[key_end] = '\0';
  memmove(value, line + value_start, value_end - value_start);
  value[value_end - value_start] = '\0';
  *key_length = key_end;
  *value_length = value_end - value_start;
  return 1;
}

int split_key_value_in_place(char* line, size_t length, char separator, size_t* key_length,
                             char** value, size_t* value_length) {
  size_t key_end, value_start, value_end;
  if (!find_key_value(line, length, separator, &key_end, &value_start, &value_end)) return 0;
  // The key ends at the latest at the separator, before the value starts.
  line[key_end] = '\0';
  line[value_end] = '\0';
  *key_length = key_end;
  *value = line + value_start;
  *value_length = value_end - value_start;
  return 1;
}

int split_fields(char* text, size_t length, char** fields, size_t* lengths, int limit,
                 char separator) {
  if (length == 0) return 0;
  int count = 0;
  char* start = text;
  char* end = text + length;
  for (;;) {
    fields[count] = start;
    char* at = find_byte(start, (size_t)(end - start), separator);
    size_t field_length = (size_t)((at == NULL ? end : at) - start);
    if (lengths != NULL) lengths[count] = field_length;
    ++count;
    if (at == NULL) break;
    *at = '\0';
    if (count == limit) break;
    start = at + 1;
  }
  return count;
}
