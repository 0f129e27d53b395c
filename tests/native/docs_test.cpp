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

#include "chromium_bookmarks.h"
#include "command_table.h"
#include "cp932.h"
#include "finding_list.h"
#include "line_utils.h"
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
      kMsgFinished,         kMsgCannotWrite,         kMsgCannotAccess,
      kMsgNoContent,        kMsgNoFavoritesLocation, kMsgFavoritesFailed,
      kMsgConverted,        kMsgCannotOpen,          kMsgNoFileSize,
      kMsgCannotConvert,    kMsgLinkCreated,         kMsgFavoritesEmpty,
      kMsgBackupKept,       kMsgOtherBrowsers,       kMsgNotBookmarks,
      kMsgBookmarksTooDeep, kMsgBookmarksTooLarge,   kMsgLinesToCheck,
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
      kMsgCheckNoProblems,    kMsgCheckFound,          kMsgCheckMoreBefore,
      kMsgCheckListIn,        kMsgCheckListFailed,     kMsgCheckNoEquals,
      kMsgCheckEmptyPart,     kMsgCheckNotModifier,    kMsgCheckTooManyWords,
      kMsgCheckKeyTooLong,    kMsgCheckUnknownCommand, kMsgCheckKeyTaken,
      kMsgCheckBoundAgain,    kMsgCheckNotMenuLine,    kMsgCheckMenuEnds,
      kMsgCheckUnclosed,      kMsgCheckEmptySubmenu,   kMsgCheckBraceByte,
      kMsgCheckFieldCount,    kMsgCheckLongLine,       kMsgCheckNotSjis,
      kMsgCheckUtf8,          kMsgCheckNulByte,        kMsgCheckEndOfText,
      kMsgCheckMissing,       kMsgCheckEmpty,          kMsgCheckReadUtf8,
      kMsgCheckReadUtf16,     kMsgCheckLostUtf8,       kMsgCheckLostUtf16,
      kMsgCheckOddUtf16,      kMsgCheckLoneSurrogate,  kMsgCheckFullWidthSpace,
      kMsgCheckTab,           kMsgCheckBlankInName,    kMsgCheckLeadingBlank,
      kMsgCheckFullWidthPlus, kMsgCheckBlankAfterKey,  kMsgCheckBlankInKey,
      kMsgCheckLabelIndent,   kMsgCheckYenByte,        kMsgCheckFieldsMissing,
      kMsgCheckUnknownKind,   kMsgCheckHeader};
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

