// Real inputs that real users and programs wrote (../shared/realdata beside
// the project): whole Favorites folders and single Internet shortcuts of
// many browsers, and bookmark exports of the browsers, through both builds.
// Every shortcut with a URL must give exactly one link, and the two builds
// the same bytes. Without that folder (a clone on its own) the tests say so
// and are skipped.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <utf8proc.h>

#include "cp932.h"
#include "messages.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wine_harness.h"

namespace fs = std::filesystem;

namespace {

const char kNuvmarks[] = NUV_NATIVE_NUVMARKS;
const char kLocale[] = "LC_ALL=C.UTF-8";

std::string realdata() { return NUV_REALDATA_DIR; }

#define SKIP_WITHOUT(folder)                                                           \
  if (!fs::is_directory(folder)) {                                                     \
    GTEST_SKIP() << folder << " is absent (a clone without the real inputs): skipped"; \
  }

char fold(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

bool begins_ignoring_case(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (fold(text[i]) != fold(prefix[i])) return false;
  }
  return true;
}

// The URL of an Internet shortcut, read afresh by the rule the export keeps:
// the first line of an [InternetShortcut] section whose key begins with URL.
bool shortcut_url(const std::string& bytes, std::string* url) {
  bool in_section = false;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? bytes.size() : end + 1;
    line = line.c_str();
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (!line.empty() && line[0] == '[') {
      in_section = begins_ignoring_case(line, "[InternetShortcut]");
      continue;
    }
    size_t equals = line.find('=');
    if (!in_section || equals == std::string::npos || equals == 0 || equals + 1 == line.size()) {
      continue;
    }
    std::string key = line.substr(0, equals);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    if (!begins_ignoring_case(key, "URL")) continue;
    size_t value = line.find_first_not_of(' ', equals + 1);
    *url = value == std::string::npos ? std::string() : line.substr(value);
    return true;
  }
  return false;
}

