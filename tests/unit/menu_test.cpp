// The menu compiler: each kind of line, nesting, Shift-JIS braces, failures.
#include "menu.h"

#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "messages.h"
#include "temp_dir.h"

namespace {

// Compiles |source| as nuvconfs/menu.user in the current folder. CMD_NEW_TAB
// (1) has the key label CTRL+T and CMD_NEW_BROWSER (0) ALT+N; the others none.
int compile(const std::string& source, std::string* conf, StepFailure* failure) {
  write_file("nuvconfs/menu.user", source);
  clear_key_labels();
  fill_command_id_map();
  strcpy(KeyLabelTable[1], "CTRL+T");
  strcpy(KeyLabelTable[0], "ALT+N");
  int result = compile_menu(failure);
  *conf = read_file("nuvconfs/menu.conf");
  return result;
}

TEST(Menu, CompilesEachKindOfLine) {
  static const struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"", ""},
      {"# comment\r\n#New=CMD_NEW_TAB\r\n", ""},
      {" \t \r\n\r\n", ""},
      {" #New=CMD_NEW_TAB\r\n", ">\t#New`CTRL+T\t1\r\n"},
      {"\t New tab \t=  CMD_NEW_TAB \t\r\n", ">\tNew tab \t`CTRL+T\t1\r\n"},
      {"Go=CMD_GO\r\n", ">\tGo`\t25\r\n"},
      {"Go=cmd_go\r\n", ">\tGo`ALT+N\t0\r\n"},
      {"Go=\tCMD_GO\r\n", ">\tGo`ALT+N\t0\r\n"},
      {"Go=CMD_GO}\r\n", ">\tGo`ALT+N\t0\r\n"},
      {"Go{=CMD_GO\r\n", ">\tGo{`\t25\r\n"},
      {"Go=\r\nGo\r\n=CMD_GO\r\n", ""},
      {"{\r\n", "@\t\r\n"},
      {"File \t{\r\n", "@\tFile\r\n"},
      {"-x {\r\n", "@\t-x\r\n"},
      {"}x{\r\n", "@\t}x\r\n"},
      {"a=b {\r\n", "@\ta=b\r\n"},
      {"--- x=CMD_GO\r\n", "-\r\n"},
      {"Marks{=shiori}\r\n", "@\tMarks\tshiori\r\n"},
      {"Marks {  =  shiori }\r\n", "@\tMarks \tshiori \r\n"},
      {"Marks{=}\r\n", "@\tMarks\t\r\n"},
      // The trail bytes of ボ (0x83 0x7B) and マ (0x83 0x7D) are braces.
      {"\x83\x7b\r\n", "@\t\x83\r\n"},
      {"\x83\x7b=CMD_GO\r\n", ">\t\x83\x7b`\t25\r\n"},
      {"\x83\x7b=\x83\x7d\r\n", "@\t\x83\t\x83\r\n"},
      {"Go=\x83\x7d\r\n", ">\tGo`ALT+N\t0\r\n"},
      {"\x83\x7d\r\n\x83\x7d=CMD_GO\r\n", ">\t\x83\x7d`\t25\r\n"},
      {"\x83\x81\x83\x6a\x83\x85\x81\x5b=CMD_NEW_TAB\r\n",
       ">\t\x83\x81\x83\x6a\x83\x85\x81\x5b`CTRL+T\t1\r\n"},
  };
  for (const auto& c : cases) {
    ScopedTempDir temp;
    std::string conf;
    StepFailure failure;
    EXPECT_EQ(1, compile(c.in, &conf, &failure)) << c.in;
    EXPECT_EQ(c.want, conf) << c.in;
  }
}

// An item's record ends in its command's key label and ID, whatever their
// length: labels up to the longest a slot holds (99 bytes), around the
// 32 bytes of "`<label>\t<ID>\r\n" that are put as one block, on items one
// after another, so that what a block puts past a short record is
// overwritten by the next.
TEST(Menu, ItemRecordsEndInTheirKeyLabelOfAnyLength) {
  static const size_t lengths[] = {0, 1, 25, 26, 27, 28, 29, 98, 99};
  for (size_t length : lengths) {
    ScopedTempDir temp;
    write_file("nuvconfs/menu.user", "New=CMD_NEW_TAB\r\nGo=CMD_GO\r\nNew=CMD_NEW_TAB\r\n-\r\n");
    clear_key_labels();
    fill_command_id_map();
    std::string label(length, 'K');
    if (length > 0) label[length - 1] = 'Z';
    strcpy(KeyLabelTable[1], label.c_str());
    strcpy(KeyLabelTable[25], label.substr(0, length / 2).c_str());
    StepFailure failure;
    ASSERT_EQ(1, compile_menu(&failure)) << length;
    EXPECT_EQ(">\tNew`" + label + "\t1\r\n>\tGo`" + label.substr(0, length / 2) +
                  "\t25\r\n>\tNew`" + label + "\t1\r\n-\r\n",
              read_file("nuvconfs/menu.conf"))
        << length;
  }
}

