// The command-line text after the program's name.
#include <gtest/gtest.h>

#include "entry.h"

namespace {

// A quoted program name ends at its closing quote, with or without a blank behind it; an unclosed
// one takes the whole text. Control bytes such as 0x01 are skipped like blanks, but blanks after
// the arguments stay.
TEST(CommandLine, TextFollowsProgramNameAndItsBlanks) {
  static const struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"nuvmarks.exe", ""},
      {"nuvmarks.exe   ", ""},
      {"nuvmarks.exe a b ", "a b "},
      {"C:\\nuv\\nuvmarks.exe\t\"C:\\a b\\x.txt\"", "\"C:\\a b\\x.txt\""},
      {"\"C:\\Program Files\\nuv\\nuvmarks.exe\" x", "x"},
      {"\"C:\\Program Files\\nuv\\nuvmarks.exe\"x", "x"},
      {"\"C:\\unclosed quote", ""},
      {"\"\"  y", "y"},
      {"a.exe\x01\x1f\x20z", "z"},
      {"C:\\\x95\x5c\\a.exe \x95\x5c.txt", "\x95\x5c.txt"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.want, command_text_after_program(c.in)) << c.in;
}

}  // namespace
