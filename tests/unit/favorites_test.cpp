// Tests of the Favorites export: the walk over a fake listing, the line
// output and the export's outcomes.
#include "favorites.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bookmark_file.h"
#include "bookmark_header.h"
#include "fake_platform.h"
#include "folder_snapshot.h"
#include "message_text.h"
#include "messages.h"
#include "temp_dir.h"

namespace {

const unsigned long kFolder = kAttrDirectory;
const unsigned long kFile = kAttrArchive;

std::string shortcut(const std::string& url) { return "[InternetShortcut]\r\nURL=" + url + "\r\n"; }

class Favorites : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_reset();
    favorites_ = temp_.path() + "/fav";
    output_ = temp_.path() + "/bookmark.html";
    fake_set_special_folder(kFavoritesFolder, kFolderFound, favorites_);
  }

  // Runs the export and returns the message of its outcome with the path in
  // place, or "<none>" when none was given; the result is 1 exactly for
  // success.
  std::string export_and_message() {
    StepFailure outcome = {nullptr, "<unset>"};
    MarksSummary summary;
    int written = export_favorites(output_.c_str(), &outcome, &summary);
    EXPECT_EQ(0, fake_open_listings());
    if (outcome.format == nullptr) return "<none>";
    EXPECT_EQ(outcome.format == kMsgConverted ? 1 : 0, written) << outcome.format;
    return with_path(outcome.format, outcome.path);
  }

  std::string success() { return with_path(kMsgConverted, output_); }

  ScopedTempDir temp_;
  std::string favorites_;
  std::string output_;
};

TEST_F(Favorites, EmptyFolderGivesHeaderAndClosingLine) {
  fake_set_listing(favorites_, {{kFolder, "."}, {kFolder, ".."}});
  EXPECT_EQ(success(), export_and_message());
  EXPECT_EQ(bookmark_header() + "</dl><p>\r\n", read_file(output_));
}

TEST_F(Favorites, EntriesKeepListingOrderDepthAndIndentation) {
  // A name that holds "<" cannot be opened under Windows; the URL may hold it.
  write_file(favorites_ + "/Example.url", shortcut("http://example.com/?a=<1>&b=\"2\""));
  write_file(favorites_ + "/T&ools/Docs.URL", shortcut("http://docs/"));
  write_file(favorites_ + "/T&ools/Deep/a.b.url", "[internetshortcut]\nurl=x\n");
  // "." and ".." where the file system puts them first, in the middle, or not
  // at all (the root of a drive).
  fake_set_listing(favorites_, {{kFolder, "."},
                                {kFolder, ".."},
                                {kFile, "Example.url"},
                                {kFolder, "T&ools"},
                                {kFile, "notes.txt"},
                                {kFolder, "Empty"}});
  fake_set_listing(favorites_ + "/T&ools",
                   {{kFile, "Docs.URL"}, {kFolder, ".."}, {kFolder, "Deep"}, {kFolder, "."}});
  fake_set_listing(favorites_ + "/T&ools/Deep", {{kFile, "a.b.url"}});
  fake_set_listing(favorites_ + "/Empty", {{kFolder, "."}, {kFolder, ".."}});

  EXPECT_EQ(success(), export_and_message());
  EXPECT_EQ(bookmark_header() +
                "    <dt><a href=\"http://example.com/?a=%3C1%3E&b=%222%22\">Example</a>\r\n"
                "    <dt><h3>T&ools</h3>\r\n"
                "    <dl><p>\r\n"
                "        <dt><a href=\"http://docs/\">Docs</a>\r\n"
                "        <dt><h3>Deep</h3>\r\n"
                "        <dl><p>\r\n"
                "            <dt><a href=\"x\">a.b</a>\r\n"
                "        </dl><p>\r\n"
                "    </dl><p>\r\n"
                "    <dt><h3>Empty</h3>\r\n"
                "    <dl><p>\r\n"
                "    </dl><p>\r\n"
                "</dl><p>\r\n",
            read_file(output_));
}

