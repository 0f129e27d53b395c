// nuvmarks under Wine: bookmark.html written beside the program from the
// prefix's Favorites folder or from a UTF-8 file, and the one message of a run.
#include <gtest/gtest.h>
#include <iconv.h>
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "chromium_cases.h"
#include "messages.h"
#include "temp_dir.h"
#include "wine_harness.h"

namespace fs = std::filesystem;

namespace {

const char kCaption[] = "nuvmarks";

// A nuvmarks message: |format| (one of messages.h) filled with |path|.
Message marks_message(const char* format, const std::string& path = "") {
  char text[1024];
  snprintf(text, sizeof text, format, path.c_str());
  return Message{kCaption, text};
}

// The seven lines that open every exported bookmark.html.
std::string header() {
  return std::string("<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n") + kBookmarkComment + "\r\n" +
         kBookmarkNotice + "\r\n" + kBookmarkNoEdit + "\r\n" + kBookmarkTitle + "\r\n" +
         kBookmarkHeading + "\r\n" + "<dl><p>\r\n";
}

const char kClosing[] = "</dl><p>\r\n";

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

// Everything below |folder| but the copy of the program.
std::map<std::string, std::string> written_files(const std::string& folder) {
  std::map<std::string, std::string> contents = folder_contents(folder);
  contents.erase("nuvmarks.exe");
  return contents;
}

// The CP932 form of the UTF-8 |text| as glibc's iconv gives it, or
// "<iconv failed>".
std::string iconv_to_cp932(const std::string& text) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == (iconv_t)-1) return "<iconv failed>";
  std::string in = text;
  std::string out(in.size() * 2 + 16, '\0');
  char* in_at = &in[0];
  size_t in_left = in.size();
  char* out_at = &out[0];
  size_t out_left = out.size();
  size_t done = iconv(cd, &in_at, &in_left, &out_at, &out_left);
  iconv_close(cd);
  if (done == (size_t)-1 || in_left != 0) return "<iconv failed>";
  out.resize(out.size() - out_left);
  return out;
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
  write_file(folder + "/bookmark.html", header() + std::string(20000, 'x'));

  ToolRun result = run_marks(folder);

  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(std::vector<Message>{marks_message(kMsgConverted, ansi_output_path(work_dir()))},
            result.messages);
  const std::string want = header() +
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
                           kClosing;
  std::map<std::string, std::string> files = written_files(folder);
  EXPECT_EQ(1u, files.size());
  EXPECT_EQ(want, files["bookmark.html"]);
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
     "10 other key first", nullptr},
    {"11 second section.url",
     "[DEFAULT]\r\nBASEURL=http://example.com/base\r\n[InternetShortcut]\r\nIconFile=x\r\n"
     "[InternetShortcut]\r\nURL=http://example.com/second\r\n",
     "11 second section", "http://example.com/second"},
    {"12 no url.url", "[InternetShortcut]\r\n", "12 no url", nullptr},
    {"13 nothing after.url", "[InternetShortcut]\r\nURL=\r\n", "13 nothing after", nullptr},
    {"14 only blanks.url", "[InternetShortcut]\r\nURL=   \r\n", "14 only blanks", ""},
    {"15 bytes as they are.url",
     "[InternetShortcut]\r\nURL=http://example.com/?a=1&b=\"2\"&c=\x95\x5c<\r\n",
     "15 bytes as they are", "http://example.com/?a=1&b=\"2\"&c=\x95\x5c<"},
    {"16 Docs.URL", "[InternetShortcut]\r\nURL=http://example.com/upper\r\n", "16 Docs",
     "http://example.com/upper"},
    {"17 a.b.url", "[InternetShortcut]\r\nURL=http://example.com/ab\r\n", "17 a.b",
     "http://example.com/ab"},
    {"18 R&D.url", "[InternetShortcut]\r\nURL=http://example.com/rd\r\n", "18 R&D",
     "http://example.com/rd"},
    {"19 \xe8\xa1\xa8\xe3\x82\xbd.url", "[InternetShortcut]\r\nURL=http://example.com/sjis\r\n",
     "19 \x95\x5c\x83\x5c", "http://example.com/sjis"},
    // Hangul has no CP932 form: the listed name holds "?" and cannot be opened.
    {"20 \xed\x95\x9c.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n", "20 ?", nullptr},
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
};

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
  EXPECT_EQ(std::vector<Message>{marks_message(kMsgConverted, ansi_output_path(work_dir()))},
            result.messages);
  const std::string written = read_file(folder + "/bookmark.html");
  EXPECT_EQ(header() + body + kClosing, written);
  for (const auto& c : kShortcutCases) {
    const std::string shown = std::string("\">") + c.display + "</a>\r\n";
    if (c.url != nullptr) {
      EXPECT_NE(std::string::npos, written.find(std::string("<dt><a href=\"") + c.url + shown))
          << c.in;
    } else {
      EXPECT_EQ(std::string::npos, written.find(shown)) << c.in;
    }
  }
}

