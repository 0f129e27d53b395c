// Tests of the tool directory, the Shift-JIS aware path cut and compose_path.
#include "tool_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"

TEST(ToolDirectory, ByteClassFollowsTheBytesBefore) {
  static const struct {
    const char* text;
    const char* want;  // one class digit for each byte
  } cases[] = {
      {"\x82\xa0" "A", "120"},
      {"\x81\x81\x81", "121"},
      {"A\x5c", "00"},
      {"\x81\x7f", "10"},     // 0x7F is never a trail byte
      {"\x95\x5c\x5c", "120"},  // 表 and then a separator of its own
      {"\xe0\xfc\xfd", "120"},
      {"\xa0\x81\x3f", "010"},  // half-width kana; 0x3F is below the trail range
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    std::string got;
    for (const char* at = cases[i].text; *at != '\0'; ++at) {
      got += (char)('0' + sjis_byte_class(cases[i].text, at));
    }
    EXPECT_EQ(cases[i].want, got) << cases[i].text;
  }
}

TEST(ToolDirectory, ByteClassIsZeroAtTheTerminator) {
  const char text[] = "\x82";
  EXPECT_EQ(1, sjis_byte_class(text, text));
  EXPECT_EQ(0, sjis_byte_class(text, text + 1));
}

TEST(ToolDirectory, CutLastComponentSkipsTrailBytes) {
  static const struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"C:\\tools\\nuv\\nuvmarks.exe", "C:\\tools\\nuv"},
      {"C:\\nuvmarks.exe", "C:"},
      {"C:\\tools\\", "C:\\tools"},
      {"", ""},
      {"nuvmarks.exe", "nuvmarks.exe"},
      {"C:\\\x95\x5c\\nuvmarks.exe", "C:\\\x95\x5c"},     // 表 ends the folder name
      {"C:\\x\\\x83\x5c\x95\x5c", "C:\\x"},               // ソ表 as the last name
      {"\x95\x5c", "\x95\x5c"},                           // the only 0x5C is in 表
      {"a\x81\x81\\b", "a\x81\x81"},                      // lead, trail, separator
      {"\\", ""},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    char result[kPathBufferSize] = "untouched";
    cut_last_component(cases[i].in, result, '\\');
    EXPECT_STREQ(cases[i].want, result) << cases[i].in;
  }
}

TEST(ToolDirectory, CutLastComponentWorksInPlace) {
  char path[kPathBufferSize] = "C:\\tools\\nuv\\nuvmarks.exe";
  cut_last_component(path, path, '\\');
  EXPECT_STREQ("C:\\tools\\nuv", path);
}

TEST(ToolDirectory, DirectoryOfTheModulePath) {
  fake_reset();
  fake_set_module_path("/opt/nuv/nuvmarks");
  char directory[kPathBufferSize] = "x";
  EXPECT_EQ(1, tool_directory(directory));
  EXPECT_STREQ("/opt/nuv", directory);
}

TEST(ToolDirectory, FailsEmptyWhenTheModulePathIsMissingOrTooLong) {
  static const struct {
    size_t length;  // of the module path
    int want;
  } cases[] = {{0, 0}, {510, 1}, {511, 1}, {512, 0}, {600, 0}};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    fake_reset();
    std::string module = cases[i].length == 0 ? "" : "/d/" + std::string(cases[i].length - 3, 'm');
    fake_set_module_path(module);
    char directory[kPathBufferSize] = "x";
    EXPECT_EQ(cases[i].want, tool_directory(directory)) << cases[i].length;
    EXPECT_STREQ(cases[i].want ? "/d" : "", directory) << cases[i].length;
  }
}

TEST(ToolDirectory, ComposePathRefusesWhatDoesNotFit) {
  std::string name511(511, 'n');
  std::string name512(512, 'n');
  char path[kPathBufferSize];
  EXPECT_EQ(1, compose_path(path, "%s%c%s", "dir", '\\', "a.conf"));
  EXPECT_STREQ("dir\\a.conf", path);
  EXPECT_EQ(1, compose_path(path, "%s%c", name511.c_str(), '\\'));
  EXPECT_EQ(name511 + "\\", path);
  EXPECT_EQ(0, compose_path(path, "%s%c", name512.c_str(), '\\'));
  EXPECT_STREQ("", path);
}