// The shortcuts of the real data whose address code page 1251 or "?"
// garbled in the [InternetShortcut] section, with the address that their
// [InternetShortcut.W] section holds, as every browser writes it.
const struct {
  const char* name;  // the file's name, UTF-8
  const char* url;
} kUnicodeAddresses[] = {
    {"\xd0\xa6\xd0\xb0\xd0\xbd\xd0\xb3\xd0\xbe\xd0\xb2\xd1\x8b\xd0\xb9 "
     "\xd0\xbf\xd0\xb0\xd1\x82\xd1\x80\xd0\xbe\xd0\xbd "
     "\xd0\xbf\xd0\xbe\xd0\xb4 \xd0\xba\xd0\xbe\xd0\xbd\xd1\x83\xd1\x81 "
     "\xd0\x9c\xd0\xbe\xd1\x80\xd0\xb7\xd0\xb5 MTB - ER.url",
     "http://xn--80aaaa3coch1acl9d.xn--p1ai/frezernaja-osnastka/"
     "cangovyj-patron-pod-konus-morze-mtb-er.html"},
    {"\xd0\xa2\xd0\xb5\xd0\xbf\xd0\xbb\xd0\xbe\xd0\xa0\xd0\xb0\xd1\x81\xd1\x87\xd0\xb5\xd1\x82."
     "\xd0\xa0\xd0\xa4.url",
     "http://xn--80ajbwpejjci7c.xn--p1ai/"},
    {"\xd0\xa4\xd0\xb8\xd0\xbb\xd1\x8c\xd1\x82\xd1\x80-"
     "\xd1\x81\xd1\x82\xd0\xb0\xd0\xb1\xd0\xb8\xd0\xbb\xd0\xb8\xd0\xb7\xd0\xb0\xd1\x82\xd0\xbe\xd1"
     "\x80 "
     "\xd0\xb4\xd0\xbb\xd1\x8f \xd0\xbf\xd0\xb8\xd1\x82\xd0\xb0\xd0\xbd\xd0\xb8\xd1\x8f "
     "\xd1\x87\xd1\x83\xd0\xb2\xd1\x81\xd1\x82\xd0\xb2\xd0\xb8\xd1\x82\xd0\xb5\xd0\xbb\xd1\x8c\xd0"
     "\xbd\xd0\xbe\xd0\xb9 "
     "\xd1\x8d\xd0\xbb\xd0\xb5\xd0\xba\xd1\x82\xd1\x80\xd0\xbe\xd0\xbd\xd0\xb8\xd0\xba\xd0\xb8 "
     "\xd0\xbe\xd1\x82 \xd0\xb1\xd0\xbe\xd1\x80\xd1\x82\xd0\xbe\xd0\xb2\xd0\xbe\xd0\xb9 "
     "\xd1\x81\xd0\xb5\xd1\x82\xd0\xb8  "
     "\xd0\xa1\xd1\x85\xd0\xb5\xd0\xbc\xd0\xb0-\xd0\xb0\xd0\xb2\xd1\x82\xd0\xbe.url",
     "http://xn----7sbbil6bsrpx.xn--p1ai/"
     "%D1%84%D0%B8%D0%BB%D1%8C%D1%82%D1%80-%D1%81%D1%82%D0%B0%D0%B1%D0%B8%D0%BB%D0%B8%D0%B7%D0%B0%"
     "D1%82"
     "%D0%BE%D1%80-%D0%B4%D0%BB%D1%8F-%D0%BF%D0%B8%D1%82%D0%B0%D0%BD%D0%B8%D1%8F-%D1%87%D1%83%D0%"
     "B2%D1%81"
     ".html"},
    {"\xd0\x93\xd0\x98\xd0\x91\xd0\x94\xd0\x94 \xd0\xbe "
     "\xd0\xbc\xd0\xb5\xd0\xb6\xd0\xb4\xd1\x83\xd1\x80\xd1\x8f\xd0\xb4\xd1\x8c\xd0\xb5. - "
     "\xd0\x91\xd0\xbb\xd0\xbe\xd0\xb3 "
     "\xd0\xb8\xd0\xbc. rasamaha - "
     "\xd0\x91\xd0\xb0\xd0\xb9\xd0\xba\xd0\x9f\xd0\xbe\xd1\x81\xd1\x82.url",
     "http://bikepost.ru/blog/17415/"
     "%D0%B3%D0%B8%D0%B1%D0%B4%D0%B4-%D0%BE-%D0%BC%D0%B5%D0%B6%D0%B4%D1%83%D1%80%D1%8F%D0%B4%D1%8C%"
     "D0%B5"
     ".html"},
    {"\xd0\x9c\xd0\xbe\xd1\x82\xd0\xbe\xd1\x80\xd0\xb5\xd0\xb7\xd0\xb8\xd0\xbd\xd0\xb0."
     "\xd0\xa0\xd0\xa4.url",
     "http://xn--80ajgerjdass.xn--p1ai/"},
};

// The Shift-JIS text that a name must give, built from other parts than
// the tools': the whole name composed by utf8proc, the eight JIS variants
// as their counterparts, and each character by glibc's CP932 where it
// reads back as itself; the rest "?", one for each UTF-16 unit (one for a
// character beyond U+FFFF where |one_per_character|, as the conversion of
// a text has it). Read back to UTF-8, so that Windows' IBM rows and glibc's
// agree.
std::string shown_name(const std::string& name, bool one_per_character = false) {
  static const struct {
    char32_t variant, counterpart;
  } kVariants[] = {{0x301C, 0xFF5E}, {0x2014, 0x2015}, {0x2016, 0x2225}, {0x2212, 0xFF0D},
                   {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x00A6, 0xFFE4}};
  char* composed = (char*)utf8proc_NFC((const utf8proc_uint8_t*)name.c_str());
  std::string text = composed != nullptr ? composed : name;
  free(composed);
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    utf8proc_int32_t code = 0;
    utf8proc_ssize_t length = utf8proc_iterate((const utf8proc_uint8_t*)text.data() + at,
                                               (utf8proc_ssize_t)(text.size() - at), &code);
    if (length <= 0) break;
    for (const auto& jis : kVariants) {
      if ((char32_t)code == jis.variant) code = (utf8proc_int32_t)jis.counterpart;
    }
    utf8proc_uint8_t character[4];
    std::string utf8((const char*)character, (size_t)utf8proc_encode_char(code, character));
    static std::map<utf8proc_int32_t, bool> held;
    if (held.count(code) == 0) {
      std::string sjis = cp932_from_utf8(utf8);
      held[code] = sjis != kIconvFailed && utf8_from_cp932(sjis) == utf8;
    }
    shown += held[code] ? utf8 : code >= 0x10000 && !one_per_character ? "??" : "?";
    at += (size_t)length;
  }
  return shown;
}

