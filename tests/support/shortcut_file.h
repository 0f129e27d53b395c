// The Internet shortcut reader on a file named by its path, as the tests of
// the reader ask for one (the walk hands it files it opened itself).
#ifndef NUV_TESTS_SHORTCUT_FILE_H
#define NUV_TESTS_SHORTCUT_FILE_H

#include <string>

#include "internet_shortcut.h"
#include "platform.h"

// read_internet_shortcut on the bytes of the file at |path| (UTF-8), read
// whole in binary; 0 with |*url| empty when it cannot be opened.
inline int read_shortcut_file(const char* path, std::string* url) {
  url->clear();
  FILE* file = open_file(path, "rb");
  if (file == nullptr) return 0;
  std::string bytes;
  char piece[4096];
  size_t count;
  while ((count = fread(piece, 1, sizeof piece, file)) > 0) bytes.append(piece, count);
  close_file(file);
  return read_internet_shortcut(bytes.data(), bytes.size(), url);
}

#endif  // NUV_TESTS_SHORTCUT_FILE_H
