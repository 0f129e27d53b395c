// Fuzzes the Shift-JIS byte classes and the path cut: sjis_byte_class,
// cut_last_component and tool_directory on arbitrary bytes.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fake_platform.h"
#include "fuzz_support.h"
#include "sjis.h"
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

// Checks that |result| is |path| cut at its last separator.
static void check_cut(const std::string& path, const std::string& result, char separator) {
  size_t kept = result.size();
  fuzz_check(kept <= path.size() && path.compare(0, kept, result) == 0,
             "the result begins the path");
  if (kept < path.size()) fuzz_check(path[kept] == separator, "the cut is at a separator");
  fuzz_check(path.find(separator, kept < path.size() ? kept + 1 : kept) == std::string::npos,
             "no separator follows the cut");
  if (kept == path.size()) {
    fuzz_check(path.find(separator) == std::string::npos, "a path is whole only without one");
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path((const char*)data, size);
  path = path.c_str();
  // An exactly sized text, so that a read past its end is found.
  char* text = (char*)malloc(path.size() + 1);
  fuzz_check(text != nullptr, "the buffer is had");
  memcpy(text, path.c_str(), path.size() + 1);
  check_classes(text, path.size());
  free(text);

  for (char separator : {'\\', '/'}) {
    std::string result = path;
    cut_last_component(&result, separator);
    check_cut(path, result, separator);
  }

  fake_reset();
  fake_set_module_path(path);
  std::string directory;
  int found = tool_directory(&directory);
  fuzz_check(found == (path.empty() ? 0 : 1), "the module path is had whenever there is one");
  if (found) check_cut(path, directory, '/');
  return 0;
}
