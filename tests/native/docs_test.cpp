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
#include "messages.h"
#include "native_run.h"
#include "temp_dir.h"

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

}  // namespace

// Each line of each message, the path left out, stands in the readme as the
// box shows it.
TEST(DocsReadme, NamesEveryMessageBoxText) {
  const std::string readme =
      read_text(std::string(kSourceDir) +
                "/docs/\xe3\x81\xaf\xe3\x81\x98\xe3\x82\x81"
                "\xe3\x81\xab\xe3\x81\x8a\xe8\xaa\xad\xe3\x81\xbf\xe3\x81\x8f\xe3\x81"
                "\xa0\xe3\x81\x95\xe3\x81\x84.txt");
  ASSERT_FALSE(readme.empty());
  std::vector<const char*> messages = {
      kMsgFinished,      kMsgCannotWrite,         kMsgCannotAccess,
      kMsgNoContent,     kMsgNoFavoritesLocation, kMsgFavoritesFailed,
      kMsgConverted,     kMsgCannotOpen,          kMsgNoFileSize,
      kMsgCannotConvert, kMsgLinkCreated};
  for (const char* failed : kMsgLinkFailed) messages.push_back(failed);
  for (const char* message : messages) {
    std::string text = utf8_from_cp932(message);
    std::istringstream lines(text);
    int pieces = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line == "%s") continue;
      ++pieces;
      EXPECT_NE(readme.find("  " + line + "\n"), std::string::npos)
          << "the readme lacks the line \"" << line << "\" of \"" << text << "\"";
    }
    EXPECT_GT(pieces, 0) << text;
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
