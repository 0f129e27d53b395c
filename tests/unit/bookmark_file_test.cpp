// Tests of the lines of bookmark.html kept in memory: the header, a folder's
// indented lines and the link line with its percent-encoded URL.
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
  BookmarkWriter streamed;
  write_bookmark_header(&streamed, out);
  write_bookmark_end(&streamed);
  ASSERT_EQ(1, close_file(out));
  EXPECT_EQ("", streamed.text);
  BookmarkWriter kept;
  kept.text = "x";
  write_bookmark_header(&kept, nullptr);
  write_bookmark_end(&kept);
  const std::string written = read_file("header.html");
  EXPECT_EQ(written, kept.text);
  EXPECT_EQ(0u, written.find("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<!-- "));
  EXPECT_EQ(written.size() - 21, written.find("\r\n<dl><p>\r\n</dl><p>\r\n"));
}

TEST(BookmarkText, FolderIsIndentedFourSpacesADepthAndEachLineEndsInCrLf) {
  static const struct {
    int depth;
    std::string name;
    std::string want_start;
  } cases[] = {
      {0, "F", "<dt><h3>F</h3>\r\n<dl><p>\r\n"},
      {-1, "a", "<dt><h3>a</h3>\r\n<dl><p>\r\n"},
      {1, "", "    <dt><h3></h3>\r\n    <dl><p>\r\n"},
      // The name as it comes: a NUL is a byte like any other, no entities.
      {3, BYTES("\x95\x5c\0x&<"),
       BYTES("            <dt><h3>\x95\x5c\0x&<</h3>\r\n            <dl><p>\r\n")},
  };
  for (const auto& c : cases) {
    BookmarkWriter writer;
    write_folder_start(&writer, c.depth, c.name.data(), c.name.size());
    EXPECT_EQ(c.want_start, writer.text) << c.name;
    writer.text.clear();
    write_folder_end(&writer, c.depth);
    std::string indent(c.depth > 0 ? (size_t)c.depth * 4 : 0, ' ');
    EXPECT_EQ(indent + "</dl><p>\r\n", writer.text) << c.name;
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
    BookmarkWriter writer;
    write_link(&writer, 0, c.url.data(), c.url.size(), c.name.data(), c.name.size());
    EXPECT_EQ(c.want, writer.text) << c.url;
    writer.text.clear();
    write_link(&writer, 2, c.url.data(), c.url.size(), c.name.data(), c.name.size());
    EXPECT_EQ("        " + c.want, writer.text) << c.url;
  }
}

}  // namespace