// The names of the folder and link lines of |html|, read back to UTF-8,
// sorted.
std::vector<std::string> line_names(const std::string& html) {
  std::vector<std::string> names;
  for (size_t at = 0; at < html.size();) {
    size_t end = html.find('\n', at);
    if (end == std::string::npos) end = html.size();
    std::string line = html.substr(at, end - at);
    at = end + 1;
    size_t folder = line.find("<dt><h3>");
    size_t link = line.find("\">");
    if (folder != std::string::npos) {
      names.push_back(line.substr(folder + 8, line.rfind("</h3>") - folder - 8));
    } else if (line.find("<dt><a href=\"") != std::string::npos && link != std::string::npos) {
      size_t last = line.rfind("\">");
      names.push_back(line.substr(last + 2, line.rfind("</a>") - last - 2));
    }
  }
  for (std::string& name : names) name = utf8_from_cp932(name);
  std::sort(names.begin(), names.end());
  return names;
}

// The URLs of the link lines of |html|, sorted.
std::vector<std::string> link_urls(const std::string& html) {
  static const std::string kHead = "<dt><a href=\"";
  std::vector<std::string> urls;
  for (size_t at = html.find(kHead); at != std::string::npos; at = html.find(kHead, at + 1)) {
    size_t start = at + kHead.size();
    size_t end = html.find('\n', start);
    std::string rest = html.substr(start, end - start);
    size_t close = rest.rfind("\">");
    urls.push_back(rest.substr(0, close));
  }
  std::sort(urls.begin(), urls.end());
  return urls;
}

// The success box's line of what was written (UTF-8, as shown), counted
// here in the written |html|: the "<dt><h3" and "<dt><a" tags, case ignored.
std::string counts_line(const std::string& html) {
  std::string folded = html;
  for (char& c : folded) c = fold(c);
  auto count = [&](const std::string& tag) {
    int found = 0;
    for (size_t at = folded.find(tag); at != std::string::npos; at = folded.find(tag, at + 1)) {
      ++found;
    }
    return found;
  };
  return "\n\n\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\xe3\x83\xbc " +
         std::to_string(count("<DT><H3")) +
         " \xe5\x80\x8b\xe3\x80\x81\xe3\x83\xaa\xe3\x83\xb3\xe3\x82\xaf " +
         std::to_string(count("<DT><A")) + " \xe5\x80\x8b";
}

class RealData : public WineTest {};

