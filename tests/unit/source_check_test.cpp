// nuvcheck's checks: the findings each kind of line gives, the sources that
// give none, the suggestions, and the lines and the box that tell them.
#include "source_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "command_table.h"
#include "finding_list.h"
#include "messages.h"
#include "sjis.h"
#include "step_count.h"
#include "temp_dir.h"

namespace {

struct Want {
  unsigned long line;
  FindingKind kind;
};

bool operator==(const Want& a, const Want& b) { return a.line == b.line && a.kind == b.kind; }
void PrintTo(const Want& want, std::ostream* out) {
  *out << "{" << want.line << ", " << want.kind << "}";
}

// The findings of |bytes| as the source |source|, in a fresh folder.
std::vector<Finding> check(SourceKind source, const std::string& bytes) {
  ScopedTempDir temp;
  std::string path = std::string("nuvconfs/") + source_name(source) + ".user";
  write_file(path, bytes);
  fill_command_id_map();
  std::vector<Finding> findings;
  check_source(source, path.c_str(), &findings);
  return findings;
}

// The problems that nuvprep's step for |source| counts in |bytes| while it
// compiles them, on its own classification of each line.
unsigned long counted_by_step(SourceKind source, const std::string& bytes) {
  ScopedTempDir temp;
  write_file(std::string("nuvconfs/") + source_name(source) + ".user", bytes);
  return count_with_step(source);
}

std::vector<Want> lines_and_kinds(const std::vector<Finding>& findings) {
  std::vector<Want> got;
  for (const Finding& f : findings) got.push_back(Want{f.line, f.kind});
  return got;
}

// The lines of the findings of |kind|, in order.
std::vector<unsigned long> lines_of_kind(const std::vector<Finding>& findings, FindingKind kind) {
  std::vector<unsigned long> lines;
  for (const Finding& f : findings) {
    if (f.kind == kind) lines.push_back(f.line);
  }
  return lines;
}

const std::string kLong(8191, 'A');  // one full piece

TEST(SourceCheck, FindsEveryLineThatNuvprepPassesOver) {
  static const struct {
    SourceKind source;
    std::string in;
    std::vector<Want> want;
  } cases[] = {
      // accel.user
      {kAccelSource, "CMD_NEW_TAB = CTRL+T\r\n", {}},
      {kAccelSource, "# CMD_X = Y\r\n\r\n  \t\r\nCMD_COPY=CTRL+C\n", {}},
      {kAccelSource, "CMD_NEW_TAB CTRL+T\r\n", {{1, kFindNoEquals}}},
      {kAccelSource,
       "x\r\n= CTRL+T\r\nCMD_COPY=\r\n",
       {{1, kFindNoEquals}, {2, kFindEmptyPart}, {3, kFindEmptyPart}}},
      {kAccelSource, "  = CTRL+T\r\n", {{1, kFindEmptyPart}}},
      {kAccelSource, "CMD_COPY = WIN+C\r\n", {{1, kFindNotModifier}}},
      {kAccelSource, "CMD_COPY = CTRL + C\r\n", {{1, kFindBlankInKey}}},
      {kAccelSource, "CMD_COPY = CTRL+SHIFT+ALT+CTRL+X\r\n", {{1, kFindTooManyWords}}},
      {kAccelSource, "CMD_COPY = CTRL+SHIFT+ALT+X\r\n", {}},
      {kAccelSource, "CMD_COPY = " + std::string(100, 'K') + "\r\n", {{1, kFindKeyTooLong}}},
      {kAccelSource, "CMD_COPY = " + std::string(99, 'K') + "\r\n", {}},
      {kAccelSource, "CMD_COPYY = CTRL+C\r\n", {{1, kFindUnknownCommand}}},
      {kAccelSource,
       "cmd_copy = CTRL+C\r\nCMD_COPY\t= CTRL+C\r\n",
       {{1, kFindUnknownCommand}, {2, kFindTab}}},
      {kAccelSource, "CMD_COPYY = WIN+C\r\n", {{1, kFindUnknownCommand}, {1, kFindNotModifier}}},
      {kAccelSource, "CMD_COPY = CTRL+C\r\nCMD_CUT = ctrl+C\r\n", {{2, kFindKeyTaken}}},
      {kAccelSource, "CMD_COPY = CTRL+C\r\nCMD_COPY = CTRL+INS\r\n", {{2, kFindBoundAgain}}},
      {kAccelSource, "CMD_COPY = CTRL+C\r\nCMD_CUT = CTRL+c\r\n", {}},
      // menu.user
      {kMenuSource, "F {\r\n  A = CMD_COPY\r\n  -\r\n}\r\nB{ = SHIORI}\r\n", {}},
      {kMenuSource, "F {\r\n  A = CMD_COPYY\r\n}\r\n", {{2, kFindUnknownCommand}}},
      {kMenuSource,
       "A = CMD_NEW_BROWSER\r\nB = cmd_copy\r\nC = CMD_COPY}\r\n",
       {{2, kFindUnknownCommand}, {3, kFindUnknownCommand}}},
      {kMenuSource,
       "F {\r\n  A CMD_COPY\r\n  = CMD_COPY\r\n  B =\r\n}\r\n",
       {{2, kFindNotMenuLine}, {3, kFindEmptyPart}, {4, kFindEmptyPart}, {1, kFindEmptySubmenu}}},
      {kMenuSource, "  # A = CMD_COPY\r\n  #x\r\n", {{2, kFindNotMenuLine}}},
      {kMenuSource, "A = CMD_COPY\r\n}\r\nB = CMD_CUT\r\nC = CMD_PASTE\r\n", {{2, kFindMenuEnds}}},
      {kMenuSource, "A = CMD_COPY\r\n}\r\n\r\n# end\r\n", {}},
      {kMenuSource,
       "F {\r\n  G {\r\n    A = CMD_COPY\r\n",
       {{1, kFindUnclosed}, {2, kFindUnclosed}}},
      {kMenuSource, "F {\r\n# nothing\r\n}\r\nG {\r\n  -\r\n}\r\n", {{1, kFindEmptySubmenu}}},
      // A "#" after blanks makes no comment in the menu.
      {kMenuSource, "F {\r\n  # nothing\r\n}\r\n", {{2, kFindNotMenuLine}, {1, kFindEmptySubmenu}}},
      {kMenuSource, "F {\r\n  G {\r\n  }\r\n}\r\n", {{2, kFindEmptySubmenu}}},
      // ボ is 0x83 0x7B: the line ends in the byte of "{".
      {kMenuSource, "\x83{\x83{\r\n  A = CMD_COPY\r\n}\r\n", {{1, kFindBraceByte}}},
      {kMenuSource, "  \x83{\x83{ \t\r\n  A = CMD_COPY\r\n}\r\n", {{1, kFindBraceByte}}},
      // A blank or a whole ボ before the "{" makes it a "{" of its own.
      {kMenuSource, "\x83{\x83 {\r\n  A = CMD_COPY\r\n}\r\n", {{1, kFindNotSjis}}},
      {kMenuSource, "\x83{{\r\n  A = CMD_COPY\r\n}\r\n", {}},
      {kMenuSource, "{\r\n  A = CMD_COPY\r\n}\r\n", {}},
      // toolbar.user and addressbar.user
      {kToolbarSource, "NUVTOOLBAR 1\r\nCMD_GO = a, 1, b, BUTTON\r\nLABEL = a, -, -\r\n", {}},
      {kToolbarSource,
       "H\r\nCMD_GO = a\r\nCMD_GO = a, 1\r\nCMD_GO = a,1,b,c,d,e\r\n",
       {{2, kFindFieldCount}, {3, kFindFieldCount}, {4, kFindFieldCount}}},
      {kToolbarSource,
       "H\r\nCMD_GO a, 1, b\r\n= a, 1, b\r\n",
       {{2, kFindNoEquals}, {3, kFindEmptyPart}}},
      {kToolbarSource,
       "H\r\n \t \r\nCMD_GO =\r\nCMD_GO a=\r\n",
       {{3, kFindEmptyPart}, {4, kFindEmptyPart}}},
      {kAddressbarSource, "NUVADDRESSBAR 1\r\nCMD_GO = a, 1, b, BUTTON\r\n", {}},
      {kAddressbarSource, "NUVADDRESSBAR 1 \r\nCMD_GO = a, 1, b, BUTTON\r\n", {{1, kFindHeader}}},
      {kToolbarSource,
       "NUVTOOLBAR 1\r\nCMD_GOO = a, 1, b, BUTTON\r\n CMD_GO = a, 1, b, CHECK, 0\r\n   = a, 1, b, "
       "DROPDOWN\r\n",
       {{2, kFindUnknownCommand}, {3, kFindLeadingBlank}, {4, kFindUnknownCommand}}},
      {kAddressbarSource, "NUVADDRESSBAR 1\r\nCMD_GOO = a, 1, b\r\n", {}},
      {kAddressbarSource, "H\r\nCMD_SEEK = a, 1, b, BUTTON, 0, 9\r\n", {{2, kFindFieldCount}}},
      // every source
      {kAccelSource, "", {{0, kFindEmpty}}},
      {kToolbarSource, "", {{0, kFindEmpty}}},
      {kMenuSource,
       "A = CMD_COPY\r\n" + kLong + "B = CMD_CUT\r\nC = CMD_PASTE\r\n",
       {{2, kFindLongLine}, {2, kFindNotMenuLine}}},
      // あ (0x82 0xA0) cut by the limit: its halves are no bytes of their own to
      // find, but nuvprep passes over the second piece; 0x82 before a blank is.
      {kAccelSource,
       "#" + kLong.substr(2) + "\x82\xa0\r\n",
       {{1, kFindLongLine}, {1, kFindNoEquals}}},
      {kAccelSource,
       "#" + kLong.substr(2) + "\x82\x20\r\n",
       {{1, kFindLongLine}, {1, kFindNotSjis}}},
      // Exactly 8191 bytes and the line end: the second piece is the line end alone.
      {kAccelSource, "#" + kLong.substr(1) + "\r\nCMD_CUT = CTRL+X\r\n", {}},
      {kAccelSource, "#" + kLong.substr(1) + "CMD_CUT = CTRL+X\r\n", {{1, kFindLongLine}}},
      {kAccelSource,
       "CMD_CUT = CTRL+\x82\r\nCMD_COPY = \xff\r\n",
       {{1, kFindNotSjis}, {2, kFindNotSjis}}},
      {kAccelSource,
       "CMD_CUT = \x80\r\nCMD_COPY = \x82\x20\r\n",
       {{1, kFindNotSjis}, {2, kFindNotSjis}}},
      {kMenuSource, "\xe3\x83\x95\xe3\x82\xa1 {\r\n  A = CMD_COPY\r\n}\r\n", {{1, kFindUtf8}}},
      // UTF-8 begins with 0xC2 to 0xF4, the edges included, after a Shift-JIS
      // line that keeps the file Shift-JIS; one byte beyond them begins none.
      {kMenuSource, "\x82\xa0 = CMD_CUT\r\nA\xc2\xa9 = CMD_COPY\r\n", {{2, kFindUtf8}}},
      {kMenuSource, "\x82\xa0 = CMD_CUT\r\nA\xf4\x80\x80\x80 = CMD_COPY\r\n", {{2, kFindUtf8}}},
      {kMenuSource, "\x82\xa0 = CMD_CUT\r\nA\xc1\xa9 = CMD_COPY\r\n", {}},
      {kMenuSource, "\x82\xa0 = CMD_CUT\r\nA\xf5\x80\x80\x80 = CMD_COPY\r\n", {{2, kFindNotSjis}}},
      {kAccelSource, "\xef\xbb\xbf# comment\r\n", {{0, kFindReadUtf8}}},
      {kMenuSource, "\x82\xa0 = CMD_COPY\r\n\xb1\xb2 = CMD_CUT\r\n", {}},
      {kAccelSource,
       "CMD_CUT = CTRL+X\r\nCMD_COPY = CTRL+C\x1a\r\nCMD_PASTE = CTRL+V\r\n",
       {{2, kFindEndOfText}}},
      {kAccelSource, "CMD_CUT = CTRL+X\r\n\x1a", {}},
      {kAccelSource, std::string("CMD_CUT = CTRL+X\0 \r\n", 20), {{1, kFindNulByte}}},
      // Only the text before the NUL counts: the byte after it is nuvprep's to ignore.
      {kAccelSource, std::string("CMD_CUT = CTRL+X\0\xff\r\n", 20), {{1, kFindNulByte}}},
  };
  for (const auto& c : cases) {
    std::vector<Finding> findings = check(c.source, c.in);
    EXPECT_EQ(c.want, lines_and_kinds(findings))
        << source_name(c.source) << ": " << c.in.substr(0, 80);
    // nuvprep counts the same problems on the steps' own classification.
    EXPECT_EQ(problem_count(findings), counted_by_step(c.source, c.in))
        << source_name(c.source) << ": " << c.in.substr(0, 80);
  }
}

// Thousands of key forms, more than the table of forms starts with, each
// still knows the command it was bound to first.
TEST(SourceCheck, KeyTakenAmongThousandsOfKeys) {
  std::string in;
  for (int i = 0; i < 3000; ++i) {
    std::string key = "CTRL+K" + std::to_string(i);
    // Each form once to CMD_COPY and once more to the same command.
    in += "CMD_COPY = " + key + "\r\nCMD_COPY = " + key + "\r\n";
  }
  // Line 6001 takes the first form, 6002 the last, 6003 a new one.
  in += "CMD_CUT = CTRL+K0\r\nCMD_PASTE = ctrl+K2999\r\nCMD_NEW_TAB = CTRL+K3000\r\n";
  std::vector<Finding> findings = check(kAccelSource, in);
  EXPECT_EQ(std::vector<unsigned long>({6001, 6002}), lines_of_kind(findings, kFindKeyTaken));
  // Every line after the first binds CMD_COPY again.
  EXPECT_EQ(5999u + 2u, findings.size());
  EXPECT_EQ(problem_count(findings), counted_by_step(kAccelSource, in));
}

// Forms of every length up to well past eight bytes, each beside forms that
// differ from it in one byte, at every place: only the same form is taken.
TEST(SourceCheck, KeyTakenOnlyByTheSameForm) {
  std::string in;
  std::vector<unsigned long> want;
  unsigned long line = 0;
  for (size_t length = 1; length <= 20; ++length) {
    const std::string key(length, '0');
    in += "CMD_COPY = CTRL+" + key + "\r\n";
    ++line;
    for (size_t place = 0; place < length; ++place) {
      std::string other = key;
      other[place] = '1';
      in += "CMD_CUT = CTRL+" + other + "\r\n";
      ++line;
    }
  }
  for (size_t length = 1; length <= 20; ++length) {
    in += "CMD_PASTE = CTRL+" + std::string(length, '0') + "\r\n";
    want.push_back(++line);
  }
  std::vector<Finding> findings = check(kAccelSource, in);
  EXPECT_EQ(want, lines_of_kind(findings, kFindKeyTaken));
  EXPECT_EQ(problem_count(findings), counted_by_step(kAccelSource, in));
}

// Keys of every length up to well past sixteen bytes with a tab at every
// place, and without one: only those with the tab are named. The bytes
// "!" (0x21) and 0x7F are the ends of those that are no blank, and a byte
// from 0x80 on is none either.
TEST(SourceCheck, TabInKeysOfEveryLengthAtEveryPlace) {
  std::string in;
  std::vector<unsigned long> want;
  unsigned long line = 0;
  for (size_t length = 1; length <= 24; ++length) {
    std::string key;
    for (size_t i = 0; i < length; ++i) key.push_back("K\x7f!"[i % 3]);
    in += "CMD_COPY = " + key + "\r\nCMD_COPY = \xa0" + key + "\r\n";
    line += 2;
    for (size_t place = 0; place < length; ++place) {
      std::string other = key;
      other[place] = '\t';
      in += "CMD_COPY = " + other + "\r\n";
      want.push_back(++line);
    }
  }
  std::vector<Finding> findings = check(kAccelSource, in);
  EXPECT_EQ(want, lines_of_kind(findings, kFindTab));
  EXPECT_EQ(problem_count(findings), counted_by_step(kAccelSource, in));
}

TEST(SourceCheck, MissingFileIsOneFinding) {
  ScopedTempDir temp;
  fill_command_id_map();
  std::vector<Finding> findings;
  check_source(kMenuSource, "nuvconfs/menu.user", &findings);
  std::vector<Want> want = {{0, kFindMissing}};
  EXPECT_EQ(want, lines_and_kinds(findings));
}

TEST(SourceCheck, FindingsCarryTheOffendingTextAndTheNearestName) {
  static const struct {
    SourceKind source;
    const char* in;
    const char* text;
    const char* suggestion;  // null: none
  } cases[] = {
      {kAccelSource, "CMD_COPYY = CTRL+C\r\n", "CMD_COPYY", "CMD_COPY"},
      {kAccelSource, "CMD_COPY = CTRL+WIN+C\r\n", "WIN", 0},
      {kAccelSource, "CMD_COPY = +C\r\n", "+C", 0},
      {kMenuSource, "A = cmd_new_tab\r\n", "cmd_new_tab", "CMD_NEW_TAB"},
      {kMenuSource, "A = CMD_NOTHING_LIKE_IT\r\n", "CMD_NOTHING_LIKE_IT", 0},
      {kMenuSource, "   \x83{\x83{   \r\n}\r\n", "   \x83{\x83{   ", 0},
      {kToolbarSource, "NUVTOOLBAR 1\r\nCMD_GO\t= a, 1, b, BUTTON\r\n", "CMD_GO\\t", "CMD_GO"},
      {kToolbarSource, "H\r\nCMD_GO = a, 1\r\n", "CMD_GO = a, 1", 0},
  };
  for (const auto& c : cases) {
    std::vector<Finding> findings = check(c.source, c.in);
    ASSERT_FALSE(findings.empty()) << c.in;
    EXPECT_EQ(c.text, findings[0].text) << c.in;
    EXPECT_EQ(c.suggestion ? c.suggestion : "", findings[0].suggestion) << c.in;
  }
}

// The slips people make in a text editor, each giving exactly its finding:
// kind, line, text as shown (control bytes escaped) and suggestion, never
// the text as written.
TEST(SourceCheck, NamesEachSlipWithWhatWasMeant) {
  static const struct {
    SourceKind source;
    std::string in;
    FindingKind kind;
    unsigned long line;
    std::string text;
    std::string suggestion;
  } cases[] = {
      // A full-width space (0x81 0x40) before the "=", a TAB before or after it.
      {kAccelSource, "CMD_PASTE\x81\x40= CTRL+V\r\n", kFindFullWidthSpace, 1, "CMD_PASTE\x81\x40",
       "CMD_PASTE"},
      {kAccelSource, "CMD_PASTE\t= CTRL+V\r\n", kFindTab, 1, "CMD_PASTE\\t", "CMD_PASTE"},
      {kAccelSource, "CMD_PASTE =\tCTRL+V\r\n", kFindTab, 1, "\\tCTRL+V", "CTRL+V"},
      {kAccelSource,
       "CMD_PASTE = \x81\x40"
       "CTRL+V\r\n",
       kFindFullWidthSpace, 1,
       "\x81\x40"
       "CTRL+V",
       "CTRL+V"},
      // An indented line: the name holds the blanks.
      {kAccelSource, "# keys\r\n  CMD_PASTE = CTRL+V\r\n", kFindLeadingBlank, 2, "  CMD_PASTE",
       "CMD_PASTE"},
      {kAccelSource,
       "\x81\x40"
       "CMD_PASTE = CTRL+V\r\n",
       kFindLeadingBlank, 1,
       "\x81\x40"
       "CMD_PASTE",
       "CMD_PASTE"},
      {kAccelSource, "CMD_ PASTE = CTRL+V\r\n", kFindBlankInName, 1, "CMD_ PASTE", "CMD_PASTE"},
      // Blanks after and inside the key, a full-width plus (0x81 0x7B).
      {kAccelSource, "CMD_PASTE = CTRL+V \r\n", kFindBlankAfterKey, 1, "CTRL+V ", "CTRL+V"},
      {kAccelSource, "CMD_NEW_TAB = CTRL + T\r\n", kFindBlankInKey, 1, "CTRL + T", "CTRL+T"},
      {kAccelSource, "CMD_NEW_TAB = CTRL+ T\r\n", kFindBlankInKey, 1, "CTRL+ T", "CTRL+T"},
      // Longer keys, the blank in their first eight bytes, in the last ones.
      {kAccelSource, "CMD_NEW_TAB = CTRL+SHIFT+ALT +T\r\n", kFindBlankInKey, 1, "CTRL+SHIFT+ALT +T",
       "CTRL+SHIFT+ALT+T"},
      {kAccelSource, "CMD_NEW_TAB = CTRL +SHIFT+ALT+T\r\n", kFindBlankInKey, 1, "CTRL +SHIFT+ALT+T",
       "CTRL+SHIFT+ALT+T"},
      {kAccelSource, "CMD_NEW_TAB = CTRL+SHIFT+ALT+T\t\r\n", kFindTab, 1, "CTRL+SHIFT+ALT+T\\t",
       "CTRL+SHIFT+ALT+T"},
      // Keys of four to seven bytes, the blank in the first four bytes only,
      // in both of the two four-byte words that cover the key (in the last
      // only: "CTRL+ T" above).
      {kAccelSource,
       "CMD_RELOAD = \x81\x40"
       "F12\r\n",
       kFindFullWidthSpace, 1,
       "\x81\x40"
       "F12",
       "F12"},
      {kAccelSource, "CMD_PASTE = ALT +V\r\n", kFindBlankInKey, 1, "ALT +V", "ALT+V"},
      {kAccelSource, "CMD_STOP = F12\t\r\n", kFindTab, 1, "F12\\t", "F12"},
      {kAccelSource,
       "CMD_SEL_ALL = CTRL\x81\x7b"
       "A\r\n",
       kFindFullWidthPlus, 1,
       "CTRL\x81\x7b"
       "A",
       "CTRL+A"},
      // A bar line that lost its hint or a comma: three fields, no button.
      {kToolbarSource,
       "NUVTOOLBAR 1\r\nCMD_RELOAD = \x8d\xc4\x93\xc7\x82\xdd\x8d\x9e\x82\xdd, 3, BUTTON\r\n",
       kFindFieldsMissing, 2, "CMD_RELOAD = \x8d\xc4\x93\xc7\x82\xdd\x8d\x9e\x82\xdd, 3, BUTTON",
       ""},
      {kAddressbarSource, "NUVADDRESSBAR 1\r\nCMD_HOME = Home, 4 Home page, BUTTON\r\n",
       kFindFieldsMissing, 2, "CMD_HOME = Home, 4 Home page, BUTTON", ""},
      {kToolbarSource, "NUVTOOLBAR 1\r\nCMD_STOP = Stop, 2, Stop, BUTON\r\n", kFindUnknownKind, 2,
       "BUTON", "BUTTON"},
      {kToolbarSource, "NUVTOOLBAR 1\r\nCMD_STOP = Stop, 2, Stop, DROPDWN, 1\r\n", kFindUnknownKind,
       2, "DROPDWN", "DROPDOWN"},
      {kToolbarSource, "NUVTOOLBAR 1\r\nCMD_STOP = Stop, 2, Stop, BIG\r\n", kFindUnknownKind, 2,
       "BIG", ""},
      // A changed header before a button; the first line is copied as it is.
      {kToolbarSource, "CMD_GO = Go, 9, Go, BUTTON\r\nCMD_STOP = Stop, 2, Stop, BUTTON\r\n",
       kFindHeader, 1, "CMD_GO = Go, 9, Go, BUTTON", ""},
      {kAddressbarSource, "NUVADDRESSBAR 2\r\nCMD_GO = Go, 9, Go, BUTTON\r\n", kFindHeader, 1,
       "NUVADDRESSBAR 2", ""},
      // menu.user: a full-width indent, the bytes of "{" and "}" and of "\".
      {kMenuSource, "\x81\x40\x81\x40\x96\xdf\x82\xe9 = CMD_GO_BACK\r\n", kFindLabelIndent, 1,
       "\x81\x40\x81\x40\x96\xdf\x82\xe9", ""},
      {kMenuSource,
       "\x81\x40"
       "F {\r\n  A = CMD_COPY\r\n}\r\n",
       kFindLabelIndent, 1,
       "\x81\x40"
       "F",
       ""},
      {kMenuSource, "\x83\x89\x83x\x83\x8b\x83{ = \x96\xbc\x91O\x83}\r\n", kFindBraceByte, 1,
       "\x83\x89\x83x\x83\x8b\x83{ = \x96\xbc\x91O\x83}", ""},
      {kMenuSource, "\x95\x5c = CMD_COPY\r\n", kFindYenByte, 1, "\x95\x5c", ""},
      {kMenuSource, "A = CMD_COPY\x81\x40\r\n", kFindFullWidthSpace, 1, "CMD_COPY\x81\x40",
       "CMD_COPY"},
      {kMenuSource, "A =\tCMD_COPY\r\n", kFindTab, 1, "\\tCMD_COPY", "CMD_COPY"},
      // Control bytes of a source are shown escaped.
      {kAccelSource, "CMD_\x01PASTE\r\n", kFindNoEquals, 1, "CMD_\\x01PASTE", ""},
      {kAccelSource, "CMD_PASTE\rCTRL+V\r\n", kFindNoEquals, 1, "CMD_PASTE\\rCTRL+V", ""},
  };
  for (const auto& c : cases) {
    std::vector<Finding> findings = check(c.source, c.in);
    ASSERT_EQ(1u, findings.size()) << c.in;
    EXPECT_EQ(c.kind, findings[0].kind) << c.in;
    EXPECT_EQ(c.line, findings[0].line) << c.in;
    EXPECT_EQ(c.text, findings[0].text) << c.in;
    EXPECT_EQ(c.suggestion, findings[0].suggestion) << c.in;
  }
}

TEST(SourceCheck, LongTextIsCutBeforeADoubleByteCharacter) {
  // 116 bytes of ASCII and then あ: the cut after 117 bytes would split it.
  std::string in = "CMD_COPY = CTRL+" + std::string(111, 'K') + "\x82\xa0ZZZZZ\r\n";
  std::vector<Finding> findings = check(kAccelSource, in);
  ASSERT_EQ(1u, findings.size());
  EXPECT_EQ(kFindKeyTooLong, findings[0].kind);
  EXPECT_EQ("CTRL+" + std::string(111, 'K') + "...", findings[0].text);
}

TEST(SourceCheck, NearestCommandFoldsCaseAndStaysClose) {
  static const struct {
    const char* in;
    const char* want;  // null: none
  } cases[] = {
      {"CMD_COPYY", "CMD_COPY"},
      {"CMD_COPY ", "CMD_COPY"},
      {"cmd_go", "CMD_GO"},
      {"CMD_GOO", "CMD_GO"},
      {"CMD_G", "CMD_GO"},
      {"CMD_RELAOD", "CMD_RELOAD"},
      {"CMD_NEWTAB", "CMD_NEW_TAB"},
      {"NEW_TAB", 0},
      {"", 0},
      {"ADDRESS_EDIT", 0},
      {"CMD_CLOSE_TAB_EXCEPT", "CMD_CLOSE_TAB_EXCEPT_THIS"},
  };
  for (const auto& c : cases) {
    const char* got = nearest_command(c.in);
    EXPECT_STREQ(c.want ? c.want : "(none)", got ? got : "(none)") << c.in;
  }
}

// The bundled example compiles as its comments say, so it gives no problem;
// its two commands bound twice on purpose are the notes.
TEST(SourceCheck, BundledExampleHasNoProblem) {
  for (int source = 0; source < kSourceCount; ++source) {
    std::string name = source_name((SourceKind)source);
    std::string bytes = read_file(std::string(NUV_EXAMPLES_DIR) + "/nuvconfs/" + name + ".user");
    ASSERT_NE("<missing>", bytes) << name;
    std::vector<Finding> findings = check((SourceKind)source, bytes);
    EXPECT_EQ(0u, problem_count(findings)) << name;
    std::vector<Want> want;
    if (source == kAccelSource) want = {{9, kFindBoundAgain}, {42, kFindBoundAgain}};
    EXPECT_EQ(want, lines_and_kinds(findings)) << name;
  }
}

TEST(SourceCheck, ValidFuzzSeedsGiveNoFinding) {
  static const struct {
    SourceKind source;
    const char* seed;
  } cases[] = {
      {kAccelSource, "fuzz_accel/modifiers_crlf.user"},
      {kMenuSource, "fuzz_menu/example.user"},
      {kMenuSource, "fuzz_menu/nested_crlf.user"},
      {kToolbarSource, "fuzz_bar/toolbar.user"},
      {kAddressbarSource, "fuzz_bar/addressbar.user"},
      {kToolbarSource, "fuzz_bar/header_only.user"},
  };
  for (const auto& c : cases) {
    std::string bytes = read_file(std::string(NUV_FUZZ_CORPUS_DIR) + "/" + c.seed);
    ASSERT_NE("<missing>", bytes) << c.seed;
    EXPECT_EQ(std::vector<Want>{}, lines_and_kinds(check(c.source, bytes))) << c.seed;
  }
}

// Whether |text| reads as Shift-JIS, walked a character at a time: the
// plain form of the test that the checks make eight bytes at a time.
bool reads_as_sjis(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = (unsigned char)text[i];
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) {
      ++i;
    } else if (is_sjis_lead(c) && i + 1 < text.size() &&
               is_sjis_trail((unsigned char)text[i + 1])) {
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

TEST(SourceCheck, NotSjisExactlyWhereTheCharacterWalkSaysSo) {
  // The edges of every byte kind, and bytes that lead and end characters
  // both, in comment lines whose ASCII before them moves them across the
  // words of the test; the first line reads as UTF-8, so that no other is
  // taken for it. Most are ASCII, single bytes and lead bytes with a byte
  // that may end them, as in a label; some any byte at all.
  static const unsigned char kAscii[] = {0x09, 0x20, 0x28, 0x3F, 0x40,
                                         0x41, 0x5C, 0x7B, 0x7E, 0x7F};
  static const unsigned char kSingle[] = {0xA1, 0xB1, 0xDF};
  static const unsigned char kLead[] = {0x81, 0x83, 0x93, 0x95, 0x9F, 0xE0, 0xEA, 0xFC};
  static const unsigned char kTrail[] = {0x40, 0x5C, 0x7B, 0x7E, 0x80, 0x81, 0x93,
                                         0x9F, 0xA0, 0xA1, 0xDF, 0xE0, 0xFC};
  static const unsigned char kAny[] = {0x09, 0x20, 0x3F, 0x40, 0x7E, 0x7F, 0x80, 0x81, 0x9F,
                                       0xA0, 0xA1, 0xDF, 0xE0, 0xFC, 0xFD, 0xFE, 0xFF};
  std::mt19937 random(23);
  auto pick = [&random](const unsigned char* bytes, size_t count) {
    return (char)bytes[random() % count];
  };
  std::string bytes = "# \xe3\x81\x82\r\n";
  std::vector<unsigned long> want;
  for (unsigned long line = 2; line <= 4000; ++line) {
    std::string text = "#" + std::string(random() % 20, 'a');
    size_t count = random() % 24;
    for (size_t k = 0; k < count; ++k) {
      switch (random() % 16) {
        case 0:
          text += pick(kAny, sizeof kAny);
          break;
        case 1:
        case 2:
          text += pick(kSingle, sizeof kSingle);
          break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
          text += pick(kAscii, sizeof kAscii);
          break;
        default:
          text += pick(kLead, sizeof kLead);
          text += pick(kTrail, sizeof kTrail);
      }
    }
    if (!reads_as_sjis(text)) want.push_back(line);
    bytes += text + "\r\n";
  }
  std::vector<Finding> findings = check(kAccelSource, bytes);
  EXPECT_EQ(want, lines_of_kind(findings, kFindNotSjis));
  EXPECT_GT(want.size(), 500u);
  EXPECT_LT(want.size(), 3000u);
  // nuvprep's count takes the same test.
  EXPECT_EQ(problem_count(findings), counted_by_step(kAccelSource, bytes));
}

TEST(FindingList, LineNamesFileLineMessageTextAndSuggestion) {
  static const struct {
    Finding in;
    size_t limit;
    std::string want;
  } cases[] = {
      {{kMenuSource, 12, kFindUnknownCommand, "CMD_COPYY", "CMD_COPY"},
       120,
       std::string("nuvconfs/menu.user:12: ") + kMsgCheckUnknownCommand + " CMD_COPYY (CMD_COPY?)"},
      {{kAccelSource, 3, kFindNotModifier, "WIN", ""},
       120,
       std::string("nuvconfs/accel.user:3: ") + kMsgCheckNotModifier + " WIN"},
      {{kToolbarSource, 0, kFindMissing, "", ""},
       120,
       std::string("nuvconfs/toolbar.user: ") + kMsgCheckMissing},
      {{kAddressbarSource, 7, kFindFieldCount, "AB\x82\xa0", ""},
       3,
       std::string("nuvconfs/addressbar.user:7: ") + kMsgCheckFieldCount + " AB..."},
      {{kAddressbarSource, 7, kFindFieldCount, "AB\x82\xa0", ""},
       4,
       std::string("nuvconfs/addressbar.user:7: ") + kMsgCheckFieldCount + " AB\x82\xa0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, finding_line(c.in, c.limit)) << c.want;
}

TEST(FindingList, BoxCountsProblemsShowsTheFirstAndNamesTheList) {
  Finding problem = {kAccelSource, 1, kFindNoEquals, "x", ""};
  Finding note = {kAccelSource, 2, kFindBoundAgain, "CTRL+C", ""};
  std::string problem_line = "\n" + finding_line(problem, kBoxTextLimit);
  std::string note_line = "\n" + finding_line(note, kBoxTextLimit);
  std::string list = std::string("\n\n") + kMsgCheckListIn + "nuvconfs\\nuvcheck.txt";
  std::vector<Finding> many(12, problem);
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += problem_line;
  std::vector<Finding> notes_then_problem(12, note);
  notes_then_problem.push_back(problem);
  std::string nine_notes;
  for (int i = 0; i < 9; ++i) nine_notes += note_line;
  static const struct {
    std::vector<Finding> in;
    int written;
    std::string want;
  } cases[] = {
      {{}, 1, kMsgCheckNoProblems},
      {{},
       0,
       std::string(kMsgCheckNoProblems) + "\n\n" + kMsgCheckListFailed + "nuvconfs\\nuvcheck.txt"},
      {{note}, 1, std::string(kMsgCheckNoProblems) + "\n" + note_line + list},
      {{problem, note},
       1,
       std::string("1 ") + kMsgCheckFound + "\n" + problem_line + note_line + list},
      // Problems come before notes, which get the places left.
      {{note, problem},
       1,
       std::string("1 ") + kMsgCheckFound + "\n" + problem_line + note_line + list},
      {notes_then_problem, 1,
       std::string("1 ") + kMsgCheckFound + "\n" + problem_line + nine_notes + "\n" +
           kMsgCheckMoreBefore + "3" + kMsgCheckMoreAfter + list},
      {many, 1,
       std::string("12 ") + kMsgCheckFound + "\n" + ten + "\n" + kMsgCheckMoreBefore + "2" +
           kMsgCheckMoreAfter + list},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.want, box_text(c.in, "nuvconfs\\nuvcheck.txt", c.written)) << c.in.size();
  }
}

}  // namespace
