// nuvlink under Wine: the shortcut it saves in the prefix's Startup folder,
// read back with the shell link object, and its message.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

  // The bytes that IPersistFile::Save, the shell's own way of writing a
  // link file, writes for the Startup folder's NUV.lnk as loaded, or
  // "<unreadable>".
  std::string saved_by_the_shell() {
    std::string copy = work_dir() + "/copy.lnk";
    ToolRun reader = run(work_dir(), "\"" + windows_path(tool_path("nuvlinkread.exe")) + "\" \"" +
                                         windows_path(startup_dir() + "/NUV.lnk") + "\" \"" +
                                         windows_path(work_dir() + "/shortcut.txt") + "\" \"" +
                                         windows_path(copy) + "\"");
    if (reader.exit_code != 0) return "<unreadable>";
    return read_file(copy);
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

// The shortcut is saved to memory and written as every other output is: the
// bytes are those the shell's own IPersistFile::Save writes.
TEST_F(NuvlinkE2e, SavesTheBytesTheShellWouldWrite) {
  std::string folder = tool_folder("nuv", true);
  ASSERT_EQ(kCreated, run_nuvlink(folder).messages);
  std::string saved = read_file(startup_dir() + "/NUV.lnk");
  EXPECT_LT(76u, saved.size());  // the header alone takes 76 bytes
  EXPECT_EQ(saved, saved_by_the_shell());
}

// nuvlink's new file is always created afresh. Its first name, taken (while
// nuvlink waits to start) by a link to another file, another file's hard
// link, a folder or a FIFO, is passed over: the shortcut is saved through
// the next name, and the other file is as it was. A name whose file was
// last written before nuvlink started is a dead run's, which the clean-up
// removes: a hard link's name goes (the other file keeps its bytes), a
// symbolic link stays, since removing it under Wine would remove the file
// it names.
TEST_F(NuvlinkE2e, ATakenTemporaryNameIsPassedOver) {
  namespace fs = std::filesystem;
  std::string folder = tool_folder("nuv", true);
  const std::string victim = work_dir() + "/victim.txt";
  write_file(victim, "victim");
  static const struct {
    const char* kind;
    bool fresh;  // the other file written again after nuvlink started
    bool stays;
  } cases[] = {
      {"symbolic link", true, true}, {"symbolic link", false, true}, {"hard link", true, true},
      {"hard link", false, false},   {"folder", false, true},        {"FIFO", false, true},
  };
  for (const auto& c : cases) {
    const std::string in = std::string(c.kind) + (c.fresh ? ", fresh" : "");
    write_file(startup_dir() + "/NUV.lnk", "old shortcut");
    const std::string pause = work_dir() + "/pause";
    StartedRun started = start(folder, "\"" + windows_path(folder + "/nuvlink.exe") + "\"",
                               {"--pause", windows_path(pause)});
    std::string process = paused_process(pause);
    ASSERT_FALSE(process.empty()) << in;
    const std::string taken = startup_dir() + "/NUV.lnk." + process + "-1.tmp";
    std::string what = c.kind;
    int planted = what == "symbolic link" ? symlink(victim.c_str(), taken.c_str())
                  : what == "hard link"   ? link(victim.c_str(), taken.c_str())
                  : what == "folder"      ? mkdir(taken.c_str(), 0755)
                                          : mkfifo(taken.c_str(), 0644);
    ASSERT_EQ(0, planted) << in;
    ASSERT_EQ(0, c.fresh ? utimensat(AT_FDCWD, victim.c_str(), nullptr, 0) : 0) << in;
    fs::remove(pause);
    ToolRun result = finish(started);

    EXPECT_EQ(kCreated, result.messages) << in;
    std::string directory = windows_path(folder);
    EXPECT_EQ(directory + "\\nuv.exe\n-s\n" + directory + "\n", read_shortcut()) << in;
    EXPECT_EQ("victim", read_file(victim)) << in;
    struct stat status;
    ASSERT_EQ(c.stays ? 0 : -1, lstat(taken.c_str(), &status)) << in;
    if (c.stays) {
      EXPECT_EQ(what == "symbolic link", S_ISLNK(status.st_mode)) << in;
      EXPECT_EQ(what == "folder", S_ISDIR(status.st_mode)) << in;
      EXPECT_EQ(what == "FIFO", S_ISFIFO(status.st_mode)) << in;
    }
    EXPECT_EQ(what == "hard link" && c.stays ? 2u : 1u, (unsigned)fs::hard_link_count(victim))
        << in;
    // Nothing else is left in the Startup folder.
    fs::remove_all(taken);
    EXPECT_EQ("NUV.lnk", folder_names(startup_dir())) << in;
  }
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
