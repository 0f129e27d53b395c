// Fuzzes the Internet shortcut reader: one whole .url file into at most one
// link line of bookmark.html.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"
#include "internet_shortcut.h"
#include "line_utils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_file("site.url", data, size);
  char name[] = "\x83\x54\x83\x43\x83\x67.URL";  // サイト.URL
  char* text = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  fuzz_check(out != nullptr, "the memory stream opens");
  int found = read_internet_shortcut("site.url", name, 2, out);
  fclose(out);
  std::string line(text, length);
  free(text);

  fuzz_check(strcmp(name, "\x83\x54\x83\x43\x83\x67") == 0, "the name is cut at its full stop");
  if (!found) {
    fuzz_check(line.empty(), "a file without a URL line writes nothing");
    return 0;
  }
  // One line, "<indent><dt><a href="URL">name</a>" and CR LF, with a URL
  // taken byte for byte from one line of the file.
  static const char kHead[] = "        <dt><a href=\"";
  static const char kTail[] = "\">\x83\x54\x83\x43\x83\x67</a>\r\n";
  size_t head = sizeof kHead - 1, tail = sizeof kTail - 1;
  fuzz_check(line.size() >= head + tail, "the link line is whole");
  fuzz_check(line.compare(0, head, kHead) == 0, "the link line starts at its depth");
  fuzz_check(line.compare(line.size() - tail, tail, kTail) == 0, "the link line ends in the name");
  std::string url = line.substr(head, line.size() - head - tail);
  fuzz_check(url.size() < kLineLimit, "the URL comes from one line");
  fuzz_check(url.find('\n') == std::string::npos && url.find('\0') == std::string::npos,
             "the URL holds no line end and no zero byte");
  std::string file((const char*)data, size);
  fuzz_check(file.find(url) != std::string::npos, "the URL is in the file");
  return 0;
}
