// The nuvprep driver: the order of its steps, its messages, the bundled example.
#include "nuvprep.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#include "accel.h"
#include "bar.h"
#include "command_table.h"
#include "fake_platform.h"
#include "finding_list.h"
#include "folder_snapshot.h"
#include "menu.h"
#include "source_check.h"
#include "step_count.h"
#include "temp_dir.h"
#include "version.h"

namespace {

// One pair for each box shown, caption first and text second, in the order in which they appeared.
typedef std::vector<std::pair<std::string, std::string>> Messages;

const char kCaption[] = "nuvprep " NUV_VERSION;
// The tails start with a line break because the path of the file stands before them on a line of
// its own. They are Shift-JIS bytes, to be compared with fake_messages and not with its UTF-8
// form.
const char kCannotWrite[] = "\n\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1";
const char kCannotAccess[] = "\n\x82\xf0\x8e\x51\x8f\xc6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
const char kNoContent[] =
    "\n\x93\xe0\x97\x65\x82\xaa\x82\xc8\x82\xa2\x89\xc2\x94\x5c\x90\xab\x82\xaa\x8d\x82\x82\xa2"
    "\x82\xc5\x82\xb7";
const char kFinished[] = "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd";

std::string messages_text(const Messages& messages) {
  std::string text;
  for (const auto& m : messages) text += "[" + m.first + "] " + m.second + "\n";
  return text;
}

// "\n\n確かめたい行が 4 行あります。\nnuvcheck.exe で場所がわかります"
const char kFourToCheck[] =
    "\n\n\x8a\x6d\x82\xa9\x82\xdf\x82\xbd\x82\xa2\x8d\x73\x82\xaa 4 \x8d\x73\x82\xa0\x82\xe8"
    "\x82\xdc\x82\xb7\x81\x42\nnuvcheck.exe "
    "\x82\xc5\x8f\xea\x8f\x8a\x82\xaa\x82\xed\x82\xa9\x82\xe8"
    "\x82\xdc\x82\xb7";
// "nuvconfs フォルダーがありません\n"
const char kNoFolder[] =
    "nuvconfs \x83\x74\x83\x48\x83\x8b\x83\x5f\x81\x5b\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9"
    "\x82\xf1\n";
// The system's text for a missing file, which follows the tool's own message as a last line.
const char kNoSuchFile[] = "\nNo such file or directory";

// A missing folder ends the run at once with a single warning. With the folder there, each step
// that fails gives its own warning, the next ones still run, and the finishing message comes last
// with the information icon.
TEST(NuvPrep, ReportsEachStepThatCannotOpenItsFilesThenFinishes) {
  const MessageIcon W = kIconWarning, I = kIconInformation;
  static const struct {
    const char* in;  // what nuvconfs holds: "none" (no folder), "empty", "sources"
    std::vector<std::string> want;
    std::vector<MessageIcon> icons;
  } cases[] = {
      // "<folder>" stands for the full path of the temporary folder.
      {"none", {std::string(kNoFolder) + "<folder>/nuvconfs"}, {W}},
      {"empty",
       {std::string("nuvconfs/accel.user") + kCannotAccess + kNoSuchFile,
        std::string("nuvconfs/menu.user") + kCannotAccess + kNoSuchFile,
        std::string("nuvconfs/toolbar.user") + kCannotAccess + kNoSuchFile,
        std::string("nuvconfs/addressbar.user") + kCannotAccess + kNoSuchFile, kFinished},
       {W, W, W, W, I}},
      // Four empty files: nuvcheck's "ファイルが空です" four times.
      {"sources",
       {std::string("nuvconfs/toolbar.user") + kNoContent,
        std::string("nuvconfs/addressbar.user") + kNoContent,
        std::string(kFinished) + kFourToCheck},
       {W, W, I}},
  };
  for (const auto& c : cases) {
    ScopedTempDir temp;
    std::string in = c.in;
    // An unrelated file makes the folder exist while all four sources are missing.
    if (in == "empty") write_file("nuvconfs/other.txt", "");
    if (in == "sources") {
      for (const char* name : {"accel", "menu", "toolbar", "addressbar"}) {
        write_file(std::string("nuvconfs/") + name + ".user", "");
      }
    }
    fake_reset();
    // The status is 1 in all three cases, even where the last box has the information icon: one
    // failed step is enough.
    EXPECT_EQ(1, run_nuvprep()) << c.in;
    Messages want;
    for (std::string text : c.want) {
      // The temporary path is known only at run time, so the 8 characters of the placeholder are
      // replaced here.
      size_t slot = text.find("<folder>");
      if (slot != std::string::npos) text.replace(slot, 8, temp.path());
      want.emplace_back(kCaption, text);
    }
    EXPECT_EQ(want, fake_messages()) << c.in << ":\n" << messages_text(fake_messages());
    EXPECT_EQ(c.icons, fake_icons()) << c.in;
    // Only what compiled is written: a step that failed leaves no file.
    for (const char* name : {"accel", "menu", "toolbar", "addressbar"}) {
      bool compiled =
          in == "sources" && (std::string(name) == "accel" || std::string(name) == "menu");
      // read_file tells an empty file from a missing one: an empty accel or menu source compiles
      // to an empty file, while an empty bar source is refused and leaves none.
      EXPECT_EQ(compiled ? "" : "<missing>", read_file(std::string("nuvconfs/") + name + ".conf"))
          << c.in << " " << name;
    }
    // The run must not create the folder that it misses.
    if (in == "none") {
      EXPECT_TRUE(folder_contents(temp.path()).empty()) << c.in;
    }
  }
}

// Accelerators have to be compiled before the menu, whose lines take their key labels from them.
// CMD_NEW_TAB is bound to CTRL+T, so its menu line ends in "`CTRL+T", a tab and the command's
// number 1; CMD_STOP has no key, and nothing stands after its backquote.
TEST(NuvPrep, CompilesAllFourFilesWithTheKeyLabelsInTheMenu) {
  ScopedTempDir temp;
  write_file("nuvconfs/accel.user", "CMD_NEW_TAB = CTRL+T\r\nCMD_GO=ALT+G\r\n");
  write_file("nuvconfs/menu.user",
             "\x83\x74\x83\x40\x83\x43\x83\x8b{\r\n"                       // ファイル
             "  \x90\x56\x82\xb5\x82\xa2\x83\x5e\x83\x75=CMD_NEW_TAB\r\n"  // 新しいタブ
             "  Stop=CMD_STOP\r\n}\r\n");
  write_file("nuvconfs/toolbar.user", "TOOLBAR\r\nCMD_GO=Go,0,Go,BUTTON\r\n");
  write_file("nuvconfs/addressbar.user", "ADDRESSBAR\r\nEDIT=,-,-\r\n");
  fake_reset();
  EXPECT_EQ(0, run_nuvprep());
  // The two bar headers are not the samples' ones: lines to check.
  std::string two = kFourToCheck;
  // The blanks around the digit belong to the search, so the count alone is exchanged and the rest
  // of the text stays as it is.
  two.replace(two.find(" 4 "), 3, " 2 ");
  EXPECT_EQ(Messages({{kCaption, kFinished + two}}), fake_messages())
      << messages_text(fake_messages());
  EXPECT_EQ(std::vector<MessageIcon>{kIconInformation}, fake_icons());
  // "CTRL+T" becomes "^T" and "ALT+G" becomes "%G", each after the number of its command; the
  // blanks around the first "=" are dropped.
  EXPECT_EQ("1\t^T\r\n25\t%G\r\n", read_file("nuvconfs/accel.conf"));
  EXPECT_EQ(
      "@\t\x83\x74\x83\x40\x83\x43\x83\x8b\r\n"
      ">\t\x90\x56\x82\xb5\x82\xa2\x83\x5e\x83\x75`CTRL+T\t1\r\n"
      ">\tStop`\t26\r\n"
      ".\r\n",
      read_file("nuvconfs/menu.conf"));
  // The type, last in the source line, moves to the front, and the command becomes its number 25
  // at the end.
  EXPECT_EQ("TOOLBAR\r\nBUTTON\tGo\t0\tGo\t25\r\n", read_file("nuvconfs/toolbar.conf"));
  // The empty first value of EDIT stays as an empty column between two tabs.
  EXPECT_EQ("ADDRESSBAR\r\nEDIT\t\t-\t-\r\n", read_file("nuvconfs/addressbar.conf"));
}

// Both runs share one process, so labels kept from the first would show up in the second.
TEST(NuvPrep, EachRunStartsWithEmptyKeyLabels) {
  ScopedTempDir temp;
  write_file("nuvconfs/accel.user", "CMD_NEW_TAB=CTRL+T\r\n");
  write_file("nuvconfs/menu.user", "New=CMD_NEW_TAB\r\n");
  fake_reset();
  run_nuvprep();
  EXPECT_EQ(">\tNew`CTRL+T\t1\r\n", read_file("nuvconfs/menu.conf"));

  // Without its source the accelerator step fails, and the menu is still compiled, now with no
  // label after the backquote.
  unlink("nuvconfs/accel.user");
  run_nuvprep();
  EXPECT_EQ(">\tNew`\t1\r\n", read_file("nuvconfs/menu.conf"));
}

// The disk has room for the small files but not for accel.conf.
TEST(NuvPrep, GoesOnAfterAFailedWrite) {
  ScopedTempDir temp;
  // Declared after the temporary folder, the disk is destroyed before it, as it lies inside.
  ScopedSmallDisk disk("nuvconfs");
  if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill (mounting needs root)";
  std::string bindings;
  // Each binding compiles to the 6 bytes of "1", a tab, "^T" and a line break, so 4000 of them
  // make 24000 bytes, more than the 4 * 4096 = 16384 that fill is given below.
  for (int i = 0; i < 4000; ++i) bindings += "CMD_NEW_TAB=CTRL+T\r\n";
  write_file("nuvconfs/accel.user", bindings);
  write_file("nuvconfs/menu.user", "New=CMD_NEW_TAB\r\n");
  write_file("nuvconfs/toolbar.user", "TOOLBAR\r\n");
  write_file("nuvconfs/addressbar.user", "ADDRESSBAR\r\n");
  // The old file is written before the disk is filled, to show later that a failed write leaves it
  // whole.
  write_file("nuvconfs/accel.conf", "old");
  disk.fill(4 * 4096);
  fake_reset();
  EXPECT_EQ(1, run_nuvprep());
  EXPECT_EQ(Messages({{kCaption, std::string("nuvconfs/accel.conf") + kCannotWrite +
                                     "\nNo space left on device"},
                      {kCaption, kFinished}}),
            fake_messages())
      << messages_text(fake_messages());
  EXPECT_EQ("old", read_file("nuvconfs/accel.conf"));
  // The label is there although accel.conf could not be written: the menu step takes the labels
  // from the compilation in memory, not from the file.
  EXPECT_EQ(">\tNew`CTRL+T\t1\r\n", read_file("nuvconfs/menu.conf"));
  EXPECT_EQ("ADDRESSBAR\r\n", read_file("nuvconfs/addressbar.conf"));
}

// Every compiled file is the reviewed one of tests/e2e/expected, which the
// Windows program gives under Wine too; the sources stay as they were.
TEST(NuvPrep, CompilesTheBundledExample) {
  ScopedTempDir temp;
  const std::string example = std::string(NUV_EXAMPLES_DIR) + "/nuvconfs";
  const std::string expected = std::string(NUV_EXPECTED_DIR) + "/nuvconfs";
  // folder_contents lists a folder as its name with a slash and no bytes, so the map starts with
  // that entry.
  std::map<std::string, std::string> want = {{"nuvconfs/", ""}};
  for (const auto& file : folder_contents(example)) {
    write_file("nuvconfs/" + file.first, file.second);
    want["nuvconfs/" + file.first] = file.second;
  }
  // Without this count an empty or misplaced folder of expected files would weaken the comparison
  // without a sign.
  ASSERT_EQ(4u, folder_contents(expected).size());
  for (const auto& file : folder_contents(expected)) want["nuvconfs/" + file.first] = file.second;

  fake_reset();
  EXPECT_EQ(0, run_nuvprep());
  EXPECT_EQ(Messages({{kCaption, kFinished}}), fake_messages()) << messages_text(fake_messages());
  // The whole tree is compared, so a changed source, a missing result or a stray temporary file
  // fails the test alike.
  EXPECT_EQ(want, folder_contents(temp.path()));
}

// The broken example: nuvprep's count is nuvcheck's nine problems, told
// after "終了しました", and the compiled files are written all the same.
TEST(NuvPrep, CountsWhatNuvcheckWouldFindInTheBrokenExample) {
  ScopedTempDir temp;
  for (const auto& file : folder_contents(std::string(NUV_EXAMPLES_DIR) + "/nuvconfs-broken")) {
    write_file("nuvconfs/" + file.first, file.second);
  }
  fake_reset();
  // Problems in the sources are counted but do not make a step fail, so the status stays 0 and the
  // icon is the information one.
  EXPECT_EQ(0, run_nuvprep());
  // "\n\n確かめたい行が 9 行あります。\nnuvcheck.exe で場所がわかります"
  const std::string nine =
      "\n\n\x8a\x6d\x82\xa9\x82\xdf\x82\xbd\x82\xa2\x8d\x73\x82\xaa 9 \x8d\x73\x82\xa0\x82\xe8"
      "\x82\xdc\x82\xb7\x81\x42\nnuvcheck.exe "
      "\x82\xc5\x8f\xea\x8f\x8a\x82\xaa\x82\xed\x82\xa9\x82\xe8"
      "\x82\xdc\x82\xb7";
  EXPECT_EQ(Messages({{kCaption, kFinished + nine}}), fake_messages())
      << messages_text(fake_messages());
  EXPECT_EQ(std::vector<MessageIcon>{kIconInformation}, fake_icons());
  std::vector<Finding> all;
  FindingVector sink(&all);
  // The checker reads the same folder on its own, so the nine of the message is compared with a
  // second count and not just with a fixed text.
  check_all_sources(&sink);
  EXPECT_EQ(9u, problem_count(all));
  for (const char* name : {"accel", "menu", "toolbar", "addressbar"}) {
    EXPECT_NE("<missing>", read_file(std::string("nuvconfs/") + name + ".conf")) << name;
  }
}

// Every file of the fuzz corpus as each of the four sources: the problems
// that the step counts while it compiles are those nuvcheck finds.
TEST(NuvPrep, CountsWhatNuvcheckFindsInEveryCorpusFile) {
  ScopedTempDir temp;
  std::filesystem::create_directories("nuvconfs");
  size_t files = 0;
  unsigned long counted_somewhere = 0;
  for (const auto& folder : std::filesystem::directory_iterator(NUV_FUZZ_CORPUS_DIR)) {
    const std::string target = folder.path().filename().string();
    // Other targets' folders are passed over, and their files do not count towards the minimum
    // below.
    if (target != "fuzz_accel" && target != "fuzz_menu" && target != "fuzz_bar" &&
        target != "fuzz_nuvcheck") {
      continue;
    }
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
      const std::string bytes = read_file(file.path().string());
      ++files;
      for (int kind = 0; kind < kSourceCount; ++kind) {
        const std::string name = source_name((SourceKind)kind);
        const std::string path = "nuvconfs/" + name + ".user";
        // The bytes have to stand under the step's own file name, because count_with_step is given
        // the kind alone while check_source is given the path.
        write_file(path, bytes);
        unsigned long counted = count_with_step((SourceKind)kind);
        std::vector<Finding> findings;
        check_source((SourceKind)kind, path.c_str(), &findings);
        EXPECT_EQ(problem_count(findings), counted) << file.path() << " as " << name;
        // The sum shows at the end that the two counts did not agree merely by being 0 for every
        // file.
        counted_somewhere += counted;
      }
    }
  }
  // At least 20 files must have been read, or a nearly empty corpus would pass with hardly a
  // comparison made.
  EXPECT_LE(20u, files);
  EXPECT_LT(0u, counted_somewhere);  // the corpus holds broken sources
}

}  // namespace
