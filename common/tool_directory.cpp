// The tool directory, the path cut under it and path composition.
#include "tool_directory.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "platform.h"

// Takes the module path and cuts its file name off in place, so callers add the separator back
// themselves.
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
  // A separator at index 0 leaves an empty path: "/nuv" becomes "".
  if (at != std::string::npos) path->resize(at);
}

int compose_path(char* path, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int length = vsnprintf(path, kPathBufferSize, format, args);
  va_end(args);
  // vsnprintf returns the untruncated length without the terminator, so 512 fits and 513 is
  // refused.
  if (length < 0 || length >= kPathBufferSize) {
    path[0] = '\0';
    return 0;
  }
  return 1;
}
