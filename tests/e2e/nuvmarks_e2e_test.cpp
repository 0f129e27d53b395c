// nuvmarks under Wine: bookmark.html written beside the program from the
// prefix's Favorites folder or from a UTF-8 file, and the one message of a run.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bookmark_header.h"
#include "chromium_cases.h"
#include "cp932.h"
#include "folder_snapshot.h"
#include "message_text.h"
#include "messages.h"
#include "sjis_table.h"
#include "temp_dir.h"
#include "unicode.h"
#include "wine_harness.h"

namespace fs = std::filesystem;

namespace {

const char kCaption[] = "nuvmarks";

// The exit status after |format|: 0 after kMsgConverted or Favorites left
// alone for want of shortcuts, 1 after a failure.
int marks_status(const char* format) {
  return format == kMsgConverted || format == kMsgFavoritesEmpty ? 0 : 1;
}

// A nuvmarks box: |format| (one of messages.h) filled with |path|, then the
// system's text |system| (CP932) on a line of its own if given, with the
// icon of its status.
Message marks_message(const char* format, const std::string& path = "",
                      const char* system = nullptr) {
  std::string text = with_path(format, path);
  if (system != nullptr) text = text + "\n" + system;
  return Message{kCaption, text, "", marks_status(format) == 0 ? kInformation : kWarning};
}

// The program's folder: 表 ends in the byte 0x5C in CP932, which must not be
// taken for a separator when the program finds its own directory.
const char kToolFolder[] = "nuv\xe8\xa1\xa8";
const char kAnsiToolFolder[] = "nuv\x95\x5c";

// One entry made in a folder before a run: |path| relative to the folder,
// UTF-8; a path ending in "/" is a folder, anything else a file of |bytes|.
struct Entry {
  const char* path;
  const char* bytes;
};

void make_entries(const std::string& root, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    std::string path = root + "/" + entry.path;
    if (path.back() == '/') {
      fs::create_directories(path);
    } else {
      write_file(path, entry.bytes);
    }
  }
}

// The names of the backups in |folder|/bookmark-backup, oldest first.
std::vector<std::string> backup_names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder + "/bookmark-backup", ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // bookmark-YYYYMMDD-HHMMSS.html before its -2, -3 …
    std::string stamp_a = a.substr(0, 24), stamp_b = b.substr(0, 24);
    if (stamp_a != stamp_b) return stamp_a < stamp_b;
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return names;
}

// How many times |tag| (lower case) stands in |html|, ASCII case ignored.
int count_tags(const std::string& html, const std::string& tag) {
  std::string folded = html;
  for (char& c : folded) c = (char)tolower((unsigned char)c);
  return count_occurrences(folded, tag);
}

// Everything below |folder| but the copy of the program; the backups, whose
// names hold the time, as "bookmark-backup/1", "/2" … oldest first, after
// their names were checked.
std::map<std::string, std::string> written_files(const std::string& folder) {
  std::map<std::string, std::string> contents = folder_contents(folder);
  contents.erase("nuvmarks.exe");
  std::vector<std::string> names = backup_names(folder);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    bool dated = name.size() >= 29 && name.compare(0, 9, "bookmark-") == 0 && name[17] == '-' &&
                 name.compare(name.size() - 5, 5, ".html") == 0;
    EXPECT_TRUE(dated) << name;
    auto found = contents.find("bookmark-backup/" + name);
    if (found == contents.end()) continue;
    contents["bookmark-backup/" + std::to_string(i + 1)] = found->second;
    contents.erase(found);
  }
  return contents;
}

class NuvmarksE2e : public WineTest {
 protected:
  void TearDown() override {
    // Read-only folders must be writable again for the next test to empty
    // the Favorites folder when it does not run as root.
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(favorites_dir(), ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory() && !it->is_symlink()) {
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
      }
    }
  }

  // A copy of nuvmarks.exe in |parent|/nuv表; returns that folder.
  std::string tool_folder(const std::string& parent) {
    std::string folder = parent + "/" + kToolFolder;
    copy_tool("nuvmarks.exe", folder);
    return folder;
  }

  // bookmark.html of the copy in |parent|/nuv表 as the program names it.
  static std::string ansi_output_path(const std::string& parent) {
    return windows_path(parent) + "\\" + kAnsiToolFolder + "\\bookmark.html";
  }

  // The success box of the copy in |parent|/nuv表: what it wrote, then, when
  // it made one, the newest backup's path as the program names it.
  static Message converted(const std::string& parent, int folders, int links, bool backup = false,
                           const std::string& more = "") {
    std::string text =
        with_path(kMsgConverted, ansi_output_path(parent)) + marks_counts_line(folders, links);
    if (backup) {
      std::vector<std::string> names = backup_names(parent + "/" + kToolFolder);
      std::string name = names.empty() ? "<none>" : names.back();
      text += marks_backup_line(windows_path(parent) + "\\" + kAnsiToolFolder +
                                "\\bookmark-backup\\" + name);
    }
    return Message{kCaption, text + more, "", kInformation};
  }

  // converted() for a run that wrote |html|: its folders and links counted
  // here, in the expected text.
  static Message converted_as(const std::string& parent, const std::string& html,
                              bool backup = false, const std::string& more = "") {
    return converted(parent, count_tags(html, "<dt><h3"), count_tags(html, "<dt><a"), backup, more);
  }

  // The Favorites entry |name| as the program names it.
  static std::string favorite(const std::string& name) {
    return windows_path(favorites_dir()) + "\\" + name;
  }

  // Runs the copy in |folder| with |arguments| (UTF-8; Wine hands them to the
  // program in CP932).
  ToolRun run_marks(const std::string& folder, const std::string& arguments = "") {
    return run(work_dir(), command_line(folder + "/nuvmarks.exe", arguments));
  }
};

// --- Favorites export --------------------------------------------------------

