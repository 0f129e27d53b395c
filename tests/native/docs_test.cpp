// The users' documents against the programs: the readme names every message
// box text as the tools show it, the reference of the source formats
// (docs/sources.md) lists the command table, and each row of its accel.user
// table is what the real nuvprep writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "command_table.h"
#include "cp932.h"
#include "messages.h"
#include "run_program.h"
#include "temp_dir.h"
#include "version.h"

namespace {

const char kNuvprep[] = NUV_NATIVE_NUVPREP;
const char kSourceDir[] = NUV_SOURCE_DIR;

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> reference_lines() {
  std::ifstream in(std::string(kSourceDir) + "/docs/sources.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string without_cr(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

int command_id(const std::string& name) {
  for (int id = 0; id < kCommandCount; ++id) {
    if (CommandTable[id][0] != '\0' && name == CommandTable[id]) return id;
  }
  return 0;  // what nuvprep makes of a name it does not know
}

// The examples of docs/sources.md: each fenced block of more than one line,
// by the source it shows ("accel", "menu", "toolbar", "addressbar").
std::map<std::string, std::vector<std::string>> reference_examples() {
  std::map<std::string, std::vector<std::string>> examples;
  std::string section;
  std::vector<std::string> block;
  bool inside = false;
  for (const auto& line : reference_lines()) {
    if (line.rfind("## ", 0) == 0) section = line;
    if (line.rfind("```", 0) != 0) {
      if (inside) block.push_back(line);
      continue;
    }
    if (inside && block.size() > 1) {
      std::string name = section.find("accel.user") != std::string::npos  ? "accel"
                         : section.find("menu.user") != std::string::npos ? "menu"
                         : block[0].rfind("NUVTOOLBAR", 0) == 0           ? "toolbar"
                         : block[0].rfind("NUVADDRESSBAR", 0) == 0        ? "addressbar"
                                                                          : section;
      EXPECT_EQ(examples.count(name), 0u) << "a second example in " << name;
      examples[name] = block;
    }
    inside = !inside;
    block.clear();
  }
  return examples;
}

bool is_command(const std::string& name) {
  for (int id = 0; id < kCommandCount; ++id) {
    if (CommandTable[id][0] != '\0' && name == CommandTable[id]) return true;
  }
  return false;
}

// The users' readme, docs/はじめにお読みください.txt.
std::string read_readme() {
  return read_text(std::string(kSourceDir) +
                   "/docs/\xe3\x81\xaf\xe3\x81\x98\xe3\x82\x81"
                   "\xe3\x81\xab\xe3\x81\x8a\xe8\xaa\xad\xe3\x81\xbf\xe3\x81\x8f\xe3\x81"
                   "\xa0\xe3\x81\x95\xe3\x81\x84.txt");
}

}  // namespace

// Each line of each message, the path left out, stands in the readme as the
// box shows it.
TEST(DocsReadme, NamesEveryMessageBoxText) {
  const std::string readme = read_readme();
  ASSERT_FALSE(readme.empty());
  std::vector<const char*> messages = {
      kMsgFinished,      kMsgCannotWrite,         kMsgCannotAccess,
      kMsgNoContent,     kMsgNoFavoritesLocation, kMsgFavoritesFailed,
      kMsgConverted,     kMsgCannotOpen,          kMsgNoFileSize,
      kMsgCannotConvert, kMsgLinkCreated,         kMsgLinesToCheck,
      kMsgNoConfigFolder};
  for (const char* failed : kMsgLinkFailed) messages.push_back(failed);
  for (const char* message : messages) {
    std::string text = utf8_from_cp932(message);
    std::istringstream lines(text);
    int pieces = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line == "%s") continue;
      // The readme's example of a count is 3.
      size_t count = line.find("%d");
      if (count != std::string::npos) line.replace(count, 2, "3");
      ++pieces;
      EXPECT_NE(readme.find("  " + line + "\n"), std::string::npos)
          << "the readme lacks the line \"" << line << "\" of \"" << text << "\"";
    }
    EXPECT_GT(pieces, 0) << text;
  }
}

