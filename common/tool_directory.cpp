// The tool directory and the Shift-JIS aware path cut under it.
#include "tool_directory.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "platform.h"

int tool_directory(char* directory) {
  char path[kPathBufferSize] = "";
  if (!get_module_path(path, kPathBufferSize - 1)) {
    directory[0] = '\0';
    return 0;
  }
  cut_last_component(path, directory, kPathSeparator);
  return 1;
}

void cut_last_component(const char* path, char* result, char separator) {
  char copy[kPathBufferSize];
  snprintf(copy, sizeof copy, "%s", path);
  for (size_t i = strlen(copy); i > 0; --i) {
    char* at = copy + i - 1;
    if (*at != separator) continue;
    if (sjis_byte_class(copy, at) == 0) {
      *at = '\0';
      break;
    }
    --i;  // a trail byte: skip its lead byte as well
  }
  memcpy(result, copy, strlen(copy) + 1);
}

int sjis_byte_class(const char* text, const char* at) {
  int previous = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = (unsigned char)*p;
    int current;
    if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && previous != 1) {
      current = 1;
    } else if (c >= 0x40 && c <= 0xFC && c != 0x7F && previous == 1) {
      current = 2;
    } else {
      current = 0;
    }
    if (p == at) return current;
    previous = current;
  }
  return 0;
}

int compose_path(char* path, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int length = vsnprintf(path, kPathBufferSize, format, args);
  va_end(args);
  if (length < 0 || length >= kPathBufferSize) {
    path[0] = '\0';
    return 0;
  }
  return 1;
}
