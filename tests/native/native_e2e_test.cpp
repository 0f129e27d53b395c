// End-to-end tests of the native programs: the real nuvprep and nuvmarks of
// this build, started in fresh folders, every written byte and every message
// compared. The messages arrive on stderr as "caption: text" lines in the
// terminal's character set; the tests run them in UTF-8 locales.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bookmark_header.h"
#include "chromium_cases.h"
#include "folder_snapshot.h"
#include "messages.h"
#include "prep_sources.h"
#include "run_program.h"
#include "temp_dir.h"
#include "version.h"

namespace fs = std::filesystem;

namespace {

// Set by tests/native/CMakeLists.txt: the programs of this very build, so the
// sanitizer preset runs its own.
const char kNuvprep[] = NUV_NATIVE_NUVPREP;
const char kNuvmarks[] = NUV_NATIVE_NUVMARKS;
const char kSourceDir[] = NUV_SOURCE_DIR;

// The messages in UTF-8, spelled out, so that the terminal conversion is
// checked against bytes of its own and not against the same iconv call.
#define PREP "nuvprep " NUV_VERSION ": "
#define FINISHED_LINE "\xe7\xb5\x82\xe4\xba\x86\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f"
#define FINISHED FINISHED_LINE "\n"
#define CANNOT_WRITE_LINE                                                                          \
  "\n\xe3\x81\xab\xe6\x9b\xb8\xe3\x81\x8d\xe8\xbe\xbc\xe3\x82\x81\xe3\x81\xbe\xe3\x81\x9b\xe3\x82" \
  "\x93"
#define CANNOT_WRITE CANNOT_WRITE_LINE "\n"
#define CANNOT_ACCESS_LINE                                                                         \
  "\n\xe3\x82\x92\xe5\x8f\x82\xe7\x85\xa7\xe3\x81\xa7\xe3\x81\x8d\xe3\x81\xbe\xe3\x81\x9b\xe3\x82" \
  "\x93"
#define CANNOT_ACCESS CANNOT_ACCESS_LINE "\n"
// The system's own text, last in a failure box whose cause it named.
#define NO_SUCH_FILE "\nNo such file or directory\n"
// "\n\n確かめたい行が <n> 行あります。\nnuvcheck.exe で場所がわかります\n"
#define TO_CHECK(n)                                                                              \
  "\n\n\xe7\xa2\xba\xe3\x81\x8b\xe3\x82\x81\xe3\x81\x9f\xe3\x81\x84\xe8\xa1\x8c\xe3\x81\x8c " n  \
  " \xe8\xa1\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82\nnuvcheck.exe "     \
  "\xe3\x81\xa7\xe5\xa0\xb4\xe6\x89\x80\xe3\x81\x8c\xe3\x82\x8f\xe3\x81\x8b\xe3\x82\x8a\xe3\x81" \
  "\xbe"                                                                                         \
  "\xe3\x81\x99\n"
// "nuvconfs フォルダーがありません\n"
#define NO_FOLDER                                                                            \
  "nuvconfs "                                                                                \
  "\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\xe3\x83\xbc\xe3\x81\x8c\xe3\x81\x82\xe3" \
  "\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\n"
#define NO_CONTENT                                                                                 \
  "\n\xe5\x86\x85\xe5\xae\xb9\xe3\x81\x8c\xe3\x81\xaa\xe3\x81\x84\xe5\x8f\xaf\xe8\x83\xbd\xe6\x80" \
  "\xa7\xe3\x81\x8c\xe9\xab\x98\xe3\x81\x84\xe3\x81\xa7\xe3\x81\x99\n"
#define MARKS "nuvmarks: "
#define FOLDERS "\n\n\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\xe3\x83\xbc "
#define LINKS " \xe5\x80\x8b\xe3\x80\x81\xe3\x83\xaa\xe3\x83\xb3\xe3\x82\xaf "
#define PIECES " \xe5\x80\x8b"
#define BACKUP_HEAD \
  "\n\n\xe5\x89\x8d\xe3\x81\xae\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\xaf\n"
#define BACKUP_TAIL "\n\xe3\x81\xab\xe6\xae\x8b\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f"
#define NOT_BOOKMARKS                                                                              \
  "\n\xe3\x81\xaf\xe3\x83\x96\xe3\x83\x83\xe3\x82\xaf\xe3\x83\x9e\xe3\x83\xbc\xe3\x82\xaf\xe3\x81" \
  "\xae"                                                                                           \
  "\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\xa8\xe3\x81\x97\xe3\x81\xa6\xe8\xaa"   \
  "\xad\xe3\x82"                                                                                   \
  "\x81\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93"
#define TOO_DEEP                                                                                   \
  "\n\xe5\x85\xa5\xe3\x82\x8c\xe5\xad\x90\xe3\x81\x8c\xe6\xb7\xb1\xe3\x81\x99\xe3\x81\x8e\xe3\x81" \
  "\xbe\xe3\x81\x99"
#define CONVERTED_HEAD                                                                           \
  "\xe5\xa4\x89\xe6\x8f\x9b\xe3\x81\x97\xe3\x81\x9f\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83" \
  "\xab\xe3\x81\xaf\n"
#define CONVERTED_TAIL "\n\xe3\x81\xa7\xe3\x81\x99\n"
#define CANNOT_CONVERT                                                                           \
  "ShiftJIS\xe3\x81\xab\xe5\xa4\x89\xe6\x8f\x9b\xe3\x81\xa7\xe3\x81\x8d\xe3\x81\xbe\xe3\x81\x9b" \
  "\xe3\x82\x93(2)\n"
#define CANNOT_OPEN "\n\xe3\x82\x92\xe9\x96\x8b\xe3\x81\x91\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\n"
#define NO_LOCATION                                                                              \
  "\xe3\x81\x8a\xe6\xb0\x97\xe3\x81\xab\xe5\x85\xa5\xe3\x82\x8a\xe3\x81\xae\xe5\xa0\xb4\xe6\x89" \
  "\x80\xe3\x82\x92\xe5\x8f\x96\xe5\xbe\x97\xe3\x81\xa7\xe3\x81\x8d\xe3\x81\xbe\xe3\x81\x9b\xe3" \
  "\x82\x93\n"

// Both UTF-8 locales the tests speak; the messages read the same in each.
const char* const kLocales[] = {"LC_ALL=C.UTF-8", "LC_ALL=ja_JP.UTF-8"};

NativeRun run_prep(const std::string& dir, const char* locale = kLocales[0]) {
  return run_native(kNuvprep, {}, dir, {locale});
}

}  // namespace

