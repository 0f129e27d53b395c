// The console on POSIX: standard output, in UTF-8.
// Portable POSIX.
#include <stdio.h>

#include <string>

#include "platform.h"
#include "sjis.h"

int attach_parent_console(int) { return 1; }

// The terminal's character set is taken to be UTF-8, as the file names are.
int write_console(const char* text, size_t length) {
  std::string utf8;
  for (size_t i = 0; i < length;) {
    unsigned char byte = (unsigned char)text[i];
    unsigned char next = i + 1 < length ? (unsigned char)text[i + 1] : 0;
    // A lead byte without its trail byte stands alone: the line end after
    // it stays a line end.
    size_t count = is_sjis_lead(byte) && is_sjis_trail(next) ? 2 : 1;
    char one[3] = {text[i], count == 2 ? text[i + 1] : '\0', '\0'};
    unsigned short wide[3];
    // Two units: the character and the terminator. Code page 932 has no
    // character beyond the BMP.
    int units = byte == 0 ? 0 : ansi_to_wide(one, wide, 3);
    if (units == 2) {
      unsigned code = wide[0];
      if (code < 0x80) {
        utf8 += (char)code;
      } else if (code < 0x800) {
        utf8 += (char)(0xC0 | code >> 6);
        utf8 += (char)(0x80 | (code & 0x3F));
      } else {
        utf8 += (char)(0xE0 | code >> 12);
        utf8 += (char)(0x80 | (code >> 6 & 0x3F));
        utf8 += (char)(0x80 | (code & 0x3F));
      }
    } else {
      utf8 += '?';  // a byte that is no CP932 character
    }
    i += count;
  }
  size_t written = fwrite(utf8.data(), 1, utf8.size(), stdout);
  return fflush(stdout) == 0 && written == utf8.size();
}
