// Why the system refused, on POSIX: the errno value kept for the one report,
// and its text.
// Portable POSIX.
#include <string.h>

#include <string>

#include "platform.h"
#include "stream_posix.h"

static int system_error = 0;

void note_system_error(int error) { system_error = error; }

int last_system_error() { return system_error; }

// strerror_r comes in two forms, told apart by what it returns: POSIX's 0
// with its text in |buffer|, GNU's (glibc) the text, in |buffer| or a static
// one. One overload takes each; the other goes unused.
[[maybe_unused]] static const char* error_text(int result, const char* buffer) {
  return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] static const char* error_text(const char* result, const char*) { return result; }

std::string system_error_text(int error) {
  char buffer[256];
  const char* text = error_text(strerror_r(error, buffer, sizeof buffer), buffer);
  std::string result = text != nullptr ? text : "";
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}
