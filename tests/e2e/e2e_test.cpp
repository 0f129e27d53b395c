// End-to-end tests of nuvprep.exe under Wine, and of the harness they stand on.
#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "folder_snapshot.h"
#include "message_text.h"
#include "messages.h"
#include "prep_sources.h"
#include "saved_as.h"
#include "temp_dir.h"
#include "version.h"
#include "wine_harness.h"

namespace {

const char kPrepCaption[] = "nuvprep " NUV_VERSION;

// A nuvprep box: |format| (one of messages.h) filled with |path|, then the
// system's text |system| (CP932) on a line of its own if given, with |icon|.
Message prep_message(const char* format, const std::string& path, const char* icon,
                     const char* system = nullptr) {
  std::string text = with_path(format, path);
  if (system != nullptr) text = text + "\n" + system;
  return Message{kPrepCaption, text, "", icon};
}

// "終了しました", with "確かめたい行が <count> 行あります…" when |count| > 0.
Message finished(int count) {
  std::string text = kMsgFinished;
  if (count > 0) {
    std::string more = kMsgLinesToCheck;
    more.replace(more.find("%d"), 2, std::to_string(count));
    text += more;
  }
  return Message{kPrepCaption, text, "", kInformation};
}

}  // namespace

TEST(WineHarness, WindowsPathPutsTheUnixRootOnDriveZ) {
  static const struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"/", "Z:\\"},
      {"/work/main/build/e2e/a", "Z:\\work\\main\\build\\e2e\\a"},
      {"/tmp/a b/\xe8\xa1\xa8", "Z:\\tmp\\a b\\\xe8\xa1\xa8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.want, windows_path(c.in)) << c.in;
  }
}

TEST(WineHarness, ParseRecordReadsCaptionsAndTextsByLength) {
  std::vector<Message> messages;
  ASSERT_EQ(1, parse_record("3:cap4:a\n:b4:a\n:b7:warning\n0:2:\x82\xa0"
                            "3:\xe3\x81\x82"
                            "11:information\n",
                            &messages));
  std::vector<Message> want = {{"cap", "a\n:b", "", "warning"},
                               {"", "\x82\xa0", "", "information"}};
  EXPECT_EQ(want, messages);
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ("a\n:b", messages[0].utf8);
  EXPECT_EQ("\xe3\x81\x82", messages[1].utf8);
  ASSERT_EQ(1, parse_record("", &messages));
  EXPECT_TRUE(messages.empty());
}

TEST(WineHarness, ParseRecordRejectsMalformedRecords) {
  static const char* const cases[] = {
      "3:cap",                  // no text
      "3:cap1:a\n",             // no UTF-8 text
      "3:cap1:a5:abc\n",        // UTF-8 text shorter than its length
      "3:cap1:a1:a\n",          // no icon
      "3:cap1:a1:a4:none",      // no LF after the four
      "3:cap1:a1:a9:none\n",    // icon shorter than its length
      "x:cap1:a1:a4:none\n",    // no length
      "3cap1:a1:a4:none\n",     // no colon
      "3:cap1:a1:a4:none\n1:",  // a second box cut short
  };
  for (const char* record : cases) {
    std::vector<Message> messages;
    EXPECT_EQ(0, parse_record(record, &messages)) << record;
  }
}

class NuvprepE2e : public WineTest {
 protected:
  // Runs nuvprep.exe from the Windows bin folder in the test's folder.
  ToolRun run_prep() { return run(work_dir(), command_line(tool_path("nuvprep.exe"))); }
};

// The bundled example compiles to the reviewed files in tests/e2e/expected,
// with only the final report, and leaves the sources as they were.
TEST_F(NuvprepE2e, CompilesTheBundledExample) {
  const std::string example = std::string(NUV_SOURCE_DIR) + "/examples/nuvconfs";
  const std::string expected = std::string(NUV_SOURCE_DIR) + "/tests/e2e/expected/nuvconfs";
  ASSERT_TRUE(std::filesystem::is_directory(example)) << example;
  ASSERT_TRUE(std::filesystem::is_directory(expected)) << expected;

  std::map<std::string, std::string> want = {{"nuvconfs/", ""}};
  for (const auto& file : folder_contents(example)) {
    write_file(work_dir() + "/nuvconfs/" + file.first, file.second);
    want["nuvconfs/" + file.first] = file.second;
  }
  for (const auto& file : folder_contents(expected)) want["nuvconfs/" + file.first] = file.second;
  ASSERT_EQ(4u, folder_contents(expected).size());

  ToolRun result = run_prep();

  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(std::vector<Message>{finished(0)}, result.messages);
  EXPECT_EQ(want, folder_contents(work_dir()));
}

