// The frame every compile step of nuvprep runs in: which message each failure
// gives, with which path, and that a failed step keeps the compiled file of
// the last run that worked and leaves no file of its own behind.
#include "compile_step.h"

#include <gtest/gtest.h>

#include <limits.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accel.h"
#include "bar.h"
#include "command_table.h"
#include "folder_snapshot.h"
#include "menu.h"
#include "messages.h"
#include "temp_dir.h"

namespace {

const char* const kSteps[] = {"accel", "menu", "toolbar", "addressbar"};

int run_step(const std::string& name, StepFailure* failure) {
  clear_key_labels();
  fill_command_id_map();
  if (name == "accel") return compile_accel(failure);
  if (name == "menu") return compile_menu(failure);
  return compile_bar(name.c_str(), failure);
}

// A line that each step compiles, so that a source of many of them
// outgrows every buffer on the way to the disk.
std::string line_of(const std::string& name) {
  if (name == "accel") return "CMD_NEW_TAB=CTRL+T\r\n";
  if (name == "menu") return "New=CMD_NEW_TAB\r\n";
  return "CMD_GO=A,B,C,D\r\n";
}

bool is_bar(const std::string& name) { return name == "toolbar" || name == "addressbar"; }

// |names| as folder_names gives them.
std::string sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
  return all;
}

TEST(CompileStep, FailuresKeepTheOldOutputAndTellWhy) {
  static const struct {
    const char* in;
    const char* source;  // nullptr: none
    bool old_conf;
  } cases[] = {
      {"no source, an old output", nullptr, true},
      {"no source, no output", nullptr, false},
      {"empty source, an old output", "", true},
      {"text that ends at once, an old output",
       "\x1a"
       "H\r\n",
       true},
  };
  for (const char* step : kSteps) {
    const std::string name = step;
    const std::string conf = "nuvconfs/" + name + ".conf";
    for (const auto& c : cases) {
      ScopedTempDir temp;
      write_file("nuvconfs/other.user", "");
      if (c.source != nullptr) write_file("nuvconfs/" + name + ".user", c.source);
      if (c.old_conf) write_file(conf, "old");
      StepFailure failure;
      int result = run_step(name, &failure);
      // An empty accelerator or menu source compiles to an empty file; a bar
      // source holds at least its header line.
      bool empty_is_content = c.source != nullptr && !is_bar(name);
      EXPECT_EQ(empty_is_content ? 1 : 0, result) << name << ": " << c.in;
      if (empty_is_content) {
        EXPECT_EQ("", read_file(conf)) << name << ": " << c.in;
      } else {
        EXPECT_EQ(c.source == nullptr ? kMsgCannotAccess : kMsgNoContent, failure.format)
            << name << ": " << c.in;
        EXPECT_EQ("nuvconfs/" + name + ".user", std::string(failure.path)) << name << ": " << c.in;
        EXPECT_EQ(c.old_conf ? "old" : "<missing>", read_file(conf)) << name << ": " << c.in;
      }
      std::vector<std::string> want = {"other.user"};
      if (c.old_conf || empty_is_content) want.push_back(name + ".conf");
      if (c.source != nullptr) want.push_back(name + ".user");
      EXPECT_EQ(sorted(want), folder_names("nuvconfs")) << name << ": " << c.in;
    }
  }
}

TEST(CompileStep, NoFolderIsAnOutputThatCannotBeWritten) {
  for (const char* step : kSteps) {
    ScopedTempDir temp;
    StepFailure failure;
    EXPECT_EQ(0, run_step(step, &failure)) << step;
    EXPECT_EQ(kMsgCannotWrite, failure.format) << step;
    EXPECT_EQ(std::string("nuvconfs/") + step + ".conf", failure.path) << step;
    EXPECT_EQ("", folder_names(".")) << step;
  }
}

