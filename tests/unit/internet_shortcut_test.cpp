// Tests of the Internet shortcut reader: which entries are shortcuts, which
// line gives the URL, and the link line it writes.
#include "internet_shortcut.h"

#include <gtest/gtest.h>

#include <string>

#include "platform.h"
#include "temp_dir.h"

namespace {

const char kNone[] = "<no link>";

// Reads |content| as the file of the entry |name| at |depth|; what it wrote
// to the bookmark file, and its result in |*result|.
std::string read_shortcut(const std::string& name, const std::string& content, int depth,
                          int* result) {
  ScopedTempDir temp;
  if (content != kNone) write_file(name, content);
  FILE* out = open_file("out.html", "wb");
  if (out == nullptr) return "<cannot open out.html>";
  char entry_name[260];
  snprintf(entry_name, sizeof entry_name, "%s", name.c_str());
  *result = read_internet_shortcut(name.c_str(), entry_name, depth, out);
  close_file(out);
  return read_file("out.html");
}

std::string link(const std::string& url, const std::string& name) {
  return "    <dt><a href=\"" + url + "\">" + name + "</a>\r\n";
}

TEST(InternetShortcut, UrlIsTheFirstUrlLineOfAnInternetShortcutSection) {
  static const struct {
    const char* in;
    const char* want;  // the URL as the link writes it, or kNone
  } cases[] = {
      {"[InternetShortcut]\r\nURL=http://a/\r\n", "http://a/"},
      {"[InternetShortcut]\nURL=http://a/", "http://a/"},
      {"[internetshortcut]\r\nURL=x\r\n", "x"},
      {"[INTERNETSHORTCUT] and more\r\nURL=x\r\n", "x"},
      {" [InternetShortcut]\r\nURL=x\r\n", kNone},
      {"[InternetShortcu]\r\nURL=x\r\n", kNone},
      {"[InternetShortcut]\r\nurl=x\r\n", "x"},
      {"[InternetShortcut]\r\nuRl=x\r\n", "x"},
      {"[InternetShortcut]\r\nURLX=x\r\n", "x"},
      {"[InternetShortcut]\r\n URL=x\r\n", kNone},
      {"[InternetShortcut]\r\nURL = x \r\n", "x "},
      {"[InternetShortcut]\r\nURL=\r\n", kNone},
      {"[InternetShortcut]\r\nURL=   \r\n", ""},
      {"[InternetShortcut]\r\nURL=\thttp://a/\r\n", "%09http://a/"},
      // Windows and the browsers write other keys before URL=.
      {"[InternetShortcut]\r\nFoo=1\r\nURL=x\r\n", "x"},
      {"[InternetShortcut]\r\nIDList=\r\nURL=https://www.bing.com/\r\n", "https://www.bing.com/"},
      {"[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n[InternetShortcut]\r\n"
       "IDList=\r\nURL=http://a/\r\nIconFile=http://a/favicon.ico\r\nIconIndex=1\r\n",
       "http://a/"},
      {"[InternetShortcut]\r\nIconFile=i.ico\r\nIconIndex=1\r\nURL=http://b/\r\n", "http://b/"},
      {"[InternetShortcut]\r\nURL\r\nBASEURL=no\r\nURL=yes\r\n", "yes"},  // URLs of any name
      // Another section ends this one; its own URL lines do not count.
      {"[InternetShortcut]\r\nFoo=1\r\n[Other]\r\nURL=x\r\n", kNone},
      {"[DEFAULT]\r\nBASEURL=y\r\n", kNone},
      {" [x]\r\n[InternetShortcut]\r\n URL=no\r\nURL=yes\r\n", "yes"},
      {"URL=x\r\n[InternetShortcut]\r\n", kNone},
      {"[DEFAULT]\r\nBASEURL=y\r\n[InternetShortcut]\r\nURL=x\r\n", "x"},
      {"[InternetShortcut]\r\nFoo=1\r\n[InternetShortcut]\r\nURL=y\r\n", "y"},
      {"[InternetShortcut]\r\nURL=first\r\n[InternetShortcut]\r\nURL=second\r\n", "first"},
      // A header right after a header starts its section in turn.
      {"[InternetShortcut]\r\n[InternetShortcut]\r\nURL=z\r\n", "z"},
      {"[Other]\r\n[InternetShortcut]\r\nURL=z\r\n", "z"},
      {"[InternetShortcut]\r\n[Other]\r\nURL=z\r\n", kNone},
      {"[InternetShortcut]\r\nURL=a&b\"c<d>\x83\x5c\r\n", "a&b%22c%3Cd%3E\x83\x5c"},
      {"[InternetShortcut]\r\n", kNone},
      {"", kNone},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    int result = -1;
    std::string got = read_shortcut("Site.url", cases[i].in, 1, &result);
    bool linked = std::string(cases[i].want) != kNone;
    EXPECT_EQ(linked ? link(cases[i].want, "Site") : "", got) << cases[i].in;
    EXPECT_EQ(linked ? 1 : 0, result) << cases[i].in;
  }
}

TEST(InternetShortcut, NameDecidesWhatIsAShortcut) {
  static const struct {
    const char* in;
    const char* want;  // the display name, or kNone for no shortcut
  } cases[] = {
      {"Docs.url", "Docs"}, {"Docs.URL", "Docs"}, {"Docs.Url", "Docs"}, {"a.b.url", "a.b"},
      {".url", ""},         {"a.url.txt", kNone}, {"a.ini", kNone},     {"noextension", kNone},
      {"a.urls", kNone},    {"a.url ", kNone},    {"url", kNone},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    int result = -1;
    std::string got = read_shortcut(cases[i].in, "[InternetShortcut]\r\nURL=u\r\n", 1, &result);
    bool linked = std::string(cases[i].want) != kNone;
    EXPECT_EQ(linked ? link("u", cases[i].want) : "", got) << cases[i].in;
    EXPECT_EQ(1, result) << cases[i].in;
  }
}

TEST(InternetShortcut, ShortcutThatCannotBeOpenedGivesZero) {
  int result = -1;
  EXPECT_EQ("", read_shortcut("Missing.url", kNone, 1, &result));
  EXPECT_EQ(0, result);
  result = -1;
  EXPECT_EQ("", read_shortcut("notes.txt", kNone, 1, &result));
  EXPECT_EQ(1, result);
}

TEST(InternetShortcut, LinkIsIndentedByDepth) {
  int result = -1;
  EXPECT_EQ("        <dt><a href=\"u\">a</a>\r\n",
            read_shortcut("a.url", "[InternetShortcut]\r\nURL=u\r\n", 2, &result));
  EXPECT_EQ("<dt><a href=\"u\">a</a>\r\n",
            read_shortcut("a.url", "[InternetShortcut]\r\nURL=u\r\n", 0, &result));
}

TEST(InternetShortcut, UrlLongerThanALineEndsWithItsFirstPiece) {
  // A line holds 8191 bytes: "URL=" and 8187 bytes of the URL; the rest of
  // the line is never read. The link line is longer than a line buffer and
  // is still written whole.
  std::string url(9000, 'u');
  url[8186] = 'e';
  int result = -1;
  std::string got = read_shortcut(
      "Long.url", "[InternetShortcut]\r\nURL=" + url + "\r\n[InternetShortcut]\r\nURL=b\r\n", 1,
      &result);
  EXPECT_EQ(link(url.substr(0, 8187), "Long"), got);
  EXPECT_EQ(1, result);
}

}  // namespace
