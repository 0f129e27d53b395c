// The line output of bookmark.html: indentation, text and CR LF.
#include "bookmark_file.h"

#include <stdarg.h>

#include <string>

const char kMarksCaption[] = "nuvmarks";

int write_line(FILE* out, const char* format, ...) {
  char text[kBookmarkLineSize];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  int ok;
  if (length < 0) {
    ok = 0;
  } else if (length < (int)sizeof text - 6) {
    text[length] = '\r';
    text[length + 1] = '\n';
    ok = fwrite(text, 1, (size_t)length + 2, out) == (size_t)length + 2;
  } else if (length < (int)sizeof text) {
    ok = fwrite(text, 1, (size_t)length, out) == (size_t)length && fwrite("\r\n", 1, 2, out) == 2;
  } else {
    // Only a link with a URL of thousands of bytes gets here: the stream
    // formats it again, in pieces, so nothing is cut.
    ok = vfprintf(out, format, again) == length && fwrite("\r\n", 1, 2, out) == 2;
  }
  va_end(again);
  return ok;
}

void write_indent(FILE* out, int depth) {
  for (int i = 0; i < depth; ++i) fwrite("    ", 1, 4, out);
}

void write_link(FILE* out, int depth, const char* url, const char* name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const unsigned char* p = (const unsigned char*)url; *p != '\0'; ++p) {
    if (*p < 0x20 || *p == 0x7F || *p == '"' || *p == '<' || *p == '>') {
      encoded += '%';
      encoded += kHex[*p >> 4];
      encoded += kHex[*p & 0xF];
    } else {
      encoded += (char)*p;
    }
  }
  write_indent(out, depth);
  write_line(out, "%s%s\">%s</a>", "<dt><a href=\"", encoded.c_str(), name);
}