namespace {

// The texts of common/messages.cpp, read from its source so that a message
// added there is checked here without a word: each "const char kName[] ="
// with its string literals joined, in UTF-8. The arrays (kMsgLinkFailed) are
// built by a macro and are named by the tests that need them.
std::map<std::string, std::string> program_texts() {
  const std::string source = read_text(std::string(kSourceDir) + "/common/messages.cpp");
  const std::regex definition(R"(const char (k[A-Za-z0-9_]+)\[\] =)");
  std::map<std::string, std::string> texts;
  for (std::sregex_iterator it(source.begin(), source.end(), definition), end; it != end; ++it) {
    std::string bytes;
    size_t at = it->position() + it->length();
    const size_t stop = source.find(';', at);
    while (at < stop) {
      if (source[at] != '"') {
        ++at;
        continue;
      }
      for (++at; at < stop && source[at] != '"'; ++at) {
        if (source[at] != '\\') {
          bytes += source[at];
          continue;
        }
        const char escape = source[++at];
        if (escape == 'x') {
          int value = 0;
          while (isxdigit((unsigned char)source[at + 1])) {
            value = value * 16 + std::stoi(source.substr(++at, 1), nullptr, 16);
          }
          bytes += (char)value;
        } else {
          bytes += escape == 'n' ? '\n' : escape == 't' ? '\t' : escape;
        }
      }
      ++at;
    }
    texts[it->str(1)] = utf8_from_cp932(bytes);
  }
  return texts;
}

// The texts a user meets in a box or in nuvcheck's list: every one of
// messages.cpp but the lines written into bookmark.html.
std::vector<std::string> box_texts() {
  std::vector<std::string> texts;
  for (const auto& text : program_texts()) {
    if (text.first.rfind("kBookmark", 0) != 0) texts.push_back(text.second);
  }
  for (const char* failed : kMsgLinkFailed) texts.push_back(utf8_from_cp932(failed));
  return texts;
}

std::string regex_escaped(const std::string& text) {
  static const std::string special = R"(\^$.|?*+()[]{})";
  std::string out;
  for (char c : text) {
    if (special.find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

// Whether |shown| (the lines of a box as a text shows them) is one the
// programs can show: a message whole, each %s (a path) any line and each
// number as written, or a piece of a composed line (nuvcheck's "3 件の…",
// "一覧を書き込めません: <path>") with its number before or its path after.
bool programs_hold(const std::string& shown, bool lines_as_spaces = false) {
  for (std::string text : box_texts()) {
    if (lines_as_spaces) std::replace(text.begin(), text.end(), '\n', ' ');
    // A message whole, or one of its paragraphs: the lines a success box
    // adds each stand after a blank line.
    std::vector<std::string> pieces = {text};
    for (size_t at = 0, next; (next = text.find("\n\n", at)) != std::string::npos; at = next + 2) {
      pieces.push_back(text.substr(at, next - at));
      pieces.push_back(text.substr(next + 2));
    }
    for (std::string trimmed : pieces) {
      while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\n')) {
        trimmed.pop_back();
      }
      while (!trimmed.empty() && trimmed.front() == '\n') trimmed.erase(0, 1);
      if (trimmed.size() < 6) continue;  // "ほか ", " 件": no box on their own
      std::string pattern = regex_escaped(trimmed);
      pattern = std::regex_replace(pattern, std::regex(R"(%s)"), "[^\n]+");
      pattern = std::regex_replace(pattern, std::regex(R"(%(d|u|zu|lu))"), "[0-9]+");
      if (std::regex_match(shown, std::regex("([0-9]+ )?" + pattern + "( .*)?"))) return true;
    }
  }
  return false;
}

// The boxes the readme quotes: under each "メッセージ (見出しは「…」):", every
// run of lines indented by two spaces (or, in a nested list, by eight)
// followed by its explanation indented further, the situations ("・…")
// left out. "数字" stands for a number. A run may also be boxes that share
// one explanation, one a line.
std::vector<std::string> readme_boxes() {
  std::istringstream in(read_readme());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<std::string> boxes;
  bool inside = false;
  auto indent = [](const std::string& line) { return line.find_first_not_of(' '); };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("\xe3\x83\xa1\xe3\x83\x83\xe3\x82\xbb\xe3\x83\xbc\xe3\x82\xb8 (", 0) == 0 &&
        line.back() == ':') {  // メッセージ (…):
      inside = true;
      continue;
    }
    if (line.empty()) continue;
    if (indent(line) == 0) inside = false;
    if (!inside || (indent(line) != 2 && indent(line) != 8)) continue;
    if (line.compare(indent(line), 3, "\xe3\x83\xbb") == 0) continue;  // ・, a situation
    if (i > 0 && !lines[i - 1].empty() && indent(lines[i - 1]) == indent(line)) continue;
    const size_t at = indent(line);
    std::string box;
    size_t j = i;
    for (; j < lines.size() && !lines[j].empty() && indent(lines[j]) == at; ++j) {
      box += (box.empty() ? "" : "\n") + lines[j].substr(at);
    }
    if (j < lines.size() && !lines[j].empty() && indent(lines[j]) > at) {
      boxes.push_back(std::regex_replace(box, std::regex("\xe6\x95\xb0\xe5\xad\x97"), "0"));
    }
  }
  return boxes;
}

// The lines that follow the box |first_line| in the readme: its situations
// and what to do in each, up to the next box.
std::string readme_explanation(const std::string& first_line) {
  const std::string readme = read_readme();
  const size_t at = readme.find("\n  " + first_line + "\n");
  if (at == std::string::npos) return "";
  size_t end = at + 1;
  while ((end = readme.find('\n', end + 1)) != std::string::npos) {
    if (readme.compare(end + 1, 2, "  ") == 0 && readme.compare(end + 3, 1, " ") != 0) break;
    if (end + 1 < readme.size() && readme[end + 1] != ' ' && readme[end + 1] != '\n') break;
  }
  return readme.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

// Every box the readme quotes is one the programs show: a message that is
// renamed, reworded or dropped leaves no stale text behind.
TEST(DocsReadme, EveryQuotedBoxIsOneTheProgramsShow) {
  const std::vector<std::string> boxes = readme_boxes();
  EXPECT_GE(boxes.size(), 20u);
  for (const std::string& box : boxes) {
    bool held = programs_hold(box);
    if (!held && box.find('\n') != std::string::npos) {
      held = true;
      std::istringstream lines(box);
      for (std::string line; std::getline(lines, line);) held = held && programs_hold(line);
    }
    EXPECT_TRUE(held) << "the readme quotes a box no program shows:\n" << box;
  }
}

// ...and every text of messages.cpp stands in the readme, line by line, the
// paths and numbers left out: a message added there needs its entry.
TEST(DocsReadme, NamesEveryTextOfTheMessages) {
  const std::string readme = read_readme();
  for (const std::string& text : box_texts()) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      // Each piece between the paths and numbers stands in the readme.
      std::vector<std::string> pieces = {line};
      for (const char* placeholder : {"%s", "%d", "%u", "%zu", "%lu"}) {
        std::vector<std::string> split;
        for (const std::string& piece : pieces) {
          size_t at = 0;
          for (size_t next; (next = piece.find(placeholder, at)) != std::string::npos;
               at = next + strlen(placeholder)) {
            split.push_back(piece.substr(at, next - at));
          }
          split.push_back(piece.substr(at));
        }
        pieces = split;
      }
      for (std::string piece : pieces) {
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();
        while (!piece.empty() && piece.front() == ' ') piece.erase(0, 1);
        if (piece.empty()) continue;
        EXPECT_NE(readme.find(piece), std::string::npos)
            << "the readme lacks \"" << piece << "\" of \"" << text << "\"";
      }
    }
  }
}

