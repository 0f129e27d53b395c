// Formats a message and shows it through the platform's message box.
#include "report.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "platform.h"
#include "tool_directory.h"

void report(const char* caption, const char* format, ...) {
  char text[kReportBufferSize];
  va_list args;
  va_start(args, format);
  int length = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0) {
    text[0] = '\0';
  } else if ((size_t)length >= sizeof text) {
    // Cut: a lead byte left alone at the end would swallow the terminator
    // when the message box decodes the text.
    size_t last = sizeof text - 2;
    if (sjis_byte_class(text, text + last) == 1) text[last] = '\0';
  }
  show_message(caption, text);
}
