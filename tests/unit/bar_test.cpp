// The bar compiler: the header line, the three record forms, failures.
#include "bar.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "messages.h"
#include "temp_dir.h"

namespace {

// Compiles |source| as nuvconfs/toolbar.user in the current folder.
int compile(const std::string& source, std::string* conf, StepFailure* failure) {
  write_file("nuvconfs/toolbar.user", source);
  fill_command_id_map();
  int result = compile_bar("toolbar", failure);
  *conf = read_file("nuvconfs/toolbar.conf");
  return result;
}

TEST(Bar, CopiesTheHeaderLineAsRead) {
  static const struct {
    std::string in;
    std::string want;
  } cases[] = {
      {"NUVBAR 1\r\n", "NUVBAR 1\r\n"},
      {"NUVBAR 1", "NUVBAR 1"},
      {"NUVBAR 1\n", "NUVBAR 1\r\n"},
      {"#CMD_GO = A, B, C, D \r\n", "#CMD_GO = A, B, C, D \r\n"},
      {" \t\r\nCMD_GO=A,B,C\r\n", " \t\r\nCMD_GO\tA\tB\tC\r\n"},
      {"\r\n\r\n", "\r\n"},
      {"H\rx\r\n", "H\rx\r\n"},
      // 8191 bytes of header, then its LF read as a line of its own.
      {std::string(8191, 'h') + "\r\n", std::string(8191, 'h')},
      {std::string(8190, 'h') + "\r\n", std::string(8190, 'h') + "\r\n"},
      {std::string(8191, 'h') + "CMD_GO=A,B,C\r\n", std::string(8191, 'h') + "CMD_GO\tA\tB\tC\r\n"},
  };
  for (const auto& c : cases) {
    ScopedTempDir temp;
    std::string conf;
    StepFailure failure;
    EXPECT_EQ(1, compile(c.in, &conf, &failure)) << c.in.substr(0, 40);
    EXPECT_TRUE(c.want == conf) << c.in.substr(0, 40) << " gives " << conf.substr(0, 40);
  }
}

TEST(Bar, ReordersThreeFourAndFiveFields) {
  static const struct {
    const char* in;    // the line after the header
    const char* want;  // the records after the header
  } cases[] = {
      {"CMD_GO=A,B,C\r\n", "CMD_GO\tA\tB\tC\r\n"},
      {"CMD_GO=A,B,C,D\r\n", "D\tA\tB\tC\t25\r\n"},
      {"CMD_GO=A,B,C,D,E\r\n", "D\tE\tA\tB\tC\t25\r\n"},
      {"CMD_GO=A,B,C,D,E\n", "D\tE\tA\tB\tC\t25\r\n"},
      {"CMD_GO=A,B,C,D,E", "D\tE\tA\tB\tC\t25\r\n"},
      {"CMD_GO   =  A , \tB\t,C ,  D  \t\r\n", "D\tA\tB\tC\t25\r\n"},
      {"CMD_GO=A,B,\r\n", "CMD_GO\tA\tB\t\r\n"},
      {"CMD_GO=A, \t ,,D\r\n", "D\tA\t\t\t25\r\n"},
      {"CMD_GO=\x96\xdf\x82\xe9,back.bmp,\x96\xdf\x82\xe9,1\r\n",
       "1\t\x96\xdf\x82\xe9\tback.bmp\t\x96\xdf\x82\xe9\t25\r\n"},
      // The key: blanks before it and tabs after it stay, spaces after it go.
      {" CMD_GO=A,B,C,D\r\n", "D\tA\tB\tC\t0\r\n"},
      {"CMD_GO\t=A,B,C,D\r\n", "D\tA\tB\tC\t0\r\n"},
      {"cmd_go=A,B,C,D\r\n", "D\tA\tB\tC\t0\r\n"},
      {"   =A,B,C,D\r\n", "D\tA\tB\tC\t46\r\n"},
      {" #x =A,B,C\r\n", " #x\tA\tB\tC\r\n"},
      {"SPACER\t=A,B,C\r\n", "SPACER\t\tA\tB\tC\r\n"},
      // Only column one makes a comment.
      {"#CMD_GO=A,B,C,D\r\n", ""},
      // Too few or too many fields, or no split.
      {"CMD_GO=A\r\n", ""},
      {"CMD_GO=A,B\r\n", ""},
      {"CMD_GO=A,B,C,D,E,F\r\n", ""},
      {"CMD_GO=A,B,C,D,E,F,G\r\n", ""},
      {"CMD_GO=,,,,,\r\n", ""},
      {"CMD_GO=   \r\n", ""},
      {"CMD_GO=\r\n", ""},
      {"=A,B,C\r\n", ""},
      {"CMD_GO A,B,C\r\n", ""},
      {"\r\n", ""},
  };
  for (const auto& c : cases) {
    ScopedTempDir temp;
    std::string conf;
    StepFailure failure;
    EXPECT_EQ(1, compile(std::string("H\r\n") + c.in, &conf, &failure)) << c.in;
    EXPECT_EQ(std::string("H\r\n") + c.want, conf) << c.in;
  }
}

// The fields as a button's record takes them: the value cut at every ","
// and each field trimmed of its spaces and tabs; none for a line of fewer
// than three or more than five.
std::string record_of(const std::string& key, const std::string& value) {
  std::vector<std::string> fields(1);
  for (char c : value) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (value.empty() || fields.size() < 3 || fields.size() > 5) return "";
  for (std::string& field : fields) {
    size_t first = field.find_first_not_of(" \t");
    size_t last = field.find_last_not_of(" \t");
    field = first == std::string::npos ? "" : field.substr(first, last - first + 1);
  }
  std::string record = fields.size() == 3 ? key : fields[3];
  if (fields.size() == 5) record += "\t" + fields[4];
  for (size_t i = 0; i < 3; ++i) record += "\t" + fields[i];
  if (fields.size() > 3) record += "\t25";
  return record + "\r\n";
}

TEST(Bar, CutsTheFieldsWhereverTheCommasFall) {
  // The first field's length moves every "," across the places of a word
  // and the value's end across its words; the others hold blanks on either
  // side, none, or nothing at all.
  static const char* const rests[][5] = {
      {"B", "C", "", "", ""},       {" B ", "\tC\t", " D", "E ", ""},
      {"", "", "", "", ""},         {"BBBBBBBBB", " C", "DDDDDDD", "", ""},
      {"  ", "\t", " ", "\t ", ""}, {"B", "C", "D", "E", "F"},
      {"B", "C", "D", "E", "F,G"},  {"BBBBBBBBBBBBBBBB", "C ", " D", "", ""},
  };
  static const int counts[] = {3, 5, 3, 4, 5, 5, 5, 4};
  std::string source = "H\r\n";
  std::string want = "H\r\n";
  for (size_t first = 0; first <= 17; ++first) {
    for (size_t r = 0; r < sizeof rests / sizeof rests[0]; ++r) {
      for (int extra = 0; extra <= 2; ++extra) {
        // extra: one field fewer, as listed, one more.
        int count = counts[r] - 1 + extra;
        std::string value(first, 'A');
        for (int i = 1; i < count; ++i) value += std::string(",") + (i <= 5 ? rests[r][i - 1] : "");
        source += "CMD_GO = " + value + "\r\n";
        want += record_of("CMD_GO", value);
      }
    }
  }
  ScopedTempDir temp;
  std::string conf;
  StepFailure failure;
  EXPECT_EQ(1, compile(source, &conf, &failure));
  EXPECT_EQ(want, conf);
}

TEST(Bar, CompilesTheAddressBarFromItsOwnFiles) {
  ScopedTempDir temp;
  write_file("nuvconfs/addressbar.user", "ADDRESSBAR\r\nCMD_GO=Go,go.bmp,Go,0\r\n");
  write_file("nuvconfs/toolbar.user", "TOOLBAR\r\n");
  fill_command_id_map();
  StepFailure failure;
  EXPECT_EQ(1, compile_bar("addressbar", &failure));
  EXPECT_EQ("ADDRESSBAR\r\n0\tGo\tgo.bmp\tGo\t25\r\n", read_file("nuvconfs/addressbar.conf"));
  EXPECT_EQ("<missing>", read_file("nuvconfs/toolbar.conf"));
}

}  // namespace