// nuvcheck's box and the kinds of finding its list names, each in the
// readme's section on nuvcheck.
TEST(DocsReadme, NamesEveryTextOfNuvcheck) {
  const std::string readme = read_readme();
  const size_t section = readme.find("nuvcheck.exe (");
  ASSERT_NE(std::string::npos, section);
  static const char* const kTexts[] = {
      kMsgCheckNoProblems,   kMsgCheckFound,       kMsgCheckMoreBefore,     kMsgCheckListIn,
      kMsgCheckListFailed,   kMsgCheckNoEquals,    kMsgCheckEmptyPart,      kMsgCheckNotModifier,
      kMsgCheckTooManyWords, kMsgCheckKeyTooLong,  kMsgCheckUnknownCommand, kMsgCheckKeyTaken,
      kMsgCheckBoundAgain,   kMsgCheckNotMenuLine, kMsgCheckMenuEnds,       kMsgCheckUnclosed,
      kMsgCheckEmptySubmenu, kMsgCheckBraceByte,   kMsgCheckFieldCount,     kMsgCheckLongLine,
      kMsgCheckNotSjis,      kMsgCheckUtf8,        kMsgCheckNulByte,        kMsgCheckEndOfText,
      kMsgCheckMissing,      kMsgCheckEmpty};
  for (const char* message : kTexts) {
    std::string text = utf8_from_cp932(message);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    EXPECT_NE(readme.find(text, section), std::string::npos)
        << "the readme's nuvcheck section lacks \"" << text << "\"";
  }
}

TEST(DocsSources, ListsEveryCommandNameWithItsId) {
  const std::regex row(R"(^\| (\d+) \| `([A-Za-z0-9_]+)` \| .+ \|$)");
  std::map<int, std::string> listed;
  for (const auto& line : reference_lines()) {
    std::smatch m;
    if (std::regex_match(line, m, row)) {
      EXPECT_EQ(listed.count(std::stoi(m[1])), 0u) << line;
      listed[std::stoi(m[1])] = m[2];
    }
  }
  std::map<int, std::string> want;
  for (int id = 0; id < kCommandCount; ++id) {
    if (CommandTable[id][0] != '\0') want[id] = CommandTable[id];
  }
  EXPECT_EQ(want.size(), 37u);
  EXPECT_EQ(listed, want);
}

// Each row: the accel.user line, its symbol form in accel.conf (or "(なし)"
// for a line that gives no record) and the menu's key label (in backquotes
// when the row gives it).
TEST(DocsSources, AccelTableRowsAreWhatNuvprepWrites) {
  const std::vector<std::string> lines = reference_lines();
  const std::regex row(R"(^\| `([^`]*)` \| (.*) \| (.*) \|$)");
  const std::regex code("`([^`]*)`");
  size_t at = 0;
  while (at < lines.size() && lines[at].rfind("| accel.user", 0) != 0) ++at;
  ASSERT_LT(at, lines.size()) << "no accel.user table in docs/sources.md";
  int rows = 0;
  for (at += 2; at < lines.size() && lines[at].rfind("|", 0) == 0; ++at) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[at], m, row)) << lines[at];
    const std::string source = m[1], symbol_column = m[2], label_column = m[3];
    ++rows;

    ScopedTempDir temp;
    write_file(temp.path() + "/nuvconfs/accel.user", source + "\r\n");
    // One menu item for every command, so that any key label shows.
    std::string menu;
    for (int id = 0; id < kCommandCount; ++id) {
      if (CommandTable[id][0] != '\0')
        menu += "L" + std::to_string(id) + " = " + CommandTable[id] + "\r\n";
    }
    write_file(temp.path() + "/nuvconfs/menu.user", menu);
    write_file(temp.path() + "/nuvconfs/toolbar.user", "H\r\n");
    write_file(temp.path() + "/nuvconfs/addressbar.user", "H\r\n");
    NativeRun run = run_native(kNuvprep, {}, temp.path(), {"LC_ALL=C.UTF-8"});
    ASSERT_EQ(run.exit_code, 0) << source;
    const std::string accel = without_cr(read_file(temp.path() + "/nuvconfs/accel.conf"));
    const std::string compiled_menu = without_cr(read_file(temp.path() + "/nuvconfs/menu.conf"));

    std::smatch symbol;
    if (!std::regex_search(symbol_column, symbol, code)) {
      EXPECT_EQ(accel, "") << source;
      // and no key label beside any item
      EXPECT_FALSE(std::regex_search(compiled_menu, std::regex("`[^\t]"))) << source;
      continue;
    }
    const size_t equals = source.find('=');
    std::string name = source.substr(0, equals);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const int id = command_id(name);
    EXPECT_EQ(accel, std::to_string(id) + "\t" + symbol[1].str() + "\n") << source;
    std::smatch label;
    if (std::regex_search(label_column, label, code)) {
      const std::string item =
          ">\tL" + std::to_string(id) + "`" + label[1].str() + "\t" + std::to_string(id) + "\n";
      EXPECT_NE(compiled_menu.find(item), std::string::npos) << source << " wants " << item;
    }
  }
  EXPECT_GE(rows, 5);
}

