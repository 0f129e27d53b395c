// The command-line text of a GUI program, computed from the whole command line
// as the C runtime's WinMain startup does it, so that every compiler gives
// the program the same text.
#include "entry.h"

const char* command_text_after_program(const char* command_line) {
  const unsigned char* p = (const unsigned char*)command_line;
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p > ' ') ++p;
  }
  while (*p != '\0' && *p <= ' ') ++p;
  return (const char*)p;
}