// The bundled example compiles to the same reviewed files as the Windows
// program does under Wine, with only the final report.
TEST(NativeNuvprep, CompilesTheBundledExample) {
  ScopedTempDir temp;
  const std::string example = std::string(kSourceDir) + "/examples/nuvconfs";
  const std::string expected = std::string(kSourceDir) + "/tests/e2e/expected/nuvconfs";
  std::map<std::string, std::string> want = {{"nuvconfs/", ""}};
  for (const auto& file : folder_contents(example)) {
    write_file(temp.path() + "/nuvconfs/" + file.first, file.second);
    want["nuvconfs/" + file.first] = file.second;
  }
  ASSERT_EQ(4u, folder_contents(expected).size());
  for (const auto& file : folder_contents(expected)) want["nuvconfs/" + file.first] = file.second;

  NativeRun result = run_prep(temp.path());

  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(PREP FINISHED, result.output);
  EXPECT_EQ(want, folder_contents(temp.path()));
}

// Without nuvconfs one message names the full path looked for, and
// nothing is written.
TEST(NativeNuvprep, ReportsTheMissingNuvconfsFolderAlone) {
  for (const char* locale : kLocales) {
    ScopedTempDir temp;

    NativeRun result = run_prep(temp.path(), locale);

    EXPECT_EQ(1, result.exit_code) << locale;
    EXPECT_EQ(PREP NO_FOLDER + temp.path() + "/nuvconfs\n", result.output) << locale;
    EXPECT_TRUE(folder_contents(temp.path()).empty()) << locale;
  }
}

