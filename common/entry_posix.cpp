// The POSIX entry point: the arguments, joined by single spaces, stand for
// the command-line text that Windows would give.
#include <string>

#include "entry.h"
#include "posix_names.h"

int main(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  // The arguments are file-system names in UTF-8; the tools read CP932, and
  // Wine hands a Windows program its command line in CP932 as well, with "?"
  // for what CP932 lacks. No text is longer in CP932 than in UTF-8.
  std::string ansi(text.size() + 1, '\0');
  if (!ansi_from_unix(text.c_str(), &ansi[0], ansi.size())) ansi[0] = '\0';
  return tool_main(ansi.c_str());
}