// The bundled sources saved by an editor as UTF-8 (with and without the
// byte-order mark) and as UTF-16 compile to the same bytes as the Shift-JIS
// originals, with only the final report.
TEST_F(NuvprepE2e, CompilesTheBundledExampleSavedInEveryEncoding) {
  const std::string example = std::string(NUV_SOURCE_DIR) + "/examples/nuvconfs/";
  const std::string expected = std::string(NUV_SOURCE_DIR) + "/tests/e2e/expected/nuvconfs/";
  for (Saved saved : {kSavedUtf8, kSavedUtf8Bom, kSavedUtf16Le, kSavedUtf16Be}) {
    std::filesystem::remove_all(work_dir() + "/nuvconfs");
    std::map<std::string, std::string> want = {{"nuvconfs/", ""}};
    for (const char* name : {"accel", "menu", "toolbar", "addressbar"}) {
      std::string utf8 = utf8_from_cp932(read_file(example + name + ".user"));
      ASSERT_NE(kIconvFailed, utf8) << name;
      std::string source = saved_as(saved, utf8);
      write_file(work_dir() + "/nuvconfs/" + name + ".user", source);
      want[std::string("nuvconfs/") + name + ".user"] = source;
      want[std::string("nuvconfs/") + name + ".conf"] = read_file(expected + name + ".conf");
    }

    ToolRun result = run_prep();

    EXPECT_EQ(0, result.exit_code) << saved_name(saved);
    EXPECT_EQ(std::vector<Message>{finished(0)}, result.messages) << saved_name(saved);
    EXPECT_EQ(want, folder_contents(work_dir())) << saved_name(saved);
  }
}

// UTF-16 with an odd number of bytes is no text to compile: the old
// accel.conf stays, and the box says the source cannot be read.
TEST_F(NuvprepE2e, BrokenUtf16KeepsTheOldOutput) {
  write_file(work_dir() + "/nuvconfs/accel.user",
             saved_as(kSavedUtf16Le, "CMD_GO = ALT+G\r\n") + "S");
  write_file(work_dir() + "/nuvconfs/accel.conf", "old");

  ToolRun result = run_prep();

  ASSERT_LE(1u, result.messages.size());
  EXPECT_EQ(prep_message(kMsgCannotAccess, "nuvconfs\\accel.user", kWarning), result.messages[0]);
  EXPECT_EQ("old", read_file(work_dir() + "/nuvconfs/accel.conf"));
}

// The broken example compiles too; the final box counts nuvcheck's nine
// problems.
TEST_F(NuvprepE2e, CountsWhatNuvcheckWouldFindInTheBrokenExample) {
  const std::string example = std::string(NUV_SOURCE_DIR) + "/examples/nuvconfs-broken";
  for (const auto& file : folder_contents(example)) {
    write_file(work_dir() + "/nuvconfs/" + file.first, file.second);
  }

  ToolRun result = run_prep();

  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(std::vector<Message>{finished(9)}, result.messages);
  EXPECT_EQ(9u, folder_contents(work_dir()).size());  // the folder, four sources, four outputs
}

// The first run before the samples were copied: one box names the folder
// looked for, in full, and nothing is written.
TEST_F(NuvprepE2e, ReportsTheMissingNuvconfsFolderAlone) {
  ToolRun result = run_prep();

  EXPECT_EQ(1, result.exit_code);
  std::vector<Message> want = {
      prep_message(kMsgNoConfigFolder, windows_path(work_dir()) + "\\nuvconfs", kWarning)};
  EXPECT_EQ(want, result.messages);
  EXPECT_TRUE(folder_contents(work_dir()).empty());
}

