// The line utilities on a line as a C string, the tests' model of a line
// that the text-mode reading gives: each is the length form on the bytes
// before the first NUL. The tools themselves call the length forms only,
// and pass over leading blanks instead of removing them.
#ifndef NUV_TESTS_SUPPORT_STRING_LINE_FORMS_H
#define NUV_TESTS_SUPPORT_STRING_LINE_FORMS_H

#include <string.h>

#include "line_utils.h"

// |trim| on the C string |text|: 1 when it removed any byte, 0 when |text|
// is unchanged.
inline int removed_any(char* text, size_t (*trim)(char*, size_t)) {
  size_t length = strlen(text);
  return trim(text, length) != length;
}
// The blanks that begin the |length| bytes at |text| (which a NUL follows)
// removed in place, the tests' model of a line without them (the tools pass
// over them with leading_blanks): the length left, a NUL at the new end when
// any was removed.
inline size_t trim_leading_blanks(char* text, size_t length) {
  size_t skip = leading_blanks(text, length);
  if (skip == 0) return length;
  memmove(text, text + skip, length - skip);
  text[length - skip] = '\0';
  return length - skip;
}

inline int strip_line_end(char* text) { return removed_any(text, strip_line_end); }
inline int trim_trailing_blanks(char* text) { return removed_any(text, trim_trailing_blanks); }
inline int trim_leading_blanks(char* text) { return removed_any(text, trim_leading_blanks); }

inline int split_key_value(const char* line, char separator, char* key, char* value) {
  size_t key_length, value_length;
  return split_key_value(line, strlen(line), separator, key, &key_length, value, &value_length);
}

// The tests' model of a line cut into fields (the steps cut theirs as they
// read them): cuts the |length| bytes at |text| (which a NUL follows) in
// place at each byte |separator| into at most |limit| fields whose starts go
// to |fields| and whose lengths go to |lengths| (unless NULL); what follows
// the separator that ends field |limit| is dropped. Returns the count, 0 for
// an empty text.
inline int split_fields(char* text, size_t length, char** fields, size_t* lengths, int limit,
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

// |separator| is a one-character string.
inline int split_fields(char* text, char** fields, int limit, const char* separator) {
  return split_fields(text, strlen(text), fields, nullptr, limit, separator[0]);
}

#endif  // NUV_TESTS_SUPPORT_STRING_LINE_FORMS_H
