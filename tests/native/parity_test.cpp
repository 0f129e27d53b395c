// Parity of the two builds: the native programs and the Windows programs under
// Wine, given the same inputs, write the same bytes and show the same
// messages. The Windows side runs through the end-to-end harness; its
// messages are CP932 boxes, the native ones "caption: text" lines on stderr
// in the terminal's character set (UTF-8 here), so each Windows message is
// turned into the line the native program must print: its path with the
// native separator, converted to UTF-8.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cp932.h"
#include "folder_snapshot.h"
#include "platform.h"
#include "run_program.h"
#include "temp_dir.h"
#include "unicode.h"
#include "utf8_file.h"
#include "wine_harness.h"

namespace fs = std::filesystem;

namespace {

const char kNuvprep[] = NUV_NATIVE_NUVPREP;
const char kNuvmarks[] = NUV_NATIVE_NUVMARKS;
const char kSourceDir[] = NUV_SOURCE_DIR;
const char kLocale[] = "LC_ALL=C.UTF-8";

const char* const kSteps[] = {"accel", "menu", "toolbar", "addressbar"};
enum { kStepCount = 4 };

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// What the native program prints for the Windows |messages|: each as
// "caption: text" and LF, its text with every (from, to) of |paths| replaced,
// in UTF-8.
std::string native_output(const std::vector<Message>& messages,
                          const std::vector<std::pair<std::string, std::string>>& paths) {
  std::string output;
  for (const Message& message : messages) {
    std::string text = message.text;
    for (const auto& path : paths) text = replace_all(text, path.first, path.second);
    output += utf8_from_cp932(message.caption + ": " + text + "\n");
  }
  return output;
}

// The files of |folder|, sorted by name, with their bytes.
std::vector<std::pair<std::string, std::string>> corpus(const char* target) {
  std::vector<std::pair<std::string, std::string>> files;
  const std::string folder = std::string(kSourceDir) + "/tests/fuzz/corpus/" + target;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    files.push_back({entry.path().filename().string(), read_file(entry.path().string())});
  }
  std::sort(files.begin(), files.end());
  return files;
}

// One run of nuvprep: the four sources (absent where |present| is false) and
// a folder that stands in nuvconfs beforehand, if any.
struct PrepInput {
  std::string in;  // what the row shows
  std::string sources[kStepCount];
  bool present[kStepCount];
  const char* folder;
};

PrepInput same_sources(const std::string& in, const std::string& bytes) {
  PrepInput input = {in, {bytes, bytes, bytes, bytes}, {true, true, true, true}, nullptr};
  return input;
}

// A source that every step finds something in: a comment, a header line for
// the bars, accelerator lines, bar lines of three and four fields, and a
// menu with a Shift-JIS label ("file" in katakana).
const char kMixed[] =
    "# comment\r\nheader line\r\nCMD_NEW_TAB = CTRL+T\r\nCMD_FIND=ctrl+shift+f\r\n"
    "CMD_GO = go.bmp, Go , 0,1\r\nCMD_STOP = a,b,c\r\n"
    "\x83t\x83@\x83\x43\x83\x8b {\r\n\tNew tab = CMD_NEW_TAB\r\n\t-\r\n\tGo=CMD_GO\r\n}\r\n";

// A line of exactly |length| bytes that the accelerator and bar steps take.
std::string long_line(size_t length) {
  std::string line = "CMD_GO = a,b,";
  line.append(length - line.size(), 'x');
  return line;
}

// Lines of every length from 1 to 700 bytes and more, CR LF ended, past
// |size| bytes: each CR LF falls at another offset of the read buffers.
std::string lines_past(size_t size) {
  std::string text = "header\r\n";
  for (size_t length = 1; text.size() < size; length = length % 700 + 1) {
    text += "CMD_GO = a,b,c" + std::string(length, 'x') + "\r\n";
  }
  return text;
}

