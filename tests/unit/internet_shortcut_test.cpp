// Tests of the Internet shortcut reader: which line of a .url file gives
// the URL. Which entries are shortcuts, and their link lines, are the
// walk's (favorites_test.cpp).
#include "internet_shortcut.h"

#include <gtest/gtest.h>

#include <string>

#include "platform.h"
#include "shortcut_file.h"
#include "temp_dir.h"

namespace {

const char kNone[] = "<no URL>";

// Reads |content| as the file |name|: the URL found, or kNone when the
// reader answers 0 (the URL then checked empty).
std::string read_shortcut(const std::string& name, const std::string& content) {
  ScopedTempDir temp;
  if (content != kNone) write_file(name, content);
  std::string url = "<unset>";
  if (read_shortcut_file(name.c_str(), &url)) return url;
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
      // The lines of the file in binary: a 0x1A byte ends nothing, a lone CR
      // no line, a NUL the text of its line.
      {"[InternetShortcut]\r\nURL=a\x1a"
       "b\r\n",
       "a\x1a"
       "b"},
      {"[InternetShortcut]\x1a\r\nURL=x\r\n", "x"},
      {"\x1a[InternetShortcut]\r\nURL=x\r\n", kNone},
      {"[Other]\r\n\x1a\r\n[InternetShortcut]\r\nURL=x\r\n", "x"},
      {"[InternetShortcut]\rURL=x\r\n", kNone},
      {"[InternetShortcut]\r\nURL=x\ry\r\r\n", "x\ry"},
      {"[InternetShortcut]\nURL=x\r\r\n", "x"},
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

// A shortcut larger than the reader's buffer is read to its end: the URL
// line after 70000 bytes of others, a NUL and a 0x1A byte among them.
TEST(InternetShortcut, UrlOfALargeShortcutIsFoundPastTheReadersBuffer) {
  std::string filler;
  while (filler.size() < 70000) filler += std::string("Key=v\0\x1a\r\n", 9);
  EXPECT_EQ("http://late/",
            read_shortcut("Large.url", "[InternetShortcut]\r\n" + filler + "URL=http://late/\r\n"));
}

// The address of a shortcut that Windows wrote with its Unicode form: the
// ANSI line when it is the exact Shift-JIS form, else the Unicode address
// as an ASCII URI; a Unicode form that does not decode is passed over.
TEST(InternetShortcut, UnicodeAddressWinsWhereTheAnsiLineLostIt) {
  static const struct {
    const char* in;
    const char* want;
  } cases[] = {
      // A Cyrillic domain that another code page wrote (code page 1251).
      {"[InternetShortcut]\r\nURL=http://\xed\xe0\xf8\xe0\xee\xf1\xed\xe0\xf1\xf2\xea\xe0.\xf0\xf4/"
       "a\r\n"
       "IDList=\r\n[InternetShortcut.W]\r\n"
       "URL=http://+BD0EMARIBDAEPgRBBD0EMARBBEIEOgQw-.+BEAERA-/a\r\n",
       "http://xn--80aaaa3coch1acl9d.xn--p1ai/a"},
      // "?" where a code page 932 machine lost an é.
      {"[InternetShortcut]\r\nURL=http://a/caf?\r\n[InternetShortcut.W]\r\nURL=http://a/"
       "caf+AOk-\r\n",
       "http://a/caf%C3%A9"},
      // Both the same: the exact Shift-JIS form stays, byte for byte.
      {"[InternetShortcut]\r\nURL=http://a/\x95\x5c\r\n[InternetShortcut.W]\r\nURL=http://a/"
       "+iGg-\r\n",
       "http://a/\x95\x5c"},
      {"[InternetShortcut.W]\r\nURL=http://a/+iGg-\r\n[InternetShortcut]\r\nURL=http://a/"
       "\x95\x5c\r\n",
       "http://a/\x95\x5c"},
      // Different addresses: the Unicode one.
      {"[InternetShortcut]\r\nURL=http://old/\r\n[InternetShortcut.W]\r\nURL=http://new/\r\n",
       "http://new/"},
      // Shift-JIS holds Cyrillic: a code page 932 line of the same address
      // stays.
      {"[InternetShortcut]\r\nURL=http://a/\x84\x80\r\n[InternetShortcut.W]\r\nURL=http://a/"
       "+BD4-\r\n",
       "http://a/\x84\x80"},
      // The wave dash is not U+FF5E: its code page 932 look-alike is no
      // exact form.
      {"[InternetShortcut]\r\nURL=http://a/\x81\x60\r\n[InternetShortcut.W]\r\nURL=http://a/"
       "+MBw-\r\n",
       "http://a/%E3%80%9C"},
      // Only the Unicode form.
      {"[InternetShortcut.W]\r\nURL=http://+ZeVnLIqe-.jp/+MEIwRA-\r\n",
       "http://xn--wgv71a119e.jp/%E3%81%82%E3%81%84"},
      {"[InternetShortcut.W]\r\nurl=http://a/\r\n", "http://a/"},
      // A Unicode form that does not decode, or decodes to nothing.
      {"[InternetShortcut]\r\nURL=http://a/\r\n[InternetShortcut.W]\r\nURL=http://b/+AGEA\r\n",
       "http://a/"},
      {"[InternetShortcut.W]\r\nURL=http://b/+\r\n", kNone},
      {"[InternetShortcut.W]\r\nURL=\xd0\xbd\r\n", kNone},
      {"[InternetShortcut.W]\r\nFoo=http://a/\r\n", kNone},
      // The first URL line of each section counts.
      {"[InternetShortcut.W]\r\nURL=http://a/\r\n[InternetShortcut.W]\r\nURL=http://b/\r\n",
       "http://a/"},
      // U+0000 stays in the line, percent-encoded.
      {"[InternetShortcut.W]\r\nURL=http://a/+AAA-b\r\n", "http://a/%00b"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EXPECT_EQ(cases[i].want, read_shortcut("Site.url", cases[i].in)) << cases[i].in;
  }
}

// Addresses as browsers write them: the host by IDNA, the rest percent-
// encoded UTF-8.
TEST(InternetShortcut, AsciiUriTakesTheHostByIdna) {
  std::string long_label;
  for (int i = 0; i < 70; ++i) long_label += "%D1%84";
  const struct {
    std::u16string address;
    std::string want;
  } cases[] = {
      {u"http://"
       u"\u043d\u0430\u0448\u0430\u043e\u0441\u043d\u0430\u0441\u0442\u043a\u0430.\u0440\u0444/"
       u"frezernaja-osnastka/cangovyj-patron-pod-konus-morze-mtb-er.html",
       "http://xn--80aaaa3coch1acl9d.xn--p1ai/frezernaja-osnastka/"
       "cangovyj-patron-pod-konus-morze-mtb-er.html"},
      {u"https://\u65e5\u672c\u8a9e.jp/", "https://xn--wgv71a119e.jp/"},
      {u"https://\u65e5\u672c\u8a9e\u3002jp",
       "https://xn--wgv71a119e.jp"},  // an ideographic full stop
      {u"http://example.com/\u0444?q=\u0444#\u0444",
       "http://example.com/%D1%84?q=%D1%84#%D1%84"},  // an ASCII host as it is
      {u"http://Example.COM/", "http://Example.COM/"},
      {u"http://user:\u0444@\u0440\u0444:8080/x", "http://user:%D1%84@xn--p1ai:8080/x"},
      {u"ftp://\u0440\u0444", "ftp://xn--p1ai"},
      {u"http://a\ufffdb/", "http://a%EF%BF%BDb/"},  // a host that does not convert
      {u"http://\u041f\u0420\u0418\u041c\u0415\u0420.COM/", "http://xn--e1afmkfd.COM/"},
      {u"http://stra\u00dfe.\u0440\u0444/", "http://strasse.xn--p1ai/"},
      {u"http://\uff14\uffe3.jp/", "http://%EF%BC%94%EF%BF%A3.jp/"},  // a label mapped to a space
      {u"http://" + std::u16string(70, u'\u0444') + u".ru/",
       "http://" + long_label + ".ru/"},                              // a label too long
      {u"mailto:\u0444@\u0440\u0444", "mailto:%D1%84@%D1%80%D1%84"},  // no host to convert
      {u"\u0444", "%D1%84"},
      {u"http://a/" + std::u16string(1, u'\xd800') + u"x", "http://a/%EF%BF%BDx"},
      {u"http://a/<\"\r", "http://a/<\"\r"},  // left to the link line's own encoding
      {u"http://a" + std::u16string(1, u'\0') + u"b.\u0440\u0444/", "http://a%00b.xn--p1ai/"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, ascii_uri(c.address)) << c.want;
}

}  // namespace
