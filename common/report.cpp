// Shows a message through the platform's message box.
#include "report.h"

#include <string.h>

#include <string>

#include "platform.h"
#include "unicode.h"

std::string message_text(const char* message, const char* path) {
  // "%" lies below the Shift-JIS trail bytes, so the "%s" found is the
  // message's own.
  const char* slot = path != nullptr ? strstr(message, "%s") : nullptr;
  std::string text;
  if (slot == nullptr) {
    text = utf8_from_sjis(message, strlen(message));
  } else {
    text = utf8_from_sjis(message, (size_t)(slot - message));
    text += path;
    text += utf8_from_sjis(slot + 2, strlen(slot + 2));
  }
  return text;
}

void report_text(const char* caption, const std::string& text) {
  show_message(caption, text.c_str());
}

void report(const char* caption, const char* message, const char* path) {
  report_text(caption, message_text(message, path));
}