namespace {

const struct {
  const char* in;
  const char* sources[kStepCount];  // <step>.user; nullptr: no such file
  const char* folder;               // a folder made in nuvconfs first, or nullptr
  const char* outputs[kStepCount];  // <step>.conf; nullptr: not written
  const char* messages;             // everything on stderr, UTF-8
  int status;                       // the exit status
} kPrepCases[] = {
    {"every source present",
     {ACCEL_USER, MENU_USER, TOOLBAR_USER, ADDRESSBAR_USER},
     nullptr,
     {ACCEL_CONF, MENU_CONF, TOOLBAR_CONF, ADDRESSBAR_CONF},
     PREP FINISHED_LINE TO_CHECK("4"),  // the bar sources' headers and lost buttons
     0},
    // A step that fails writes nothing: there was no compiled file to keep.
    // The empty toolbar.user is nuvcheck's "ファイルが空です", and the
    // address bar's header and three fields two more; the missing menu.user
    // was never read.
    {"no menu.user and an empty toolbar.user",
     {ACCEL_USER, nullptr, "", ADDRESSBAR_USER},
     nullptr,
     {ACCEL_CONF, nullptr, nullptr, ADDRESSBAR_CONF},
     PREP "nuvconfs/menu.user" CANNOT_ACCESS_LINE NO_SUCH_FILE PREP
          "nuvconfs/toolbar.user" NO_CONTENT PREP FINISHED_LINE TO_CHECK("3"),
     1},
    {"a folder stands where accel.conf goes: the menu has no key labels",
     {ACCEL_USER, MENU_USER, TOOLBAR_USER, ADDRESSBAR_USER},
     "accel.conf",
     {nullptr, MENU_CONF_NO_LABELS, TOOLBAR_CONF, ADDRESSBAR_CONF},
     PREP "nuvconfs/accel.conf" CANNOT_WRITE PREP FINISHED_LINE TO_CHECK("4"),
     1},
};

}  // namespace

TEST(NativeNuvprep, CompilesWhatItCanAndReportsTheRest) {
  for (const auto& c : kPrepCases) {
    ScopedTempDir temp;
    std::map<std::string, std::string> want = {{"nuvconfs/", ""}};
    fs::create_directories(temp.path() + "/nuvconfs");
    for (int i = 0; i < kStepCount; ++i) {
      const std::string user = std::string("nuvconfs/") + kSteps[i] + ".user";
      if (c.sources[i] != nullptr) {
        write_file(temp.path() + "/" + user, c.sources[i]);
        want[user] = c.sources[i];
      }
      if (c.outputs[i] != nullptr)
        want[std::string("nuvconfs/") + kSteps[i] + ".conf"] = c.outputs[i];
    }
    if (c.folder != nullptr) {
      fs::create_directories(temp.path() + "/nuvconfs/" + c.folder);
      want[std::string("nuvconfs/") + c.folder + "/"] = "";
    }

    NativeRun result = run_prep(temp.path());

    EXPECT_EQ(c.status, result.exit_code) << c.in;
    EXPECT_EQ(c.messages, result.output) << c.in;
    EXPECT_EQ(want, folder_contents(temp.path())) << c.in;
  }
}