// The source cases that must read as the Windows C runtime's text mode
// reads them, given to all four steps at once.
std::vector<PrepInput> quirk_inputs() {
  const std::string mixed = kMixed;
  const std::string half = mixed.substr(0, mixed.size() / 2);
  static const char kNul[] =
      "hdr\0x\r\nCMD_GO = a,\0b,c\r\n\0CMD_STOP = a,b,c\r\nCMD_NEW_TAB = CTRL+T\0\r\n"
      "M {\0\r\n\tx = CMD_GO\r\n}\r\n";
  std::vector<PrepInput> inputs = {
      same_sources("CR LF", mixed),
      same_sources("LF", replace_all(mixed, "\r\n", "\n")),
      same_sources("lone CR line ends", replace_all(mixed, "\r\n", "\r")),
      same_sources("CR CR LF", replace_all(mixed, "\r\n", "\r\r\n")),
      same_sources(
          "lone CR inside lines",
          "hdr\r\nCMD_GO = a\rb,c,d\r\nCMD_NEW_TAB = CTRL+\rT\r\nM\r{\r\n\tx = CMD_GO\r\n}\r\n"),
      same_sources("CR at the end of the file", mixed + "CMD_QUIT = ALT+X\r"),
      same_sources("0x1A in the middle", half + "\x1a" + mixed.substr(half.size())),
      same_sources("0x1A between CR and LF", "hdr\r\nCMD_GO = a,b,c\r\x1a\nCMD_STOP = d,e,f\r\n"),
      same_sources("0x1A at the 64 KB piece boundary after a CR",
                   lines_past(65536).substr(0, 65535) + "\r\x1a\nCMD_STOP = d,e,f\r\n"),
      same_sources("NUL bytes", std::string(kNul, sizeof kNul - 1)),
      same_sources("CR LF across the read buffers", lines_past(140000)),
      same_sources("invalid Shift-JIS",
                   "\x81\r\nCMD_GO = \x82,\x83,\x84\r\n\xff\xfe\xfd {\r\n\t\x80 = CMD_GO\r\n"
                   "\t\x95{ = CMD_STOP\r\n\x81}\r\n}\r\nCMD_NEW_TAB = CTRL+\x82\r\n\x9f"),
  };
  for (size_t length : {8191, 8192, 8193}) {
    for (const char* end : {"\r\n", "\n"}) {
      inputs.push_back(same_sources(
          "a line of " + std::to_string(length) + " bytes ending in " + (end[1] ? "CR LF" : "LF"),
          std::string("hdr") + end + long_line(length) + end + "CMD_STOP = p,q,r" + end));
    }
  }
  return inputs;
}

class Parity : public WineTest {
 protected:
  // Writes |input| into |dir|/nuvconfs.
  static void place(const PrepInput& input, const std::string& dir) {
    fs::create_directories(dir + "/nuvconfs");
    for (int i = 0; i < kStepCount; ++i) {
      if (input.present[i]) {
        write_file(dir + "/nuvconfs/" + kSteps[i] + ".user", input.sources[i]);
      }
    }
    if (input.folder != nullptr) fs::create_directories(dir + "/nuvconfs/" + input.folder);
  }

  // Converts the UTF-8 |text| with both nuvmarks: the two bookmark.html.
  void convert_on_both(const std::string& text, std::string* wine_bytes,
                       std::string* native_bytes) {
    write_file(work_dir() + "/text.txt", text);
    const std::string wine_tool = work_dir() + "/wine";
    const std::string native_tool = work_dir() + "/native";
    copy_tool("nuvmarks.exe", wine_tool);
    copy_program(kNuvmarks, native_tool);
    fs::remove(wine_tool + "/bookmark.html");
    fs::remove(native_tool + "/bookmark.html");
    ToolRun wine = run(work_dir(), command_line(wine_tool + "/nuvmarks.exe", "text.txt"));
    NativeRun native = run_native(native_tool + "/nuvmarks", {"text.txt"}, work_dir(), {kLocale});
    ASSERT_EQ(0, wine.exit_code);
    ASSERT_EQ(0, native.exit_code);
    *wine_bytes = read_file(wine_tool + "/bookmark.html");
    *native_bytes = read_file(native_tool + "/bookmark.html");
  }