// A full disk: the write, flush or close of the new file fails, which is
// reported as an output that cannot be written; the old file stays.
TEST(CompileStep, AFullDiskKeepsTheOldOutput) {
  for (const char* step : kSteps) {
    for (size_t lines : {1, 5000}) {
      ScopedTempDir temp;
      ScopedSmallDisk disk("nuvconfs");
      if (!disk.mounted()) GTEST_SKIP() << "no small disk to fill (mounting needs root)";
      const std::string name = step;
      std::string source = is_bar(name) ? "TOOLBAR\r\n" : "";
      for (size_t i = 0; i < lines; ++i) source += line_of(name);
      write_file("nuvconfs/" + name + ".user", source);
      write_file("nuvconfs/" + name + ".conf", "old");
      disk.fill();
      StepFailure failure;
      EXPECT_EQ(0, run_step(name, &failure)) << name << " " << lines;
      EXPECT_EQ(kMsgCannotWrite, failure.format) << name << " " << lines;
      EXPECT_EQ("nuvconfs/" + name + ".conf", std::string(failure.path)) << name << " " << lines;
      EXPECT_EQ("old", read_file("nuvconfs/" + name + ".conf")) << name << " " << lines;
      EXPECT_EQ(sorted({"filler", name + ".conf", name + ".user"}), folder_names("nuvconfs"))
          << name << " " << lines;
      // The key labels were read all the same: the menu still shows them.
      if (name == "accel") {
        EXPECT_STREQ("CTRL+T", KeyLabelTable[1]) << lines;
      }
    }
  }
}

// Staged, each step's file waits beside the old one until the four are put
// in place together, in their order; one that cannot be put in place (a
// folder now stands at its name) is told apart, the others go in all the
// same, and no new file is left. A discarded one leaves the old file.
TEST(CompileStep, StagedOutputsWaitAndGoInPlaceTogether) {
  ScopedTempDir temp;
  clear_key_labels();
  fill_command_id_map();
  for (const char* step : kSteps) {
    const std::string name = step;
    write_file("nuvconfs/" + name + ".user", (is_bar(name) ? "BAR\r\n" : "") + line_of(name));
    write_file("nuvconfs/" + name + ".conf", "old");
  }
  StagedOutput staged[5] = {};
  StepFailure failure;
  ASSERT_EQ(1, compile_accel(&failure, &staged[0]));
  ASSERT_EQ(1, compile_menu(&failure, &staged[1]));
  ASSERT_EQ(1, compile_bar("toolbar", &failure, &staged[2]));
  ASSERT_EQ(1, compile_bar("addressbar", &failure, &staged[3]));
  ASSERT_EQ(1, compile_bar("toolbar", &failure, &staged[4]));
  for (const char* step : kSteps) {
    EXPECT_EQ("old", read_file(std::string("nuvconfs/") + step + ".conf")) << step;
  }
  const std::string waiting = folder_names("nuvconfs");
  EXPECT_EQ(12, std::count(waiting.begin(), waiting.end(), ' ')) << waiting;  // 4 + 4 + 5 names
  EXPECT_EQ("nuvconfs/menu.conf", staged[1].path);
  discard_staged_output(&staged[4]);
  EXPECT_EQ(nullptr, staged[4].output);
  ASSERT_EQ(0, remove("nuvconfs/menu.conf"));
  write_file("nuvconfs/menu.conf/inside", "inside");

  int placed[5] = {-1, -1, -1, -1, -1};
  int errors[5] = {-1, -1, -1, -1, -1};
  place_staged_outputs(staged, 5, placed, errors);

  EXPECT_EQ(1, placed[0]);
  EXPECT_EQ(0, placed[1]);
  EXPECT_EQ(1, placed[2]);
  EXPECT_EQ(1, placed[3]);
  EXPECT_EQ(1, placed[4]);  // nothing waited
  EXPECT_EQ(0, errors[0]);
  EXPECT_NE(0, errors[1]);  // the system's reason for the folder in the way
  EXPECT_EQ("1\t^T\r\n", read_file("nuvconfs/accel.conf"));
  EXPECT_EQ("inside", read_file("nuvconfs/menu.conf/inside"));
  EXPECT_EQ("BAR\r\nD\tA\tB\tC\t25\r\n", read_file("nuvconfs/toolbar.conf"));
  EXPECT_EQ("BAR\r\nD\tA\tB\tC\t25\r\n", read_file("nuvconfs/addressbar.conf"));
  EXPECT_EQ(sorted({"accel.conf", "accel.user", "menu.conf/", "menu.user", "toolbar.conf",
                    "toolbar.user", "addressbar.conf", "addressbar.user"}),
            folder_names("nuvconfs"));
}