// A read-only nuvconfs folder and a full one: every box of a refused
// output ends with the system's reason.
TEST(NativeNuvprep, ReportsRefusedOutputsWithTheSystemsReason) {
  for (bool read_only : {true, false}) {
    ScopedTempDir temp;
    ScopedSmallDisk disk(temp.path() + "/nuvconfs");
    if (!disk.mounted()) GTEST_SKIP() << "no small disk (mounting needs root)";
    std::string bindings;
    for (int i = 0; i < 4000; ++i) bindings += "CMD_NEW_TAB = CTRL+T\r\n";
    write_file(temp.path() + "/nuvconfs/accel.user", bindings);
    write_file(temp.path() + "/nuvconfs/menu.user", MENU_USER);
    write_file(temp.path() + "/nuvconfs/toolbar.user", TOOLBAR_USER);
    write_file(temp.path() + "/nuvconfs/addressbar.user", ADDRESSBAR_USER);
    std::string want;
    if (read_only) {
      ASSERT_TRUE(disk.make_read_only());
      for (const char* step : kSteps) {
        want += PREP "nuvconfs/" + std::string(step) +
                ".conf" CANNOT_WRITE_LINE "\nRead-only file system\n";
      }
    } else {
      // Room for the small files, not for accel.conf.
      disk.fill(4 * 4096);
      want = PREP "nuvconfs/accel.conf" CANNOT_WRITE_LINE "\nNo space left on device\n";
    }
    // The bar sources read give four lines to check.
    want += read_only ? PREP FINISHED : PREP FINISHED_LINE TO_CHECK("4");

    NativeRun result = run_prep(temp.path());

    EXPECT_EQ(1, result.exit_code) << read_only;
    EXPECT_EQ(want, result.output) << read_only;
  }
}

namespace {

// A Favorites folder with Japanese UTF-8 names, two of them holding 0x5C as
// their CP932 trail byte (表 0x95 0x5C, ソ 0x83 0x5C).
#define DISPLAY_UTF8 "\xe8\xa1\xa8\xe7\xa4\xba"  // 表示
#define DISPLAY_SJIS "\x95\x5c\x8e\xa6"
#define SOFT_UTF8 "\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88"  // ソフト
#define SOFT_SJIS "\x83\x5c\x83\x74\x83\x67"
#define EMPTY_UTF8 "\xe7\xa9\xba"  // 空
#define EMPTY_SJIS "\x8b\xf3"

class NativeNuvmarks : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = temp_.path() + "/tool";
    home_ = temp_.path() + "/home";
    copy_program(kNuvmarks, tool_);
    fs::create_directories(home_);
  }

  // Runs the copy of nuvmarks in the temporary folder, with HOME at |home|.
  NativeRun run_marks(const std::vector<std::string>& args, const std::string& home,
                      const char* locale = kLocales[0]) {
    return run_native(tool_ + "/nuvmarks", args, temp_.path(), {"HOME=" + home, locale});
  }

  std::string bookmark() const { return read_file(tool_ + "/bookmark.html"); }
  // The success message: what was written, then the newest backup's path
  // when |backup|.
  std::string converted_message(int folders, int links, bool backup = false) const {
    std::string text = MARKS CONVERTED_HEAD + tool_ + "/bookmark.html\n\xe3\x81\xa7\xe3\x81\x99" +
                       FOLDERS + std::to_string(folders) + LINKS + std::to_string(links) + PIECES;
    if (backup) {
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(tool_ + "/bookmark-backup")) {
        names.push_back(entry.path().string());
      }
      // bookmark-YYYYMMDD-HHMMSS.html before its -2, -3 … of the same second.
      std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string stamp_a = fs::path(a).filename().string().substr(0, 24);
        std::string stamp_b = fs::path(b).filename().string().substr(0, 24);
        if (stamp_a != stamp_b) return stamp_a < stamp_b;
        return a.size() != b.size() ? a.size() < b.size() : a < b;
      });
      text += BACKUP_HEAD + (names.empty() ? std::string("<none>") : names.back()) + BACKUP_TAIL;
    }
    return text + "\n";
  }

  ScopedTempDir temp_;
  std::string tool_;  // the folder of the program's copy, where bookmark.html goes
  std::string home_;
};

}  // namespace