// Every entry is opened through its real name, whatever Shift-JIS can hold;
// only the names written lose what it lacks, each such UTF-16 unit a "?".
TEST_F(Favorites, NamesShiftJisLacksAreExportedWithQuestionMarks) {
  static const struct {
    const char* name;   // UTF-8, as listed
    const char* shown;  // Shift-JIS, as written
  } cases[] = {
      {"caf\xc3\xa9", "caf?"},
      {"x\xc2\xa5..\xc2\xa5..\xc2\xa5outside", "x?..?..?outside"},  // ¥ is no separator
      {"a\xe2\x80\x94"
       "b\xe2\x80\x93"
       "c\xc2\xa0"
       "d",
       "a\x81\x5c"
       "b?c?d"},                                                     // — – and a no-break space
      {"\xe3\x83\x8f\xe3\x82\x9a\xe3\x80\x9c", "\x83\x70\x81\x60"},  // ハ U+309A 〜 is パ〜
      {"\xed\x95\x9c\xea\xb8\x80", "??"},                            // Hangul
      {"\xf0\x9f\x98\x80", "??"},                                    // an emoji: two units
      {"\xe8\xa1\xa8\xe7\xa4\xba", "\x95\x5c\x8e\xa6"},              // 表示, as before
  };
  for (const auto& c : cases) {
    fake_reset();
    remove(output_.c_str());  // no old file: no backup, whose folder is listed
    fake_set_special_folder(kFavoritesFolder, kFolderFound, favorites_);
    std::string folder = favorites_ + "/" + c.name;
    write_file(folder + "/" + c.name + ".url", shortcut("http://in/"));
    write_file(favorites_ + "/" + c.name + ".url", shortcut("http://top/"));
    fake_set_listing(favorites_, {{kFolder, c.name}, {kFile, std::string(c.name) + ".url"}});
    fake_set_listing(folder, {{kFile, std::string(c.name) + ".url"}});
    EXPECT_EQ(success(), export_and_message()) << c.name;
    std::string shown = c.shown;
    EXPECT_EQ(bookmark_header() + "    <dt><h3>" + shown + "</h3>\r\n    <dl><p>\r\n" +
                  "        <dt><a href=\"http://in/\">" + shown + "</a>\r\n    </dl><p>\r\n" +
                  "    <dt><a href=\"http://top/\">" + shown + "</a>\r\n</dl><p>\r\n",
              read_file(output_))
        << c.name;
    ASSERT_EQ(2u, fake_patterns().size());
    EXPECT_EQ(folder + "/*", fake_patterns()[1]) << c.name;
  }
}

// The walk alone decides what is a shortcut: a name ending in ".url", any
// case of the letters; the link is named by the rest of the name. Every
// other entry is passed over unopened, whatever it holds.
TEST_F(Favorites, NameDecidesWhatIsAShortcut) {
  static const struct {
    const char* in;
    const char* want;  // the link's name, or nullptr for no line
  } cases[] = {
      {"Docs.url", "Docs"}, {"Docs.URL", "Docs"},   {"Docs.Url", "Docs"}, {"a.b.url", "a.b"},
      {".url", ""},         {"a.url.txt", nullptr}, {"a.ini", nullptr},   {"noextension", nullptr},
      {"a.urls", nullptr},  {"a.url ", nullptr},    {"url", nullptr},     {"a.uRL", "a"},
      {"a.vrl", nullptr},   {"a.usl", nullptr},     {"a.urk", nullptr},   {"a.ur", nullptr},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    fake_reset();
    remove(output_.c_str());  // an export without shortcuts replaces no old file
    fake_set_special_folder(kFavoritesFolder, kFolderFound, favorites_);
    write_file(favorites_ + "/" + cases[i].in, shortcut("u"));
    fake_set_listing(favorites_, {{kFile, cases[i].in}});
    std::string want = bookmark_header();
    if (cases[i].want != nullptr)
      want += std::string("    <dt><a href=\"u\">") + cases[i].want + "</a>\r\n";
    want += "</dl><p>\r\n";
    EXPECT_EQ(success(), export_and_message()) << cases[i].in;
    EXPECT_EQ(want, read_file(output_)) << cases[i].in;
    remove((favorites_ + "/" + cases[i].in).c_str());
  }
}