namespace {

const struct {
  const char* in;                   // what the row shows
  const char* sources[kStepCount];  // <step>.user; nullptr: no such file
  const char* folder;               // a folder made in nuvconfs before the run, or nullptr
  const char* outputs[kStepCount];  // <step>.conf; nullptr: not written
  struct {
    const char* format;
    const char* path;
    const char* system;  // the system's text last in the box, or nullptr
  } failures[2];         // the reports before the final one; format nullptr ends
  // What nuvcheck would find in the sources read: the bar sources of
  // prep_sources.h hold a header unlike the samples' and a line each that
  // loses its button (an unknown kind, a field missing).
  int to_check;
} kPrepCases[] = {
    {"every source present, LF and CR LF mixed on disk",
     {ACCEL_USER, MENU_USER, TOOLBAR_USER, ADDRESSBAR_USER},
     nullptr,
     {ACCEL_CONF, MENU_CONF, TOOLBAR_CONF, ADDRESSBAR_CONF},
     {},
     4},
    {"LF line ends, and a last line without one, give CR LF records",
     {"CMD_NEW_TAB = CTRL+T\n", "File{\nNew tab = CMD_NEW_TAB\n}\n", "h\nCMD_GO = a,b,c,d\n",
      "h\r\nCMD_GO = a,b,c,d,e"},
     nullptr,
     {"1\t^T\r\n", "@\tFile\r\n>\tNew tab`CTRL+T\t1\r\n.\r\n", "h\r\nd\ta\tb\tc\t25\r\n",
      "h\r\nd\te\ta\tb\tc\t25\r\n"},
     {},
     4},
    {"a header without line end is copied without one",
     {ACCEL_USER, MENU_USER, "toolbar 1", "address"},
     nullptr,
     {ACCEL_CONF, MENU_CONF, "toolbar 1", "address"},
     {},
     0},
    // A step that fails writes nothing: there is no compiled file to keep.
    {"no menu.user: no menu.conf",
     {ACCEL_USER, nullptr, TOOLBAR_USER, ADDRESSBAR_USER},
     nullptr,
     {ACCEL_CONF, nullptr, TOOLBAR_CONF, ADDRESSBAR_CONF},
     {{kMsgCannotAccess, "nuvconfs\\menu.user", kWineFileNotFound}},
     4},
    {"no accel.user and no addressbar.user",
     {nullptr, MENU_USER, TOOLBAR_USER, nullptr},
     nullptr,
     {nullptr, MENU_CONF_NO_LABELS, TOOLBAR_CONF, nullptr},
     {{kMsgCannotAccess, "nuvconfs\\accel.user", kWineFileNotFound},
      {kMsgCannotAccess, "nuvconfs\\addressbar.user", kWineFileNotFound}},
     2},
    {"empty toolbar.user",
     {ACCEL_USER, MENU_USER, "", ADDRESSBAR_USER},
     nullptr,
     {ACCEL_CONF, MENU_CONF, nullptr, ADDRESSBAR_CONF},
     {{kMsgNoContent, "nuvconfs\\toolbar.user", nullptr}},
     3},  // nuvcheck's "ファイルが空です", and the address bar's two
    {"a folder stands where accel.conf goes: the menu has no key labels",
     {ACCEL_USER, MENU_USER, TOOLBAR_USER, ADDRESSBAR_USER},
     "accel.conf",
     {nullptr, MENU_CONF_NO_LABELS, TOOLBAR_CONF, ADDRESSBAR_CONF},
     {{kMsgCannotWrite, "nuvconfs\\accel.conf", nullptr}},
     4},
    {"a folder stands where addressbar.conf goes",
     {ACCEL_USER, MENU_USER, TOOLBAR_USER, ADDRESSBAR_USER},
     "addressbar.conf",
     {ACCEL_CONF, MENU_CONF, TOOLBAR_CONF, nullptr},
     {{kMsgCannotWrite, "nuvconfs\\addressbar.conf", nullptr}},
     2},
};

}  // namespace