TEST_F(NativeNuvmarks, ExportsFavoritesWithJapaneseNamesAsCp932) {
  const std::string favorites = home_ + "/Favorites";
  write_file(favorites + "/" DISPLAY_UTF8 "/" SOFT_UTF8 ".url",
             "[InternetShortcut]\r\nURL=http://example.com/soft?a=1&b=\"2\"\r\n");
  fs::create_directories(favorites + "/" DISPLAY_UTF8 "/" EMPTY_UTF8);
  write_file(favorites + "/notes.txt",
             "[InternetShortcut]\r\nURL=http://example.com/not-a-link\r\n");
  // Entries come in the file system's order; ask it for the one folder with
  // two entries that write lines.
  std::map<std::string, std::string> blocks = {
      {SOFT_UTF8 ".url",
       "        <dt><a href=\"http://example.com/soft?a=1&b=%222%22\">" SOFT_SJIS "</a>\r\n"},
      {EMPTY_UTF8,
       "        <dt><h3>" EMPTY_SJIS "</h3>\r\n        <dl><p>\r\n        </dl><p>\r\n"},
  };
  std::string inner;
  for (const fs::directory_entry& entry : fs::directory_iterator(favorites + "/" DISPLAY_UTF8)) {
    inner += blocks[entry.path().filename().string()];
  }
  const std::string want = bookmark_header() +
                           "    <dt><h3>" DISPLAY_SJIS "</h3>\r\n    <dl><p>\r\n" + inner +
                           "    </dl><p>\r\n</dl><p>\r\n";

  for (const char* locale : kLocales) {
    fs::remove(tool_ + "/bookmark.html");
    NativeRun result = run_marks({}, home_, locale);

    EXPECT_EQ(0, result.exit_code) << locale;
    EXPECT_EQ(converted_message(2, 1), result.output) << locale;
    EXPECT_EQ(want, bookmark()) << locale;
  }
}

// As on Windows, where the shell gives no location for a Favorites folder
// that is not there: the bookmarks of the last export stay.
TEST_F(NativeNuvmarks, MissingFavoritesIsNoLocationAndKeepsTheOldFile) {
  write_file(tool_ + "/bookmark.html", "old bookmarks");
  NativeRun result = run_marks({}, home_);

  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ(MARKS NO_LOCATION, result.output);
  EXPECT_EQ("old bookmarks", bookmark());
}

TEST_F(NativeNuvmarks, ReportsNoLocationAndWritesNothingWithoutHome) {
  NativeRun result = run_marks({}, "");

  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ(MARKS NO_LOCATION, result.output);
  EXPECT_EQ("<missing>", bookmark());
}

namespace {

const struct {
  const char* in;    // what the row shows
  const char* file;  // the UTF-8 file written beside the program's folder, UTF-8 name
  const char* bytes;
  std::vector<std::string> args;  // the program's arguments
  const char* want;               // bookmark.html, CP932; nullptr: not written
  const char* shown;              // the file's name as the failure message shows it, or nullptr
} kConversionCases[] = {
    {"Japanese text and CR LF",
     "in.txt",
     "\xe3\x81\x82\xe8\xa1\xa8\r\n<a>\r\nend",
     {"in.txt"},
     "\x82\xa0\x95\x5c\r\n<a>\r\nend",
     nullptr},
    {"a quoted name with a blank",
     "my file.txt",
     "x\xe3\x82\xbd",
     {"\"my file.txt\""},
     "x\x83\x5c",
     nullptr},
    {"a name with a blank, unquoted, taken whole",
     "my file.txt",
     "abc",
     {"my", "file.txt"},
     "abc",
     nullptr},
    {"a Japanese file name",
     SOFT_UTF8 ".txt",
     "\xe3\x81\x82",
     {SOFT_UTF8 ".txt"},
     "\x82\xa0",
     nullptr},
    {"a four-byte sequence becomes one question mark",
     "in.txt",
     "a\xf0\x9f\x98\x80z",
     {"in.txt"},
     "a?z",
     nullptr},
    {"no such file", "other.txt", "x", {"in.txt"}, nullptr, "in.txt"},
};

}  // namespace

