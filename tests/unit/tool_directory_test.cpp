// Tests of the tool directory, the path cut and compose_path.
#include "tool_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"

// The separator goes with the component, so "C:\nuvmarks.exe" leaves "C:" and a trailing separator
// is all that is cut from "C:\tools\". A path without one stays whole.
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
    // The fake platform keeps its state between calls, so each row starts from a reset.
    fake_reset();
    fake_set_module_path(cases[i].module);
    // The old content shows that the result replaces the string and is not appended to it.
    std::string directory = "x";
    EXPECT_EQ(1, tool_directory(&directory));
    EXPECT_EQ(cases[i].want, directory);
  }
}

TEST(ToolDirectory, LongModulePathsAreWholeAndAMissingOneFails) {
  fake_reset();
  // The folder has 603 characters, more than compose_path accepts below.
  std::string folder = "/d/" + std::string(600, 'm');
  fake_set_module_path(folder + "/nuvmarks");
  std::string directory;
  EXPECT_EQ(1, tool_directory(&directory));
  EXPECT_EQ(folder, directory);
  // The string still holds the long folder here, so the last check proves that a failure empties
  // it.
  fake_set_module_path("");
  EXPECT_EQ(0, tool_directory(&directory));
  EXPECT_EQ("", directory);
}

// The limit is tested from both sides: 511 characters and a separator make 512, which fit; one
// more is refused, and the buffer is then empty, not cut short.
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
