// nuvlink under Wine: the shortcut it saves in the prefix's Startup folder,
// read back with the shell link object, and its message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "folder_snapshot.h"
#include "messages.h"
#include "temp_dir.h"
#include "wine_harness.h"

namespace {

class NuvlinkE2e : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    ASSERT_TRUE(std::filesystem::is_regular_file(tool_path("nuvlinkread.exe")))
        << tool_path("nuvlinkread.exe") << " is missing: build the Windows programs first";
  }

  // A folder below the work folder holding a copy of nuvlink.exe and, when
  // |with_nuv|, a stand-in nuv.exe; |name| is a UTF-8 file-system name.
  std::string tool_folder(const std::string& name, bool with_nuv) {
    std::string folder = work_dir() + "/" + name;
    copy_tool("nuvlink.exe", folder);
    if (with_nuv) write_file(folder + "/nuv.exe", "MZ");
    return folder;
  }

  ToolRun run_nuvlink(const std::string& folder) {
    return run(folder, "\"" + windows_path(folder + "/nuvlink.exe") + "\"");
  }

  // The target, arguments and working directory of the Startup folder's
  // NUV.lnk, each followed by "\n" (UTF-8), or "<unreadable>".
  std::string read_shortcut() {
    std::string output = work_dir() + "/shortcut.txt";
    ToolRun reader = run(work_dir(), "\"" + windows_path(tool_path("nuvlinkread.exe")) + "\" \"" +
                                         windows_path(startup_dir() + "/NUV.lnk") + "\" \"" +
                                         windows_path(output) + "\"");
    if (reader.exit_code != 0) return "<unreadable>";
    return read_file(output);
  }
};

const std::vector<Message> kCreated = {{"nuvlink", kMsgLinkCreated, "", kInformation}};
const std::vector<Message> kFailed3 = {{"nuvlink", kMsgLinkFailed[3], "", kWarning}};

// The Startup folder's name holds ü (see startup_dir()); the programs' folders
// hold 表, whose Shift-JIS form ends in 0x5C, and é, which Shift-JIS lacks and
// whose look-alike names the folder beside it.
TEST_F(NuvlinkE2e, SavesShortcutToNuvBesideItWithArgumentS) {
  tool_folder("cafe", true);
  static const char* const folders[] = {"nuv", "nuv\xe8\xa1\xa8", "caf\xc3\xa9"};
  for (const char* name : folders) {
    std::string folder = tool_folder(name, true);
    ToolRun result = run_nuvlink(folder);
    EXPECT_EQ(0, result.exit_code) << name;
    EXPECT_EQ(kCreated, result.messages) << name;
    std::string directory = windows_path(folder);
    EXPECT_EQ(directory + "\\nuv.exe\n-s\n" + directory + "\n", read_shortcut()) << name;
    std::map<std::string, std::string> startup = folder_contents(startup_dir());
    EXPECT_EQ(1u, startup.size()) << name;
    EXPECT_EQ(1u, startup.count("NUV.lnk")) << name;
  }
  // Nothing went to a Startup folder named with a look-alike.
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(startup_dir()).parent_path() / "Startup"));
}

TEST_F(NuvlinkE2e, SecondRunReplacesShortcutAndSucceeds) {
  std::string first = tool_folder("first", true);
  std::string second = tool_folder("second", true);
  EXPECT_EQ(kCreated, run_nuvlink(first).messages);
  ToolRun again = run_nuvlink(second);
  EXPECT_EQ(0, again.exit_code);
  EXPECT_EQ(kCreated, again.messages);
  std::string directory = windows_path(second);
  EXPECT_EQ(directory + "\\nuv.exe\n-s\n" + directory + "\n", read_shortcut());
  std::map<std::string, std::string> startup = folder_contents(startup_dir());
  ASSERT_EQ(1u, startup.size());
  EXPECT_EQ("NUV.lnk", startup.begin()->first);
}

// Wine's SetPath answers S_FALSE for a target that does not exist, and that
// counts as a failure.
TEST_F(NuvlinkE2e, ReportsMessage3AndSavesNothingWithoutNuv) {
  std::string folder = tool_folder("nuv", false);
  ToolRun result = run_nuvlink(folder);
  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ(kFailed3, result.messages);
  EXPECT_TRUE(folder_contents(startup_dir()).empty());
  // A shortcut of an earlier run stays as it was.
  write_file(startup_dir() + "/NUV.lnk", "old shortcut");
  EXPECT_EQ(kFailed3, run_nuvlink(folder).messages);
  EXPECT_EQ((std::map<std::string, std::string>{{"NUV.lnk", "old shortcut"}}),
            folder_contents(startup_dir()));
}

// A Startup folder that cannot be written (read-only; Wine tells it as
// access denied): failure 6 with the system's reason, and nothing saved.
TEST_F(NuvlinkE2e, ReportsAStartupFolderThatCannotBeWrittenWithTheSystemsReason) {
  std::string folder = tool_folder("nuv", true);
  ScopedSmallDisk disk(startup_dir());
  if (!disk.mounted()) GTEST_SKIP() << "no file system to make read-only (mounting needs root)";
  ASSERT_TRUE(disk.make_read_only());

  ToolRun result = run_nuvlink(folder);

  EXPECT_EQ(1, result.exit_code);
  const std::vector<Message> want = {
      {"nuvlink", std::string(kMsgLinkFailed[6]) + "\n" + kWineAccessDenied, "", kWarning}};
  EXPECT_EQ(want, result.messages);
  EXPECT_TRUE(folder_contents(startup_dir()).empty());
}

}  // namespace