// Wine lists a folder's entries sorted by name, case ignored: the names begin
// with numbers so that the listing order is the order written here.
TEST_F(NuvmarksE2e, ExportsTheFavoritesTreeInListingOrder) {
  const std::string target = work_dir() + "/target";
  make_entries(target, {{"hidden.url", "[InternetShortcut]\r\nURL=http://example.com/hidden\r\n"}});
  make_entries(
      favorites_dir(),
      {
          {"00 first.url", "[InternetShortcut]\r\nURL=http://example.com/first\r\n"},
          {"01 Tools/", ""},
          {"01 Tools/02 Deep/03 Deeper/leaf.url",
           "[InternetShortcut]\r\nURL=http://example.com/leaf\r\n"},
          {"01 Tools/04 empty/", ""},
          {"01 Tools/Docs.url", "[InternetShortcut]\nURL=http://example.com/docs\n"},
          {"05 \xe8\xa1\xa8/\xe3\x82\xbd/\xe3\x82\xbd.url",
           "[InternetShortcut]\r\nURL=http://example.com/so\r\n"},
          {"06 read-only/inside.url", "[InternetShortcut]\r\nURL=http://example.com/read-only\r\n"},
          {"08 A&B/R&D.url", "[InternetShortcut]\r\nURL=http://example.com/?a=1&b=2\r\n"},
          {"09 Example.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n"},
      });
  // A folder without write permission is listed with attributes 17.
  fs::permissions(favorites_dir() + "/06 read-only",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Symbolic links to folders carry the reparse-point bit: not followed, and
  // one named like a shortcut cannot be opened as a file.
  fs::create_directory_symlink(target, favorites_dir() + "/07 linked");
  fs::create_directory_symlink(target, favorites_dir() + "/10 linked.url");
  // What an earlier run left is replaced whole.
  const std::string folder = tool_folder(work_dir());
  write_file(folder + "/bookmark.html", bookmark_header() + std::string(20000, 'x'));

  ToolRun result = run_marks(folder);

  EXPECT_EQ(0, result.exit_code);
  const std::string want = bookmark_header() +
                           "    <dt><a href=\"http://example.com/first\">00 first</a>\r\n"
                           "    <dt><h3>01 Tools</h3>\r\n"
                           "    <dl><p>\r\n"
                           "        <dt><h3>02 Deep</h3>\r\n"
                           "        <dl><p>\r\n"
                           "            <dt><h3>03 Deeper</h3>\r\n"
                           "            <dl><p>\r\n"
                           "                <dt><a href=\"http://example.com/leaf\">leaf</a>\r\n"
                           "            </dl><p>\r\n"
                           "        </dl><p>\r\n"
                           "        <dt><h3>04 empty</h3>\r\n"
                           "        <dl><p>\r\n"
                           "        </dl><p>\r\n"
                           "        <dt><a href=\"http://example.com/docs\">Docs</a>\r\n"
                           "    </dl><p>\r\n"
                           "    <dt><h3>05 \x95\x5c</h3>\r\n"
                           "    <dl><p>\r\n"
                           "        <dt><h3>\x83\x5c</h3>\r\n"
                           "        <dl><p>\r\n"
                           "            <dt><a href=\"http://example.com/so\">\x83\x5c</a>\r\n"
                           "        </dl><p>\r\n"
                           "    </dl><p>\r\n"
                           "    <dt><h3>06 read-only</h3>\r\n"
                           "    <dl><p>\r\n"
                           "        <dt><a href=\"http://example.com/read-only\">inside</a>\r\n"
                           "    </dl><p>\r\n"
                           "    <dt><h3>08 A&B</h3>\r\n"
                           "    <dl><p>\r\n"
                           "        <dt><a href=\"http://example.com/?a=1&b=2\">R&D</a>\r\n"
                           "    </dl><p>\r\n"
                           "    <dt><a href=\"http://example.com/\">09 Example</a>\r\n" +
                           kBookmarkClosing;
  // The link named like a shortcut is none that can be read.
  EXPECT_EQ(std::vector<Message>{converted_as(work_dir(), want, true,
                                              marks_unread_line(1, favorite("10 linked.url")))},
            result.messages);
  // The old file is kept whole beside it.
  EXPECT_EQ((std::map<std::string, std::string>{
                {"bookmark.html", want},
                {"bookmark-backup/", ""},
                {"bookmark-backup/1", bookmark_header() + std::string(20000, 'x')}}),
            written_files(folder));
}

// Each row is one file in the Favorites folder; the rows' numbers give the
// listing order. |display| is the name that a link would show (CP932), |url|
// the link's URL, or nullptr when the file gives no link.
const struct {
  const char* in;  // the file's name (UTF-8)
  const char* bytes;
  const char* display;
  const char* url;
} kShortcutCases[] = {
    {".url", "[InternetShortcut]\r\nURL=http://example.com/bare\r\n", "",
     "http://example.com/bare"},
    {"01 crlf.url", "[InternetShortcut]\r\nURL=http://example.com/crlf\r\n", "01 crlf",
     "http://example.com/crlf"},
    {"02 lf.url", "[InternetShortcut]\nURL=http://example.com/lf\n", "02 lf",
     "http://example.com/lf"},
    {"03 no line end.url", "[InternetShortcut]\r\nURL=http://example.com/eof", "03 no line end",
     "http://example.com/eof"},
    {"04 lower case.url", "[internetshortcut]\r\nurl=http://example.com/lower\r\n", "04 lower case",
     "http://example.com/lower"},
    {"05 text after header.url", "[InternetShortcut] ; x\r\nUrl=http://example.com/after\r\n",
     "05 text after header", "http://example.com/after"},
    {"06 blank before header.url", " [InternetShortcut]\r\nURL=http://example.com/\r\n",
     "06 blank before header", nullptr},
    {"07 longer key.url", "[InternetShortcut]\r\nURLs=http://example.com/longer\r\n",
     "07 longer key", "http://example.com/longer"},
    {"08 blanks around.url", "[InternetShortcut]\r\nURL = http://example.com/ \r\n",
     "08 blanks around", "http://example.com/ "},
    {"09 blank before key.url", "[InternetShortcut]\r\n URL=http://example.com/\r\n",
     "09 blank before key", nullptr},
    {"10 other key first.url", "[InternetShortcut]\r\nIconIndex=0\r\nURL=http://example.com/\r\n",
     "10 other key first", "http://example.com/"},
    {"11 second section.url",
     "[DEFAULT]\r\nBASEURL=http://example.com/base\r\n[InternetShortcut]\r\nIconFile=x\r\n"
     "[InternetShortcut]\r\nURL=http://example.com/second\r\n",
     "11 second section", "http://example.com/second"},
    {"12 no url.url", "[InternetShortcut]\r\n", "12 no url", nullptr},
    {"13 nothing after.url", "[InternetShortcut]\r\nURL=\r\n", "13 nothing after", nullptr},
    {"14 only blanks.url", "[InternetShortcut]\r\nURL=   \r\n", "14 only blanks", ""},
    // Bytes that would end the attribute or open markup are percent-encoded.
    {"15 bytes as they are.url",
     "[InternetShortcut]\r\nURL=http://example.com/?a=1&b=\"2\"&c=\x95\x5c<\r\n",
     "15 bytes as they are", "http://example.com/?a=1&b=%222%22&c=\x95\x5c%3C"},
    {"16 Docs.URL", "[InternetShortcut]\r\nURL=http://example.com/upper\r\n", "16 Docs",
     "http://example.com/upper"},
    {"17 a.b.url", "[InternetShortcut]\r\nURL=http://example.com/ab\r\n", "17 a.b",
     "http://example.com/ab"},
    {"18 R&D.url", "[InternetShortcut]\r\nURL=http://example.com/rd\r\n", "18 R&D",
     "http://example.com/rd"},
    {"19 \xe8\xa1\xa8\xe3\x82\xbd.url", "[InternetShortcut]\r\nURL=http://example.com/sjis\r\n",
     "19 \x95\x5c\x83\x5c", "http://example.com/sjis"},
    // Hangul has no CP932 form: the file is opened by its real name, and the
    // link shows "?" for it.
    {"20 \xed\x95\x9c.url", "[InternetShortcut]\r\nURL=http://example.com/hangul\r\n", "20 ?",
     "http://example.com/hangul"},
    {"21 empty.url", "", "21 empty", nullptr},
    {"22 notes.txt", "[InternetShortcut]\r\nURL=http://example.com/\r\n", "22 notes", nullptr},
    {"23 desktop.ini", "[InternetShortcut]\r\nURL=http://example.com/\r\n", "23 desktop", nullptr},
    {"24 README", "[InternetShortcut]\r\nURL=http://example.com/\r\n", "24 README", nullptr},
    {"25 x.urlx", "[InternetShortcut]\r\nURL=http://example.com/\r\n", "25 x", nullptr},
    {"26 x.url.bak", "[InternetShortcut]\r\nURL=http://example.com/\r\n", "26 x.url", nullptr},
    // Windows allows no "<" in a name. Wine lists a Unix name holding one as
    // it is, but a path with "<" in it names nothing: the file cannot be
    // opened.
    {"27 <b>.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n", "27 <b>", nullptr},
    // As Internet Explorer 10 and 11 and Edge write them, Bing.url of
    // Windows 8 and 10 among them.
    {"28 ie11.url",
     "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n[InternetShortcut]\r\n"
     "IDList=\r\nURL=https://www.bing.com/\r\nIconFile=https://www.bing.com/favicon.ico\r\n"
     "IconIndex=1\r\n",
     "28 ie11", "https://www.bing.com/"},
    {"29 default first.url",
     "[DEFAULT]\r\nBASEURL=http://example.com/base\r\n[InternetShortcut]\r\nURL=http://example.com/"
     "x\r\n",
     "29 default first", "http://example.com/x"},
    {"30 after icon.url",
     "[InternetShortcut]\r\nIconFile=C:\\x.ico\r\nIconIndex=0\r\nHotKey=0\r\nURL=http://"
     "example.com/i\r\n",
     "30 after icon", "http://example.com/i"},
    {"31 other section between.url",
     "[InternetShortcut]\r\nIconIndex=0\r\n[Other]\r\nURL=http://example.com/no\r\n",
     "31 other section between", nullptr},
    // Names Shift-JIS lacks: each UTF-16 unit a "?", the file opened all the same.
    {"32 x\xc2\xa5y\xc2\xa5.url", "[InternetShortcut]\r\nURL=http://example.com/yen\r\n", "32 x?y?",
     "http://example.com/yen"},
    {"33 a\xe2\x80\x94"
     "b\xc2\xab\xc2\xbb\xe2\x99\xa5\xc2\xa0.url",
     "[InternetShortcut]\r\nURL=http://example.com/dash\r\n",
     "33 a\x81\x5c"
     "b????",
     "http://example.com/dash"},
    {"34 \xf0\x9f\x98\x80.url", "[InternetShortcut]\r\nURL=http://example.com/emoji\r\n", "34 ?\?",
     "http://example.com/emoji"},
    // The eight JIS variants take their counterparts' bytes; their
    // neighbours stay "?", U+FF5E keeps its own.
    {"35 \xe3\x80\x9c\xe2\x80\x94\xe2\x80\x96\xe2\x88\x92\xc2\xa2\xc2\xa3\xc2\xac\xc2\xa6.url",
     "[InternetShortcut]\r\nURL=http://example.com/variants\r\n",
     "35 \x81\x60\x81\x5c\x81\x61\x81\x7c\x81\x91\x81\x92\x81\xca\xfa\x55",
     "http://example.com/variants"},
    {"36 \xe2\x80\x93\xc2\xb7\xef\xbd\x9e.url",
     "[InternetShortcut]\r\nURL=http://example.com/near\r\n", "36 ??\x81\x60",
     "http://example.com/near"},
    // ハ U+309A and カ U+3099, as macOS writes names: パ and ガ.
    {"37 \xe3\x83\x8f\xe3\x82\x9a\xe3\x82\xab\xe3\x82\x99.url",
     "[InternetShortcut]\r\nURL=http://example.com/kana\r\n", "37 \x83\x70\x83\x4b",
     "http://example.com/kana"},
    // The Unicode address of [InternetShortcut.W]: alone, the same as the
    // Shift-JIS line, or another one.
    {"38 w only.url", "[InternetShortcut.W]\r\nURL=http://+ZeVnLIqe-.jp/+MEIwRA-\r\n", "38 w only",
     "http://xn--wgv71a119e.jp/%E3%81%82%E3%81%84"},
    {"39 w same.url",
     "[InternetShortcut]\r\nURL=http://example.com/\x95\x5c\r\n[InternetShortcut.W]\r\n"
     "URL=http://example.com/+iGg-\r\n",
     "39 w same", "http://example.com/\x95\x5c"},
    {"40 w other.url",
     "[InternetShortcut]\r\nURL=http://\xf0\xf4/\r\nIDList=\r\n[InternetShortcut.W]\r\n"
     "URL=http://user:+BEQ-@+BD0EMARIBDAEPgRBBD0EMARBBEIEOgQw-.+BEAERA-:8080/+BEQ-?+BEQ-\r\n",
     "40 w other", "http://user:%D1%84@xn--80aaaa3coch1acl9d.xn--p1ai:8080/%D1%84?%D1%84"},
    {"41 w ill-formed.url",
     "[InternetShortcut]\r\nURL=http://example.com/a\r\n[InternetShortcut.W]\r\nURL=http://b/"
     "+AGEA\r\n",
     "41 w ill-formed", "http://example.com/a"},
    {"42 w bad host.url", "[InternetShortcut.W]\r\nURL=http://a+//0-b/\r\n", "42 w bad host",
     "http://a%EF%BF%BDb/"},
    // Labels that are ASCII stay as they are; ß maps to "ss" as Windows has
    // it; a label that maps to a space (U+FFE3) is no host name.
    {"43 w case.url", "[InternetShortcut.W]\r\nURL=http://+BB8EIAQYBBwEFQQg-.COM/\r\n", "43 w case",
     "http://xn--e1afmkfd.COM/"},
    {"44 w sharp s.url", "[InternetShortcut.W]\r\nURL=http://stra+AN8-e.+BEAERA-/\r\n",
     "44 w sharp s", "http://strasse.xn--p1ai/"},
    {"45 w emoji.url", "[InternetShortcut.W]\r\nURL=http://a+2D3eAA-b/\r\n", "45 w emoji",
     "http://xn--ab-no82a/"},
    {"46 w space.url", "[InternetShortcut.W]\r\nURL=http://+/xT/4//u/+0-.jp/\r\n", "46 w space",
     "http://%EF%BC%94%EF%BF%A3%EF%BF%AE%EF%BF%AD.jp/"},
};

// For a failed comparison: the rows of kShortcutCases whose link is missing
// from |written|, or there when the row wants none.
std::string shortcut_rows_amiss(const std::string& written) {
  std::string rows;
  for (const auto& c : kShortcutCases) {
    const std::string shown = std::string("\">") + c.display + "</a>\r\n";
    if (c.url != nullptr) {
      if (written.find(std::string("<dt><a href=\"") + c.url + shown) == std::string::npos) {
        rows += std::string("missing: ") + c.in + "\n";
      }
    } else if (written.find(shown) != std::string::npos) {
      rows += std::string("not wanted: ") + c.in + "\n";
    }
  }
  return rows;
}

TEST_F(NuvmarksE2e, ShortcutFilesGiveLinksOnlyForAUrlAfterTheHeader) {
  std::string body;
  for (const auto& c : kShortcutCases) {
    write_file(favorites_dir() + "/" + c.in, c.bytes);
    if (c.url != nullptr) {
      body += std::string("    <dt><a href=\"") + c.url + "\">" + c.display + "</a>\r\n";
    }
  }
  const std::string folder = tool_folder(work_dir());

  ToolRun result = run_marks(folder);

  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(std::vector<Message>{converted_as(work_dir(), body, false,
                                              marks_unread_line(1, favorite("27 <b>.url")))},
            result.messages);
  const std::string written = read_file(folder + "/bookmark.html");
  EXPECT_EQ(bookmark_header() + body + kBookmarkClosing, written) << shortcut_rows_amiss(written);
}

TEST_F(NuvmarksE2e, EmptyFavoritesGiveHeaderAndClosingLine) {
  // Blanks alone after the program's name are no argument.
  static const char* const cases[] = {"", " ", "  \t "};
  for (const char* const& arguments : cases) {
    const std::string parent = work_dir() + "/" + std::to_string(&arguments - cases);
    const std::string folder = tool_folder(parent);

    ToolRun result = run(work_dir(), command_line(folder + "/nuvmarks.exe") + arguments);

    EXPECT_EQ(0, result.exit_code) << "[" << arguments << "]";
    EXPECT_EQ(std::vector<Message>{converted(parent, 0, 0)}, result.messages)
        << "[" << arguments << "]";
    EXPECT_EQ((std::map<std::string, std::string>{
                  {"bookmark.html", bookmark_header() + kBookmarkClosing}}),
              written_files(folder))
        << "[" << arguments << "]";
  }
}

// Wine lists a Unix name holding "*" or "<", which Windows never has, but a
// path with it names nothing, so such a folder cannot be listed. Wherever it
// stands, the export fails and the bookmarks of the last export stay.
const struct {
  const char* in;
  std::vector<Entry> entries;
} kUnlistableCases[] = {
    {"the last folder",
     {{"a.url", "[InternetShortcut]\r\nURL=http://example.com/a\r\n"},
      {"b/c.url", "[InternetShortcut]\r\nURL=http://example.com/c\r\n"},
      {"d*/e.url", "[InternetShortcut]\r\nURL=http://example.com/e\r\n"}}},
    {"a folder followed by one that lists",
     {{"a*/", ""}, {"b/c.url", "[InternetShortcut]\r\nURL=http://example.com/c\r\n"}}},
    {"a folder deep in the tree",
     {{"a/b/c*/", ""}, {"a/b/d/", ""}, {"z.url", "[InternetShortcut]\nURL=z\n"}}},
    {"a folder whose name holds <",
     {{"a <b>/c.url", "[InternetShortcut]\r\nURL=http://example.com/c\r\n"}}},
};

TEST_F(NuvmarksE2e, FolderThatCannotBeListedFailsTheExport) {
  for (const auto& c : kUnlistableCases) {
    fs::remove_all(favorites_dir());
    fs::create_directories(favorites_dir());
    make_entries(favorites_dir(), c.entries);
    const std::string parent = work_dir() + "/" + std::to_string(&c - kUnlistableCases);
    const std::string folder = tool_folder(parent);
    write_file(folder + "/bookmark.html", "old bookmarks");

    ToolRun result = run_marks(folder);

    // Wine lists no folder whose name Windows refuses, and says why.
    EXPECT_EQ(1, result.exit_code) << c.in;
    EXPECT_EQ(std::vector<Message>{marks_message(kMsgFavoritesFailed, "", kWineInvalidName)},
              result.messages)
        << c.in;
    EXPECT_EQ((std::map<std::string, std::string>{{"bookmark.html", "old bookmarks"}}),
              written_files(folder))
        << c.in;
  }
}

// Names that Shift-JIS lacks are opened through their real names: a ¥ is
// no separator, é is not e, and no entry stands for another. Only the names
// written show "?" for what Shift-JIS lacks.
TEST_F(NuvmarksE2e, NamesShiftJisLacksNeverNameAnotherEntry) {
  const std::string outside = std::string(NUV_E2E_DIR) + "/outside";
  make_entries(outside, {{"evil.url", "[InternetShortcut]\r\nURL=http://example.com/outside\r\n"}});
  const std::string long_a(120, 'L');
  const std::string long_b(120, 'M');
  make_entries(
      favorites_dir(),
      {
          {"01 cafe.url", "[InternetShortcut]\r\nURL=http://example.com/plain\r\n"},
          {"01 caf\xc3\xa9.url", "[InternetShortcut]\r\nURL=http://example.com/accent\r\n"},
          {"02 Resume/b.url", "[InternetShortcut]\r\nURL=http://example.com/resume-plain\r\n"},
          {"02 R\xc3\xa9sum\xc3\xa9/a.url",
           "[InternetShortcut]\r\nURL=http://example.com/resume-accent\r\n"},
          {"03 x\xc2\xa5..\xc2\xa5..\xc2\xa5outside/in.url",
           "[InternetShortcut]\r\nURL=http://example.com/inside\r\n"},
          {"04 \xe2\x80\x94 dash/\xf0\x9f\x98\x80/deep.url",
           "[InternetShortcut]\r\nURL=http://example.com/deep\r\n"},
          // A path of more than 260 characters.
          {("05 long/" + long_a + "/" + long_b + "/n.url").c_str(),
           "[InternetShortcut]\r\nURL=http://example.com/long\r\n"},
      });
  const std::string folder = tool_folder(work_dir());

  ToolRun result = run_marks(folder);
  fs::remove_all(outside);

  EXPECT_EQ(0, result.exit_code);
  const std::string want = bookmark_header() +
                           "    <dt><a href=\"http://example.com/plain\">01 cafe</a>\r\n"
                           "    <dt><a href=\"http://example.com/accent\">01 caf?</a>\r\n"
                           "    <dt><h3>02 Resume</h3>\r\n"
                           "    <dl><p>\r\n"
                           "        <dt><a href=\"http://example.com/resume-plain\">b</a>\r\n"
                           "    </dl><p>\r\n"
                           "    <dt><h3>02 R?sum?</h3>\r\n"
                           "    <dl><p>\r\n"
                           "        <dt><a href=\"http://example.com/resume-accent\">a</a>\r\n"
                           "    </dl><p>\r\n"
                           "    <dt><h3>03 x?..?..?outside</h3>\r\n"
                           "    <dl><p>\r\n"
                           "        <dt><a href=\"http://example.com/inside\">in</a>\r\n"
                           "    </dl><p>\r\n"
                           "    <dt><h3>04 \x81\x5c dash</h3>\r\n"
                           "    <dl><p>\r\n"
                           "        <dt><h3>?\?</h3>\r\n"
                           "        <dl><p>\r\n"
                           "            <dt><a href=\"http://example.com/deep\">deep</a>\r\n"
                           "        </dl><p>\r\n"
                           "    </dl><p>\r\n"
                           "    <dt><h3>05 long</h3>\r\n"
                           "    <dl><p>\r\n"
                           "        <dt><h3>" +
                           long_a +
                           "</h3>\r\n"
                           "        <dl><p>\r\n"
                           "            <dt><h3>" +
                           long_b +
                           "</h3>\r\n"
                           "            <dl><p>\r\n"
                           "                <dt><a href=\"http://example.com/long\">n</a>\r\n"
                           "            </dl><p>\r\n"
                           "        </dl><p>\r\n"
                           "    </dl><p>\r\n" +
                           kBookmarkClosing;
  EXPECT_EQ(std::vector<Message>{converted_as(work_dir(), want)}, result.messages);
  EXPECT_EQ(want, read_file(folder + "/bookmark.html"));
}

// A program in café writes café\bookmark.html, never the cafe beside it,
// and its message names the real path.
TEST_F(NuvmarksE2e, ToolFolderShiftJisLacksIsWrittenAndNamed) {
  const std::string cafe = work_dir() + "/cafe";
  write_file(cafe + "/bookmark.html", "cafe's own");
  const std::string folder = work_dir() + "/caf\xc3\xa9";
  copy_tool("nuvmarks.exe", folder);

  ToolRun result = run(work_dir(), command_line(folder + "/nuvmarks.exe"));

  EXPECT_EQ(0, result.exit_code);
  ASSERT_EQ(1u, result.messages.size());
  EXPECT_EQ(utf8_message(kMsgConverted, windows_path(folder) + "\\bookmark.html") +
                "\n\n\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\xe3\x83\xbc 0 "
                "\xe5\x80\x8b\xe3\x80\x81\xe3\x83\xaa\xe3\x83\xb3\xe3\x82\xaf 0 \xe5\x80\x8b",
            result.messages[0].utf8);
  EXPECT_EQ(bookmark_header() + kBookmarkClosing, read_file(folder + "/bookmark.html"));
  EXPECT_EQ("cafe's own", read_file(cafe + "/bookmark.html"));
}

// --- Conversion of a UTF-8 file ----------------------------------------------

// Each row runs a fresh copy of the program in <row>/nuv表 with a source file
// there. |arguments| is a printf format for the source's Windows path;
// |before| is a bookmark.html left by an earlier run, or nullptr; |want| is
// bookmark.html after the run, nullptr for none. The message is |format| with
// the output path, or with the source's path when |names_source|.
const struct {
  const char* in;
  const char* source;  // file name (UTF-8) below the program's folder; nullptr: none
  const char* bytes;   // the source's bytes; nullptr: a folder
  const char* arguments;
  const char* before;
  const char* want;
  const char* format;
  bool names_source;
  const char* system;  // the system's text last in the box, or nullptr
} kConvertCases[] = {
    {"quoted path with a blank", "a b.txt", "<dl><p>\r\n\t<dt>x\n", "\"%s\"", nullptr,
     "<dl><p>\r\n\t<dt>x\n", kMsgConverted, false, nullptr},
    {"quoted path and a blank", "a b.txt", "abc", "\"%s\" ", nullptr, "abc", kMsgConverted, false,
     nullptr},
    {"quoted path and blanks and a tab", "a b.txt", "abc", "\"%s\" \t ", nullptr, "abc",
     kMsgConverted, false, nullptr},
    {"unquoted path with a blank", "a b.txt", "abc\r\n", "%s", nullptr, "abc\r\n", kMsgConverted,
     false, nullptr},
    {"path in the program's Japanese folder", "\xe8\xa1\xa8.txt", "x", "\"%s\"", nullptr, "x",
     kMsgConverted, false, nullptr},
    {"empty file", "empty.txt", "", "\"%s\"", "old", "", kMsgConverted, false, nullptr},
    {"a character beyond 16 bits and one CP932 lacks", "a.txt", "a\xf0\x9f\x98\x80 b\xed\x95\x9c c",
     "%s", nullptr, "a? b? c", kMsgConverted, false, nullptr},
    {"missing file, quoted", nullptr, nullptr, "\"%s\"", "old", "old", kMsgCannotOpen, true,
     nullptr},
    {"missing file with a blank, unquoted", nullptr, nullptr, "%s", nullptr, nullptr,
     kMsgCannotOpen, true, nullptr},
    {"a folder", "sub folder", nullptr, "\"%s\"", "old", "old", kMsgNoFileSize, false,
     kWineAccessDenied},
};

// The name that stands for a missing source.
const char kMissing[] = "no such.txt";

TEST_F(NuvmarksE2e, ConvertsTheNamedFileOrReportsWhyNot) {
  for (const auto& c : kConvertCases) {
    const std::string parent = work_dir() + "/" + std::to_string(&c - kConvertCases);
    const std::string folder = tool_folder(parent);
    std::map<std::string, std::string> want;
    const char* name = c.source != nullptr ? c.source : kMissing;
    if (c.source != nullptr && c.bytes != nullptr) {
      write_file(folder + "/" + c.source, c.bytes);
      want[c.source] = c.bytes;
    } else if (c.source != nullptr) {
      fs::create_directories(folder + "/" + c.source);
      want[std::string(c.source) + "/"] = "";
    }
    if (c.before != nullptr) write_file(folder + "/bookmark.html", c.before);
    if (c.want != nullptr) want["bookmark.html"] = c.want;
    // A replaced file is kept whole.
    bool backup = c.before != nullptr && c.format == kMsgConverted;
    if (backup) want["bookmark-backup/1"] = c.before;
    if (backup) want["bookmark-backup/"] = "";
    char arguments[1024];
    snprintf(arguments, sizeof arguments, c.arguments, windows_path(folder + "/" + name).c_str());
    // The program sees the path in CP932: 表 in its folder, and in the one
    // source named so.
    std::string ansi_name = strcmp(name, "\xe8\xa1\xa8.txt") == 0 ? "\x95\x5c.txt" : name;
    std::string ansi_source = windows_path(parent) + "\\" + kAnsiToolFolder + "\\" + ansi_name;

    ToolRun result = run_marks(folder, arguments);

    EXPECT_EQ(marks_status(c.format), result.exit_code) << c.in;
    Message message = c.names_source ? marks_message(c.format, ansi_source, c.system)
                      : c.format == kMsgConverted
                          ? converted_as(parent, c.want, backup)
                          : marks_message(c.format, ansi_output_path(parent), c.system);
    EXPECT_EQ(std::vector<Message>{message}, result.messages) << c.in;
    EXPECT_EQ(want, written_files(folder)) << c.in;
  }
}

// Japanese text in UTF-8 becomes what glibc's iconv makes of it in CP932,
// characters whose second byte is 0x5C and half-width katakana included.
TEST_F(NuvmarksE2e, JapaneseTextMatchesIconv) {
  const std::string text =
      "<dt><a href=\"http://example.com/\">\xe8\xa1\xa8\xe3\x82\xbd\xe8\x83\xbd</a>\r\n"
      "\xe3\x81\x93\xe3\x82\x8c\xe3\x81\xaf\xe3\x81\x97\xe3\x81\x8a\xe3\x82\x8a\xe3\x81\xa7"
      "\xe3\x81\x99\xe3\x80\x82 \xef\xbd\xb1\xef\xbd\xb2 \xef\xbc\x91\xef\xbc\x92\r\n"
      "\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\xa8\xe3\x82\xab\xe3\x82\xbf\xe3\x82\xab\xe3\x83\x8a\n";
  const std::string want = cp932_from_utf8(text);
  // 表ソ能 in CP932: the check below has something to find.
  ASSERT_NE(std::string::npos, want.find("\x95\x5c\x83\x5c\x94\x5c")) << want;
  const std::string folder = tool_folder(work_dir());
  const std::string source = folder + "/\xe3\x81\x97\xe3\x81\x8a\xe3\x82\x8a.txt";
  write_file(source, text);

  ToolRun result = run_marks(folder, "\"" + windows_path(source) + "\"");

  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(std::vector<Message>{converted(work_dir(), 0, 1)}, result.messages);
  EXPECT_EQ(want, read_file(folder + "/bookmark.html"));
}

// The tools' code page 932 table (sjis_table.h) against what Wine's own
// WideCharToMultiByte gives for every 16-bit unit (nuvcodepage.exe), and
// the shipped program's conversion of every character, one to a line,
// against it too: the JIS variants give their counterparts' bytes, and the
// combining marks, which compose, are the parity tests' to hold.
TEST_F(NuvmarksE2e, ConvertsEveryCharacterAsWideCharToMultiByte) {
  ASSERT_TRUE(fs::is_regular_file(tool_path("nuvcodepage.exe")))
      << "build the Windows programs first";
  ToolRun dump = run(work_dir(), command_line(tool_path("nuvcodepage.exe")));
  ASSERT_EQ(0, dump.exit_code);
  const std::string bin = read_file(work_dir() + "/cp932.bin");
  std::vector<std::string> system_bytes;
  for (size_t at = 0; at < bin.size(); at += 1 + (unsigned char)bin[at]) {
    system_bytes.push_back(bin.substr(at + 1, (unsigned char)bin[at]));
  }
  ASSERT_EQ(0x10000u, system_bytes.size());
  int mapped = 0;
  for (unsigned unit = 0; unit < 0x10000; ++unit) {
    uint16_t value = sjis_value((uint16_t)unit);
    std::string table_bytes =
        value > 0xFF ? std::string{(char)(value >> 8), (char)value} : std::string(1, (char)value);
    EXPECT_EQ(system_bytes[unit], table_bytes) << "U+" << std::hex << unit;
    mapped += table_bytes != "?";
  }
  // ASCII, the kana, the kanji of both JIS levels and the extensions.
  EXPECT_GT(mapped, 7000);

  static const struct {
    char16_t variant, counterpart;
  } kVariants[] = {{0x301C, 0xFF5E}, {0x2014, 0x2015}, {0x2016, 0x2225}, {0x2212, 0xFF0D},
                   {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x00A6, 0xFFE4}};
  std::string text;
  for (unsigned unit = 1; unit < 0x10000; ++unit) {
    if (unit == '\n') continue;
    char16_t wide = (char16_t)unit;
    append_utf8(&wide, 1, &text);
    text += '\n';
  }
  const std::string folder = tool_folder(work_dir());
  write_file(folder + "/every.txt", text);
  ToolRun converted = run_marks(folder, "\"" + windows_path(folder + "/every.txt") + "\"");
  ASSERT_EQ(0, converted.exit_code);
  const std::string bytes = read_file(folder + "/bookmark.html");
  size_t at = 0;
  for (unsigned unit = 1; unit < 0x10000; ++unit) {
    if (unit == '\n') continue;
    size_t end = bytes.find('\n', at);
    ASSERT_NE(std::string::npos, end) << "U+" << std::hex << unit;
    std::string line = bytes.substr(at, end - at);
    at = end + 1;
    if (is_combining_mark(unit)) continue;
    unsigned want = unit;
    for (const auto& jis : kVariants) {
      if (jis.variant == unit) want = jis.counterpart;
    }
    EXPECT_EQ(system_bytes[want], line) << "U+" << std::hex << unit;
  }
  EXPECT_EQ(bytes.size(), at);
}

// An argument path that Shift-JIS cannot hold, longer than 260 characters,
// names its file; the exports of the browsers lose their byte-order mark and
// say Shift_JIS once converted.
TEST_F(NuvmarksE2e, ConvertsAnExportNamedByAPathShiftJisLacks) {
  static const struct {
    const char* in;
    const char* bytes;
    const char* want;
  } cases[] = {
      {"with a byte-order mark", "\xef\xbb\xbf<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n",
       "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"},
      {"Chrome's META line",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
       "<TITLE>Bookmarks</TITLE>\n<DL><p>\n<DT><A HREF=\"x\">charset=UTF-8</A>\n",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\n"
       "<TITLE>Bookmarks</TITLE>\n<DL><p>\n<DT><A HREF=\"x\">charset=UTF-8</A>\n"},
      {"Firefox's META line",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'\">\n<DL><p>\n",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'\">\n<DL><p>\n"},
  };
  for (const auto& c : cases) {
    const std::string parent = work_dir() + "/" + std::to_string(&c - cases);
    const std::string folder = tool_folder(parent);
    const std::string source = parent + "/\xc3\xa9t\xc3\xa9 \xe2\x80\x94 \xc2\xa5/" +
                               std::string(200, 's') + "/bookmarks.html";
    write_file(source, c.bytes);

    ToolRun result = run_marks(folder, "\"" + windows_path(source) + "\"");

    EXPECT_EQ(0, result.exit_code) << c.in;
    EXPECT_EQ(std::vector<Message>{converted_as(parent, c.want)}, result.messages) << c.in;
    EXPECT_EQ(c.want, read_file(folder + "/bookmark.html")) << c.in;
  }
  // A long path written with "/" and a ".." names its file too.
  {
    const std::string parent = work_dir() + "/slashes";
    const std::string folder = tool_folder(parent);
    const std::string deep = parent + "/" + std::string(200, 'd');
    write_file(deep + "/../source.html", "<dl><p>\r\n");
    std::string typed = windows_path(deep) + "\\..\\source.html";
    for (char& c : typed) {
      if (c == '\\') c = '/';
    }
    ToolRun result = run_marks(folder, "\"" + typed + "\"");
    EXPECT_EQ(std::vector<Message>{converted(parent, 0, 0)}, result.messages);
    EXPECT_EQ("<dl><p>\r\n", read_file(folder + "/bookmark.html"));
  }
  // A missing file is named as the user wrote it.
  const std::string folder = tool_folder(work_dir());
  const std::string missing = work_dir() + "/caf\xc3\xa9 \xf0\x9f\x98\x80.txt";
  ToolRun result = run_marks(folder, "\"" + windows_path(missing) + "\"");
  ASSERT_EQ(1u, result.messages.size());
  EXPECT_EQ(utf8_message(kMsgCannotOpen, windows_path(missing)), result.messages[0].utf8);
}

// A source on drive C: of the prefix, in quotes.
TEST_F(NuvmarksE2e, ConvertsAFileOnDriveC) {
  const std::string drive_c_folder = std::string(NUV_WINEPREFIX) + "/drive_c/nuv-e2e";
  fs::remove_all(drive_c_folder);
  write_file(drive_c_folder + "/a b.txt", "<dl><p>\r\n");
  const std::string folder = tool_folder(work_dir());

  ToolRun result = run_marks(folder, "\"C:\\nuv-e2e\\a b.txt\"");
  fs::remove_all(drive_c_folder);

  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(std::vector<Message>{converted(work_dir(), 0, 0)}, result.messages);
  EXPECT_EQ("<dl><p>\r\n", read_file(folder + "/bookmark.html"));
}

// --- An output that cannot be written ----------------------------------------

// Both modes report the output path when bookmark.html cannot be written: a
// folder of that name stands where the file goes, and stays as it was; or
// the name links to /dev/full, where every write fails.
TEST_F(NuvmarksE2e, OutputThatCannotBeWrittenIsReportedInBothModes) {
  make_entries(favorites_dir(), {{"a.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n"}});
  static const struct {
    const char* in;
    bool convert;
    bool full;  // a link to /dev/full instead of a folder
  } cases[] = {
      {"export, folder", false, false},
      {"conversion, folder", true, false},
      {"export, /dev/full", false, true},
      {"conversion, /dev/full", true, true},
  };
  for (const auto& c : cases) {
    const std::string parent = work_dir() + "/" + std::to_string(&c - cases);
    const std::string folder = tool_folder(parent);
    std::map<std::string, std::string> want = {{"source.txt", "abc"}};
    if (c.full) {
      fs::create_symlink("/dev/full", folder + "/bookmark.html");
      want["bookmark.html"] = "-> /dev/full";
    } else {
      write_file(folder + "/bookmark.html/keep.txt", "kept");
      want["bookmark.html/"] = "";
      want["bookmark.html/keep.txt"] = "kept";
    }
    write_file(folder + "/source.txt", "abc");
    std::string arguments = c.convert ? "\"" + windows_path(folder + "/source.txt") + "\"" : "";

    ToolRun result = run_marks(folder, arguments);

    // A folder is refused before the system is asked; Wine refuses to put
    // the new file in place of the link to /dev/full as a bad parameter.
    EXPECT_EQ(1, result.exit_code) << c.in;
    EXPECT_EQ(std::vector<Message>{marks_message(kMsgCannotWrite, ansi_output_path(parent),
                                                 c.full ? kWineInvalidParameter : nullptr)},
              result.messages)
        << c.in;
    EXPECT_EQ(want, written_files(folder)) << c.in;
  }
}

// Shortcuts and arguments that are no regular files: a FIFO and a device
// give no link and a conversion that cannot open its file ("cannot open",
// as Windows finds no status for them), at once; a file
// under /proc, which says it holds nothing, is read to its end.
TEST_F(NuvmarksE2e, SourcesThatAreNoFilesNeverHangAndProcFilesAreReadWhole) {
  make_entries(favorites_dir(),
               {{"1 ok.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n"}});
  ASSERT_EQ(0, mkfifo((favorites_dir() + "/2 fifo.url").c_str(), 0644));
  fs::create_symlink("/dev/zero", favorites_dir() + "/3 zero.url");
  const std::string folder = tool_folder(work_dir());
  ASSERT_EQ(0, mkfifo((work_dir() + "/fifo.html").c_str(), 0644));
  const std::string exported =
      bookmark_header() + "    <dt><a href=\"http://example.com/\">1 ok</a>\r\n" + kBookmarkClosing;

  ToolRun result = run_marks(folder);
  EXPECT_EQ(std::vector<Message>{converted(work_dir(), 0, 1, false,
                                           marks_unread_line(2, favorite("2 fifo.url")))},
            result.messages);
  EXPECT_EQ(exported, read_file(folder + "/bookmark.html"));

  for (const std::string& source :
       {windows_path(work_dir() + "/fifo.html"), std::string("Z:\\dev\\zero")}) {
    result = run_marks(folder, "\"" + source + "\"");
    EXPECT_EQ(1, result.exit_code) << source;
    EXPECT_EQ(std::vector<Message>{marks_message(kMsgCannotOpen, source)}, result.messages)
        << source;
    EXPECT_EQ(exported, read_file(folder + "/bookmark.html")) << source;
  }

  result = run_marks(folder, "\"Z:\\proc\\self\\status\"");
  EXPECT_EQ(std::vector<Message>{converted(work_dir(), 0, 0, true)}, result.messages);
  EXPECT_EQ(0u, read_file(folder + "/bookmark.html").find("Name:"));
}

// Each shortcut is read whole, in binary, through the Windows calls: a 0x1A
// byte and a lone CR are bytes of the URL, a NUL ends it, and files of a
// read piece's size and around it, or larger than the line reader's buffer,
// give the URL line at their end.
TEST_F(NuvmarksE2e, ShortcutsAreReadWholeInBinary) {
  const std::string head = "[InternetShortcut]\r\n";
  // Lines of "K=v" before the URL line, the file |size| bytes long.
  auto ending_in = [&](const std::string& url_line, size_t size) {
    std::string filler;
    while (head.size() + filler.size() + url_line.size() < size) filler += "K=v\r\n";
    std::string file = head + filler + url_line;
    file.erase(head.size(), file.size() - size);
    return file;
  };
  const std::vector<std::pair<std::string, std::string>> files = {
      {"1 bytes.url", head + "URL=http://example.com/a\x1a"
                             "b\rc\r\n\x1a\r\n"},
      {"2 nul.url", head + std::string("URL=http://example.com/n\0o\r\n", 28)},
      {"3 4095.url", ending_in("URL=http://example.com/4095\r\n", 4095)},
      {"4 4096.url", ending_in("URL=http://example.com/4096\r\n", 4096)},
      {"5 4097.url", ending_in("URL=http://example.com/4097\r\n", 4097)},
      {"6 large.url", ending_in("URL=http://example.com/large\r\n", 100000)}};
  for (const auto& file : files) write_file(favorites_dir() + "/" + file.first, file.second);
  const std::string folder = tool_folder(work_dir());

  ToolRun result = run_marks(folder);

  EXPECT_EQ(std::vector<Message>{converted(work_dir(), 0, 6)}, result.messages);
  EXPECT_EQ(bookmark_header() +
                "    <dt><a href=\"http://example.com/a%1Ab%0Dc\">1 bytes</a>\r\n"
                "    <dt><a href=\"http://example.com/n\">2 nul</a>\r\n"
                "    <dt><a href=\"http://example.com/4095\">3 4095</a>\r\n"
                "    <dt><a href=\"http://example.com/4096\">4 4096</a>\r\n"
                "    <dt><a href=\"http://example.com/4097\">5 4097</a>\r\n"
                "    <dt><a href=\"http://example.com/large\">6 large</a>\r\n" +
                kBookmarkClosing,
            read_file(folder + "/bookmark.html"));
}

// A full disk under bookmark.html, in both modes: reported, the old file
// stays, and no file of the run is left.
TEST_F(NuvmarksE2e, AFullDiskKeepsTheOldBookmarks) {
  make_entries(favorites_dir(), {{"a.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n"}});
  const std::string folder = work_dir() + "/" + kToolFolder;
  ScopedSmallDisk disk(folder, 16 << 20);  // room for the program
  if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill (mounting needs root)";
  copy_tool("nuvmarks.exe", folder);
  write_file(folder + "/bookmark.html", "old bookmarks");
  write_file(work_dir() + "/source.txt", std::string(100000, 'x'));
  disk.fill();
  for (const std::string& arguments :
       {std::string(), "\"" + windows_path(work_dir() + "/source.txt") + "\""}) {
    ToolRun result = run_marks(folder, arguments);
    EXPECT_EQ(1, result.exit_code) << arguments;
    EXPECT_EQ(std::vector<Message>{marks_message(kMsgCannotWrite, ansi_output_path(work_dir()),
                                                 kWineDiskFull)},
              result.messages)
        << arguments;
    EXPECT_EQ("old bookmarks", read_file(folder + "/bookmark.html")) << arguments;
    EXPECT_EQ("bookmark.html filler nuvmarks.exe", folder_names(folder)) << arguments;
  }
}

// --- Backups -------------------------------------------------------------------

// Each run that replaces bookmark.html keeps the old one whole; the newest
// ten stay. Eleven runs within a few seconds: names of one second get -2,
// -3 …, and the oldest backup goes.
TEST_F(NuvmarksE2e, KeepsTheNewestTenBackups) {
  const std::string folder = tool_folder(work_dir());
  write_file(folder + "/bookmark.html", "version 0");
  for (int i = 1; i <= 11; ++i) {
    const std::string source = work_dir() + "/v" + std::to_string(i) + ".html";
    write_file(source, "version " + std::to_string(i));

    ToolRun result = run_marks(folder, "\"" + windows_path(source) + "\"");

    ASSERT_EQ(std::vector<Message>{converted(work_dir(), 0, 0, true)}, result.messages) << i;
    EXPECT_EQ("version " + std::to_string(i), read_file(folder + "/bookmark.html")) << i;
  }
  std::map<std::string, std::string> want = {{"bookmark.html", "version 11"},
                                             {"bookmark-backup/", ""}};
  for (int i = 1; i <= 10; ++i)
    want["bookmark-backup/" + std::to_string(i)] = "version " + std::to_string(i);
  EXPECT_EQ(want, written_files(folder));
  // Other files in the folder are the user's: they stay.
  write_file(folder + "/bookmark-backup/mine.html", "mine");
  write_file(work_dir() + "/v12.html", "version 12");
  run_marks(folder, "\"" + windows_path(work_dir() + "/v12.html") + "\"");
  EXPECT_EQ("mine", read_file(folder + "/bookmark-backup/mine.html"));
  EXPECT_EQ(11u, backup_names(folder).size());
}

// No backup can be made (a file stands where its folder goes): nothing is
// replaced, and the box tells of a file that cannot be written.
TEST_F(NuvmarksE2e, NoBackupMeansNothingReplaced) {
  make_entries(favorites_dir(), {{"a.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n"}});
  const std::string folder = tool_folder(work_dir());
  write_file(folder + "/bookmark.html", "old bookmarks");
  write_file(folder + "/bookmark-backup", "a file");
  write_file(work_dir() + "/source.txt", "new");
  for (const std::string& arguments :
       {std::string(), "\"" + windows_path(work_dir() + "/source.txt") + "\""}) {
    ToolRun result = run_marks(folder, arguments);
    EXPECT_EQ(std::vector<Message>{marks_message(kMsgCannotWrite, ansi_output_path(work_dir()))},
              result.messages)
        << arguments;
    EXPECT_EQ((std::map<std::string, std::string>{{"bookmark.html", "old bookmarks"},
                                                  {"bookmark-backup", "a file"}}),
              written_files(folder))
        << arguments;
  }
}

// A bookmark.html that another program holds for a moment (a virus
// scanner, another run making its backup) cannot be renamed over while it
// is held, even when the holder shares reading and writing: the new file
// goes in once it is let go, and the old one is the backup.
TEST_F(NuvmarksE2e, ABookmarkFileHeldForAMomentIsReplacedOnceLetGo) {
  const std::string folder = tool_folder(work_dir());
  write_file(folder + "/bookmark.html", "old bookmarks");
  write_file(work_dir() + "/source.txt", "new");

  ToolRun result =
      run(work_dir(),
          command_line(folder + "/nuvmarks.exe",
                       "\"" + windows_path(work_dir() + "/source.txt") + "\""),
          {"--hold-shared", windows_path(folder + "/bookmark.html"), "--release-after", "1000"});

  ASSERT_EQ(1u, result.messages.size());
  EXPECT_EQ(0u, result.messages[0].utf8.find(
                    utf8_message(kMsgConverted, windows_path(folder) + "\\bookmark.html")))
      << result.messages[0].utf8;
  EXPECT_EQ("new", read_file(folder + "/bookmark.html"));
  std::vector<std::string> names = backup_names(folder);
  ASSERT_EQ(1u, names.size());
  EXPECT_EQ("old bookmarks", read_file(folder + "/bookmark-backup/" + names[0]));
}

// The program's own bookmark.html (Shift-JIS) dropped back on it, as a
// backup is to restore it, gives the same bytes; so does a file that is
// valid in both encodings, which takes the UTF-8 way.
TEST_F(NuvmarksE2e, ABackupDroppedBackRestoresItByteForByte) {
  make_entries(favorites_dir(),
               {{"\xe8\xa1\xa8\xe7\xa4\xba/\xe3\x82\xbd.url",
                 "[InternetShortcut]\r\nURL=http://example.com/\xe8\x83\xbd\r\n"},
                {"\xef\xbd\xb1 half.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n"}});
  const std::string folder = tool_folder(work_dir());
  run_marks(folder);
  const std::string first = read_file(folder + "/bookmark.html");
  ASSERT_NE(std::string::npos, first.find("\x95\x5c\x8e\xa6")) << first;
  fs::remove_all(favorites_dir() + "/\xe8\xa1\xa8\xe7\xa4\xba");
  run_marks(folder);
  ASSERT_NE(first, read_file(folder + "/bookmark.html"));
  std::vector<std::string> names = backup_names(folder);
  ASSERT_EQ(1u, names.size());
  const std::string backup = folder + "/bookmark-backup/" + names[0];
  ASSERT_EQ(first, read_file(backup));

  ToolRun result = run_marks(folder, "\"" + windows_path(backup) + "\"");

  EXPECT_EQ(std::vector<Message>{converted_as(work_dir(), first, true)}, result.messages);
  EXPECT_EQ(first, read_file(folder + "/bookmark.html"));
}

// --- Shortcuts Windows would otherwise not open ----------------------------

// Every entry is opened under the name the listing gave: device names are
// files, a folder whose name ends in a dot is that folder, and a shortcut
// held open without sharing is counted and named.
TEST_F(NuvmarksE2e, EveryShortcutIsOpenedUnderItsOwnName) {
  make_entries(favorites_dir(),
               {{"1 held.url", "[InternetShortcut]\r\nURL=http://example.com/held\r\n"},
                {"CON.url", "[InternetShortcut]\r\nURL=http://example.com/con\r\n"},
                {"COM1.url", "[InternetShortcut]\r\nURL=http://example.com/com1\r\n"},
                {"Docs./in.url", "[InternetShortcut]\r\nURL=http://example.com/dot\r\n"},
                {"Docs/in.url", "[InternetShortcut]\r\nURL=http://example.com/plain\r\n"},
                {"NUL.url", "[InternetShortcut]\r\nURL=http://example.com/nul\r\n"}});
  const std::string folder = tool_folder(work_dir());

  ToolRun result = run(work_dir(), command_line(folder + "/nuvmarks.exe"),
                       {"--hold", windows_path(favorites_dir() + "/1 held.url")});

  const std::string body =
      "    <dt><a href=\"http://example.com/com1\">COM1</a>\r\n"
      "    <dt><a href=\"http://example.com/con\">CON</a>\r\n"
      "    <dt><h3>Docs</h3>\r\n    <dl><p>\r\n"
      "        <dt><a href=\"http://example.com/plain\">in</a>\r\n    </dl><p>\r\n"
      "    <dt><h3>Docs.</h3>\r\n    <dl><p>\r\n"
      "        <dt><a href=\"http://example.com/dot\">in</a>\r\n    </dl><p>\r\n"
      "    <dt><a href=\"http://example.com/nul\">NUL</a>\r\n";
  EXPECT_EQ(std::vector<Message>{converted_as(work_dir(), body, false,
                                              marks_unread_line(1, favorite("1 held.url")))},
            result.messages);
  EXPECT_EQ(bookmark_header() + body + kBookmarkClosing, read_file(folder + "/bookmark.html"));
}

// --- Favorites without shortcuts, other browsers ---------------------------

// The Bookmarks files planted below |local| (UTF-8) in two browsers and two
// profiles, and a profile folder without one; the box's lines for them with
// |shown| (the Windows path of |local|) as the program names it.
std::string plant_other_browsers(const std::string& local, const std::string& shown) {
  for (const char* path : {"Microsoft/Edge/User Data/Default/Bookmarks",
                           "Microsoft/Edge/User Data/Profile 1/Bookmarks",
                           "Google/Chrome/User Data/Default/Bookmarks"}) {
    write_file(local + "/" + path, "{\"roots\":{}}");
  }
  fs::create_directories(local + "/Google/Chrome/User Data/System Profile");
  return std::string(kMsgOtherBrowsers) + "\nEdge: " + shown +
         "\\Microsoft\\Edge\\User Data\\Default\\Bookmarks\nEdge: " + shown +
         "\\Microsoft\\Edge\\User Data\\Profile 1\\Bookmarks\nChrome: " + shown +
         "\\Google\\Chrome\\User Data\\Default\\Bookmarks";
}

// Favorites without a shortcut never replace bookmark.html; without one,
// the empty file is written as before. The box names the other browsers'
// Bookmarks files either way.
TEST_F(NuvmarksE2e, EmptyFavoritesReplaceNothingAndNameTheOtherBrowsers) {
  const std::string local = work_dir() + "/Local";
  const std::string others = plant_other_browsers(local, windows_path(local));
  const std::vector<std::string> options = {"--local-app-data", windows_path(local)};
  static const struct {
    const char* in;
    std::vector<Entry> entries;
    const char* body;  // what an export writes
  } cases[] = {
      {"nothing", {}, ""},
      {"folders only",
       {{"a/", ""}, {"a/b/", ""}},
       "    <dt><h3>a</h3>\r\n    <dl><p>\r\n        <dt><h3>b</h3>\r\n        <dl><p>\r\n"
       "        </dl><p>\r\n    </dl><p>\r\n"},
      {"a desktop.ini only", {{"desktop.ini", "[.ShellClassInfo]\r\n"}}, ""},
  };
  for (const auto& c : cases) {
    for (bool old : {true, false}) {
      fs::remove_all(favorites_dir());
      fs::create_directories(favorites_dir());
      make_entries(favorites_dir(), c.entries);
      const std::string parent = work_dir() + "/" + std::to_string(&c - cases) + (old ? "old" : "");
      const std::string folder = tool_folder(parent);
      if (old) write_file(folder + "/bookmark.html", "old bookmarks");

      ToolRun result = run(work_dir(), command_line(folder + "/nuvmarks.exe"), options);

      const std::string page = bookmark_header() + c.body + kBookmarkClosing;
      Message want = old ? marks_message(kMsgFavoritesEmpty, windows_path(favorites_dir()))
                         : converted_as(parent, c.body);
      want.text += others;
      EXPECT_EQ(std::vector<Message>{want}, result.messages) << c.in << old;
      EXPECT_EQ(
          (std::map<std::string, std::string>{{"bookmark.html", old ? "old bookmarks" : page}}),
          written_files(folder))
          << c.in << old;
    }
  }
}

// An export of fewer than ten shortcuts names the other browsers' files; one
// of ten does not.
TEST_F(NuvmarksE2e, FewShortcutsNameTheOtherBrowsers) {
  const std::string local = work_dir() + "/Local";
  const std::string others = plant_other_browsers(local, windows_path(local));
  const std::vector<std::string> options = {"--local-app-data", windows_path(local)};
  for (int count : {1, 9, 10}) {
    fs::remove_all(favorites_dir());
    fs::create_directories(favorites_dir());
    for (int i = 0; i < count; ++i) {
      write_file(favorites_dir() + "/" + std::to_string(i) + ".url",
                 "[InternetShortcut]\r\nURL=http://example.com/\r\n");
    }
    const std::string parent = work_dir() + "/" + std::to_string(count);
    const std::string folder = tool_folder(parent);

    ToolRun result = run(work_dir(), command_line(folder + "/nuvmarks.exe"), options);

    Message want = converted(parent, 0, count);
    if (count < 10) want.text += others;
    EXPECT_EQ(std::vector<Message>{want}, result.messages) << count;
  }
}

}  // namespace