// A shortcut that is listed but cannot be opened, or names no URL, leaves no
// line and does not fail the export.
TEST_F(Favorites, ShortcutWithoutUrlLeavesNoLine) {
  write_file(favorites_ + "/Empty.url", "[InternetShortcut]\r\nIDList=\r\n");
  write_file(favorites_ + "/Good.url", shortcut("http://good/"));
  fake_set_listing(favorites_, {{kFile, "Missing.url"}, {kFile, "Empty.url"}, {kFile, "Good.url"}});
  EXPECT_EQ(success(), export_and_message());
  EXPECT_EQ(bookmark_header() + "    <dt><a href=\"http://good/\">Good</a>\r\n</dl><p>\r\n",
            read_file(output_));
}

TEST_F(Favorites, DirectoryBitMakesASubFolderUnlessItIsAReparsePoint) {
  static const struct {
    unsigned long attributes;
    bool sub_folder;
  } cases[] = {
      {kAttrDirectory, true},
      {kAttrDirectory | kAttrReadOnly, true},  // 17
      {kAttrDirectory | kAttrArchive, true},   // 48
      {kAttrDirectory | kAttrHidden, true},
      {kAttrDirectory | kAttrReparsePoint, false},  // a link or junction
      {kAttrArchive, false},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    fake_reset();
    remove(output_.c_str());  // no old file: no backup, whose folder is listed
    fake_set_special_folder(kFavoritesFolder, kFolderFound, favorites_);
    write_file(favorites_ + "/Sub.url/Docs.url", shortcut("http://docs/"));
    fake_set_listing(favorites_, {{cases[i].attributes, "Sub.url"}});
    fake_set_listing(favorites_ + "/Sub.url", {{kFile, "Docs.url"}});
    // As a non-folder its name makes it a shortcut, and a folder read as a
    // shortcut file gives no URL: no line at all.
    std::string want = bookmark_header();
    if (cases[i].sub_folder) {
      want +=
          "    <dt><h3>Sub.url</h3>\r\n    <dl><p>\r\n"
          "        <dt><a href=\"http://docs/\">Docs</a>\r\n    </dl><p>\r\n";
    }
    want += "</dl><p>\r\n";
    EXPECT_EQ(success(), export_and_message()) << cases[i].attributes;
    EXPECT_EQ(want, read_file(output_)) << cases[i].attributes;
    EXPECT_EQ(cases[i].sub_folder ? 2u : 1u, fake_patterns().size()) << cases[i].attributes;
  }
}

TEST_F(Favorites, AnyUnlistableFolderFailsTheExport) {
  static const struct {
    const char* missing;  // the sub-folder that cannot be listed
  } cases[] = {{"A"}, {"B"}, {"C"}, {"B/Inner"}};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    fake_reset();
    fake_set_special_folder(kFavoritesFolder, kFolderFound, favorites_);
    fake_set_listing(favorites_, {{kFolder, "A"}, {kFolder, "B"}, {kFolder, "C"}});
    for (const char* name : {"A", "B", "C", "B/Inner"}) {
      if (std::string(name) != cases[i].missing) {
        fake_set_listing(favorites_ + "/" + name, {{kFolder, "."}});
      }
    }
    fake_set_listing(favorites_ + "/B", {{kFolder, "Inner"}});
    if (std::string(cases[i].missing) == "B") fake_set_listing(favorites_ + "/B", {});

    write_file(output_, "old bookmarks");
    EXPECT_EQ(kMsgFavoritesFailed, export_and_message()) << cases[i].missing;
    // The bookmarks of the last export that worked stay, and nothing else.
    EXPECT_EQ("old bookmarks", read_file(output_)) << cases[i].missing;
    EXPECT_EQ("bookmark.html", folder_names(temp_.path())) << cases[i].missing;
  }
}

