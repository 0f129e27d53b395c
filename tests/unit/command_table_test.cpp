// The command table, the name-to-ID lookup and the key label table.
#include "command_table.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "compile_step.h"
#include "line_utils.h"
#include "platform.h"
#include "temp_dir.h"

namespace {

TEST(CommandTable, LookupYieldsTheBrowsersIds) {
  static const struct {
    const char* in;
    int want;
  } cases[] = {
      {"CMD_NEW_BROWSER", 0},
      {"CMD_NEW_TAB", 1},
      {"CMD_CLOSE_TAB_EXCEPT_THIS", 4},
      {"CMD_SET_CHARSET_UTF8", 15},
      {"CMD_SHOW_SHIORI_BAR", 16},
      {"CMD_VIEW_SOURCE", 17},
      {"CMD_GO", 25},
      {"CMD_FOCUS_NEXT", 32},
      {"CMD_BTN_DOWN_BACK_HISTORY", 47},
      {"CMD_BTN_DOWN_TAB_HISTORY", 50},
      {"", 46},
      {"cmd_new_tab", 0},
      {"CMD_NEW_TAB ", 0},
      {" CMD_NEW_TAB", 0},
      {"CMD_NEW_TAB\t", 0},
      {"CMD_UNKNOWN", 0},
  };
  fill_command_id_map();
  for (const auto& c : cases) {
    EXPECT_EQ(c.want, lookup_command_id(c.in)) << "\"" << c.in << "\"";
  }
}

TEST(CommandTable, MapHoldsEachNameOnceWithTheEmptyNameLast) {
  fill_command_id_map();
  // 37 commands and one entry for the fourteen empty names.
  EXPECT_EQ(38u, CommandIdMap.size());
  for (int id = 0; id < kCommandCount; ++id) {
    bool gap = id >= 33 && id <= 46;
    EXPECT_EQ(gap, CommandTable[id][0] == '\0') << "ID " << id;
    if (!gap) {
      EXPECT_EQ(id, CommandIdMap.at(CommandTable[id])) << CommandTable[id];
    }
  }
  EXPECT_EQ(46, CommandIdMap.at(""));
}

// A name that is no command's answers 0 however often it is asked, and the
// names around it keep their IDs.
TEST(CommandTable, UnknownNameYieldsZeroOnEveryLookup) {
  fill_command_id_map();
  static const char* const names[] = {"CMD_NEW_WINDOW", "CMD_NEW_TA", "CMD_NEW_TABS", "CMD_",
                                      "CMD_NEW_BROWSER\x82\xa0"};
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* name : names) {
      EXPECT_EQ(0, lookup_command_id(name)) << "\"" << name << "\" pass " << pass;
    }
    EXPECT_EQ(1, lookup_command_id("CMD_NEW_TAB")) << "pass " << pass;
    fill_command_id_map();  // a new run fills the map again
  }
}

TEST(CommandTable, ClearKeyLabelsEmptiesEverySlot) {
  for (int id = 0; id < kCommandCount; ++id) strcpy(KeyLabelTable[id], "CTRL+X");
  clear_key_labels();
  for (int id = 0; id < kCommandCount; ++id) EXPECT_STREQ("", KeyLabelTable[id]) << "ID " << id;
}

TEST(CommandTable, FailStepKeepsMessageAndPath) {
  StepFailure failure;
  EXPECT_EQ(0, fail_step(&failure, "%s\n!", "nuvconfs/menu.user"));
  EXPECT_STREQ("%s\n!", failure.format);
  EXPECT_EQ("nuvconfs/menu.user", failure.path);
  // The export and the conversion name paths of any length: never cut.
  std::string long_path = "/" + std::string(2000, 'p') + "/bookmark.html";
  EXPECT_EQ(0, fail_step(&failure, "%s", long_path.c_str()));
  EXPECT_EQ(long_path, failure.path);
}

// Every line of the file at |path|, opened in |mode|, as |read| gives them,
// each followed by "|".
template <typename Read>
std::string lines_of(const char* path, const char* mode, Read read) {
  FILE* file = open_file(path, mode);
  if (file == nullptr) return "<cannot open>";
  std::string lines;
  std::string line;
  while (read(file, &line)) lines += line + "|";
  close_file(file);
  return lines;
}