// Each row gets a fresh nuvconfs folder; every file afterwards and every
// message are compared.
TEST_F(NuvprepE2e, CompilesWhatItCanAndReportsTheRest) {
  for (const auto& c : kPrepCases) {
    const std::string dir = work_dir() + "/" + std::to_string(&c - kPrepCases);
    std::map<std::string, std::string> want = {{"nuvconfs/", ""}};
    std::filesystem::create_directories(dir + "/nuvconfs");
    for (int i = 0; i < kStepCount; ++i) {
      const std::string user = std::string("nuvconfs/") + kSteps[i] + ".user";
      const std::string conf = std::string("nuvconfs/") + kSteps[i] + ".conf";
      if (c.sources[i] != nullptr) {
        write_file(dir + "/" + user, c.sources[i]);
        want[user] = c.sources[i];
      }
      if (c.outputs[i] != nullptr) want[conf] = c.outputs[i];
    }
    if (c.folder != nullptr) {
      std::filesystem::create_directories(dir + "/nuvconfs/" + c.folder);
      want[std::string("nuvconfs/") + c.folder + "/"] = "";
    }
    std::vector<Message> messages;
    for (const auto& failure : c.failures) {
      if (failure.format != nullptr) {
        messages.push_back(prep_message(failure.format, failure.path, kWarning, failure.system));
      }
    }
    // A folder where a file goes is refused before the system is asked.
    int status = messages.empty() ? 0 : 1;
    // nuvprep always ends with its final report.
    messages.push_back(finished(c.to_check));

    ToolRun result = run(dir, command_line(tool_path("nuvprep.exe")));

    EXPECT_EQ(status, result.exit_code) << c.in;
    EXPECT_EQ(messages, result.messages) << c.in;
    EXPECT_EQ(want, folder_contents(dir)) << c.in;
  }
}

// A full disk under accel.conf (a small file system that has room for the
// other compiled files): the write fails, which is reported, the old
// accel.conf stays, and the key labels the step found still reach the menu.
TEST_F(NuvprepE2e, ReportsAnOutputThatCannotBeWritten) {
  const std::string dir = work_dir();
  ScopedSmallDisk disk(dir + "/nuvconfs");
  if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill (mounting needs root)";
  std::string bindings;
  for (int i = 0; i < 4000; ++i) bindings += "CMD_NEW_TAB = CTRL+T\r\n";
  const std::string sources[kStepCount] = {bindings + ACCEL_USER, MENU_USER, TOOLBAR_USER,
                                           ADDRESSBAR_USER};
  std::map<std::string, std::string> want = {{"nuvconfs/", ""}};
  for (int i = 0; i < kStepCount; ++i) {
    const std::string user = std::string("nuvconfs/") + kSteps[i] + ".user";
    write_file(dir + "/" + user, sources[i]);
    want[user] = sources[i];
  }
  write_file(dir + "/nuvconfs/accel.conf", "old");
  disk.fill(4 * 4096);
  want["nuvconfs/accel.conf"] = "old";
  want["nuvconfs/filler"] = read_file(dir + "/nuvconfs/filler");
  want["nuvconfs/menu.conf"] = MENU_CONF;
  want["nuvconfs/toolbar.conf"] = TOOLBAR_CONF;
  want["nuvconfs/addressbar.conf"] = ADDRESSBAR_CONF;

  ToolRun result = run(dir, command_line(tool_path("nuvprep.exe")));

  EXPECT_EQ(1, result.exit_code);
  std::vector<Message> messages = {
      prep_message(kMsgCannotWrite, "nuvconfs\\accel.conf", kWarning, kWineDiskFull), finished(4)};
  EXPECT_EQ(messages, result.messages);
  EXPECT_EQ(want, folder_contents(dir));
}

// A batch file tells a failed run from a good one by the exit status:
// "start /wait" then "if errorlevel 1".
TEST_F(NuvprepE2e, ABatchFileTellsAFailedRunFromAGoodOne) {
  static const struct {
    const char* in;
    bool sources;  // the bundled example in nuvconfs; otherwise no nuvconfs
    const char* want;
  } cases[] = {
      {"the bundled example", true, "good\r\n"},
      {"no nuvconfs folder", false, "failed\r\n"},
  };
  for (const auto& c : cases) {
    const std::string dir = work_dir() + "/" + std::to_string(&c - cases);
    std::filesystem::create_directories(dir);
    if (c.sources) {
      for (const auto& file : folder_contents(std::string(NUV_SOURCE_DIR) + "/examples/nuvconfs")) {
        write_file(dir + "/nuvconfs/" + file.first, file.second);
      }
    }
    write_file(dir + "/run.bat", "@echo off\r\nstart /wait \"\" \"" +
                                     windows_path(tool_path("nuvprep.exe")) +
                                     "\"\r\n"
                                     "if errorlevel 1 goto failed\r\n"
                                     "echo good> result.txt\r\n"
                                     "goto end\r\n"
                                     ":failed\r\n"
                                     "echo failed> result.txt\r\n"
                                     ":end\r\n");

    ToolRun result = run(dir, "cmd /c \"" + windows_path(dir + "/run.bat") + "\"");

    EXPECT_EQ(c.want, read_file(dir + "/result.txt")) << c.in;
    // nuvprep's own boxes, dismissed by the driver.
    ASSERT_EQ(1u, result.messages.size()) << c.in;
    EXPECT_EQ(c.sources ? std::string(kMsgFinished)
                        : with_path(kMsgNoConfigFolder, windows_path(dir) + "\\nuvconfs"),
              result.messages[0].text)
        << c.in;
  }
}

