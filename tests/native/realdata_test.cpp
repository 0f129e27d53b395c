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
#include <string>
#include <vector>

#include "messages.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wine_harness.h"

namespace fs = std::filesystem;

namespace {

const char kNuvmarks[] = NUV_NATIVE_NUVMARKS;
const char kLocale[] = "LC_ALL=C.UTF-8";

std::string realdata() { return std::string(NUV_SOURCE_DIR) + "/../shared/realdata"; }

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
  int shortcuts = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(urls)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.size() < 4 ||
        !begins_ignoring_case(name.substr(name.size() - 4), ".URL")) {
      continue;
    }
    ++shortcuts;
    std::string url;
    if (shortcut_url(read_file(entry.path().string()), &url)) want.push_back(url);
  }
  std::sort(want.begin(), want.end());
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
    // The page begins as it did, without a "?" for a byte-order mark, and no
    // longer claims to be UTF-8.
    EXPECT_EQ('<', converted[0]) << file;
    std::string head = converted.substr(0, converted.find("<DL"));
    for (char& c : head) c = fold(c);
    EXPECT_EQ(std::string::npos, head.find("CHARSET=UTF-8")) << file;
  }
}

}  // namespace
