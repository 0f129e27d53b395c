// The POSIX entry point: the arguments, joined by single spaces, stand for
// the command-line text that Windows would give.
// Portable POSIX.
#include <string>

#include "entry.h"

int main(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return tool_main(text.c_str());
}