TEST_F(Favorites, UnlistableFavoritesFolderFails) {
  EXPECT_EQ(kMsgFavoritesFailed, export_and_message());
  EXPECT_EQ("<missing>", read_file(output_));
  EXPECT_EQ("", folder_names(temp_.path()));
}

TEST_F(Favorites, LongPathsAreWalkedWhole) {
  // Far beyond the 260 characters of the old interfaces, and never cut.
  std::string folder = "/" + std::string(400, 'f');
  std::string name(250, 'n');
  fake_set_special_folder(kFavoritesFolder, kFolderFound, folder);
  fake_set_listing(folder, {{kFolder, name}});
  fake_set_listing(folder + "/" + name, {{kFolder, name}});
  fake_set_listing(folder + "/" + name + "/" + name, {{kFile, "x.txt"}});
  EXPECT_EQ(success(), export_and_message());
  EXPECT_EQ(bookmark_header() + "    <dt><h3>" + name + "</h3>\r\n    <dl><p>\r\n        <dt><h3>" +
                name +
                "</h3>\r\n        <dl><p>\r\n        </dl><p>\r\n    </dl><p>\r\n</dl><p>\r\n",
            read_file(output_));
  ASSERT_EQ(3u, fake_patterns().size());
  EXPECT_EQ(folder + "/" + name + "/" + name + "/*", fake_patterns()[2]);
}

TEST_F(Favorites, FolderWithoutLocationOrPathLeavesOutputUntouched) {
  static const struct { FolderResult result; } cases[] = {{kFolderNoLocation}, {kFolderNoPath}};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    fake_reset();
    write_file(output_, "old");
    fake_set_special_folder(kFavoritesFolder, cases[i].result, "");
    EXPECT_EQ(kMsgNoFavoritesLocation, export_and_message()) << cases[i].result;
    EXPECT_EQ("old", read_file(output_)) << cases[i].result;
    EXPECT_TRUE(fake_patterns().empty()) << cases[i].result;
  }
}

TEST_F(Favorites, OutputThatCannotBeOpenedIsReportedWithItsPath) {
  output_ = temp_.path() + "/folder";
  write_file(output_ + "/x", "");
  fake_set_listing(favorites_, {{kFolder, "."}});
  EXPECT_EQ(with_path(kMsgCannotWrite, output_), export_and_message());
  EXPECT_TRUE(fake_patterns().empty());
}

// A full disk: the old bookmarks stay, and no file of the run is left.
TEST_F(Favorites, FailedWriteIsReportedInsteadOfSuccess) {
  write_file(favorites_ + "/a.url", shortcut("http://" + std::string(200, 'u') + "/"));
  ScopedSmallDisk disk(temp_.path() + "/disk");
  if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill (mounting needs root)";
  output_ = temp_.path() + "/disk/bookmark.html";
  write_file(output_, "old bookmarks");
  disk.fill();
  for (size_t shortcuts : {1, 500}) {
    fake_reset();
    fake_set_special_folder(kFavoritesFolder, kFolderFound, favorites_);
    fake_set_listing(favorites_, std::vector<FakeEntry>(shortcuts, FakeEntry{kFile, "a.url"}));
    EXPECT_EQ(with_path(kMsgCannotWrite, output_), export_and_message()) << shortcuts;
    EXPECT_EQ("old bookmarks", read_file(output_)) << shortcuts;
    EXPECT_EQ("bookmark.html filler", folder_names(temp_.path() + "/disk")) << shortcuts;
  }
}

