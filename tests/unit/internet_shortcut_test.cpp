// Tests of the Internet shortcut reader: which line of a .url file gives
// the URL. Which entries are shortcuts, and their link lines, are the
// walk's (favorites_test.cpp).
#include "internet_shortcut.h"

#include <gtest/gtest.h>

#include <string>

#include "platform.h"
#include "temp_dir.h"

namespace {

const char kNone[] = "<no URL>";

// Reads |content| as the file |name|: the URL found, or kNone when the
// reader answers 0 (the URL then checked empty).
std::string read_shortcut(const std::string& name, const std::string& content) {
  ScopedTempDir temp;
  if (content != kNone) write_file(name, content);
  std::string url = "<unset>";
  if (read_internet_shortcut(name.c_str(), &url)) return url;
  EXPECT_EQ("", url) << name;
  return kNone;
}

TEST(InternetShortcut, UrlIsTheFirstUrlLineOfAnInternetShortcutSection) {
  static const struct {
    const char* in;
    const char* want;  // the URL, byte for byte, or kNone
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
      {"[InternetShortcut]\r\nURL=\thttp://a/\r\n", "\thttp://a/"},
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
      {"[InternetShortcut]\r\nURL=a&b\"c<d>\x83\x5c\r\n", "a&b\"c<d>\x83\x5c"},
      {"[InternetShortcut]\r\n", kNone},
      {"", kNone},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EXPECT_EQ(cases[i].want, read_shortcut("Site.url", cases[i].in)) << cases[i].in;
  }
}

TEST(InternetShortcut, ShortcutThatCannotBeOpenedGivesNoUrl) {
  EXPECT_EQ(kNone, read_shortcut("Missing.url", kNone));
}

TEST(InternetShortcut, UrlLongerThanALineEndsWithItsFirstPiece) {
  // A line holds 8191 bytes: "URL=" and 8187 bytes of the URL; the rest of
  // the line is never read.
  std::string url(9000, 'u');
  url[8186] = 'e';
  EXPECT_EQ(url.substr(0, 8187),
            read_shortcut("Long.url", "[InternetShortcut]\r\nURL=" + url +
                                          "\r\n[InternetShortcut]\r\nURL=b\r\n"));
}

}  // namespace