  // Compiles |input| with both builds in folders of their own and compares
  // every file, every message (the system's texts as |texts| turn the Wine
  // ones into the native ones) and the exit status, |status| on both.
  void compare_prep(const PrepInput& input, int row, int status = 0,
                    const std::vector<std::pair<std::string, std::string>>& texts = {}) {
    const std::string wine_dir = work_dir() + "/prep-wine/" + std::to_string(row);
    const std::string native_dir = work_dir() + "/prep-native/" + std::to_string(row);
    place(input, wine_dir);
    place(input, native_dir);

    ToolRun wine = run(wine_dir, command_line(tool_path("nuvprep.exe")));
    NativeRun native = run_native(kNuvprep, {}, native_dir, {kLocale});

    EXPECT_EQ(status, wine.exit_code) << input.in;
    EXPECT_EQ(status, native.exit_code) << input.in;
    ASSERT_FALSE(wine.messages.empty()) << input.in;
    std::vector<std::pair<std::string, std::string>> replaced = {{"nuvconfs\\", "nuvconfs/"}};
    replaced.insert(replaced.end(), texts.begin(), texts.end());
    EXPECT_EQ(native_output(wine.messages, replaced), native.output) << input.in;
    EXPECT_EQ(folder_contents(wine_dir), folder_contents(native_dir)) << input.in;
  }
};

}  // namespace

TEST_F(Parity, NuvprepCompilesTheBundledExampleAlike) {
  PrepInput input = {"examples/nuvconfs", {}, {}, nullptr};
  for (int i = 0; i < kStepCount; ++i) {
    input.sources[i] =
        read_file(std::string(kSourceDir) + "/examples/nuvconfs/" + kSteps[i] + ".user");
    input.present[i] = input.sources[i] != "<missing>";
    ASSERT_TRUE(input.present[i]) << kSteps[i];
  }
  compare_prep(input, 0);
}

// Every seed of the accelerator, menu and bar fuzz targets, four sources to
// a run: the accelerator and menu seeds in their own files, a bar seed as
// toolbar.user and the next one as addressbar.user.
TEST_F(Parity, NuvprepCompilesEveryFuzzSeedAlike) {
  const auto accel = corpus("fuzz_accel");
  const auto menu = corpus("fuzz_menu");
  const auto bar = corpus("fuzz_bar");
  ASSERT_FALSE(accel.empty());
  ASSERT_FALSE(menu.empty());
  ASSERT_FALSE(bar.empty());
  size_t runs = std::max(accel.size(), std::max(menu.size(), bar.size()));
  for (size_t i = 0; i < runs; ++i) {
    const auto& a = accel[i % accel.size()];
    const auto& m = menu[i % menu.size()];
    const auto& t = bar[i % bar.size()];
    const auto& b = bar[(i + 1) % bar.size()];
    PrepInput input = {"accel " + a.first + ", menu " + m.first + ", toolbar " + t.first +
                           ", addressbar " + b.first,
                       {a.second, m.second, t.second, b.second},
                       {true, true, true, true},
                       nullptr};
    compare_prep(input, (int)i);
  }
}

TEST_F(Parity, NuvprepReadsLineEndsControlBytesAndLongLinesAlike) {
  std::vector<PrepInput> inputs = quirk_inputs();
  for (size_t i = 0; i < inputs.size(); ++i) compare_prep(inputs[i], (int)i);
}

TEST_F(Parity, NuvprepReportsMissingSourcesAndOutputsAlike) {
  const std::string mixed = kMixed;
  PrepInput missing = {"no menu.user, an empty toolbar.user",
                       {mixed, "", "", mixed},
                       {true, false, true, true},
                       nullptr};
  // The system's text for a missing file, under Wine and natively.
  const std::vector<std::pair<std::string, std::string>> not_found = {
      {std::string("\n") + kWineFileNotFound, "\nNo such file or directory"}};
  compare_prep(missing, 0, 1, not_found);
  PrepInput blocked = same_sources("a folder stands where accel.conf goes", mixed);
  blocked.folder = "accel.conf";
  compare_prep(blocked, 1, 1);
  PrepInput none = {"an empty nuvconfs folder", {}, {false, false, false, false}, nullptr};
  compare_prep(none, 2, 1, not_found);
}

