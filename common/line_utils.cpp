// Line and field utilities shared by the tools.
#include "line_utils.h"

#include <string.h>

int split_key_value(const char* line, size_t length, char separator, char* key, size_t* key_length,
                    char* value, size_t* value_length) {
  size_t key_end, value_start;
  if (!find_key_value_cut(line, &length, separator, &key_end, &value_start)) return 0;
  // memmove and this order: an output that is the line itself still works.
  memmove(key, line, key_end);
  key[key_end] = '\0';
  memmove(value, line + value_start, length - value_start);
  value[length - value_start] = '\0';
  *key_length = key_end;
  *value_length = length - value_start;
  return 1;
}
