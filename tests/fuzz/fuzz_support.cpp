// A private working folder and whole-file helpers for the fuzz targets.
#include "fuzz_support.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform.h"
#include "temp_dir.h"

// Owned here from enter_private_folder until exit; null means that no folder has been entered.
static ScopedTempDir* private_folder = nullptr;

static void leave_private_folder() {
  delete private_folder;
  private_folder = nullptr;
}

void enter_private_folder() {
  // A repeated call keeps the first folder, so the exit handler is registered once.
  if (private_folder != nullptr) return;
  private_folder = new ScopedTempDir();
  // The relative path lands in the new folder because ScopedTempDir has already made it the
  // current directory.
  if (mkdir("nuvconfs", 0700) != 0) {
    perror("mkdir nuvconfs");
    abort();
  }
  atexit(leave_private_folder);
}

void put_file(const char* path, const unsigned char* data, size_t size) {
  FILE* file = fopen(path, "wb");
  // fclose is checked too, since buffered bytes may fail to reach the file until then. Size 0
  // leaves an empty file.
  if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
    perror(path);
    abort();
  }
}

std::string get_file(const char* path) {
  std::string content;
  FILE* file = fopen(path, "rb");
  // A file that cannot be opened also reads as "", so callers cannot tell it from an empty one.
  if (file == nullptr) return content;
  char buffer[8192];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, count);
  fclose(file);
  return content;
}

void fuzz_check(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "fuzz check failed: %s\n", what);
  abort();
}

void check_text_reading(const char* path, const unsigned char* data, size_t size,
                        size_t buffer_size) {
  std::string want;
  for (size_t i = 0; i < size && data[i] != 0x1A; ++i) {
    // Drops a CR only directly before LF: "\r\r\n" becomes "\r\n", and a lone CR stays.
    if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
    want += (char)data[i];
  }
  FILE* file = open_file(path, "r");
  fuzz_check(file != nullptr, "the source opens in text mode");
  // setvbuf has to come before the first read of the stream.
  fuzz_check(setvbuf(file, nullptr, _IOFBF, buffer_size) == 0, "the stream takes a buffer");
  std::string got;
  char chunk[97];  // reads of an odd size, neither the buffer's nor a line's
  size_t count;
  while ((count = fread(chunk, 1, sizeof chunk, file)) > 0) got.append(chunk, count);
  close_file(file);
  fuzz_check(got == want, "text mode reads CR LF as LF and stops at 0x1A");
}