TEST_F(RealData, EveryShortcutWithAUrlGivesOneLinkAlikeOnBothBuilds) {
  const std::string urls = realdata() + "/urls";
  SKIP_WITHOUT(urls);
  const std::string home = work_dir() + "/native/home";
  fs::copy(urls, favorites_dir(), fs::copy_options::recursive);
  fs::create_directories(home);
  fs::copy(urls, home + "/Favorites", fs::copy_options::recursive);
  std::vector<std::string> want;
  std::vector<std::string> want_names;
  int shortcuts = 0, unicode = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(urls)) {
    std::string name = entry.path().filename().string();
    if (entry.is_directory()) want_names.push_back(shown_name(name));
    if (!entry.is_regular_file() || name.size() < 4 ||
        !begins_ignoring_case(name.substr(name.size() - 4), ".URL")) {
      continue;
    }
    ++shortcuts;
    std::string bytes = read_file(entry.path().string());
    std::string url;
    bool has_url = shortcut_url(bytes, &url);
    // Every shortcut with a Unicode address in the real data is one of the
    // five whose ANSI line lost it.
    if (bytes.find("[InternetShortcut.W]") != std::string::npos) {
      const char* real = nullptr;
      for (const auto& known : kUnicodeAddresses) {
        if (name == known.name) real = known.url;
      }
      ASSERT_NE(nullptr, real) << name;
      url = real;
      ++unicode;
    }
    if (!has_url && url.empty()) continue;
    want.push_back(url);
    want_names.push_back(shown_name(name.substr(0, name.size() - 4)));
  }
  EXPECT_EQ(5, unicode);
  std::sort(want.begin(), want.end());
  std::sort(want_names.begin(), want_names.end());
  const std::string wine_tool = work_dir() + "/wine";
  const std::string native_tool = work_dir() + "/native/tool";
  copy_tool("nuvmarks.exe", wine_tool);
  copy_program(kNuvmarks, native_tool);

  ToolRun wine = run(wine_tool, command_line(wine_tool + "/nuvmarks.exe"));
  NativeRun native =
      run_native(native_tool + "/nuvmarks", {}, native_tool, {"HOME=" + home, kLocale});

  ASSERT_EQ(1u, wine.messages.size());
  const std::string bookmark = read_file(wine_tool + "/bookmark.html");
  EXPECT_EQ(utf8_message(kMsgConverted, windows_path(wine_tool) + "\\bookmark.html") +
                counts_line(bookmark),
            wine.messages[0].utf8);
  EXPECT_EQ(0, native.exit_code);
  EXPECT_NE(std::string::npos, native.output.find(counts_line(bookmark))) << native.output;
  EXPECT_EQ(want, link_urls(bookmark));
  // No "?" for a character that Shift-JIS, with the variants, can hold.
  EXPECT_EQ(want_names, line_names(bookmark));
  EXPECT_EQ(bookmark, read_file(native_tool + "/bookmark.html"));
  printf("%d shortcuts, %zu with a URL, %zu links\n", shortcuts, want.size(),
         link_urls(bookmark).size());
}

TEST_F(RealData, EveryExportConvertsAlikeOnBothBuilds) {
  const std::string exports = realdata() + "/bookmarks";
  SKIP_WITHOUT(exports);
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(exports)) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  const std::string wine_tool = work_dir() + "/wine";
  const std::string native_tool = work_dir() + "/native";
  copy_tool("nuvmarks.exe", wine_tool);
  copy_program(kNuvmarks, native_tool);
  int checked = 0;
  for (const fs::path& file : files) {
    fs::remove(wine_tool + "/bookmark.html");
    fs::remove(native_tool + "/bookmark.html");

    ToolRun wine = run(work_dir(), command_line(wine_tool + "/nuvmarks.exe",
                                                "\"" + windows_path(file.string()) + "\""));
    NativeRun native =
        run_native(native_tool + "/nuvmarks", {file.string()}, work_dir(), {kLocale});

    ASSERT_EQ(1u, wine.messages.size()) << file;
    const std::string converted = read_file(wine_tool + "/bookmark.html");
    EXPECT_EQ(utf8_message(kMsgConverted, windows_path(wine_tool) + "\\bookmark.html") +
                  counts_line(converted),
              wine.messages[0].utf8)
        << file;
    EXPECT_EQ(0, native.exit_code) << file;
    EXPECT_NE(std::string::npos, native.output.find(counts_line(converted))) << file;
    EXPECT_EQ(converted, read_file(native_tool + "/bookmark.html")) << file;
    // No "?" for a character that Shift-JIS, with the variants, can hold:
    // as many as the source gives, composed (a text that is not UTF-8
    // aside).
    const std::string source = read_file(file.string());
    char* composed = (char*)utf8proc_NFC((const utf8proc_uint8_t*)source.c_str());
    if (composed != nullptr && source.find('\0') == std::string::npos) {
      free(composed);
      std::string shown =
          shown_name(source.compare(0, 3, "\xef\xbb\xbf") == 0 ? source.substr(3) : source, true);
      EXPECT_EQ(std::count(shown.begin(), shown.end(), '?'),
                std::count(converted.begin(), converted.end(), '?'))
          << file;
      ++checked;
    }
    // The page begins as it did, without a "?" for a byte-order mark, and no
    // longer claims to be UTF-8.
    EXPECT_EQ('<', converted[0]) << file;
    std::string head = converted.substr(0, converted.find("<DL"));
    for (char& c : head) c = fold(c);
    EXPECT_EQ(std::string::npos, head.find("CHARSET=UTF-8")) << file;
  }
  EXPECT_GE(checked, 10);
}

}  // namespace
