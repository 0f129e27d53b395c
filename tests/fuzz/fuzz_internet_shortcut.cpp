// Fuzzes the Internet shortcut reader: one whole .url file into at most one
// URL, and that URL into a link line of bookmark.html that stays one line.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "bookmark_file.h"
#include "fuzz_support.h"
#include "internet_shortcut.h"
#include "line_utils.h"
#include "shortcut_file.h"
#include "unicode.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_private_folder();
  return 0;
}

static char fold(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

static bool begins_ignoring_case(const std::string& text, const char* prefix) {
  size_t n = strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (fold(text[i]) != fold(prefix[i])) return false;
  }
  return true;
}

// The URL that the file's bytes give by the reader's rules, written from them
// afresh: lines of at most kLineLimit - 1 bytes (LF included), each seen up to
// a zero byte; a line that begins with "[" starts a section, an
// |header| one when it begins with that; a line of such a section
// is a URL line when, without its line end, it splits at its first "=" (not
// the first or last character) and the key, less its trailing spaces, begins
// with "URL"; the value loses the spaces after the "=". False for no URL.
static bool expected_url(const uint8_t* data, size_t size, const char* header, std::string* url) {
  std::string file((const char*)data, size);
  size_t at = 0;
  bool in_section = false;
  while (at < size) {
    size_t piece = file.find('\n', at);
    piece = piece == std::string::npos ? size - at : piece + 1 - at;
    if (piece > kLineLimit - 1) piece = kLineLimit - 1;
    std::string line = file.substr(at, piece).c_str();
    at += piece;
    if (!line.empty() && line[0] == '[') {
      in_section = begins_ignoring_case(line, header);
      continue;
    }
    if (!in_section) continue;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == line.size()) continue;
    std::string key = line.substr(0, equals);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    if (!begins_ignoring_case(key, "URL")) continue;
    size_t value = line.find_first_not_of(' ', equals + 1);
    *url = value == std::string::npos ? std::string() : line.substr(value);
    return true;
  }
  return false;
}

// |url| as the link line writes it: '"', '<', '>', the bytes below 0x20 and
// 0x7F as "%" and two upper-case hex digits.
static std::string encoded(const std::string& url) {
  std::string out;
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>') {
      char escape[4];
      snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    } else {
      out += (char)c;
    }
  }
  return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_file("site.url", data, size);
  std::string url = "<unset>";
  int found = read_shortcut_file("site.url", &url);

  std::string want_url;
  bool want = expected_url(data, size, "[InternetShortcut]", &want_url);
  // The [InternetShortcut.W] address, where it decodes, is the link unless
  // the ANSI line is its exact Shift-JIS form.
  std::string wide_url;
  std::u16string address;
  if (expected_url(data, size, "[InternetShortcut.W]", &wide_url) &&
      decode_utf7(wide_url.data(), wide_url.size(), &address) && !address.empty()) {
    fuzz_check(found == 1, "a URL where the Unicode address decodes");
    if (!want || url != want_url) {
      want_url = ascii_uri(address);
      for (char c : want_url) fuzz_check(c > 0, "the Unicode address is written in ASCII");
    }
    want = true;
  }
  fuzz_check(found == (want ? 1 : 0), "a URL exactly when the file has a URL line");
  if (!found) {
    fuzz_check(url.empty(), "a file without a URL line gives no URL");
    return 0;
  }
  fuzz_check(url == want_url, "the URL is the value of the URL line, byte for byte");
  fuzz_check(url.find('\0') == std::string::npos, "the URL holds no zero byte");
  if (address.empty()) {
    fuzz_check(url.size() < kLineLimit, "the URL comes from one line");
    fuzz_check(url.find('\n') == std::string::npos, "the URL holds no line end");
  }

  // The link line the walk writes for it: "<indent><dt><a href="URL">name</a>"
  // and CR LF, the name in Shift-JIS.
  BookmarkWriter writer;
  write_link(&writer, 2, url.data(), url.size(), "\x83\x54\x83\x43\x83\x67", 6);  // サイト
  const std::string& line = writer.text;
  static const char kHead[] = "        <dt><a href=\"";
  static const char kTail[] = "\">\x83\x54\x83\x43\x83\x67</a>\r\n";
  size_t head = sizeof kHead - 1, tail = sizeof kTail - 1;
  fuzz_check(line.size() >= head + tail, "the link line is whole");
  fuzz_check(line.compare(0, head, kHead) == 0, "the link line starts at its depth");
  fuzz_check(line.compare(line.size() - tail, tail, kTail) == 0, "the link line ends in the name");
  std::string href = line.substr(head, line.size() - head - tail);
  fuzz_check(href.find_first_of(std::string("\"<>\x7f\0", 5)) == std::string::npos,
             "the URL can end neither its attribute nor the line");
  for (unsigned char c : href) fuzz_check(c >= 0x20, "the URL holds no control byte");
  fuzz_check(href == encoded(want_url), "the link carries the URL, encoded");
  return 0;
}