// Without nuvconfs both builds show the one box with the full path.
TEST_F(Parity, NuvprepReportsAMissingNuvconfsFolderAlike) {
  const std::string wine_dir = work_dir() + "/wine";
  const std::string native_dir = work_dir() + "/native";
  fs::create_directories(wine_dir);
  fs::create_directories(native_dir);

  ToolRun wine = run(wine_dir, command_line(tool_path("nuvprep.exe")));
  NativeRun native = run_native(kNuvprep, {}, native_dir, {kLocale});

  EXPECT_EQ(1, wine.exit_code);
  EXPECT_EQ(1, native.exit_code);
  EXPECT_EQ(native_output(wine.messages,
                          {{windows_path(wine_dir) + "\\nuvconfs", native_dir + "/nuvconfs"}}),
            native.output);
  EXPECT_TRUE(fs::is_empty(wine_dir));
  EXPECT_TRUE(fs::is_empty(native_dir));
}

namespace {

// UTF-8 of the 16-bit |unit|, the way nuvmarks decodes it (surrogates too).
std::string utf8(unsigned unit) {
  std::string out;
  if (unit < 0x80) {
    out += (char)unit;
  } else if (unit < 0x800) {
    out += (char)(0xC0 | unit >> 6);
    out += (char)(0x80 | (unit & 0x3F));
  } else {
    out += (char)(0xE0 | unit >> 12);
    out += (char)(0x80 | (unit >> 6 & 0x3F));
    out += (char)(0x80 | (unit & 0x3F));
  }
  return out;
}

// One Favorites tree, built alike below both builds' Favorites folders:
// Japanese names (表 and ソ end in the byte 0x5C in CP932), names that
// Shift-JIS lacks, every seed of the shortcut fuzz target, names that are no
// shortcut, a read-only folder, a hidden folder named like a shortcut, an
// empty folder, a deep one and a link to a folder. Names that Windows refuses
// (\ : * ? " < > |) stay out: Wine lists them and opens nothing under them,
// the native build opens them as the file system has them.
void build_favorites(const std::string& root) {
  const std::string display = root + "/\xe8\xa1\xa8\xe7\xa4\xba";  // 表示
  for (const auto& seed : corpus("fuzz_internet_shortcut")) {
    write_file(display + "/" + fs::path(seed.first).stem().string() + ".url", seed.second);
  }
  const std::string link = "[InternetShortcut]\r\nURL=http://example.com/";
  write_file(display + "/\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88.url", link + "soft\r\n");  // ソフト
  write_file(display + "/A&B.URL", link + "a?b=1&c=\"2\"<x>\r\n");
  write_file(display + "/a.b.url", link + "ab\n");
  write_file(display + "/.url", link + "dot\r\n");
  write_file(display + "/notes.txt", link + "txt\r\n");
  write_file(display + "/noext", link + "noext\r\n");
  // Case and punctuation in Wine's order, two characters that glibc's CP932
  // lacks but Windows' has (U+0080, U+F8F0), and names that Shift-JIS
  // cannot hold, as files and as folders: each UTF-16 unit a "?" on both.
  write_file(display + "/B.url", link + "upper\r\n");
  write_file(display + "/_x.url", link + "underscore\r\n");
  write_file(display + "/\xc2\x80\xef\xa3\xb0.url", link + "windows-only\r\n");
  write_file(display + "/caf\xc3\xa9.url", link + "accent\r\n");
  write_file(display + "/cafe.url", link + "plain\r\n");
  write_file(display + "/x\xc2\xa5..\xc2\xa5y/in.url", link + "yen\r\n");
  write_file(display +
                 "/\xe2\x80\x94\xc2\xab\xc2\xbb\xe2\x99\xa5\xc2\xa0/"
                 "\xed\x95\x9c\xea\xb8\x80/\xf0\x9f\x98\x80.url",
             link + "emoji\r\n");
  fs::create_directories(display + "/\xe7\xa9\xba");  // 空
  write_file(display + "/deep/1/2/\xe8\xa1\xa8.url", link + "deep\r\n");
  write_file(root + "/\xe3\x82\xbd/\xe8\xa1\xa8.url", link + "so\r\n");  // ソ/表.url
  write_file(root + "/readonly/in.url", link + "readonly\r\n");
  chmod((root + "/readonly").c_str(), 0555);
  write_file(root + "/.hidden.url/in.url", link + "hidden\r\n");
  fs::create_directory_symlink(display, root + "/link");
  write_file(root + "/top.url", link + "top\r\n");
  fs::create_directories(root + "/folder.url");
}

}  // namespace

