// Line and field utilities shared by the tools.
#include "line_utils.h"

#include <string.h>

static int is_line_end(char c) { return c == '\r' || c == '\n'; }
static int is_space(char c) { return c == ' '; }
static int is_blank(char c) { return c == ' ' || c == '\t'; }

static int trim_end(char* text, int (*removable)(char)) {
  size_t length = strlen(text);
  size_t end = length;
  while (end > 0 && removable(text[end - 1])) text[--end] = '\0';
  return end != length;
}

int strip_line_end(char* text) { return trim_end(text, is_line_end); }
int trim_trailing_spaces(char* text) { return trim_end(text, is_space); }
int trim_trailing_blanks(char* text) { return trim_end(text, is_blank); }

int trim_leading_blanks(char* text) {
  size_t skip = 0;
  while (is_blank(text[skip])) ++skip;
  if (skip == 0) return 0;
  memmove(text, text + skip, strlen(text + skip) + 1);
  return 1;
}

int split_key_value(const char* line, char separator, char* key, char* value) {
  size_t length = strlen(line);
  if (length >= kLineTextSize) return 0;  // never reached by lines read with kLineLimit
  // The line end is left out, as strip_line_end would cut it from a copy;
  // the line itself stays as it is.
  while (length > 0 && is_line_end(line[length - 1])) --length;

  const char* at = static_cast<const char*>(memchr(line, separator, length));
  if (at == NULL || at == line || at == line + length - 1) return 0;

  size_t key_length = (size_t)(at - line);
  while (key_length > 0 && is_space(line[key_length - 1])) --key_length;
  const char* rest = at + 1;
  const char* end = line + length;
  while (rest < end && *rest == ' ') ++rest;
  // memmove and this order: an output that is the line itself still works.
  memmove(key, line, key_length);
  key[key_length] = '\0';
  memmove(value, rest, (size_t)(end - rest));
  value[end - rest] = '\0';
  return 1;
}

int split_fields(char* text, char** fields, int limit, const char* separator) {
  if (*text == '\0') return 0;
  int count = 1;
  fields[0] = text;
  for (;;) {
    char* at = strchr(fields[count - 1], separator[0]);
    if (at == NULL) break;
    *at = '\0';
    if (count == limit) break;
    fields[count++] = at + 1;
  }
  return count;
}

int read_line(char* line, FILE* file) {
  return fgets(line, kLineLimit, file) != NULL;
}
