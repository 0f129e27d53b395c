// Internet shortcut files (.url): the URL of the [InternetShortcut] section.
#include "internet_shortcut.h"

#include <string.h>

#include "line_utils.h"
#include "platform.h"
#include "sjis.h"

static int starts_with_ignoring_case(const char* text, const char* prefix, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (fold_ascii_case(text[i]) != fold_ascii_case(prefix[i])) return 0;
    if (text[i] == '\0') return 1;
  }
  return 1;
}

static int is_section_header(const char* line) {
  static const char kHeader[] = "[InternetShortcut]";
  return starts_with_ignoring_case(line, kHeader, sizeof kHeader - 1);
}

// Finds the URL in the open |file|: 1 with the URL in |url|, 0 when the file
// ends first. A section runs from its header to the next line that begins
// with "[", which is looked at as a header in its turn; the URL is the first
// line of an [InternetShortcut] section whose key begins with "URL", wherever
// it stands there (Windows writes IDList= and others before it). |line|,
// |key| and |url| are kLineBufferSize bytes each.
static int scan_for_url(FILE* file, char* line, char* key, char* url) {
  int in_section = 0;
  while (read_line(line, file)) {
    if (line[0] == '[') {
      in_section = is_section_header(line);
      continue;
    }
    if (!in_section) continue;
    strip_line_end(line);
    key[0] = '\0';
    url[0] = '\0';
    if (split_key_value(line, '=', key, url) && starts_with_ignoring_case(key, "URL", 3)) {
      return 1;
    }
  }
  return 0;
}

int read_internet_shortcut(FILE* file, std::string* url) {
  url->clear();
  char line[kLineBufferSize];
  char key[kLineBufferSize];
  char value[kLineBufferSize];
  int found = scan_for_url(file, line, key, value);
  if (found) *url = value;
  return found;
}

int read_internet_shortcut(const char* path, std::string* url) {
  url->clear();
  FILE* file = open_file(path, "rb");
  if (file == NULL) return 0;
  int found = read_internet_shortcut(file, url);
  close_file(file);
  return found;
}
