// Streams and code pages on Windows: the C runtime's streams and the ANSI
// code page conversions.
#include <windows.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform.h"

static_assert(sizeof(wchar_t) == sizeof(unsigned short),
              "UTF-16 code units are wchar_t on Windows");

// The C runtime's text mode is the one the tools' files are written in; it
// refuses to open a folder.
FILE* open_file(const char* path, const char* mode) { return fopen(path, mode); }

int close_file(FILE* file) {
  // Wine's fclose does not report a failed final flush: flush and test first.
  int ok = fflush(file) == 0 && !ferror(file);
  if (fclose(file) != 0) ok = 0;
  return ok;
}

int get_file_size(const char* path, long long* size) {
  struct _stat64 status;
  if (_stat64(path, &status) != 0) return 0;
  *size = (long long)status.st_size;
  return 1;
}

int wide_to_ansi(const unsigned short* wide, char* ansi, int size) {
  return WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWCH>(wide), -1, ansi, size, NULL,
                             NULL);
}

int ansi_to_wide(const char* ansi, unsigned short* wide, int size) {
  return MultiByteToWideChar(CP_ACP, 0, ansi, -1, reinterpret_cast<LPWSTR>(wide), size);
}
