// Tests of the repair of broken UTF-8, of the tags counted in what nuvmarks
// wrote, and of the names of its backups.
#include "text_check.h"

#include <gtest/gtest.h>

#include <string>

#include "backup.h"
#include "bookmark_file.h"

namespace {

#define BYTES(s) std::string(s, sizeof(s) - 1)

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
    // The expected answer is derived from the row: repair is asked for exactly when the wanted
    // text differs from the input. A row that stays unchanged therefore also checks that no
    // needless repair is reported.
    EXPECT_EQ(c.want != c.bytes, needs_utf8_repair(bytes, c.bytes.size())) << c.in;
    EXPECT_EQ(c.want, repair_utf8(bytes, c.bytes.size())) << c.in;
  }
}

// The tags are counted whatever the pieces: every text is cut at every pair
// of offsets.
TEST(TagCount, CountsFolderAndLinkTagsAcrossPieces) {
  // A tag counts as soon as its first letters are there, so "<dt><h3" needs no closing bracket and
  // "<dt><abbr>" counts as a link. A space between the two tags prevents the match, and a second
  // "<" starts it afresh.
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
    // Both bounds include the ends, so empty pieces occur at the front, in the middle and at the
    // back. The six bytes of "<dt><a" give 28 pairs of cuts, and a match begun in one piece must
    // go on in the next through the same TagCount.
    for (size_t first = 0; first <= c.text.size(); ++first) {
      for (size_t second = first; second <= c.text.size(); ++second) {
        TagCount count;
        count_tags(&count, c.text.data(), first);
        count_tags(&count, c.text.data() + first, second - first);
        count_tags(&count, c.text.data() + second, c.text.size() - second);
        // The totals are read only after this call, which follows the last piece.
        finish_tag_count(&count);
        EXPECT_EQ(c.folders, count.folders) << c.text << " cut at " << first << ", " << second;
        EXPECT_EQ(c.links, count.links) << c.text << " cut at " << first << ", " << second;
      }
    }
  }
}

// A long text is searched many bytes at a time: tags, look-alikes and
// Shift-JIS characters whose trail bytes are letters of a tag, at every
// place the text may start in a word, whole and cut in two everywhere.
TEST(TagCount, CountsTagsOfLongTextsAtEveryPlace) {
  // The bytes 83 64 83 74 are two characters whose trail bytes read as "d" and "t". The second row
  // is mostly near misses: only "<dt><ab" and the final "<dt><h3" count.
  static const struct {
    std::string text;
    int folders;
    int links;
  } cases[] = {
      {"    <dt><a href=\"https://www.example.jp/1/index.html\">\x83\x64\x83\x74</a>\r\n"
       "    <DT><H3 ADD_DATE=\"1\">\x82\xA0</H3>\r\n    <dl><p>\r\n"
       "        <Dt><A HREF=\"x\">\x95\x5c</A>\r\n    </dl><p>\r\n",
       1, 2},
      {"<p>\x83\x64\x83\x74</p>\r\n<dt>x<a><dt><<a><dt><h2><dt><ab>"
       "< dt><a><dt> <h3><<dt><<a<dt><h3",
       1, 1},
      {std::string(40, '<') + "<dt><a" + std::string(40, '>') + "<dt><h3" + std::string(40, '<'), 1,
       1},
  };
  for (const auto& c : cases) {
    // Seventeen paddings, 0 to 16, put the text at every remainder of an 8-byte or 16-byte step
    // from the start of the buffer.
    for (size_t pad = 0; pad < 17; ++pad) {
      std::string text = std::string(pad, ' ') + c.text;
      for (size_t cut = 0; cut <= text.size(); ++cut) {
        TagCount count;
        count_tags(&count, text.data(), cut);
        count_tags(&count, text.data() + cut, text.size() - cut);
        finish_tag_count(&count);
        EXPECT_EQ(c.folders, count.folders) << text << " cut at " << cut;
        EXPECT_EQ(c.links, count.links) << text << " cut at " << cut;
      }
    }
  }
}

// The first backup of a second carries no number, the next ones end in -2 and up. The parser
// accepts only that spelling, so -1 and -02 are refused.
TEST(BackupNames, AreMadeAndReadBack) {
  EXPECT_EQ("bookmark-20250101-093005.html", backup_name(2025, 1, 1, 9, 30, 5, 1));
  EXPECT_EQ("bookmark-20251231-235959-2.html", backup_name(2025, 12, 31, 23, 59, 59, 2));
  static const struct {
    const char* name;
    bool backup;
    // The digits of date and time read as one number: 20250101 and 093005 give 20250101093005, too
    // large for 32 bits.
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
    // Both start at 0 for each row, so a refused name must leave them 0 as well.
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
  // A bare file name has no folder part, so the result is relative too, with no separator in
  // front.
  EXPECT_EQ("bookmark-backup", backup_folder_of("bookmark.html"));
}

}  // namespace
