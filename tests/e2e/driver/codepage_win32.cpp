// nuvcodepage.exe: what the system's own code page 932 makes of every
// 16-bit unit, run under Wine by the end-to-end tests, which hold the
// tools' table to it. Writes cp932.bin in its current folder: for each unit
// from 0 to 0xFFFF in turn, the count of its bytes (1 or 2) and the bytes,
// as WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, ..., "?", NULL) gives
// them for the unit alone. Exit code 0, or 1 when a unit does not convert
// or the file cannot be written.
#include <windows.h>

#include <stdio.h>

int main() {
  FILE* out = fopen("cp932.bin", "wb");
  if (out == nullptr) return 1;
  int status = 0;
  for (unsigned unit = 0; unit < 0x10000; ++unit) {
    WCHAR wide = (WCHAR)unit;
    char bytes[4];
    int count =
        WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof bytes, "?", NULL);
    if (count < 1 || count > 2) {
      status = 1;
      count = 0;
    }
    fputc(count, out);
    fwrite(bytes, 1, (size_t)count, out);
  }
  if (fclose(out) != 0) status = 1;
  return status;
}