TEST_F(Parity, NuvmarksExportsTheSameFavoritesAlike) {
  const std::string wine_tool = work_dir() + "/wine";
  const std::string native_tool = work_dir() + "/native/tool";
  const std::string home = work_dir() + "/native/home";
  copy_tool("nuvmarks.exe", wine_tool);
  copy_program(kNuvmarks, native_tool);
  build_favorites(favorites_dir());
  build_favorites(home + "/Favorites");

  ToolRun wine = run(wine_tool, command_line(wine_tool + "/nuvmarks.exe"));
  NativeRun native =
      run_native(native_tool + "/nuvmarks", {}, native_tool, {"HOME=" + home, kLocale});

  EXPECT_EQ(0, wine.exit_code);
  EXPECT_EQ(0, native.exit_code);
  ASSERT_EQ(1u, wine.messages.size());
  EXPECT_EQ(native_output(wine.messages, {{windows_path(wine_tool) + "\\", native_tool + "/"}}),
            native.output);
  std::string bookmark = read_file(wine_tool + "/bookmark.html");
  EXPECT_NE(std::string::npos, bookmark.find("<dt><h3>\x95\x5c\x8e\xa6</h3>")) << bookmark;
  EXPECT_EQ(bookmark, read_file(native_tool + "/bookmark.html"));
}

// Every UTF-8 seed of the conversion's fuzz target and a few files of our
// own, one conversion each, through the same copy of each program.
TEST_F(Parity, NuvmarksConvertsUtf8FilesAlike) {
  std::vector<std::pair<std::string, std::string>> inputs = corpus("fuzz_utf8");
  inputs.push_back({"Japanese text, CR LF, no line end at the end",
                    "\xe3\x81\x82\xe8\xa1\xa8\xe3\x82\xbd\r\n<a href=\"x\">\r\n\xef\xbd\xb1 end"});
  inputs.push_back({"NEC and IBM extensions, full-width tilde",
                    "\xe2\x91\xa0\xe2\x85\xb0\xef\xbd\x9e\xe2\x80\x95\xe2\x88\xb5\n"});
  static const char kMarks[] = "x\xf0\x9f\x98\x80y\xc0\x41z\xc2\x80\xef\xa3\xb0\0tail";
  inputs.push_back({"four-byte sequence, overlong pair, U+0080 and U+F8F0, NUL inside",
                    std::string(kMarks, sizeof kMarks - 1)});
  inputs.push_back({"empty file", ""});
  // Texts of many pieces: a surrogate pair where the conversion's piece
  // ends, and stray continuation bytes that outgrow the source.
  inputs.push_back(
      {"surrogate pair across pieces", std::string(8191, 'a') + "\xed\xa0\x80\xed\xb0\x80" + "b"});
  // A kana and its mark on both sides of the conversion's 8192-unit piece
  // and of the 256 KB read, the JIS variants with them.
  std::string kana;
  for (int i = 0; i < 8191; ++i) kana += "\xe3\x81\x82";
  inputs.push_back({"a mark across pieces", kana + "\xe3\x83\x8f\xe3\x82\x9a\xe3\x80\x9c" + kana +
                                                "\xe3\x82\xab\xe3\x82\x99\xe2\x80\x94"});
  inputs.push_back({"a mark across reads", std::string(256 * 1024 - 3, 'a') +
                                               "\xe3\x83\x8f\xe3\x82\x9a \xc2\xa6\xe2\x88\x92"});
  inputs.push_back({"stray continuation bytes after a long ASCII run",
                    std::string(20000, 'a') + std::string(300, '\xa7') + "z"});
  // ASCII runs long enough go to the output as they stand: runs of 0 to 40
  // bytes of every printable character between Japanese ones, and a lone
  // high surrogate before a long one.
  std::string runs;
  for (size_t run = 0; run <= 40; ++run) {
    for (size_t i = 0; i < run; ++i) runs += (char)(' ' + (run * 7 + i) % 95);
    runs += "\xe8\xa1\xa8\xa7";
  }
  inputs.push_back({"ASCII runs of every length", runs + "\xed\xa0\x80" + std::string(40, 'x')});
  const std::string wine_tool = work_dir() + "/wine";
  const std::string native_tool = work_dir() + "/native";
  copy_tool("nuvmarks.exe", wine_tool);
  copy_program(kNuvmarks, native_tool);

  for (const auto& input : inputs) {
    write_file(work_dir() + "/in.txt", input.second);
    fs::remove(wine_tool + "/bookmark.html");
    fs::remove(native_tool + "/bookmark.html");

    ToolRun wine = run(work_dir(), command_line(wine_tool + "/nuvmarks.exe", "in.txt"));
    NativeRun native = run_native(native_tool + "/nuvmarks", {"in.txt"}, work_dir(), {kLocale});

    EXPECT_EQ(0, wine.exit_code) << input.first;
    EXPECT_EQ(0, native.exit_code) << input.first;
    ASSERT_EQ(1u, wine.messages.size()) << input.first;
    EXPECT_EQ(native_output(wine.messages, {{windows_path(wine_tool) + "\\", native_tool + "/"}}),
              native.output)
        << input.first;
    EXPECT_EQ(read_file(wine_tool + "/bookmark.html"), read_file(native_tool + "/bookmark.html"))
        << input.first;
  }
}