TEST_F(NuvmarksE2e, EmptyFavoritesGiveHeaderAndClosingLine) {
  // Blanks alone after the program's name are no argument.
  static const char* const cases[] = {"", " ", "  \t "};
  for (const char* const& arguments : cases) {
    const std::string parent = work_dir() + "/" + std::to_string(&arguments - cases);
    const std::string folder = tool_folder(parent);

    ToolRun result = run(work_dir(), command_line(folder + "/nuvmarks.exe") + arguments);

    EXPECT_EQ(0, result.exit_code) << "[" << arguments << "]";
    EXPECT_EQ(std::vector<Message>{marks_message(kMsgConverted, ansi_output_path(parent))},
              result.messages)
        << "[" << arguments << "]";
    EXPECT_EQ((std::map<std::string, std::string>{{"bookmark.html", header() + kClosing}}),
              written_files(folder))
        << "[" << arguments << "]";
  }
}

// A folder whose Unix name has no CP932 form is listed with "?" in its name,
// and that name cannot be listed in turn. Wherever such a folder stands, the
// export fails: the file keeps every line written and has no closing line.
const struct {
  const char* in;
  std::vector<Entry> entries;
  const char* body;  // the lines after the header
} kUnlistableCases[] = {
    {"the last folder",
     {{"a.url", "[InternetShortcut]\r\nURL=http://example.com/a\r\n"},
      {"b/c.url", "[InternetShortcut]\r\nURL=http://example.com/c\r\n"},
      {"d\xed\x95\x9c/e.url", "[InternetShortcut]\r\nURL=http://example.com/e\r\n"}},
     "    <dt><a href=\"http://example.com/a\">a</a>\r\n"
     "    <dt><h3>b</h3>\r\n"
     "    <dl><p>\r\n"
     "        <dt><a href=\"http://example.com/c\">c</a>\r\n"
     "    </dl><p>\r\n"
     "    <dt><h3>d?</h3>\r\n"
     "    <dl><p>\r\n"
     "    </dl><p>\r\n"},
    // An emoji is a surrogate pair in UTF-16: two question marks.
    {"a folder followed by one that lists",
     {{"a\xf0\x9f\x98\x80/", ""},
      {"b/c.url", "[InternetShortcut]\r\nURL=http://example.com/c\r\n"}},
     "    <dt><h3>a?\?</h3>\r\n"
     "    <dl><p>\r\n"
     "    </dl><p>\r\n"
     "    <dt><h3>b</h3>\r\n"
     "    <dl><p>\r\n"
     "        <dt><a href=\"http://example.com/c\">c</a>\r\n"
     "    </dl><p>\r\n"},
    {"a folder deep in the tree",
     {{"a/b/c\xed\x95\x9c/", ""}, {"a/b/d/", ""}, {"z.url", "[InternetShortcut]\nURL=z\n"}},
     "    <dt><h3>a</h3>\r\n"
     "    <dl><p>\r\n"
     "        <dt><h3>b</h3>\r\n"
     "        <dl><p>\r\n"
     "            <dt><h3>c?</h3>\r\n"
     "            <dl><p>\r\n"
     "            </dl><p>\r\n"
     "            <dt><h3>d</h3>\r\n"
     "            <dl><p>\r\n"
     "            </dl><p>\r\n"
     "        </dl><p>\r\n"
     "    </dl><p>\r\n"
     "    <dt><a href=\"z\">z</a>\r\n"},
    // Wine lists a name holding "<", which Windows never has, but a path with
    // it names nothing. The heading shows the name unescaped.
    {"a folder whose name holds <",
     {{"a <b>/c.url", "[InternetShortcut]\r\nURL=http://example.com/c\r\n"}},
     "    <dt><h3>a <b></h3>\r\n"
     "    <dl><p>\r\n"
     "    </dl><p>\r\n"},
};

