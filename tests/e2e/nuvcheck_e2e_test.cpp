// nuvcheck.exe under Wine: its one box, the list it writes to
// nuvconfs\nuvcheck.txt, and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cp932.h"
#include "folder_snapshot.h"
#include "message_text.h"
#include "messages.h"
#include "saved_as.h"
#include "temp_dir.h"
#include "wine_harness.h"

namespace {

class NuvcheckE2e : public WineTest {
 protected:
  ToolRun run_check() { return run(work_dir(), command_line(tool_path("nuvcheck.exe"))); }

  // Writes each "<name>.user" of |sources| into the work folder's nuvconfs
  // and returns what the folder holds then.
  std::map<std::string, std::string> write_sources(
      const std::map<std::string, std::string>& sources) {
    std::map<std::string, std::string> contents = {{"nuvconfs/", ""}};
    for (const auto& source : sources) {
      write_file(work_dir() + "/nuvconfs/" + source.first, source.second);
      contents["nuvconfs/" + source.first] = source.second;
    }
    return contents;
  }
};

const char kList[] = "nuvconfs\\nuvcheck.txt";

// nuvcheck.txt holding the Shift-JIS |lines| (each ending in "\r\n"): UTF-8
// with a byte-order mark.
std::string list_file(const std::string& lines) {
  return lines.empty() ? "" : "\xEF\xBB\xBF" + utf8_from_cp932(lines);
}

// The one box nuvcheck shows, with |text| and |icon|: the information icon
// without problems, the warning icon with problems or a failure.
std::vector<Message> boxes(const std::string& text, const char* icon) {
  return {{"nuvcheck", text, "", icon}};
}

// The findings of examples/nuvconfs-broken, as its lines (Shift-JIS).
std::vector<std::string> broken_findings() {
  const std::string accel = "nuvconfs\\accel.user:", menu = "nuvconfs\\menu.user:",
                    toolbar = "nuvconfs\\toolbar.user:";
  return {
      accel + "3: " + kMsgCheckUnknownCommand + " CMD_COPYY (CMD_COPY?)",
      accel + "4: " + kMsgCheckNotModifier + " WIN",
      accel + "5: " + kMsgCheckNoEquals + " CMD_FIND CTRL+F",
      accel + "6: " + kMsgCheckKeyTaken + " CTRL+T",
      menu + "4: " + kMsgCheckUnknownCommand + " CMD_COPYY (CMD_COPY?)",
      // 貼り付け(&P): 貼 ends in the byte 0x5C.
      menu + "5: " + kMsgCheckNotMenuLine + " \x93\\\x82\xe8\x95t\x82\xaf(&P) CMD_PASTE",
      menu + "7: " + kMsgCheckMenuEnds + " }",
      toolbar + "3: " + kMsgCheckUnknownCommand + " CMD_GO_FORWRD (CMD_GO_FORWARD?)",
      // CMD_RELOAD = 再読み込み, 3
      toolbar + "4: " + kMsgCheckFieldCount +
          " CMD_RELOAD = \x8d\xc4\x93\xc7\x82\xdd\x8d\x9e\x82\xdd, 3",
  };
}

TEST_F(NuvcheckE2e, SaysNoProblemForSourcesWithoutFindings) {
  std::map<std::string, std::string> want = write_sources({
      {"accel.user", "CMD_NEW_TAB = CTRL+T\r\n"},
      {"menu.user", "\x83t\x83@\x83\x43\x83\x8b {\r\n  New tab = CMD_NEW_TAB\r\n}\r\n"},
      {"toolbar.user", "NUVTOOLBAR 1\r\nCMD_GO = go, 9, go there, BUTTON\r\n"},
      {"addressbar.user", "NUVADDRESSBAR 1\r\nADDRESS_EDIT = , -, -\r\n"},
  });
  want["nuvconfs/nuvcheck.txt"] = "\xEF\xBB\xBF";

  ToolRun result = run_check();

  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(boxes(kMsgCheckNoProblems, kInformation), result.messages);
  EXPECT_EQ(want, folder_contents(work_dir()));
}

TEST_F(NuvcheckE2e, BoxCountsTheBrokenExamplesFindingsAndTheListHoldsThem) {
  std::map<std::string, std::string> sources;
  const std::string broken = std::string(NUV_SOURCE_DIR) + "/examples/nuvconfs-broken";
  for (const auto& file : folder_contents(broken)) sources[file.first] = file.second;
  ASSERT_EQ(4u, sources.size());
  std::map<std::string, std::string> want = write_sources(sources);
  std::string box = std::string("9 ") + kMsgCheckFound + "\n";
  std::string list;
  for (const std::string& line : broken_findings()) {
    box += "\n" + line;
    list += line + "\r\n";
  }
  box += std::string("\n\n") + kMsgCheckListIn + kList;
  want["nuvconfs/nuvcheck.txt"] = list_file(list);

  ToolRun result = run_check();

  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ(boxes(box, kWarning), result.messages);
  EXPECT_EQ(want, folder_contents(work_dir()));
}

// The bundled example binds two commands twice on purpose: notes, no problem.
TEST_F(NuvcheckE2e, BundledExampleGivesNotesOnly) {
  std::map<std::string, std::string> sources;
  for (const auto& file : folder_contents(std::string(NUV_SOURCE_DIR) + "/examples/nuvconfs")) {
    sources[file.first] = file.second;
  }
  std::map<std::string, std::string> want = write_sources(sources);
  const std::string note9 =
      std::string("nuvconfs\\accel.user:9: ") + kMsgCheckBoundAgain + " CTRL+F4";
  const std::string note42 =
      std::string("nuvconfs\\accel.user:42: ") + kMsgCheckBoundAgain + " CTRL+L";
  want["nuvconfs/nuvcheck.txt"] = list_file(note9 + "\r\n" + note42 + "\r\n");

  ToolRun result = run_check();

  EXPECT_EQ(0, result.exit_code);
  std::string box = std::string(kMsgCheckNoProblems) + "\n\n" + note9 + "\n" + note42 + "\n\n" +
                    kMsgCheckListIn + kList;
  EXPECT_EQ(boxes(box, kInformation), result.messages);
  EXPECT_EQ(want, folder_contents(work_dir()));
}

// Without nuvconfs nuvcheck cannot do its job: one box with the full path
// looked for, status 2, nothing written.
TEST_F(NuvcheckE2e, MissingSourceFolderIsOneBoxAndStatusTwo) {
  ToolRun result = run_check();

  EXPECT_EQ(2, result.exit_code);
  EXPECT_EQ(boxes(with_path(kMsgNoConfigFolder, windows_path(work_dir()) + "\\nuvconfs"), kWarning),
            result.messages);
  EXPECT_TRUE(folder_contents(work_dir()).empty());
}

// A nuvconfs folder without the sources: a finding for each, and the list.
TEST_F(NuvcheckE2e, MissingSourcesGiveAFindingEach) {
  std::filesystem::create_directories(work_dir() + "/nuvconfs");
  ToolRun result = run_check();

  EXPECT_EQ(1, result.exit_code);
  std::string box = std::string("4 ") + kMsgCheckFound + "\n";
  std::string list;
  for (const char* name : {"accel", "menu", "toolbar", "addressbar"}) {
    std::string line = std::string("nuvconfs\\") + name + ".user: " + kMsgCheckMissing;
    box += "\n" + line;
    list += line + "\r\n";
  }
  box += std::string("\n\n") + kMsgCheckListIn + kList;
  EXPECT_EQ(boxes(box, kWarning), result.messages);
  EXPECT_EQ(list_file(list), read_file(work_dir() + "/nuvconfs/nuvcheck.txt"));
}

// A list that cannot be written: status 2, and the box ends with the
// system's reason when the system named one (a read-only folder; Wine tells
// it as access denied), with none for a folder where the list goes.
TEST_F(NuvcheckE2e, AListThatCannotBeWrittenIsStatusTwo) {
  for (bool read_only : {false, true}) {
    const std::string dir = work_dir() + (read_only ? "/read-only" : "/folder");
    ScopedSmallDisk disk(dir + "/nuvconfs");
    if (read_only && !disk.mounted()) GTEST_SKIP() << "no file system to make read-only (root)";
    write_file(dir + "/nuvconfs/accel.user", "CMD_NEW_TAB = CTRL+T\r\n");
    write_file(dir + "/nuvconfs/menu.user", "A = CMD_NEW_TAB\r\n");
    write_file(dir + "/nuvconfs/toolbar.user", "H\r\n");
    write_file(dir + "/nuvconfs/addressbar.user", "H\r\n");
    if (read_only) {
      ASSERT_TRUE(disk.make_read_only());
    } else {
      std::filesystem::create_directories(dir + "/nuvconfs/nuvcheck.txt");
    }

    ToolRun result = run(dir, command_line(tool_path("nuvcheck.exe")));

    EXPECT_EQ(2, result.exit_code) << read_only;
    std::string box = std::string(kMsgCheckNoProblems) + "\n\n" + kMsgCheckListFailed + kList;
    if (read_only) box = box + "\n" + kWineAccessDenied;
    EXPECT_EQ(boxes(box, kWarning), result.messages) << read_only;
  }
}

// Started from the driver, a console program, with --stdout: the findings go
// to the console (the driver's output) instead of a box and a list.
TEST_F(NuvcheckE2e, WithStdoutFromAConsoleShowsNoBoxAndWritesNoList) {
  std::map<std::string, std::string> want =
      write_sources({{"accel.user", "CMD_COPYY = CTRL+C\r\n"}});

  ToolRun result = run(work_dir(), command_line(tool_path("nuvcheck.exe"), "--stdout"));

  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ(std::vector<Message>{}, result.messages);
  EXPECT_EQ(want, folder_contents(work_dir()));
}

// More findings than the box shows: the first ten, then the count of the rest.
TEST_F(NuvcheckE2e, BoxShowsTheFirstTenAndCountsTheRest) {
  std::string accel;
  for (int i = 0; i < 13; ++i) accel += "CMD_NEW_TAB CTRL+T\r\n";
  std::map<std::string, std::string> want = write_sources({
      {"accel.user", accel},
      {"menu.user", "A = CMD_NEW_TAB\r\n"},
      {"toolbar.user", "H\r\n"},
      {"addressbar.user", "H\r\n"},
  });
  std::string box = std::string("13 ") + kMsgCheckFound + "\n";
  std::string list;
  for (int i = 1; i <= 13; ++i) {
    std::string line = "nuvconfs\\accel.user:" + std::to_string(i) + ": " + kMsgCheckNoEquals +
                       " CMD_NEW_TAB CTRL+T";
    if (i <= 10) box += "\n" + line;
    list += line + "\r\n";
  }
  box += std::string("\n") + kMsgCheckMoreBefore + "3" + kMsgCheckMoreAfter + "\n\n" +
         kMsgCheckListIn + kList;
  want["nuvconfs/nuvcheck.txt"] = list_file(list);

  ToolRun result = run_check();

  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ(boxes(box, kWarning), result.messages);
  EXPECT_EQ(want, folder_contents(work_dir()));
}

// Findings go to the list as they are found: all of a hundred thousand are
// there, in order, with the control byte of each escaped.
TEST_F(NuvcheckE2e, ListHoldsEveryOneOfManyFindings) {
  const int kLines = 100000;
  std::string accel;
  for (int i = 0; i < kLines; ++i) accel += "x\x01\r\n";
  write_sources({
      {"accel.user", accel},
      {"menu.user", "A = CMD_NEW_TAB\r\n"},
      {"toolbar.user", "NUVTOOLBAR 1\r\n"},
      {"addressbar.user", "NUVADDRESSBAR 1\r\n"},
  });

  ToolRun result = run_check();

  EXPECT_EQ(1, result.exit_code);
  std::string list;
  std::string box = std::to_string(kLines) + " " + kMsgCheckFound + "\n";
  for (int i = 1; i <= kLines; ++i) {
    std::string line =
        "nuvconfs\\accel.user:" + std::to_string(i) + ": " + kMsgCheckNoEquals + " x\\x01";
    if (i <= 10) box += "\n" + line;
    list += line + "\r\n";
  }
  box += std::string("\n") + kMsgCheckMoreBefore + std::to_string(kLines - 10) +
         kMsgCheckMoreAfter + "\n\n" + kMsgCheckListIn + kList;
  EXPECT_EQ(boxes(box, kWarning), result.messages);
  EXPECT_TRUE(read_file(work_dir() + "/nuvconfs/nuvcheck.txt") == list_file(list));
}

// A source saved as UTF-16 with slips in it: the encoding told once, as a
// note after the problems in the box; the list in UTF-8, the source's text
// decoded, a TAB shown as \t.
TEST_F(NuvcheckE2e, Utf16SourceIsReadAndItsSlipsNamed) {
  // 貼り付け = CMD_PASTE, with a TAB before the "=" of the key binding.
  std::map<std::string, std::string> want = write_sources({
      {"accel.user", saved_as(kSavedUtf16Le,
                              "# keys\r\nCMD_PASTE\t= CTRL+V\r\n"
                              "CMD_NEW_TAB = CTRL\xEF\xBC\x8BT\r\n")},
      {"menu.user", saved_as(kSavedUtf8Bom,
                             "\xE8\xB2\xBC\xE3\x82\x8A\xE4\xBB\x98\xE3\x81\x91"
                             " = CMD_PASTE\r\n")},
      {"toolbar.user", "NUVTOOLBAR 1\r\n"},
      {"addressbar.user", "NUVADDRESSBAR 1\r\n"},
  });
  const std::string tab =
      std::string("nuvconfs\\accel.user:2: ") + kMsgCheckTab + " CMD_PASTE\\t (CMD_PASTE?)";
  const std::string plus =
      std::string("nuvconfs\\accel.user:3: ") + kMsgCheckFullWidthPlus + " CTRL\x81\x7bT (CTRL+T?)";
  const std::string utf16 = std::string("nuvconfs\\accel.user: ") + kMsgCheckReadUtf16;
  const std::string utf8 = std::string("nuvconfs\\menu.user: ") + kMsgCheckReadUtf8;
  want["nuvconfs/nuvcheck.txt"] =
      list_file(utf16 + "\r\n" + tab + "\r\n" + plus + "\r\n" + utf8 + "\r\n");

  ToolRun result = run_check();

  EXPECT_EQ(1, result.exit_code);
  std::string box = std::string("2 ") + kMsgCheckFound + "\n\n" + tab + "\n" + plus + "\n" + utf16 +
                    "\n" + utf8 + "\n\n" + kMsgCheckListIn + kList;
  EXPECT_EQ(boxes(box, kWarning), result.messages);
  EXPECT_EQ(want, folder_contents(work_dir()));
}

}  // namespace