// The lines of |source| as text mode and the line limit make them, whole:
// CR LF read as LF, nothing after a 0x1A byte, pieces of kLineLimit - 1.
std::string model_lines(const std::string& source) {
  std::string text;
  for (size_t i = 0; i < source.size() && source[i] != '\x1a'; ++i) {
    if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n') continue;
    text += source[i];
  }
  std::string lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t length = lf == std::string::npos ? text.size() - start : lf - start + 1;
    if (length > kLineLimit - 1) length = kLineLimit - 1;
    lines += text.substr(start, length) + "|";
    start += length;
  }
  return lines;
}

TEST(CommandTable, ReaderGivesTheLinesOfReadLine) {
  const std::string x8190(8190, 'x');
  static const struct {
    std::string in;
  } cases[] = {
      {""},
      {"a\r\nb\r\n"},
      {"a\r\nb"},
      {"\n\n\r\n"},
      {std::string("a\0b\r\nc\r\n", 8)},
      {std::string(8190, 'x') + "\r\n" + "y\r\n"},
      {std::string(8191, 'x') + "\r\n" + "y"},
      {std::string(8192, 'x')},
      {std::string(20000, 'x') + "\r\n"},
      {std::string(65535, 'x') + "\r\n" + std::string(70000, 'z') + "\r\nend"},
      {std::string("\0\0a\0\r\n\0\r\nb\0", 11)},
      {std::string(65534, 'x') + std::string("\0y\0\r\nz\0", 7)},
      {std::string(8191, 'x') + std::string("\0\r\n", 3)},
      // Lone CRs stay; a CR LF is one LF wherever the buffer ends.
      {"\r"},
      {"a\rb\r\r\n\r"},
      {"\r\r\n\n\r\n\r"},
      {x8190 + "\r\r\n" + "y"},
      {x8190 + "\r\n\r\n"},
      {std::string(8189, 'x') + "\r\r\n"},
      {std::string(8191, 'x') + "\r"},
      {std::string(65535, 'x') + "\r\n" + "y\r\n"},
      {std::string(65536 - 8191, 'x') + "\r\n" + std::string(8189, 'y') + "\r\nz"},
      {std::string(3, 'x') + "\n" + std::string(65531, 'y') + "\r" + "\r\n"},
      // A 0x1A byte ends the text, also right after a CR.
      {std::string("a\r\n\x1a") + "b\r\n"},
      {"a\r\x1a\n"},
      {"\x1a"},
      {std::string(65536, 'x') + "\x1a" + "y"},
      {std::string(65535, 'x') + "\r\x1a\n"},
  };
  ScopedTempDir dir;
  for (const auto& c : cases) {
    write_file("in.txt", c.in);
    char buffer[kLineBufferSize];
    std::string want = lines_of("in.txt", "r", [&](FILE* file, std::string* line) {
      if (!read_line(buffer, file)) return false;
      *line = buffer;
      return true;
    });
    LineReader reader;
    bool started = false;
    std::string whole;
    std::string got = lines_of("in.txt", "rb", [&](FILE* file, std::string* line) {
      if (!started) reader_start(&reader, file);
      started = true;
      char* text;
      size_t text_length = 0;
      size_t length = reader_line(&reader, &text, &text_length);
      if (length == 0) return false;
      // The length as a string: the bytes before the first NUL.
      EXPECT_EQ(strlen(text), text_length) << c.in.substr(0, 20);
      EXPECT_LE(text_length, length);
      whole += std::string(text, length) + "|";
      *line = std::string(text, text_length);
      return true;
    });
    EXPECT_EQ(want, got) << c.in.substr(0, 20) << " (" << c.in.size() << " bytes)";
    EXPECT_EQ(model_lines(c.in), whole) << c.in.substr(0, 20) << " (" << c.in.size() << " bytes)";
  }
}

TEST(CommandTable, WriterWritesWhatItWasGivenInOrder) {
  ScopedTempDir dir;
  std::string want;
  FILE* file = open_file("out.bin", "wb");
  ASSERT_NE(nullptr, file);
  RecordWriter writer;
  writer_start(&writer, file);
  static const int ids[] = {0, 7, 46, 50, 1234567, -3};
  for (int round = 0; round < 3000; ++round) {
    std::string text(round % 97, (char)('a' + round % 26));
    record_text(&writer, text.c_str());
    record_char(&writer, '\t');
    record_id(&writer, ids[round % 6]);
    record_char(&writer, '\n');
    want += text + "\t" + std::to_string(ids[round % 6]) + "\n";
  }
  std::string big(150000, 'q');
  record_text(&writer, big.c_str());
  want += big;
  writer_flush(&writer);
  ASSERT_EQ(1, close_file(file));
  EXPECT_EQ(want, read_file("out.bin"));
}

}  // namespace