// A read-only nuvconfs folder (Wine tells a read-only file system as access
// denied): each compiled file is refused with the system's reason, and
// nothing changes.
TEST_F(NuvprepE2e, ReportsAReadOnlyFolderWithTheSystemsReason) {
  const std::string dir = work_dir();
  ScopedSmallDisk disk(dir + "/nuvconfs");
  if (!disk.mounted()) GTEST_SKIP() << "no file system to make read-only (mounting needs root)";
  const std::string sources[kStepCount] = {ACCEL_USER, MENU_USER, TOOLBAR_USER, ADDRESSBAR_USER};
  std::map<std::string, std::string> want = {{"nuvconfs/", ""}};
  for (int i = 0; i < kStepCount; ++i) {
    const std::string user = std::string("nuvconfs/") + kSteps[i] + ".user";
    write_file(dir + "/" + user, sources[i]);
    want[user] = sources[i];
  }
  ASSERT_TRUE(disk.make_read_only());

  ToolRun result = run(dir, command_line(tool_path("nuvprep.exe")));

  EXPECT_EQ(1, result.exit_code);
  std::vector<Message> messages;
  for (const char* step : kSteps) {
    messages.push_back(prep_message(kMsgCannotWrite, std::string("nuvconfs\\") + step + ".conf",
                                    kWarning, kWineAccessDenied));
  }
  messages.push_back(finished(0));
  EXPECT_EQ(messages, result.messages);
  EXPECT_EQ(want, folder_contents(dir));
}

// A source held open by another program without sharing, a FIFO and a
// device are each a source that cannot be opened: reported at once, without
// waiting on them, and the compiled files of the last run stay.
TEST_F(NuvprepE2e, SourcesThatCannotBeReadKeepTheOldOutputs) {
  const std::string dir = work_dir();
  write_file(dir + "/nuvconfs/accel.user", ACCEL_USER);
  ASSERT_EQ(0, mkfifo((dir + "/nuvconfs/menu.user").c_str(), 0644));
  ASSERT_EQ(0, symlink("/dev/zero", (dir + "/nuvconfs/toolbar.user").c_str()));
  write_file(dir + "/nuvconfs/addressbar.user", ADDRESSBAR_USER);
  for (const char* step : {"accel", "menu", "toolbar"}) {
    write_file(dir + "/nuvconfs/" + step + ".conf", std::string("old ") + step);
  }

  ToolRun result = run(dir, command_line(tool_path("nuvprep.exe")),
                       {"--hold", windows_path(dir + "/nuvconfs/accel.user")});

  // The held file is the system's sharing violation; the FIFO and the
  // device are refused by nuvprep itself, without a system text.
  EXPECT_EQ(1, result.exit_code);
  std::vector<Message> messages = {
      prep_message(kMsgCannotAccess, "nuvconfs\\accel.user", kWarning, kWineSharingViolation),
      prep_message(kMsgCannotAccess, "nuvconfs\\menu.user", kWarning),
      prep_message(kMsgCannotAccess, "nuvconfs\\toolbar.user", kWarning), finished(2)};
  EXPECT_EQ(messages, result.messages);
  std::map<std::string, std::string> files = folder_contents(dir);
  EXPECT_EQ("old accel", files["nuvconfs/accel.conf"]);
  EXPECT_EQ("old menu", files["nuvconfs/menu.conf"]);
  EXPECT_EQ("old toolbar", files["nuvconfs/toolbar.conf"]);
  EXPECT_EQ(ADDRESSBAR_CONF, files["nuvconfs/addressbar.conf"]);
  EXPECT_EQ(9u, files.size());  // the folder, four sources, four outputs: nothing else
}

