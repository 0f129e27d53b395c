// Shift-JIS byte classes read from the start of a text.
#include "sjis.h"

int sjis_byte_class(const char* text, const char* at) {
  int previous = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = (unsigned char)*p;
    int current;
    if (is_sjis_lead(c) && previous != 1) {
      current = 1;
    } else if (is_sjis_trail(c) && previous == 1) {
      current = 2;
    } else {
      current = 0;
    }
    if (p == at) return current;
    previous = current;
  }
  return 0;
}