// A body that writes each line's length and its length as a string, and
// answers 1 only when the source held a line: what the frame hands a step.
int lengths_body(LineReader* reader, RecordWriter* writer, SourceChecks* checks) {
  (void)checks;  // "lengths" names no source that nuvcheck checks
  char* line;
  size_t text_length;
  size_t length;
  int lines = 0;
  while ((length = reader_line(reader, &line, &text_length)) > 0) {
    char* to = record_room(writer, 2 * kIdTextSize + 1);
    to = put_id(to, (int)length);
    *to++ = ' ';
    record_end(writer, put_id(to, (int)text_length));
    record_line_end(writer);
    ++lines;
  }
  return lines > 0;
}

TEST(CompileStep, TheFrameReadsTheSourceAndWritesTheOutputOfItsBody) {
  std::string many;
  std::string many_want;
  // More records than the writer holds: all of them reach the file.
  for (int i = 0; i < 20000; ++i) {
    many += "abcdef\r\n";
    many_want += "7 7\r\n";
  }
  static const struct {
    const char* in;
    std::string source;
    std::string want;  // the output, "<missing>" when the step failed
  } cases[] = {
      {"two lines", "ab\r\nc", "3 3\r\n1 1\r\n"},
      {"a NUL byte", std::string("a\0b\r\n", 5), "4 1\r\n"},
      {"no line", "", "<missing>"},
      {"many lines", many, many_want},
  };
  for (const auto& c : cases) {
    ScopedTempDir temp;
    write_file("nuvconfs/lengths.user", c.source);
    StepFailure failure;
    int result = run_compile_step("lengths", lengths_body, &failure, nullptr);
    EXPECT_EQ(c.want != "<missing>" ? 1 : 0, result) << c.in;
    EXPECT_EQ(c.want, read_file("nuvconfs/lengths.conf")) << c.in;
    if (result == 0) {
      EXPECT_EQ(kMsgNoContent, failure.format) << c.in;
      EXPECT_EQ("nuvconfs/lengths.user", failure.path) << c.in;
    }
  }
}

TEST(CompileStep, WriterWritesWhatItWasGivenInOrder) {
  ScopedTempDir dir;
  std::string want;
  FILE* file = open_file("out.bin", "wb");
  ASSERT_NE(nullptr, file);
  RecordWriter writer;
  writer_start(&writer, file);
  static const int ids[] = {0, 7, 46, 50, 99, 100, 1234567, -3, INT_MIN};
  for (int round = 0; round < 3000; ++round) {
    // Bytes that differ from their neighbours, so that a part put from the
    // wrong place shows.
    std::string text;
    for (int i = 0; i < round % 97; ++i) text += (char)('a' + (round + i) % 26);
    char* to = record_room(&writer, text.size() + kIdTextSize + 2);
    to = put_bytes(to, text.data(), text.size());
    *to++ = '\t';
    to = put_id(to, ids[round % 9]);
    *to++ = '\n';
    record_end(&writer, to);
    want += text + "\t" + std::to_string(ids[round % 9]) + "\n";
  }
  // More than the buffer holds, in pieces.
  std::string big(150000, 'q');
  record_bytes(&writer, big.data(), big.size());
  want += big;
  writer_flush(&writer);
  ASSERT_EQ(1, close_file(file));
  EXPECT_EQ(want, read_file("out.bin"));
}

}  // namespace