// Every 16-bit character but NUL and LF, one to a line, through both
// conversions: the same bytes for each, "?" wherever Shift-JIS has no exact
// mapping, never a look-alike.
TEST_F(Parity, NuvmarksConvertsEveryCharacterAlike) {
  std::string text;
  for (unsigned unit = 1; unit < 0x10000; ++unit) {
    if (unit != '\n') text += utf8(unit) + "\n";
  }
  std::string wine_bytes, native_bytes;
  ASSERT_NO_FATAL_FAILURE(convert_on_both(text, &wine_bytes, &native_bytes));
  size_t wine_at = 0, native_at = 0;
  int unmapped = 0;
  std::vector<std::string> bytes_of(0x10000);
  for (unsigned unit = 1; unit < 0x10000; ++unit) {
    if (unit == '\n') continue;
    size_t wine_end = wine_bytes.find('\n', wine_at);
    size_t native_end = native_bytes.find('\n', native_at);
    ASSERT_NE(std::string::npos, wine_end) << std::hex << unit;
    ASSERT_NE(std::string::npos, native_end) << std::hex << unit;
    std::string from_wine = wine_bytes.substr(wine_at, wine_end - wine_at);
    std::string from_native = native_bytes.substr(native_at, native_end - native_at);
    wine_at = wine_end + 1;
    native_at = native_end + 1;
    EXPECT_EQ(from_wine, from_native) << "U+" << std::hex << unit;
    if (from_wine == "?" && unit != '?') ++unmapped;
    bytes_of[unit] = from_wine;
  }
  // U+00E9, U+00A5 and their kind: most of the 16-bit range has no mapping.
  EXPECT_GT(unmapped, 40000);
  // The eight JIS variants give their counterparts' bytes, which are these.
  static const struct {
    unsigned variant, counterpart;
    const char* bytes;
  } kVariants[] = {{0x301C, 0xFF5E, "\x81\x60"}, {0x2014, 0x2015, "\x81\x5c"},
                   {0x2016, 0x2225, "\x81\x61"}, {0x2212, 0xFF0D, "\x81\x7c"},
                   {0x00A2, 0xFFE0, "\x81\x91"}, {0x00A3, 0xFFE1, "\x81\x92"},
                   {0x00AC, 0xFFE2, "\x81\xca"}, {0x00A6, 0xFFE4, "\xfa\x55"}};
  for (const auto& jis : kVariants) {
    EXPECT_EQ(jis.bytes, bytes_of[jis.variant]) << std::hex << jis.variant;
    EXPECT_EQ(jis.bytes, bytes_of[jis.counterpart]) << std::hex << jis.counterpart;
  }
  EXPECT_EQ("?", bytes_of[0x2013]);
  EXPECT_EQ("?", bytes_of[0x00B7]);
}