TEST_F(NativeNuvmarks, ConvertsUtf8FileGivenAsArgument) {
  for (const auto& c : kConversionCases) {
    fs::remove(tool_ + "/bookmark.html");
    const std::string file = temp_.path() + "/" + c.file;
    write_file(file, c.bytes);

    NativeRun result = run_marks(c.args, home_);

    EXPECT_EQ(c.want != nullptr ? 0 : 1, result.exit_code) << c.in;
    if (c.want != nullptr) {
      EXPECT_EQ(converted_message(0, 0), result.output) << c.in;
      EXPECT_EQ(c.want, bookmark()) << c.in;
    } else {
      EXPECT_EQ(std::string(MARKS) + c.shown + CANNOT_OPEN, result.output) << c.in;
      EXPECT_EQ("<missing>", bookmark()) << c.in;
    }
    fs::remove(file);
  }
}

// A FIFO and a device, as sources, shortcuts and arguments, are files that
// cannot be opened: no run waits on them, and the old outputs stay.
TEST(NativeSources, FifosAndDevicesNeverHangATool) {
  ScopedTempDir temp;
  ASSERT_EQ(0, mkfifo("accel.fifo", 0644));
  fs::create_directories("nuvconfs");
  ASSERT_EQ(0, mkfifo("nuvconfs/accel.user", 0644));
  ASSERT_EQ(0, symlink("/dev/zero", "nuvconfs/menu.user"));
  write_file("nuvconfs/accel.conf", "old");
  NativeRun prep = run_prep(temp.path());
  // A FIFO and a device are the tools' own refusal: the system named no
  // cause. The missing sources have the system's text.
  EXPECT_EQ(1, prep.exit_code);
  EXPECT_EQ(PREP "nuvconfs/accel.user" CANNOT_ACCESS PREP "nuvconfs/menu.user" CANNOT_ACCESS PREP
                 "nuvconfs/toolbar.user" CANNOT_ACCESS_LINE NO_SUCH_FILE PREP
                 "nuvconfs/addressbar.user" CANNOT_ACCESS_LINE NO_SUCH_FILE PREP FINISHED,
            prep.output);
  EXPECT_EQ("old", read_file("nuvconfs/accel.conf"));

  const std::string tool = copy_program(NUV_NATIVE_NUVMARKS, temp.path() + "/tool");
  write_file("home/Favorites/a.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n");
  ASSERT_EQ(0, mkfifo("home/Favorites/b.url", 0644));
  ASSERT_EQ(0, symlink("/dev/zero", "home/Favorites/c.url"));
  NativeRun exported =
      run_native(tool, {}, temp.path(), {"HOME=" + temp.path() + "/home", kLocales[0]});
  // Neither the FIFO nor the device is a shortcut that can be read: both are
  // counted, the first of the listing named.
  EXPECT_EQ(
      MARKS CONVERTED_HEAD + temp.path() +
          "/tool/bookmark.html\n\xe3\x81\xa7\xe3\x81\x99" FOLDERS "0" LINKS "1" PIECES
          "\n\n\xe8\xaa\xad\xe3\x82\x81\xe3\x81\xaa\xe3\x81\x8b\xe3\x81\xa3\xe3\x81\x9f\xe3\x82\xb7"
          "\xe3\x83\xa7\xe3\x83\xbc\xe3\x83\x88\xe3\x82\xab\xe3\x83\x83\xe3\x83\x88: 2" PIECES
          " (\xe6\x9c\x80\xe5\x88\x9d\xe3\x81\xae\xe3\x82\x82\xe3\x81\xae: " +
          temp.path() + "/home/Favorites/b.url)\n",
      exported.output);
  EXPECT_NE(std::string::npos, read_file("tool/bookmark.html")
                                   .find("<dt><a href=\"http://example.com/\">a</a>\r\n</dl><p>"));
  for (const std::string& source : {temp.path() + "/accel.fifo", std::string("/dev/zero")}) {
    NativeRun converted = run_native(tool, {source}, temp.path(), {kLocales[0]});
    EXPECT_EQ(MARKS + source + CANNOT_OPEN, converted.output) << source;
  }
}

