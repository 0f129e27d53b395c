// The property that nuvcheck exists for: every line that nuvprep passes over
// (no record) or compiles with ID 0 for a name it does not know has a
// finding, on the fuzz seeds of the three compile steps and on random
// sources. What nuvprep gives for a line is learnt from nuvprep's own steps
// run on the source, not from the classifiers nuvcheck shares with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "accel.h"
#include "bar.h"
#include "command_table.h"
#include "menu.h"
#include "platform.h"
#include "source_check.h"
#include "temp_dir.h"

namespace {

// The source's lines as raw bytes, each with its LF: a CR LF pair never
// falls across two of them, so each reads alone as it reads in the whole.
std::vector<std::string> raw_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    size_t end = lf == std::string::npos ? bytes.size() : lf + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::vector<std::string> records(const std::string& conf) {
  std::vector<std::string> out;
  for (const std::string& line : raw_lines(conf)) out.push_back(line);
  return out;
}

// A line nuvprep gives no record by design: a comment, or blanks only.
bool meant_to_give_nothing(const std::string& line) {
  if (!line.empty() && line[0] == '#') return true;
  return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

// |line| names CMD_NEW_BROWSER, whose ID is 0: "<name> = CMD_NEW_BROWSER" in
// the menu, "CMD_NEW_BROWSER = ..." elsewhere.
bool names_id_zero(SourceKind source, const std::string& line) {
  size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  if (source == kMenuSource) {
    size_t name = line.find_first_not_of(' ', equals + 1);
    return name != std::string::npos && line.compare(name, 15, "CMD_NEW_BROWSER") == 0 &&
           line.find_first_not_of(" \t\r\n", name + 15) == std::string::npos;
  }
  return line.compare(0, 15, "CMD_NEW_BROWSER") == 0 && line.find_first_not_of(' ', 15) == equals;
}

// nuvprep's records for the lines of |bytes|, by running its step on the
// source cut short after each line (the menu) or on each line alone (the
// others, where no line depends on another; the bars after a header).
std::vector<std::vector<std::string>> records_by_line(SourceKind source,
                                                      const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> result(lines.size());
  const std::string name = source_name(source);
  StepFailure failure;
  size_t before = 0;
  std::string prefix;
  for (size_t i = 0; i < lines.size(); ++i) {
    clear_key_labels();
    fill_command_id_map();
    if (source == kMenuSource) {
      prefix += lines[i];
      write_file("nuvconfs/menu.user", prefix);
      compile_menu(&failure);
      std::vector<std::string> all = records(read_file("nuvconfs/menu.conf"));
      result[i].assign(all.begin() + (long)before, all.end());
      before = all.size();
    } else if (source == kAccelSource) {
      write_file("nuvconfs/accel.user", lines[i]);
      compile_accel(&failure);
      result[i] = records(read_file("nuvconfs/accel.conf"));
    } else if (i > 0) {
      write_file("nuvconfs/" + name + ".user", "H\n" + lines[i]);
      compile_bar(name.c_str(), &failure);
      result[i] = records(read_file("nuvconfs/" + name + ".conf"));
      result[i].erase(result[i].begin());
    }
  }
  return result;
}

// The record's ID: its last column, or -1 for a record without one. A bar's
// three-field record may end in a field that reads as a number, so a bar
// record ending in 0 is compared with the record of the same line under the
// name CMD_NEW_TAB (ID 1): only an ID column turns into 1 alone.
long record_id(SourceKind source, const std::string& line, const std::string& record) {
  std::string text = record.substr(0, record.find_last_not_of("\r\n") + 1);
  if (source == kAccelSource) return std::stol(text.substr(0, text.find('\t')));
  size_t last = text.rfind('\t');
  std::string id = last == std::string::npos ? "" : text.substr(last + 1);
  if (source == kMenuSource) return text.compare(0, 2, ">\t") == 0 ? std::stol(id) : -1;
  if (id != "0") return -2;  // no ID 0, whatever the record holds
  const std::string name = source_name(source);
  write_file("nuvconfs/" + name + ".user",
             "H\n" + std::string("CMD_NEW_TAB") + line.substr(line.find('=')));
  StepFailure failure;
  compile_bar(name.c_str(), &failure);
  std::vector<std::string> renamed = records(read_file("nuvconfs/" + name + ".conf"));
  bool id_column = renamed.size() == 2 &&
                   renamed[1] == record.substr(0, last + 1) + "1" + record.substr(text.size());
  return id_column ? 0 : -1;
}

// Checks the property on |bytes| as |source|; |what| names it in failures.
void expect_property(SourceKind source, const std::string& bytes, const std::string& what) {
  ScopedTempDir temp;
  const std::string path = std::string("nuvconfs/") + source_name(source) + ".user";
  write_file(path, bytes);
  fill_command_id_map();
  std::vector<Finding> findings;
  check_source(source, path.c_str(), &findings);
  std::set<unsigned long> found;
  unsigned long read_until = ~0ul;  // nuvprep reads no line after this one
  for (const Finding& f : findings) {
    found.insert(f.line);
    if (f.kind == kFindMenuEnds || f.kind == kFindEndOfText) {
      read_until = std::min(read_until, f.line);
    }
  }

  std::vector<std::string> lines = raw_lines(bytes);
  std::vector<std::vector<std::string>> given = records_by_line(source, lines);
  bool bar = source == kToolbarSource || source == kAddressbarSource;
  for (size_t i = bar ? 1 : 0; i < lines.size(); ++i) {
    unsigned long number = i + 1;
    if (number > read_until || found.count(number)) continue;
    const std::string& line = lines[i];
    if (given[i].empty()) {
      EXPECT_TRUE(meant_to_give_nothing(line))
          << what << ": line " << number << " gives no record and no finding: " << line;
      continue;
    }
    for (const std::string& record : given[i]) {
      EXPECT_FALSE(record_id(source, line, record) == 0 && !names_id_zero(source, line))
          << what << ": line " << number << " gives ID 0 and no finding: " << line;
    }
  }
}

TEST(CheckProperty, HoldsOnTheFuzzSeeds) {
  static const struct {
    const char* folder;
    SourceKind source;
  } corpora[] = {
      {"fuzz_accel", kAccelSource},
      {"fuzz_menu", kMenuSource},
      {"fuzz_bar", kToolbarSource},
      {"fuzz_bar", kAddressbarSource},
  };
  int seeds = 0;
  for (const auto& corpus : corpora) {
    std::string folder = std::string(NUV_FUZZ_CORPUS_DIR) + "/" + corpus.folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      expect_property(corpus.source, read_file(entry.path().string()), entry.path().string());
      ++seeds;
    }
  }
  EXPECT_GT(seeds, 0) << "no seeds in " << NUV_FUZZ_CORPUS_DIR;
}

// Lines made of the pieces the rules look at, Shift-JIS, UTF-8 and bytes
// that are neither included.
std::string random_source(std::mt19937* random, SourceKind source) {
  static const char* const pieces[] = {
      "CMD_COPY",
      "CMD_COPYY",
      "cmd_copy",
      "CMD_NEW_BROWSER",
      "CMD_GO",
      "CMD_",
      "X",
      "=",
      "=",
      " = ",
      "+",
      "CTRL",
      "ctrl",
      "SHIFT",
      "ALT",
      "WIN",
      ",",
      ", ",
      "{",
      "}",
      "-",
      "#",
      " ",
      "\t",
      "\r",
      "\x83{",
      "\x83}",
      "\x82\xa0",
      "\xe3\x81\x82",
      "\xff",
      "\x82",
      "\x1a",
      "\x00",
      "A,B,C",
      "a, 1, b, B",
      "K",
  };
  const size_t count = sizeof pieces / sizeof pieces[0];
  std::string text;
  if (source == kToolbarSource) text = "H\r\n";
  int lines = (int)((*random)() % 12);
  for (int i = 0; i < lines; ++i) {
    int words = (int)((*random)() % 7);
    for (int w = 0; w < words; ++w) {
      size_t k = (*random)() % count;
      // The NUL piece is one byte, which its literal cannot say by itself.
      if (pieces[k][0] == '\0') {
        text += '\0';
      } else {
        text += pieces[k];
      }
    }
    text += (*random)() % 2 ? "\r\n" : "\n";
  }
  return text;
}

TEST(CheckProperty, HoldsOnRandomSources) {
  std::mt19937 random(20261220);
  for (int round = 0; round < 300; ++round) {
    for (SourceKind source : {kAccelSource, kMenuSource, kToolbarSource}) {
      std::string bytes = random_source(&random, source);
      expect_property(source, bytes, "round " + std::to_string(round) + " " + source_name(source));
    }
  }
}

}  // namespace
