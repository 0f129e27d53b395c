// Tests of the lines of bookmark.html built in memory: the header, an
// indented line and the link line with its percent-encoded URL.
#include "bookmark_file.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "platform.h"
#include "temp_dir.h"

namespace {

#define BYTES(s) std::string(s, sizeof(s) - 1)

TEST(BookmarkText, HeaderInMemoryIsTheHeaderOfTheStream) {
  ScopedTempDir temp;
  FILE* out = open_file("header.html", "wb");
  ASSERT_NE(nullptr, out);
  write_bookmark_header(out);
  ASSERT_EQ(1, close_file(out));
  std::string html = "x";
  append_bookmark_header(&html);
  const std::string written = read_file("header.html");
  EXPECT_EQ("x" + written, html);
  EXPECT_EQ(0u, written.find("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<!-- "));
  EXPECT_EQ(written.size() - 11, written.find("\r\n<dl><p>\r\n"));
}

TEST(BookmarkText, LineIsIndentedFourSpacesADepthAndEndsInCrLf) {
  static const struct {
    int depth;
    std::string text;
    std::string want;
  } cases[] = {
      {0, "<dl><p>", "<dl><p>\r\n"},
      {-1, "a", "a\r\n"},
      {1, "", "    \r\n"},
      {3, BYTES("\x95\x5c\0x"), BYTES("            \x95\x5c\0x\r\n")},
  };
  for (const auto& c : cases) {
    std::string html;
    append_bookmark_line(&html, c.depth, c.text.data(), c.text.size());
    EXPECT_EQ(c.want, html) << c.text;
  }
}

TEST(BookmarkText, LinkLinePercentEncodesWhatWouldBreakTheLine) {
  static const struct {
    std::string url;
    std::string name;
    std::string want;
  } cases[] = {
      {"http://example.com/", "Example", "<dt><a href=\"http://example.com/\">Example</a>\r\n"},
      {"http://x/?q=\"a\"&b=<c>", "n", "<dt><a href=\"http://x/?q=%22a%22&b=%3Cc%3E\">n</a>\r\n"},
      {BYTES("a\0b\x01\t\n\r\x1f\x7f"
             "c"),
       "n", "<dt><a href=\"a%00b%01%09%0A%0D%1F%7Fc\">n</a>\r\n"},
      // The bytes from 0x80 up and the space stay, Shift-JIS trail bytes too.
      {"\x95\x5c \x83\x5c\x80\xff%41", "n",
       "<dt><a href=\"\x95\x5c \x83\x5c\x80\xff%41\">n</a>\r\n"},
      {"", "", "<dt><a href=\"\"></a>\r\n"},
      // The name is written as it comes.
      {"u", "a<b>&\"c\"", "<dt><a href=\"u\">a<b>&\"c\"</a>\r\n"},
  };
  for (const auto& c : cases) {
    std::string html;
    append_link_line(&html, 0, c.url.data(), c.url.size(), c.name.data(), c.name.size());
    EXPECT_EQ(c.want, html) << c.url;
    html.clear();
    append_link_line(&html, 2, c.url.data(), c.url.size(), c.name.data(), c.name.size());
    EXPECT_EQ("        " + c.want, html) << c.url;
  }
}

}  // namespace