TEST(Menu, BlocksNestAndEndAtTheirBraces) {
  static const struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"File{\r\n  New=CMD_NEW_TAB\r\n  -\r\n  Sub{\r\n    Go=CMD_GO\r\n  }\r\n}\r\nEnd=CMD_GO\r\n",
       "@\tFile\r\n>\tNew`CTRL+T\t1\r\n-\r\n@\tSub\r\n>\tGo`\t25\r\n.\r\n.\r\n>\tEnd`\t25\r\n"},
      {"File{\nGo=CMD_GO\n}\n", "@\tFile\r\n>\tGo`\t25\r\n.\r\n"},
      {"} the end\r\nGo=CMD_GO\r\n", ".\r\n"},
      {"A{\r\n}\r\n}\r\n}\r\nGo=CMD_GO\r\n", "@\tA\r\n.\r\n.\r\n"},
      {"A{\r\nB{\r\nGo=CMD_GO\r\n", "@\tA\r\n@\tB\r\n>\tGo`\t25\r\n"},
      // マ on a line of its own closes nothing; the "}" does.
      {"\x83\x7b\r\nGo=CMD_GO\r\n\x83\x7d\r\n}\r\nAfter=CMD_GO\r\n",
       "@\t\x83\r\n>\tGo`\t25\r\n.\r\n>\tAfter`\t25\r\n"},
  };
  for (const auto& c : cases) {
    ScopedTempDir temp;
    std::string conf;
    StepFailure failure;
    EXPECT_EQ(1, compile(c.in, &conf, &failure)) << c.in;
    EXPECT_EQ(c.want, conf) << c.in;
  }
}

TEST(Menu, NestingOf100000LevelsCompiles) {
  ScopedTempDir temp;
  const int depth = 100000;
  std::string source, want;
  for (int i = 0; i < depth; ++i) source += "L{\r\n", want += "@\tL\r\n";
  source += "Go=CMD_GO\r\n", want += ">\tGo`\t25\r\n";
  for (int i = 0; i < depth; ++i) source += "}\r\n", want += ".\r\n";
  source += "After=CMD_NEW_TAB\r\n}\r\nLost=CMD_GO\r\n", want += ">\tAfter`CTRL+T\t1\r\n.\r\n";
  std::string conf;
  StepFailure failure;
  EXPECT_EQ(1, compile(source, &conf, &failure));
  EXPECT_TRUE(conf == want) << "menu.conf of " << conf.size() << " bytes differs";
}

TEST(Menu, LongLinesArriveInPiecesOf8191Bytes) {
  static const struct {
    std::string in;
    std::string want;
  } cases[] = {
      // A piece of 8191 bytes that ends in "{", then the LF alone.
      {std::string(8190, 'a') + "{\r\nGo=CMD_GO\r\n",
       "@\t" + std::string(8190, 'a') + "\r\n>\tGo`\t25\r\n"},
      // The "{" begins the second piece.
      {std::string(8191, 'a') + "{\r\n", "@\t\r\n"},
      // A comment's second piece is a line of its own.
      {"#" + std::string(8190, 'x') + "Go=CMD_GO\r\n", ">\tGo`\t25\r\n"},
      {"#" + std::string(8189, 'x') + "Go=CMD_GO\r\n", ">\to`\t25\r\n"},
      {"#" + std::string(8181, 'x') + "Go=CMD_GO\r\n", ""},  // the LF alone
      {"#" + std::string(8180, 'x') + "Go=CMD_GO\r\n", ""},  // 8191 bytes with the LF
  };
  for (const auto& c : cases) {
    ScopedTempDir temp;
    std::string conf;
    StepFailure failure;
    EXPECT_EQ(1, compile(c.in, &conf, &failure)) << c.in.size();
    EXPECT_TRUE(c.want == conf) << c.in.size() << " bytes give " << conf.substr(0, 80);
  }
}

}  // namespace
