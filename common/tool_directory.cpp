// The tool directory, the path cut under it and path composition.
#include "tool_directory.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "platform.h"

int tool_directory(std::string* directory) {
  if (!get_module_path(directory)) {
    directory->clear();
    return 0;
  }
  cut_last_component(directory, kPathSeparator);
  return 1;
}

void cut_last_component(std::string* path, char separator) {
  size_t at = path->rfind(separator);
  if (at != std::string::npos) path->resize(at);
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