TEST_F(NuvmarksE2e, FolderThatCannotBeListedFailsTheExport) {
  for (const auto& c : kUnlistableCases) {
    fs::remove_all(favorites_dir());
    fs::create_directories(favorites_dir());
    make_entries(favorites_dir(), c.entries);
    const std::string parent = work_dir() + "/" + std::to_string(&c - kUnlistableCases);
    const std::string folder = tool_folder(parent);

    ToolRun result = run_marks(folder);

    EXPECT_EQ(0, result.exit_code) << c.in;
    EXPECT_EQ(std::vector<Message>{marks_message(kMsgFavoritesFailed)}, result.messages) << c.in;
    EXPECT_EQ((std::map<std::string, std::string>{{"bookmark.html", header() + c.body}}),
              written_files(folder))
        << c.in;
  }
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
} kConvertCases[] = {
    {"quoted path with a blank", "a b.txt", "<dl><p>\r\n\t<dt>x\n", "\"%s\"", nullptr,
     "<dl><p>\r\n\t<dt>x\n", kMsgConverted, false},
    {"quoted path and a blank", "a b.txt", "abc", "\"%s\" ", nullptr, "abc", kMsgConverted, false},
    {"quoted path and blanks and a tab", "a b.txt", "abc", "\"%s\" \t ", nullptr, "abc",
     kMsgConverted, false},
    {"unquoted path with a blank", "a b.txt", "abc\r\n", "%s", nullptr, "abc\r\n", kMsgConverted,
     false},
    {"path in the program's Japanese folder", "\xe8\xa1\xa8.txt", "x", "\"%s\"", nullptr, "x",
     kMsgConverted, false},
    {"empty file", "empty.txt", "", "\"%s\"", "old", "", kMsgConverted, false},
    {"a character beyond 16 bits and one CP932 lacks", "a.txt", "a\xf0\x9f\x98\x80 b\xed\x95\x9c c",
     "%s", nullptr, "a? b? c", kMsgConverted, false},
    {"missing file, quoted", nullptr, nullptr, "\"%s\"", "old", "old", kMsgCannotOpen, true},
    {"missing file with a blank, unquoted", nullptr, nullptr, "%s", nullptr, nullptr,
     kMsgCannotOpen, true},
    {"a folder", "sub folder", nullptr, "\"%s\"", "old", "old", kMsgNoFileSize, false},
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
    char arguments[1024];
    snprintf(arguments, sizeof arguments, c.arguments, windows_path(folder + "/" + name).c_str());
    // The program sees the path in CP932: 表 in its folder, and in the one
    // source named so.
    std::string ansi_name = strcmp(name, "\xe8\xa1\xa8.txt") == 0 ? "\x95\x5c.txt" : name;
    std::string ansi_source = windows_path(parent) + "\\" + kAnsiToolFolder + "\\" + ansi_name;

    ToolRun result = run_marks(folder, arguments);

    EXPECT_EQ(0, result.exit_code) << c.in;
    Message message = c.names_source ? marks_message(c.format, ansi_source)
                                     : marks_message(c.format, ansi_output_path(parent));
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
  const std::string want = iconv_to_cp932(text);
  // 表ソ能 in CP932: the check below has something to find.
  ASSERT_NE(std::string::npos, want.find("\x95\x5c\x83\x5c\x94\x5c")) << want;
  const std::string folder = tool_folder(work_dir());
  const std::string source = folder + "/\xe3\x81\x97\xe3\x81\x8a\xe3\x82\x8a.txt";
  write_file(source, text);

  ToolRun result = run_marks(folder, "\"" + windows_path(source) + "\"");

  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(std::vector<Message>{marks_message(kMsgConverted, ansi_output_path(work_dir()))},
            result.messages);
  EXPECT_EQ(want, read_file(folder + "/bookmark.html"));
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
  EXPECT_EQ(std::vector<Message>{marks_message(kMsgConverted, ansi_output_path(work_dir()))},
            result.messages);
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

    EXPECT_EQ(0, result.exit_code) << c.in;
    EXPECT_EQ(std::vector<Message>{marks_message(kMsgCannotWrite, ansi_output_path(parent))},
              result.messages)
        << c.in;
    EXPECT_EQ(want, written_files(folder)) << c.in;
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

    EXPECT_EQ(0, result.exit_code) << c.in;
    Message want = c.refused ? Message{kCaption, kMsgCannotConvert}
                             : marks_message(kMsgConverted, ansi_output_path(parent));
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

  EXPECT_EQ(0, result.exit_code);
  const std::vector<Message> refused = {Message{kCaption, kMsgCannotConvert}};
  EXPECT_EQ(refused, result.messages);
  EXPECT_EQ("old", read_file(folder + "/bookmark.html"));
}

// Every real Bookmarks file dropped on the program gives a link for each url
// node and a folder for each folder that holds one.
TEST_F(NuvmarksE2e, ImportsRealBookmarksFiles) {
  const fs::path real = fs::path(NUV_SOURCE_DIR) / ".." / "shared" / "realdata" / "chromium";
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
    EXPECT_EQ(std::vector<Message>{marks_message(kMsgConverted, ansi_output_path(work_dir()))},
              result.messages)
        << name;
    const std::string html = read_file(folder + "/bookmark.html");
    EXPECT_EQ(want.links, count_occurrences(html, "<dt><a href=\"")) << name;
    EXPECT_EQ(want.folders, count_occurrences(html, "<dt><h3>")) << name;
  }
}
