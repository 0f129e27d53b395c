// Tests of what a dropped file's bytes are (strict UTF-8, Shift-JIS), of the
// tags counted in what nuvmarks wrote, and of the names of its backups.
#include "text_check.h"

#include <gtest/gtest.h>

#include <string>

#include "backup.h"
#include "bookmark_file.h"

namespace {

#define BYTES(s) std::string(s, sizeof(s) - 1)

// Every text is checked whole and cut in two at every offset: the state
// carried between pieces gives the same answer.
TEST(EncodingCheck, TellsStrictUtf8AndShiftJisInAnyPieces) {
  static const struct {
    const char* in;
    std::string bytes;
    bool utf8;
    bool sjis;
  } cases[] = {
      {"empty", "", true, true},
      {"ASCII", "<dl><p>\r\n", true, true},
      {"a NUL", BYTES("a\0b"), true, true},
      {"kana in UTF-8 that also reads as Shift-JIS", "\xe3\x82\xa2", true, true},
      {"kanji in UTF-8, valid Shift-JIS as well", "\xe8\xa1\xa8\xe7\xa4\xba", true, true},
      {"kana in UTF-8, no Shift-JIS: a lead byte last", "\xe3\x81\x82", true, false},
      {"kanji in Shift-JIS", "\x95\x5c\x8e\xa6", false, true},
      {"half-width kana in Shift-JIS", "\xb1\xb2", false, true},
      {"a four-byte sequence", "\xf0\x9f\x98\x80", true, true},
      {"an overlong slash, two kana in Shift-JIS", "\xc0\xaf", false, true},
      {"an overlong three-byte form", "\xe0\x80\xaf", false, true},
      {"a surrogate's three bytes", "\xed\xa0\x80", false, false},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", false, false},
      {"a stray continuation byte", "a\x80", false, false},
      {"a lead byte at the end", "a\x95", false, false},
      {"a UTF-8 sequence cut by the end", "\xe3\x81", false, true},
      {"a lead byte before a byte no trail", "\x81\x7f", false, false},
      {"0xA0, 0xFD, 0xFF", "\xa0", false, false},
      {"0xFF", "a\xff", false, false},
      {"Shift-JIS with markup", "<b>\x88\xea</b>", false, true},
      {"two- and three-byte characters between ASCII",
       "a\xc3\xa9"
       "b\xe3\x81\x82"
       "c\xef\xbd\x9e",
       true, false},
      {"a three-byte lead before a byte no continuation",
       "\xe3"
       "Ab",
       false, true},
      {"a two-byte lead before ASCII, half-width kana in Shift-JIS", "\xc3(", false, true},
  };
  for (const auto& c : cases) {
    for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      // Each check alone (the conversion asks UTF-8 alone, a file kept
      // whole Shift-JIS alone), and both at once.
      for (int asked : {0, 1, 2}) {
        EncodingCheck check;
        if (asked == 1) check.sjis = false;
        if (asked == 2) check.utf8 = false;
        const unsigned char* bytes = (const unsigned char*)c.bytes.data();
        check_encoding(&check, bytes, cut);
        check_encoding(&check, bytes + cut, c.bytes.size() - cut);
        finish_encoding_check(&check);
        if (asked != 2) {
          EXPECT_EQ(c.utf8, check.utf8) << c.in << ", cut at " << cut << ", " << asked;
        }
        if (asked != 1) {
          EXPECT_EQ(c.sjis, check.sjis) << c.in << ", cut at " << cut << ", " << asked;
        }
      }
    }
  }
}