// The Bookmarks files of chromium_cases.h, the same rows that nuvmarks.exe
// must give the same bytes for under Wine.
TEST_F(NativeNuvmarks, ImportsChromiumBookmarksFiles) {
  for (const ChromiumCase& c : chromium_cases()) {
    write_file(tool_ + "/bookmark.html", "old");
    write_file(temp_.path() + "/Bookmarks", c.bytes);

    NativeRun result = run_marks({"Bookmarks"}, home_);

    EXPECT_EQ(c.refused != nullptr ? 1 : 0, result.exit_code) << c.in;
    std::string refused = c.refused == kMsgNotBookmarks       ? MARKS "Bookmarks" NOT_BOOKMARKS "\n"
                          : c.refused == kMsgBookmarksTooDeep ? MARKS
                              "Bookmarks" NOT_BOOKMARKS TOO_DEEP "\n"
                                                              : "<no such refusal>";
    EXPECT_EQ(c.refused != nullptr ? refused
                                   : converted_message(count_occurrences(c.want, "<dt><h3"),
                                                       count_occurrences(c.want, "<dt><a"), true),
              result.output)
        << c.in;
    EXPECT_EQ(c.want, bookmark()) << c.in;
  }
}

// Every real Bookmarks file gives a link for each url node and a folder for
// each folder that holds one.
TEST_F(NativeNuvmarks, ImportsRealBookmarksFiles) {
  const fs::path folder = fs::path(NUV_REALDATA_DIR) / "chromium";
  if (!fs::is_directory(folder)) {
    GTEST_SKIP() << "needs the real Bookmarks files in " << folder.string();
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    ChromiumCounts want;
    ASSERT_TRUE(count_chromium_bookmarks(read_file(entry.path().string()), &want)) << name;
    fs::remove(tool_ + "/bookmark.html");

    NativeRun result = run_marks({entry.path().string()}, home_);

    EXPECT_EQ(converted_message(want.folders, want.links), result.output) << name;
    const std::string html = bookmark();
    EXPECT_EQ(want.links, count_occurrences(html, "<dt><a href=\"")) << name;
    EXPECT_EQ(want.folders, count_occurrences(html, "<dt><h3>")) << name;
  }
}