// The texts' numbers, as the programs have them.
TEST(DocsSources, CommandCountIsTheTableOfNames) {
  int named = 0;
  for (int id = 0; id < kCommandCount; ++id) named += CommandTable[id][0] != '\0';
  const std::string count = std::to_string(named);
  const std::string reference = read_text(std::string(kSourceDir) + "/docs/sources.md");
  // "## 2. コマンド名 (37 個)", and the readme's "コマンド名 37 個"
  EXPECT_NE(reference.find("\xe3\x82\xb3\xe3\x83\x9e\xe3\x83\xb3\xe3\x83\x89\xe5\x90\x8d (" +
                           count + " \xe5\x80\x8b)"),
            std::string::npos);
  EXPECT_NE(read_readme().find("\xe3\x82\xb3\xe3\x83\x9e\xe3\x83\xb3\xe3\x83\x89\xe5\x90\x8d " +
                               count + " \xe5\x80\x8b"),
            std::string::npos);
  // "0 から 50 の番号", "33 から 46 は空き番号": the IDs and the gap
  EXPECT_NE(reference.find("0 \xe3\x81\x8b\xe3\x82\x89 " + std::to_string(kCommandCount - 1)),
            std::string::npos);
  int first_gap = -1, last_gap = -1;
  for (int id = 0; id < kCommandCount; ++id) {
    if (CommandTable[id][0] != '\0') continue;
    if (first_gap < 0) first_gap = id;
    last_gap = id;
  }
  EXPECT_NE(reference.find(std::to_string(first_gap) + " \xe3\x81\x8b\xe3\x82\x89 " +
                           std::to_string(last_gap)),
            std::string::npos);
}

namespace {

const char kNuvmarks[] = NUV_NATIVE_NUVMARKS;

// A Bookmarks file of |depth| folders, each inside the one before, the
// bookmark bar the outermost, and a link in the innermost.
std::string nested_bookmarks(int depth) {
  std::string node = R"({"type": "url", "name": "x", "url": "https://example.com/"})";
  for (int level = depth; level > 1; --level) {
    node = R"({"type": "folder", "name": "f)" + std::to_string(level) + R"(", "children": [)" +
           node + "]}";
  }
  return R"({"version": 1, "roots": {"bookmark_bar": {"type": "folder", "name": "bar", )"
         R"("children": [)" +
         node + "]}}}";
}

// One situation the readme explains: what to make, the program's run, the
// box it gives (its first line) and words of the readme's explanation of
// that box that name the situation.
struct Situation {
  const char* name;
  const char* first_line;  // of the box, UTF-8
  const char* explained;   // in the readme, under that box
};

NativeRun run_marks_on(const ScopedTempDir& temp, const std::string& argument) {
  const std::string tool = copy_program(kNuvmarks, temp.path() + "/tool");
  return run_native(tool, {argument}, temp.path(), {"LC_ALL=C.UTF-8"});
}

}  // namespace