// Every combining mark of the 16-bit range after a letter, a kana and a
// Hangul initial, one pair to a line, and runs of several marks: both
// builds compose them to the same bytes.
TEST_F(Parity, NuvmarksComposesEveryMarkAlike) {
  std::string text;
  int marks = 0;
  for (unsigned unit = 0x300; unit < 0x10000; ++unit) {
    if (!is_combining_mark(unit)) continue;
    ++marks;
    for (const char* base : {"a", "\xe3\x83\x8f", "\xe1\x84\x80"}) text += base + utf8(unit) + "\n";
  }
  // Hangul: every initial and vowel, with and without a final.
  for (unsigned initial = 0x1100; initial <= 0x1112; ++initial) {
    for (unsigned vowel = 0x1161; vowel <= 0x1175; ++vowel) {
      text += utf8(initial) + utf8(vowel) + "|" + utf8(initial) + utf8(vowel) + utf8(0x11A8) + "\n";
    }
  }
  // Marks of different classes out of order, and kana with two marks.
  text += "a\xcc\x81\xcc\xa3|a\xcc\xa3\xcc\x81|\xe3\x81\x8b\xe3\x82\x99\xe3\x82\x9a\n";
  EXPECT_GT(marks, 1300);
  std::string wine_bytes, native_bytes;
  ASSERT_NO_FATAL_FAILURE(convert_on_both(text, &wine_bytes, &native_bytes));
  size_t wine_at = 0, native_at = 0;
  for (size_t line = 0; wine_at < wine_bytes.size() || native_at < native_bytes.size(); ++line) {
    size_t wine_end = std::min(wine_bytes.find('\n', wine_at), wine_bytes.size());
    size_t native_end = std::min(native_bytes.find('\n', native_at), native_bytes.size());
    EXPECT_EQ(wine_bytes.substr(wine_at, wine_end - wine_at),
              native_bytes.substr(native_at, native_end - native_at))
        << "line " << line;
    wine_at = wine_end + 1;
    native_at = native_end + 1;
  }
  // パ, and the kana and Hangul lines composed.
  EXPECT_NE(std::string::npos, wine_bytes.find("\x83\x70\n"));
  EXPECT_EQ(wine_bytes, native_bytes);
}

// The real Bookmarks files through both builds: the same bytes of
// bookmark.html, "?" for what Shift-JIS lacks on both.
TEST_F(Parity, NuvmarksImportsRealBookmarksFilesAlike) {
  const fs::path real = fs::path(NUV_REALDATA_DIR) / "chromium";
  if (!fs::is_directory(real)) {
    GTEST_SKIP() << "needs the real Bookmarks files in " << real.string();
  }
  const std::string wine_tool = work_dir() + "/wine";
  const std::string native_tool = work_dir() + "/native";
  copy_tool("nuvmarks.exe", wine_tool);
  copy_program(kNuvmarks, native_tool);
  for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
    const std::string name = entry.path().filename().string();
    write_file(work_dir() + "/Bookmarks", read_file(entry.path().string()));
    fs::remove(wine_tool + "/bookmark.html");
    fs::remove(native_tool + "/bookmark.html");

    ToolRun wine = run(work_dir(), command_line(wine_tool + "/nuvmarks.exe", "Bookmarks"));
    NativeRun native = run_native(native_tool + "/nuvmarks", {"Bookmarks"}, work_dir(), {kLocale});

    EXPECT_EQ(0, wine.exit_code) << name;
    ASSERT_EQ(1u, wine.messages.size()) << name;
    EXPECT_EQ(native_output(wine.messages, {{windows_path(wine_tool) + "\\", native_tool + "/"}}),
              native.output)
        << name;
    const std::string bookmark = read_file(wine_tool + "/bookmark.html");
    EXPECT_NE(std::string::npos, bookmark.find("<dt><a href=\"")) << name;
    EXPECT_EQ(bookmark, read_file(native_tool + "/bookmark.html")) << name;
  }
}