namespace {

// The Favorites hold no shortcut: an old bookmark.html stays, and the
// Bookmarks files below $HOME/AppData/Local are named, found by the same
// code as on Windows.
TEST_F(NativeNuvmarks, EmptyFavoritesKeepTheOldFileAndNameTheOtherBrowsers) {
  fs::create_directories(home_ + "/Favorites/empty folder");
  const std::string local = home_ + "/AppData/Local";
  write_file(local + "/Vivaldi/User Data/Default/Bookmarks", "{}");
  write_file(local + "/BraveSoftware/Brave-Browser/User Data/Profile 2/Bookmarks", "{}");
  fs::create_directories(local + "/Chromium/User Data/Default");
  write_file(tool_ + "/bookmark.html", "old bookmarks");

  NativeRun result = run_marks({}, home_);

  EXPECT_EQ(
      MARKS
          "\xe3\x81\x8a\xe6\xb0\x97\xe3\x81\xab\xe5\x85\xa5\xe3\x82\x8a\xe3\x81\xab\xe3\x82\xb7"
          "\xe3\x83\xa7\xe3\x83\xbc\xe3\x83\x88\xe3\x82\xab\xe3\x83\x83\xe3\x83\x88\xe3\x81\x8c"
          "\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\n" +
          home_ +
          "/Favorites\n\nbookmark.html "
          "\xe3\x81\xaf\xe3\x81\x9d\xe3\x81\xae\xe3\x81\xbe\xe3\x81\xbe\xe3\x81\xa7\xe3\x81\x99"
          "\n\n\xe3\x81\xbb\xe3\x81\x8b\xe3\x81\xae\xe3\x83\x96\xe3\x83\xa9\xe3\x82\xa6\xe3\x82"
          "\xb6\xe3\x83\xbc\xe3\x81\xae\xe3\x81\x97\xe3\x81\x8a\xe3\x82\x8a (nuvmarks.exe "
          "\xe3\x81\xab\xe3\x83\x89\xe3\x83\xad\xe3\x83\x83\xe3\x83\x97\xe3\x81\x99\xe3\x82\x8b"
          "\xe3\x81\xa8\xe5\x8f\x96\xe3\x82\x8a\xe8\xbe\xbc\xe3\x82\x81\xe3\x81\xbe\xe3\x81\x99"
          "):\nBrave: " +
          local + "/BraveSoftware/Brave-Browser/User Data/Profile 2/Bookmarks\nVivaldi: " + local +
          "/Vivaldi/User Data/Default/Bookmarks\n",
      result.output);
  EXPECT_EQ("old bookmarks", bookmark());
  EXPECT_FALSE(fs::exists(tool_ + "/bookmark-backup"));
}

#if !defined(__SANITIZE_ADDRESS__)
// Runs the copy of nuvmarks on |source| with its address space limited to
// |kilobytes|, as a small machine or a hostile file would leave it.
NativeRun run_limited(const std::string& tool, const std::string& source, long kilobytes) {
  return run_native("/bin/sh",
                    {"-c", "ulimit -v " + std::to_string(kilobytes) + " && exec \"$0\" \"$1\"",
                     tool + "/nuvmarks", source},
                    "", {"LC_ALL=C.UTF-8"});
}
#endif

// Memory stays bounded whatever the text: 300 MB without a <dl tag convert
// in 64 MB of address space; a Bookmarks file beyond the import's limit is
// refused before it is read; one that the limit lets in but memory does
// not ends in the conversion's message, never in an abort. The old file
// stays in each failure.
TEST_F(NativeNuvmarks, MemoryStaysBoundedAndAFailedAllocationIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves more address space than the limit leaves";
#else
  const std::string big = temp_.path() + "/big.txt";
  {
    std::string piece(1 << 20, 'a');
    FILE* file = fopen(big.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    for (int i = 0; i < 300; ++i) fwrite(piece.data(), 1, piece.size(), file);
    fclose(file);
  }
  write_file(tool_ + "/bookmark.html", "old");
  NativeRun converted = run_limited(tool_, big, 64 * 1024);
  EXPECT_EQ(0u, converted.output.find(MARKS CONVERTED_HEAD)) << converted.output;
  EXPECT_EQ(300u << 20, fs::file_size(tool_ + "/bookmark.html"));
  fs::remove(big);

  // 70 MB: refused by its size.
  const std::string large = temp_.path() + "/Bookmarks";
  write_file(large, "{\"roots\":{}}" + std::string(70u << 20, ' '));
  write_file(tool_ + "/bookmark.html", "old");
  NativeRun refused = run_limited(tool_, large, 64 * 1024);
  EXPECT_EQ(MARKS + large +
                NOT_BOOKMARKS
                "\n\xe5\xa4\xa7\xe3\x81\x8d\xe3\x81\x99\xe3\x81\x8e\xe3\x81\xbe\xe3\x81\x99\n",
            refused.output);
  EXPECT_EQ("old", bookmark());

  // 60 MB of bookmarks, within the limit, in too little memory to hold them.
  std::string links;
  while (links.size() < (60u << 20)) {
    links += "{\"type\":\"url\",\"name\":\"n\",\"url\":\"http://example.com/\"},";
  }
  links.pop_back();
  write_file(large, "{\"roots\":{\"other\":{\"children\":[" + links + "]}}}");
  NativeRun failed = run_limited(tool_, large, 96 * 1024);
  EXPECT_EQ(MARKS CANNOT_CONVERT, failed.output);
  EXPECT_EQ("old", bookmark());
  EXPECT_EQ(1, failed.exit_code);
#endif
}

}  // namespace