// The menu shows the key labels of accel.user. An accel.user that is there
// but held open by another program keeps accel.conf, and menu.conf with it,
// so that the menu never loses the keys accel.conf still binds; the message
// names accel.user. A missing accel.user binds no key, and the menu is
// compiled without labels.
TEST_F(NuvprepE2e, AHeldAccelUserKeepsTheMenuToo) {
  static const struct {
    const char* in;
    bool held;  // accel.user there and held; otherwise missing
    const char* menu_conf;
  } cases[] = {
      {"held", true, "old menu"},
      {"missing", false, MENU_CONF_NO_LABELS},
  };
  for (const auto& c : cases) {
    const std::string dir = work_dir() + "/" + c.in;
    std::map<std::string, std::string> want = {{"nuvconfs/", ""},
                                               {"nuvconfs/accel.conf", "old accel"},
                                               {"nuvconfs/menu.user", MENU_USER},
                                               {"nuvconfs/menu.conf", c.menu_conf},
                                               {"nuvconfs/toolbar.user", TOOLBAR_USER},
                                               {"nuvconfs/toolbar.conf", TOOLBAR_CONF},
                                               {"nuvconfs/addressbar.user", ADDRESSBAR_USER},
                                               {"nuvconfs/addressbar.conf", ADDRESSBAR_CONF}};
    if (c.held) want["nuvconfs/accel.user"] = ACCEL_USER;
    for (const auto& file : want) {
      if (file.first.back() != '/') write_file(dir + "/" + file.first, file.second);
    }
    write_file(dir + "/nuvconfs/menu.conf", "old menu");
    std::vector<std::string> hold;
    if (c.held) hold = {"--hold", windows_path(dir + "/nuvconfs/accel.user")};

    ToolRun result = run(dir, command_line(tool_path("nuvprep.exe")), hold);

    EXPECT_EQ(1, result.exit_code) << c.in;
    std::vector<Message> messages = {
        prep_message(kMsgCannotAccess, "nuvconfs\\accel.user", kWarning,
                     c.held ? kWineSharingViolation : kWineFileNotFound),
        finished(4)};
    EXPECT_EQ(messages, result.messages) << c.in;
    EXPECT_EQ(want, folder_contents(dir)) << c.in;
  }
}

// The compiled files are put in place together after the last step: one
// that cannot be (menu.conf held open by a program that shares reading and
// writing but not its renaming, so that it opens for writing and nothing
// can be renamed over it) is reported after every step's message, and the
// other files go in all the same.
TEST_F(NuvprepE2e, AFileThatCannotBePutInPlaceIsReportedAtTheEnd) {
  const std::string dir = work_dir();
  std::map<std::string, std::string> want = {{"nuvconfs/", ""},
                                             {"nuvconfs/accel.user", ACCEL_USER},
                                             {"nuvconfs/accel.conf", ACCEL_CONF},
                                             {"nuvconfs/menu.user", MENU_USER},
                                             {"nuvconfs/menu.conf", "old menu"},
                                             {"nuvconfs/addressbar.user", ADDRESSBAR_USER},
                                             {"nuvconfs/addressbar.conf", ADDRESSBAR_CONF}};
  for (const char* name : {"accel.user", "menu.user", "addressbar.user"}) {
    write_file(dir + "/nuvconfs/" + name, want["nuvconfs/" + std::string(name)]);
  }
  write_file(dir + "/nuvconfs/menu.conf", "old menu");

  ToolRun result = run(dir, command_line(tool_path("nuvprep.exe")),
                       {"--hold-shared", windows_path(dir + "/nuvconfs/menu.conf")});

  EXPECT_EQ(1, result.exit_code);
  std::vector<Message> messages = {
      prep_message(kMsgCannotAccess, "nuvconfs\\toolbar.user", kWarning, kWineFileNotFound),
      prep_message(kMsgCannotWrite, "nuvconfs\\menu.conf", kWarning, kWineAccessDenied),
      finished(2)};
  EXPECT_EQ(messages, result.messages);
  EXPECT_EQ(want, folder_contents(dir));
}