// The situations the readme names for nuvmarks' boxes give those boxes.
TEST(DocsReadme, SituationsGiveTheBoxesTheyAreExplainedUnder) {
  const Situation kCases[] = {
      // ファイルサイズを取得できません, フォルダーをドロップしたとき
      {"folder",
       "\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x82\xb5\xe3\x82\xa4\xe3\x82\xba\xe3"
       "\x82\x92\xe5\x8f\x96\xe5\xbe\x97\xe3\x81\xa7\xe3\x81\x8d\xe3\x81\xbe\xe3\x81\x9b\xe3\x82"
       "\x93",
       "\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\xe3\x83\xbc\xe3\x82\x92\xe3\x83\x89\xe3"
       "\x83"
       "\xad\xe3\x83\x83\xe3\x83\x97\xe3\x81\x97\xe3\x81\x9f\xe3\x81\xa8\xe3\x81\x8d"},
      // を開けません, 見つかりません
      {"missing", "\xe3\x82\x92\xe9\x96\x8b\xe3\x81\x91\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93",
       "\xe8\xa6\x8b\xe3\x81\xa4\xe3\x81\x8b\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93"},
  };
  for (const Situation& situation : kCases) {
    ScopedTempDir temp;
    std::string argument = temp.path() + "/bookmarks.html";
    if (std::string(situation.name) == "folder") {
      argument = temp.path() + "/Default";
      write_file(argument + "/Bookmarks", nested_bookmarks(1));
    }
    NativeRun run = run_marks_on(temp, argument);
    EXPECT_NE(run.output.find(situation.first_line), std::string::npos)
        << situation.name << " gave " << run.output;
    EXPECT_NE(readme_explanation(situation.first_line).find(situation.explained), std::string::npos)
        << "the readme does not explain " << situation.name << " under " << situation.first_line;
  }
}

// "いちばん上のフォルダーも数えて 98 段を超える": that many folders, the
// bookmark bar the first, import; one more is refused as nested too deeply.
TEST(DocsReadme, BookmarksNestingLimitIsTheOneStated) {
  std::smatch m;
  const std::string readme = read_readme();
  ASSERT_TRUE(std::regex_search(readme, m,
                                std::regex("\xe6\x95\xb0\xe3\x81\x88\xe3\x81\xa6 ([0-9]+) "
                                           "\xe6\xae\xb5")))  // 数えて N 段
      << "the readme states no nesting limit";
  const int limit = std::stoi(m[1]);
  for (int depth : {limit, limit + 1}) {
    ScopedTempDir temp;
    write_file(temp.path() + "/Bookmarks", nested_bookmarks(depth));
    NativeRun run = run_marks_on(temp, temp.path() + "/Bookmarks");
    // The first line of the success box, or the last of the refusal.
    const std::string want = utf8_from_cp932(depth == limit ? kMsgConverted : kMsgBookmarksTooDeep);
    const std::string line =
        depth == limit ? want.substr(0, want.find('\n')) : want.substr(want.rfind('\n') + 1);
    EXPECT_NE(run.output.find(line), std::string::npos) << depth << " folders gave " << run.output;
  }
}

// "Shift-JIS にない文字 (é、絵文字など) は 1 文字が「?」一つになります": a
// converted file's é and emoji, each one "?". (Names in the Favorites, which
// go through the system's conversion by UTF-16 unit, give "??" for an emoji
// as the readme says there: NuvmarksE2e.NamesShiftJisLacksNeverNameAnotherEntry.)
TEST(DocsReadme, ConvertedFileGivesOneQuestionMarkACharacter) {
  const std::string readme = read_readme();
  EXPECT_NE(readme.find("1 \xe6\x96\x87\xe5\xad\x97\xe3\x81\x8c\xe3\x80\x8c?\xe3\x80\x8d"
                        "\xe4\xb8\x80\xe3\x81\xa4"),  // 1 文字が「?」一つ
            std::string::npos);
  EXPECT_NE(readme.find("\xe3\x80\x8c??\xe3\x80\x8d"), std::string::npos);  // 「??」
  ScopedTempDir temp;
  // <a>é😀ア</a>
  write_file(temp.path() + "/in.html", "<a>\xc3\xa9\xf0\x9f\x98\x80\xe3\x82\xa2</a>\n");
  NativeRun run = run_marks_on(temp, temp.path() + "/in.html");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(read_file(temp.path() + "/tool/bookmark.html"), "<a>??\x83\x41</a>\n");
}