TEST(Utf8Repair, EachIllFormedPartBecomesOneReplacement) {
  static const struct {
    const char* in;
    std::string bytes;
    std::string want;
  } cases[] = {
      {"valid text", "{\"a\":\"\xe8\xa1\xa8\"}", "{\"a\":\"\xe8\xa1\xa8\"}"},
      {"a stray byte", "\"a\xff\"", "\"a\xef\xbf\xbd\""},
      {"a cut sequence", "\"\xe8\xa1\"", "\"\xef\xbf\xbd\""},
      {"an overlong form", "\"\xc0\xaf\"", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"a lone high surrogate escape", "\"\\ud800x\"", "\"\\uFFFDx\""},
      {"a lone low surrogate escape", "\"\\uDC00\"", "\"\\uFFFD\""},
      {"a pair", "\"\\ud83d\\ude00\"", "\"\\ud83d\\ude00\""},
      {"an escaped backslash", "\"\\\\ud800\"", "\"\\\\ud800\""},
      {"an escape outside a string", "\\ud800", "\\ud800"},
      {"a number beyond a double", "[1e400,-2.5E+999,12]", "[0,0,12]"},
      {"a long integer", "[" + std::string(20, '9') + "]", "[0]"},
      {"numbers inside strings", "\"1e400\"", "\"1e400\""},
  };
  for (const auto& c : cases) {
    const unsigned char* bytes = (const unsigned char*)c.bytes.data();
    EXPECT_EQ(c.want != c.bytes, needs_utf8_repair(bytes, c.bytes.size())) << c.in;
    EXPECT_EQ(c.want, repair_utf8(bytes, c.bytes.size())) << c.in;
  }
}

// The tags are counted whatever the pieces: every text is cut at every pair
// of offsets.
TEST(TagCount, CountsFolderAndLinkTagsAcrossPieces) {
  static const struct {
    std::string text;
    int folders;
    int links;
  } cases[] = {
      {"", 0, 0},
      {"<dt><h3>a</h3><dt><a href=\"x\">b</a>", 1, 1},
      {"<DT><H3 ADD_DATE=\"1\">a</H3>\r\n<Dt><A HREF=\"x\">", 1, 1},
      {"<dt><a", 0, 1},
      {"<dt><h3", 1, 0},
      {"<dt><h", 0, 0},
      {"<dt> <a><dt><h2><dl><dt><abbr>", 0, 1},
      {"<<dt><a<dt><h3<", 1, 1},
      {"\x83\x5c<dt><a>\x95\x5c", 0, 1},
  };
  for (const auto& c : cases) {
    for (size_t first = 0; first <= c.text.size(); ++first) {
      for (size_t second = first; second <= c.text.size(); ++second) {
        TagCount count;
        count_tags(&count, c.text.data(), first);
        count_tags(&count, c.text.data() + first, second - first);
        count_tags(&count, c.text.data() + second, c.text.size() - second);
        finish_tag_count(&count);
        EXPECT_EQ(c.folders, count.folders) << c.text << " cut at " << first << ", " << second;
        EXPECT_EQ(c.links, count.links) << c.text << " cut at " << first << ", " << second;
      }
    }
  }
}

TEST(BackupNames, AreMadeAndReadBack) {
  EXPECT_EQ("bookmark-20250101-093005.html", backup_name(2025, 1, 1, 9, 30, 5, 1));
  EXPECT_EQ("bookmark-20251231-235959-2.html", backup_name(2025, 12, 31, 23, 59, 59, 2));
  static const struct {
    const char* name;
    bool backup;
    long long stamp;
    int n;
  } cases[] = {
      {"bookmark-20250101-093005.html", true, 20250101093005, 1},
      {"bookmark-20250101-093005-2.html", true, 20250101093005, 2},
      {"bookmark-20250101-093005-12.html", true, 20250101093005, 12},
      {"bookmark-20250101-093005-1.html", false, 0, 0},
      {"bookmark-20250101-093005-02.html", false, 0, 0},
      {"bookmark-20250101-093005-.html", false, 0, 0},
      {"bookmark-2025010-093005.html", false, 0, 0},
      {"bookmark-20250101-093005.htm", false, 0, 0},
      {"bookmark-20250101-093005.html.tmp", false, 0, 0},
      {"mine.html", false, 0, 0},
  };
  for (const auto& c : cases) {
    long long stamp = 0;
    int n = 0;
    EXPECT_EQ(c.backup, parse_backup_name(c.name, &stamp, &n) == 1) << c.name;
    EXPECT_EQ(c.stamp, stamp) << c.name;
    EXPECT_EQ(c.n, n) << c.name;
  }
}

TEST(BackupNames, TheFolderIsBesideTheFile) {
  std::string path = std::string("dir") + kPathSeparator + "bookmark.html";
  EXPECT_EQ(std::string("dir") + kPathSeparator + "bookmark-backup",
            backup_folder_of(path.c_str()));
  EXPECT_EQ("bookmark-backup", backup_folder_of("bookmark.html"));
}

}  // namespace
