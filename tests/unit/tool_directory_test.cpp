// Tests of the tool directory, the path cut, the Shift-JIS byte classes and
// compose_path.
#include "tool_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"

TEST(ToolDirectory, ByteClassFollowsTheBytesBefore) {
  static const struct {
    const char* text;
    const char* want;  // one class digit for each byte
  } cases[] = {
      {"\x82\xa0"
       "A",
       "120"},
      {"\x81\x81\x81", "121"},
      {"A\x5c", "00"},
      {"\x81\x7f", "10"},       // 0x7F is never a trail byte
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

TEST(ToolDirectory, CutLastComponentCutsAtTheLastSeparator) {
  static const struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"C:\\tools\\nuv\\nuvmarks.exe", "C:\\tools\\nuv"},
      {"C:\\nuvmarks.exe", "C:"},
      {"C:\\tools\\", "C:\\tools"},
      {"", ""},
      {"nuvmarks.exe", "nuvmarks.exe"},
      // In UTF-8 表 and ソ hold no 0x5C, unlike their Shift-JIS forms.
      {"C:\\\xe8\xa1\xa8\\nuvmarks.exe", "C:\\\xe8\xa1\xa8"},
      {"C:\\x\\\xe3\x82\xbd\xe8\xa1\xa8", "C:\\x"},
      {"C:\\caf\xc3\xa9\\x\xc2\xa5", "C:\\caf\xc3\xa9"},  // ¥ is no separator
      {"\\", ""},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    std::string path = cases[i].in;
    cut_last_component(&path, '\\');
    EXPECT_EQ(cases[i].want, path) << cases[i].in;
  }
}

TEST(ToolDirectory, DirectoryOfTheModulePath) {
  static const struct {
    const char* module;
    const char* want;
  } cases[] = {
      {"/opt/nuv/nuvmarks", "/opt/nuv"},
      {"/opt/caf\xc3\xa9/nuvmarks", "/opt/caf\xc3\xa9"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    fake_reset();
    fake_set_module_path(cases[i].module);
    std::string directory = "x";
    EXPECT_EQ(1, tool_directory(&directory));
    EXPECT_EQ(cases[i].want, directory);
  }
}

TEST(ToolDirectory, LongModulePathsAreWholeAndAMissingOneFails) {
  fake_reset();
  std::string folder = "/d/" + std::string(600, 'm');
  fake_set_module_path(folder + "/nuvmarks");
  std::string directory;
  EXPECT_EQ(1, tool_directory(&directory));
  EXPECT_EQ(folder, directory);
  fake_set_module_path("");
  EXPECT_EQ(0, tool_directory(&directory));
  EXPECT_EQ("", directory);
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