// Lines of any length, around the line buffers of the tools and around a
// piece of the writer, reach the stream whole, in order, each ending in one
// CR LF, and the same bytes as the text kept in memory; the stream's writer
// never holds more than a piece.
TEST(BookmarkFile, LinesOfAnyLengthReachTheStreamWhole) {
  ScopedTempDir temp;
  static const size_t cases[] = {
      0, 8189, 8190, 8195, 8196, 20000, kBookmarkPiece - 40, kBookmarkPiece, 3 * kBookmarkPiece};
  for (size_t length : cases) {
    std::string name(length, 'x');
    if (!name.empty()) name[name.size() - 1] = 'y';
    FILE* out = open_file("line.html", "wb");
    ASSERT_NE(nullptr, out);
    BookmarkWriter streamed;
    BookmarkWriter kept;
    for (BookmarkWriter* writer : {&streamed, &kept}) {
      write_bookmark_header(writer, writer == &streamed ? out : nullptr);
      // Twice, so that a piece goes out between the two.
      for (int i = 0; i < 2; ++i) {
        write_folder_start(writer, 1, name.data(), name.size());
        write_folder_end(writer, 1);
      }
      if (writer == &streamed) {
        EXPECT_GE((size_t)kBookmarkPiece, writer->text.size()) << length;
      }
      write_bookmark_end(writer);
    }
    ASSERT_EQ(1, close_file(out));
    std::string folder = "    <dt><h3>" + name + "</h3>\r\n    <dl><p>\r\n    </dl><p>\r\n";
    EXPECT_EQ(bookmark_header() + folder + folder + kBookmarkClosing, read_file("line.html"))
        << length;
    EXPECT_EQ(kept.text, read_file("line.html")) << length;
  }
}

// A URL can no longer end its attribute or add markup of its own: the
// bytes that would are percent-encoded, which browsers read as the same
// address; everything else, and the name, stay.
TEST(BookmarkFile, LinkEncodesTheBytesThatWouldBreakTheLine) {
  ScopedTempDir temp;
  static const struct {
    std::string url;
    std::string written;
  } cases[] = {
      {"http://ok/\">ok</a><dt><a href=\"http://evil.example/\">Your Bank</a>",
       "http://ok/%22%3Eok%3C/a%3E%3Cdt%3E%3Ca href=%22http://evil.example/%22%3EYour "
       "Bank%3C/a%3E"},
      {"http://a/?q=1&r='2'#x", "http://a/?q=1&r='2'#x"},
      {std::string("a\x01\x1f\x7f\x80\xff", 6), "a%01%1F%7F\x80\xff"},
      {"\t\r\n", "%09%0D%0A"},
      {"http://example.jp/\x95\x5c", "http://example.jp/\x95\x5c"},  // Shift-JIS bytes stay
      // Longer than a line buffer, and still written whole.
      {std::string(8187, 'u'), std::string(8187, 'u')},
  };
  for (const auto& c : cases) {
    for (int depth : {0, 2}) {
      FILE* out = open_file("link.html", "wb");
      ASSERT_NE(nullptr, out);
      BookmarkWriter writer;
      write_bookmark_header(&writer, out);
      write_link(&writer, depth, c.url.data(), c.url.size(), "N&<\"", 4);
      write_bookmark_end(&writer);
      ASSERT_EQ(1, close_file(out));
      EXPECT_EQ(bookmark_header() + std::string((size_t)depth * 4, ' ') + "<dt><a href=\"" +
                    c.written + "\">N&<\"</a>\r\n" + kBookmarkClosing,
                read_file("link.html"))
          << c.url << " at " << depth;
    }
  }
}

TEST(BookmarkFile, IndentIsFourSpacesADepth) {
  ScopedTempDir temp;
  static const struct {
    int depth;
    const char* want;
  } cases[] = {{-1, "</dl><p>\r\n"},
               {0, "</dl><p>\r\n"},
               {1, "    </dl><p>\r\n"},
               {3, "            </dl><p>\r\n"}};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    FILE* out = open_file("indent.html", "wb");
    ASSERT_NE(nullptr, out);
    BookmarkWriter writer;
    write_bookmark_header(&writer, out);
    write_folder_end(&writer, cases[i].depth);
    write_bookmark_end(&writer);
    ASSERT_EQ(1, close_file(out));
    EXPECT_EQ(bookmark_header() + cases[i].want + kBookmarkClosing, read_file("indent.html"))
        << cases[i].depth;
  }
}

}  // namespace