// The boxes README.md's pictures name ("nuvprep: 終了しました"), and every
// text the two Japanese texts quote as shown ("「…」と表示", "「…」と知らされ"),
// are ones the programs show; a line break of the box is a space there.
TEST(DocsReadme, PicturesAndQuotedTextsAreBoxesTheProgramsShow) {
  auto held = [](std::string text) {
    if (programs_hold(text)) return true;
    for (const std::string& box : box_texts()) {  // one line of a box, its path left out
      if (("\n" + box + "\n").find("\n" + text + "\n") != std::string::npos) return true;
    }
    if (programs_hold(text, true)) return true;
    std::replace(text.begin(), text.end(), ' ', '\n');
    return programs_hold(text);
  };
  const std::string readme_md = read_text(std::string(kSourceDir) + "/README.md");
  const std::regex picture(R"(!\[(nuv[a-z]+): ([^\]]+)\]\(docs/images/)");
  int pictures = 0;
  for (std::sregex_iterator it(readme_md.begin(), readme_md.end(), picture), end; it != end;
       ++it, ++pictures) {
    EXPECT_TRUE(held((*it)[2])) << "README.md's picture of " << (*it)[1] << " names \"" << (*it)[2]
                                << "\", which no program shows";
  }
  EXPECT_GE(pictures, 8);
  // 「X」と表示 or 「X」と知らされ; a single character (「¥」と表示) and the one
  // text of Windows itself are left out.
  const std::string open = "\xe3\x80\x8c", close = "\xe3\x80\x8d\xe3\x81\xa8";  // 「, 」と
  const std::string windows_own =
      "Windows \xe3\x81\xab\xe3\x82\x88\xe3\x81\xa3\xe3\x81\xa6 PC \xe3\x81\x8c\xe4\xbf\x9d\xe8\xad"
      "\xb7\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f";  // Windows によって PC
                                                                           // が保護されました
  int quotes = 0;
  for (const std::string& text :
       {read_readme(), read_text(std::string(kSourceDir) + "/docs/sources.md")}) {
    for (size_t at = 0; (at = text.find(close, at)) != std::string::npos; at += close.size()) {
      const std::string after = text.substr(at + close.size(), 6);
      if (after != "\xe8\xa1\xa8\xe7\xa4\xba" && after != "\xe7\x9f\xa5\xe3\x82\x89")
        continue;  // 表示, 知ら
      const size_t begin = text.rfind(open, at);
      if (begin == std::string::npos) continue;
      const std::string quote = text.substr(begin + open.size(), at - begin - open.size());
      if (quote.size() <= 3 || quote == windows_own || quote.find('\n') != std::string::npos)
        continue;
      ++quotes;
      EXPECT_TRUE(held(quote)) << "\"" << quote << "\" is quoted as shown; no program shows it";
    }
  }
  EXPECT_GE(quotes, 2);
}

// The limits the texts state are the tools' own: each row a sentence of a
// text with the number in it, and the constant it must be.
TEST(DocsTexts, StatedLimitsAreTheToolsOwn) {
  struct Limit {
    const char* file;
    const char* before;  // the text just before the number
    const char* after;   // and just after it
    long long value;
  };
  const Limit kLimits[] = {
      // 最初の 10 件まで: the findings nuvcheck's box lists
      {"readme", "\xe6\x9c\x80\xe5\x88\x9d\xe3\x81\xae ", " \xe4\xbb\xb6\xe3\x81\xbe\xe3\x81\xa7",
       kBoxFindings},
      // Bookmarks ファイルが 64 MB を超えるとき
      {"readme", "Bookmarks \xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\x8c ", " MB",
       (long long)(kChromiumLimits.max_bytes >> 20)},
      // 改行を除いて 8191 バイトまで
      {"sources", "\xe6\x94\xb9\xe8\xa1\x8c\xe3\x82\x92\xe9\x99\xa4\xe3\x81\x84\xe3\x81\xa6 ",
       " \xe3\x83\x90\xe3\x82\xa4\xe3\x83\x88", kLineLimit - 1},
      // 8191 バイトずつに切られ
      {"sources",
       "\xe3\x81\x9d\xe3\x82\x8c\xe3\x82\x88\xe3\x82\x8a\xe9\x95\xb7\xe3\x81\x84\xe8\xa1\x8c\xe3"
       "\x81\xaf ",
       " \xe3\x83\x90\xe3\x82\xa4\xe3\x83\x88", kLineLimit - 1},
  };
  const std::string readme = read_readme();
  const std::string sources = read_text(std::string(kSourceDir) + "/docs/sources.md");
  for (const Limit& limit : kLimits) {
    const std::string& text = std::string(limit.file) == "readme" ? readme : sources;
    const std::regex stated(regex_escaped(limit.before) + "([0-9]+)" + regex_escaped(limit.after));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, stated)) << limit.file << ": " << limit.before;
    EXPECT_EQ(std::stoll(m[1]), limit.value) << limit.file << ": " << m[0];
  }
}