// --- Chromium Bookmarks files ------------------------------------------------

// The rows of chromium_cases.h, which the native nuvmarks must give the same
// bytes for; each in a fresh copy of the program with an old bookmark.html.
TEST_F(NuvmarksE2e, ImportsChromiumBookmarksFiles) {
  const std::vector<ChromiumCase> cases = chromium_cases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const ChromiumCase& c = cases[i];
    const std::string parent = work_dir() + "/" + std::to_string(i);
    const std::string folder = tool_folder(parent);
    write_file(folder + "/bookmark.html", "old");
    write_file(folder + "/Bookmarks", c.bytes);

    ToolRun result = run_marks(folder, "\"" + windows_path(folder + "/Bookmarks") + "\"");

    EXPECT_EQ(c.refused != nullptr ? 1 : 0, result.exit_code) << c.in;
    Message want = c.refused != nullptr
                       ? marks_message(c.refused, windows_path(parent) + "\\" + kAnsiToolFolder +
                                                      "\\Bookmarks")
                       : converted_as(parent, c.want, true);
    EXPECT_EQ(std::vector<Message>{want}, result.messages) << c.in;
    EXPECT_EQ(c.want, read_file(folder + "/bookmark.html")) << c.in;
  }
}

// A Bookmarks file beyond the import's 64 MiB is refused whole, and the old
// bookmark.html stays.
TEST_F(NuvmarksE2e, RefusesABookmarksFileBeyond64MiB) {
  const std::string folder = tool_folder(work_dir());
  write_file(folder + "/bookmark.html", "old");
  write_file(folder + "/Bookmarks", "{\"roots\":{}}" + std::string((64u << 20) - 11, ' '));

  ToolRun result = run_marks(folder, "\"" + windows_path(folder + "/Bookmarks") + "\"");

  EXPECT_EQ(1, result.exit_code);
  const std::vector<Message> refused = {marks_message(
      kMsgBookmarksTooLarge,
      ansi_output_path(work_dir()).substr(0, ansi_output_path(work_dir()).size() - 13) +
          "Bookmarks")};
  EXPECT_EQ(refused, result.messages);
  EXPECT_EQ("old", read_file(folder + "/bookmark.html"));
}

