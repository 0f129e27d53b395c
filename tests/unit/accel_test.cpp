// The accelerator compiler: records, key labels, skipped lines and failures.
#include "accel.h"

#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "messages.h"
#include "temp_dir.h"

namespace {

// Compiles |source| as nuvconfs/accel.user in the current folder, with the
// tables as a run starts them; the output's bytes go to |conf|.
int compile(const std::string& source, std::string* conf, StepFailure* failure) {
  write_file("nuvconfs/accel.user", source);
  clear_key_labels();
  fill_command_id_map();
  int result = compile_accel(failure);
  *conf = read_file("nuvconfs/accel.conf");
  return result;
}

// Each case is the word between "ALT" and the key "A" of a combination:
// a word on both sides of which the line's blanks are never trimmed.
TEST(Accel, ModifierWordsMatchWholeWordsInAnyCase) {
  static const struct {
    const char* in;
    const char* want;  // null: no modifier
  } cases[] = {
      {"CTRL", "^"},
      {"ctrl", "^"},
      {"Ctrl", "^"},
      {"SHIFT", "+"},
      {"shIFT", "+"},
      {"ALT", "%"},
      {"alt", "%"},
      {"CTRL ", 0},
      {" CTRL", 0},
      {"\tALT", 0},
      {"CTR", 0},
      {"CTRLX", 0},
      {"WIN", 0},
      {"", 0},
      {"\x82\x60LT", 0},
      // Bytes that set 0x20 would fold onto a letter or onto the "+".
      {"\x03TRL", 0},
      {"\x01LT", 0},
      {"\x13HIFT", 0},
      {"CTRL\x0b", 0},
      {"AL\x14", 0},
  };
  fill_command_id_map();
  for (const auto& c : cases) {
    std::string line = std::string("CMD_NEW_TAB=ALT+") + c.in + "+A\r\n";
    std::string bytes = line;  // cut in place; its NUL follows the line
    AccelLine parts;
    AccelLineKind kind = classify_accel_line(&bytes[0], line.size(), &parts);
    if (c.want != 0) {
      EXPECT_EQ(kAccelBinding, kind) << "\"" << c.in << "\"";
      EXPECT_EQ(std::string("%") + c.want + "A", std::string(parts.symbols, parts.symbols_length))
          << "\"" << c.in << "\"";
    } else {
      EXPECT_EQ(kAccelNotModifier, kind) << "\"" << c.in << "\"";
      EXPECT_STREQ(c.in, kind == kAccelNotModifier ? parts.bad_word : "<no bad word>")
          << "\"" << c.in << "\"";
    }
  }
}

TEST(Accel, CompilesBindingsIntoRecordsAndKeyLabels) {
  static const struct {
    const char* in;
    const char* want;   // accel.conf
    int id;             // the slot of KeyLabelTable to look at
    const char* label;  // what it holds afterwards
  } cases[] = {
      {"CMD_NEW_TAB = CTRL+T\r\n", "1\t^T\r\n", 1, "CTRL+T"},
      {"CMD_NEW_TAB=CTRL+T\n", "1\t^T\r\n", 1, "CTRL+T"},
      {"CMD_NEW_TAB=CTRL+T", "1\t^T\r\n", 1, "CTRL+T"},
      {"CMD_NEW_TAB  =   ctrl+shift+t\r\n", "1\t^+t\r\n", 1, "ctrl+shift+t"},
      {"CMD_QUIT=ALT+F4\r\n", "5\t%F4\r\n", 5, "ALT+F4"},
      {"CMD_RELOAD=F5\r\n", "27\tF5\r\n", 27, "F5"},
      {"CMD_STOP=CTRL+SHIFT+ALT+DEL\r\n", "26\t^+%DEL\r\n", 26, "CTRL+SHIFT+ALT+DEL"},
      {"CMD_STOP=CTRL+SHIFT+ALT+CTRL+X\r\n", "26\t^+%CTRL\r\n", 26, "CTRL+SHIFT+ALT+CTRL+X"},
      {"CMD_STOP=CTRL+\r\n", "26\t^\r\n", 26, "CTRL+"},
      {"CMD_STOP=CTRL+T \r\n", "26\t^T \r\n", 26, "CTRL+T "},
      {"CMD_STOP=\tF5\r\n", "26\t\tF5\r\n", 26, "\tF5"},
      {"CMD_STOP=\x83\x7b\r\n", "26\t\x83\x7b\r\n", 26, "\x83\x7b"},
      // Words are not trimmed, and only modifier words may stand before the key.
      {"CMD_STOP=CTRL + T\r\n", "", 26, ""},
      {"CMD_STOP=WIN+R\r\n", "", 26, ""},
      {"CMD_STOP=+\r\n", "", 26, ""},
      {"CMD_STOP=\tCTRL+T\r\n", "", 26, ""},
      {"CMD_GO=F5\r\nCMD_GO=WIN+R\r\n", "25\tF5\r\n", 25, "F5"},
      // Names are compared byte for byte; unknown ones give ID 0.
      {"cmd_new_tab=CTRL+T\r\n", "0\t^T\r\n", 0, "CTRL+T"},
      {" CMD_NEW_TAB=CTRL+T\r\n", "0\t^T\r\n", 1, ""},
      {"CMD_NEW_TAB\t=CTRL+T\r\n", "0\t^T\r\n", 0, "CTRL+T"},
      // Two bindings of one command: two records, the last label stays.
      {"CMD_FIND=CTRL+F\r\nCMD_FIND=F3\r\n", "11\t^F\r\n11\tF3\r\n", 11, "F3"},
      // Comments only in column one; lines that do not split are skipped.
      {"#CMD_FIND=CTRL+F\r\n", "", 11, ""},
      {" #CMD_FIND=CTRL+F\r\n", "0\t^F\r\n", 0, "CTRL+F"},
      {"CMD_FIND\r\n=CTRL+F\r\nCMD_FIND=\r\nCMD_FIND=   \r\n   =F3\r\n\r\n", "", 11, ""},
      {"", "", 11, ""},
  };
  for (const auto& c : cases) {
    ScopedTempDir temp;
    std::string conf;
    StepFailure failure;
    EXPECT_EQ(1, compile(c.in, &conf, &failure)) << c.in;
    EXPECT_EQ(c.want, conf) << c.in;
    EXPECT_STREQ(c.label, KeyLabelTable[c.id]) << c.in;
  }
}

// Combinations of each length around the sizes of a word, with keys of
// such lengths, ending at each place of the line: the record has the
// symbols and the key, the label the combination as written.
TEST(Accel, CombinationsOfEveryLengthAtEveryPlace) {
  static const char* const modifiers[][2] = {
      {"", ""},
      {"CTRL+", "^"},
      {"shift+", "+"},
      {"Alt+", "%"},
      {"ctrl+alt+", "^%"},
      {"CTRL+SHIFT+", "^+"},
      {"CTRL+SHIFT+ALT+", "^+%"},
  };
  for (const auto& modifier : modifiers) {
    for (size_t key_length : {1, 8, 9, 16, 17, 40}) {
      for (size_t blanks : {0, 4, 9, 20}) {
        for (const char* after : {"", "+X", "+"}) {
          std::string key;
          for (size_t i = 0; i < key_length; ++i) key.push_back("F0123456789"[i % 11]);
          std::string combination = modifier[0] + key + after;
          std::string line = "CMD_GO" + std::string(blanks, ' ') + "=" + combination + "\r\n";
          bool dropped = after[0] != '\0';
          bool bad = dropped && strlen(modifier[1]) < 3;  // the key has a "+" after it
          ScopedTempDir temp;
          std::string conf;
          StepFailure failure;
          EXPECT_EQ(1, compile(line, &conf, &failure));
          EXPECT_EQ(bad ? "" : "25\t" + std::string(modifier[1]) + key + "\r\n", conf) << line;
          EXPECT_EQ(bad ? "" : combination, KeyLabelTable[25]) << line;
        }
      }
    }
  }
}

TEST(Accel, KeyCombinationLongerThan99BytesIsDropped) {
  static const struct {
    size_t length;
    bool accepted;
  } cases[] = {{98, true}, {99, true}, {100, false}, {500, false}, {8000, false}};
  for (const auto& c : cases) {
    ScopedTempDir temp;
    std::string key = "CTRL+" + std::string(c.length - 5, 'K');
    std::string conf;
    StepFailure failure;
    // The first binding shows that a dropped one leaves the slot alone.
    EXPECT_EQ(1, compile("CMD_GO=F5\r\nCMD_GO=" + key + "\r\n", &conf, &failure));
    std::string want = "25\tF5\r\n";
    if (c.accepted) want += "25\t^" + key.substr(5) + "\r\n";
    EXPECT_EQ(want, conf) << c.length;
    EXPECT_EQ(c.accepted ? key : std::string("F5"), KeyLabelTable[25]) << c.length;
  }
}

TEST(Accel, LongLinesArriveInPiecesOf8191Bytes) {
  static const struct {
    size_t filler;  // bytes between "#" and the binding
    const char* want;
  } cases[] = {
      {8180, ""},            // 8191 bytes with the LF: one comment line
      {8181, ""},            // the LF alone is the second piece
      {8189, "0\tF5\r\n"},   // the second piece is "MD_GO=F5"
      {8190, "25\tF5\r\n"},  // the second piece is the whole binding
  };
  for (const auto& c : cases) {
    ScopedTempDir temp;
    std::string conf;
    StepFailure failure;
    EXPECT_EQ(1, compile("#" + std::string(c.filler, 'x') + "CMD_GO=F5\r\n", &conf, &failure));
    EXPECT_EQ(c.want, conf) << c.filler;
  }
}

}  // namespace
