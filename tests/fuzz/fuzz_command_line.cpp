// Fuzzes the command-line parsing of the programs: the text after the
// program name, and nuvmarks's argument within it.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "entry.h"
#include "fuzz_support.h"
#include "nuvmarks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line((const char*)data, size);
  line = line.c_str();
  // Exactly sized, so that a read past the terminator is a finding.
  char* text = (char*)malloc(line.size() + 1);
  fuzz_check(text != nullptr, "the copy is had");
  memcpy(text, line.c_str(), line.size() + 1);
  const char* end = text + line.size();

  const char* after = command_text_after_program(text);
  fuzz_check(after >= text && after <= end, "the command text lies in the line");
  fuzz_check(*after == '\0' || (unsigned char)*after > ' ', "the command text starts past blanks");
  if (text[0] != '"') {
    for (const char* p = text; p < after; ++p) {
      if ((unsigned char)*p <= ' ') {
        for (const char* q = p; q < after; ++q) {
          fuzz_check((unsigned char)*q <= ' ', "an unquoted program name ends at a blank");
        }
        break;
      }
    }
  }

  if (*after != '\0') {
    size_t length = 0;
    const char* argument = argument_bounds(after, &length);
    fuzz_check(argument >= after && argument + length <= end, "the argument lies in the text");
    if (after[0] != '"') {
      fuzz_check(argument == after && length == strlen(after), "unquoted text is taken whole");
    } else {
      fuzz_check(argument == after + 1, "the opening quote is dropped");
    }
  }
  free(text);
  return 0;
}