// Every real Bookmarks file dropped on the program gives a link for each url
// node and a folder for each folder that holds one.
TEST_F(NuvmarksE2e, ImportsRealBookmarksFiles) {
  const fs::path real = fs::path(NUV_REALDATA_DIR) / "chromium";
  if (!fs::is_directory(real)) {
    GTEST_SKIP() << "needs the real Bookmarks files in " << real.string();
  }
  const std::string folder = tool_folder(work_dir());
  for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
    const std::string name = entry.path().filename().string();
    const std::string text = read_file(entry.path().string());
    ChromiumCounts want;
    ASSERT_TRUE(count_chromium_bookmarks(text, &want)) << name;
    write_file(folder + "/" + name, text);
    fs::remove(folder + "/bookmark.html");

    ToolRun result = run_marks(folder, "\"" + windows_path(folder + "/" + name) + "\"");

    EXPECT_EQ(0, result.exit_code) << name;
    EXPECT_EQ(std::vector<Message>{converted(work_dir(), want.folders, want.links)},
              result.messages)
        << name;
    const std::string html = read_file(folder + "/bookmark.html");
    EXPECT_EQ(want.links, count_occurrences(html, "<dt><a href=\"")) << name;
    EXPECT_EQ(want.folders, count_occurrences(html, "<dt><h3>")) << name;
  }
}