// The examples name only commands of the table, and compile: the menu shows
// the key of accel.user beside its item, as the text after it says, and each
// bar line gives its record.
TEST(DocsSources, ExamplesUseKnownCommandsAndCompile) {
  std::map<std::string, std::vector<std::string>> examples = reference_examples();
  ASSERT_EQ(examples.size(), 4u) << "want the accel, menu, toolbar and addressbar examples";
  ScopedTempDir temp;
  std::map<std::string, int> records;
  for (const auto& example : examples) {
    std::string source;
    for (size_t i = 0; i < example.second.size(); ++i) {
      const std::string& line = example.second[i];
      source += line + "\r\n";
      const bool bar = example.first == "toolbar" || example.first == "addressbar";
      if ((bar && i == 0) || line.empty() || line[0] == '#') continue;
      const size_t equals = line.find(" = ");
      if (equals == std::string::npos) continue;
      std::string key = line.substr(0, equals);
      std::string value = line.substr(equals + 3);
      if (example.first == "menu") {
        key.erase(0, key.find_first_not_of(' '));
        if (key.back() == '{') continue;  // a reference to a browser's sub-menu
        EXPECT_TRUE(is_command(value)) << example.first << ": " << line;
      } else if (example.first == "accel") {
        EXPECT_TRUE(is_command(key)) << example.first << ": " << line;
      } else if (std::count(value.begin(), value.end(), ',') >= 3) {
        EXPECT_TRUE(is_command(key)) << example.first << ": " << line;
      }
      ++records[example.first];
    }
    const std::string cp932 = cp932_from_utf8(source);
    ASSERT_NE(kIconvFailed, cp932) << example.first;
    write_file(temp.path() + "/nuvconfs/" + example.first + ".user", cp932);
  }
  NativeRun run = run_native(kNuvprep, {}, temp.path(), {"LC_ALL=C.UTF-8"});
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output,
            "nuvprep " NUV_VERSION
            ": \xe7\xb5\x82\xe4\xba\x86\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x97"
            "\xe3\x81\x9f\n");  // 終了しました, and nothing before it

  auto conf = [&](const char* name) {
    return without_cr(utf8_from_cp932(read_file(temp.path() + "/nuvconfs/" + name + ".conf")));
  };
  auto count_lines = [](const std::string& text) {
    return (int)std::count(text.begin(), text.end(), '\n');
  };
  EXPECT_EQ(count_lines(conf("accel")), records["accel"]);
  // 新しいタブ(&T) with CTRL+T and the ID of CMD_NEW_TAB
  EXPECT_NE(conf("menu").find(">\t\xe6\x96\xb0\xe3\x81\x97\xe3\x81\x84\xe3\x82\xbf\xe3\x83\x96"
                              "(&T)`CTRL+T\t1\n"),
            std::string::npos)
      << conf("menu");
  EXPECT_EQ(count_lines(conf("toolbar")), 1 + records["toolbar"]);
  EXPECT_EQ(count_lines(conf("addressbar")), 1 + records["addressbar"]);
}
