// A tool's message as the tests expect it: a format of messages.h with the
// path where its "%s" stands.
#ifndef NUV_TESTS_SUPPORT_MESSAGE_TEXT_H
#define NUV_TESTS_SUPPORT_MESSAGE_TEXT_H

#include <string>

// |format| with its first "%s" replaced by |path|, whatever its length; a
// format without "%s" as it is. Never a printf: a path is no format.
inline std::string with_path(const char* format, const std::string& path) {
  std::string text = format;
  size_t slot = text.find("%s");
  if (slot != std::string::npos) text.replace(slot, 2, path);
  return text;
}

#endif  // NUV_TESTS_SUPPORT_MESSAGE_TEXT_H
