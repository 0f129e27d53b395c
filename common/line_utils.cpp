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
  char copy[kSplitBufferSize];
  size_t length = strlen(line);
  if (length >= sizeof copy) return 0;  // never reached by lines read with kLineLimit
  memcpy(copy, line, length + 1);
  strip_line_end(copy);

  char* at = strchr(copy, separator);
  if (at == NULL || at == copy || at[1] == '\0') return 0;

  *at = '\0';
  strcpy(key, copy);
  trim_trailing_spaces(key);
  const char* rest = at + 1;
  while (*rest == ' ') ++rest;
  strcpy(value, rest);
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
