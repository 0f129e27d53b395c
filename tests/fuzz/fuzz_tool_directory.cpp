// Fuzzes the Shift-JIS aware path cut: cut_last_component, sjis_byte_class
// and tool_directory on arbitrary paths of up to 512 bytes.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fake_platform.h"
#include "fuzz_support.h"
#include "tool_directory.h"

// Checks the class of every byte of |text| against the one before it.
static void check_classes(const char* text, size_t length) {
  int previous = 0;
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = (unsigned char)text[i];
    int current = sjis_byte_class(text, text + i);
    fuzz_check(current >= 0 && current <= 2, "a class is 0, 1 or 2");
    if (current == 1) {
      fuzz_check((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC), "a lead byte is one");
      fuzz_check(previous != 1, "a lead byte never follows a lead byte");
    }
    if (current == 2) fuzz_check(previous == 1, "a trail byte follows a lead byte");
    if (c < 0x40) fuzz_check(current == 0, "a byte below 64 is a character of its own");
    previous = current;
  }
  fuzz_check(sjis_byte_class(text, text + length) == 0, "the terminator is class 0");
}

// Checks that |result| is |path| cut at its last separator of its own.
static void check_cut(const char* path, const char* result, char separator) {
  size_t length = strlen(path);
  size_t kept = strlen(result);
  fuzz_check(kept <= length && memcmp(path, result, kept) == 0, "the result begins the path");
  if (kept < length) {
    fuzz_check(path[kept] == separator, "the cut is at a separator");
    fuzz_check(sjis_byte_class(path, path + kept) == 0, "the separator is a character");
  }
  for (size_t i = kept + 1; i < length; ++i) {
    if (path[i] == separator) {
      fuzz_check(sjis_byte_class(path, path + i) == 2, "a later separator is a trail byte");
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path((const char*)data, size < kPathBufferSize - 1 ? size : kPathBufferSize - 1);
  path = path.c_str();
  // An exactly sized path; the result in a buffer of the size the contract gives.
  char* text = (char*)malloc(path.size() + 1);
  char* result = (char*)malloc(kPathBufferSize);
  fuzz_check(text != nullptr && result != nullptr, "the buffers are had");
  memcpy(text, path.c_str(), path.size() + 1);

  check_classes(text, path.size());
  cut_last_component(text, result, '\\');
  check_cut(text, result, '\\');
  cut_last_component(text, result, '/');
  check_cut(text, result, '/');

  // In place, as tool_directory may use it.
  memcpy(result, text, path.size() + 1);
  cut_last_component(result, result, '\\');
  std::string in_place = result;
  cut_last_component(text, result, '\\');
  fuzz_check(in_place == result, "the cut in place equals the cut into another buffer");

  fake_reset();
  fake_set_module_path(path);
  char directory[kPathBufferSize];
  int found = tool_directory(directory);
  // The module path is asked for with room for 511 bytes and the terminator.
  bool fits = !path.empty() && path.size() < kPathBufferSize - 1;
  fuzz_check(found == (fits ? 1 : 0), "the module path is had when it fits");
  if (found) check_cut(text, directory, '/');
  free(text);
  free(result);
  return 0;
}
