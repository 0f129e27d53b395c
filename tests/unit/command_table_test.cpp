// The command table, the name-to-ID lookup and the key label table.
#include "command_table.h"

#include <gtest/gtest.h>
#include <string.h>

#include <set>
#include <string>

namespace {

int lookup(const char* name) { return lookup_command_name(name, strlen(name)); }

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
    EXPECT_EQ(c.want, lookup(c.in)) << "\"" << c.in << "\"";
  }
}

TEST(CommandTable, LookupHoldsEachNameOnceWithTheEmptyNameLast) {
  fill_command_id_map();
  // 37 commands and one name for the fourteen empty ones: no command name
  // comes twice, so none loses its ID to a later entry.
  std::set<std::string> names(CommandTable, CommandTable + kCommandCount);
  EXPECT_EQ(38u, names.size());
  for (int id = 0; id < kCommandCount; ++id) {
    bool gap = id >= 33 && id <= 46;
    EXPECT_EQ(gap, CommandTable[id][0] == '\0') << "ID " << id;
    if (!gap) {
      EXPECT_EQ(id, lookup(CommandTable[id])) << CommandTable[id];
    }
  }
  EXPECT_EQ(46, lookup(""));
}

// A name that is no command's answers 0 however often it is asked, and the
// names around it keep their IDs.
TEST(CommandTable, UnknownNameYieldsZeroOnEveryLookup) {
  fill_command_id_map();
  static const char* const names[] = {"CMD_NEW_WINDOW", "CMD_NEW_TA", "CMD_NEW_TABS", "CMD_",
                                      "CMD_NEW_BROWSER\x82\xa0"};
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* name : names) {
      EXPECT_EQ(0, lookup(name)) << "\"" << name << "\" pass " << pass;
    }
    EXPECT_EQ(1, lookup("CMD_NEW_TAB")) << "pass " << pass;
    fill_command_id_map();  // a new run fills the map again
  }
}

// The index compares a name as four words that cover at most 32 bytes, so
// every command's name fits them; a name that differs from a command's in
// any one byte, or is one byte longer or shorter, is none.
TEST(CommandTable, NameOneByteOffIsNoCommand) {
  fill_command_id_map();
  for (int id = 0; id < kCommandCount; ++id) {
    std::string name = CommandTable[id];
    ASSERT_LE(name.size(), 32u) << name;
    if (name.empty()) continue;
    for (size_t at = 0; at < name.size(); ++at) {
      for (char other : {'\x01', '_', 'a', '\x82'}) {
        if (name[at] == other) continue;
        std::string changed = name;
        changed[at] = other;
        EXPECT_EQ(0, lookup(changed.c_str())) << "\"" << changed << "\"";
      }
    }
    EXPECT_EQ(0, lookup((name + "_").c_str())) << name;
    EXPECT_EQ(0, lookup(name.substr(0, name.size() - 1).c_str())) << name;
    EXPECT_EQ(0, lookup(("_" + name).c_str())) << name;
  }
  // Names of each length up to 40 bytes, none a command's.
  std::string name;
  for (size_t n = 1; n <= 40; ++n) {
    name.push_back("CMD_X"[n % 5]);
    EXPECT_EQ(0, lookup(name.c_str())) << "\"" << name << "\"";
  }
}

// A name that the hash puts in a command's slot is still compared with all
// of it: names that differ from the command's in one or two bytes of each
// of its words and land in its slot are none.
TEST(CommandTable, OtherNameInACommandsSlotIsNoCommand) {
  fill_command_id_map();
  for (int id = 0; id < kCommandCount; ++id) {
    std::string name = CommandTable[id];
    if (name.empty()) continue;
    unsigned slot =
        command_slot(command_words(name.data(), name.size()), name.size(), CommandIndexSeed);
    int met = 0;
    for (size_t at : {(size_t)0, (size_t)8, (size_t)16, name.size() - 1}) {
      if (at >= name.size()) continue;
      for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 16; ++second) {
          std::string changed = name;
          changed[at] = (char)first;
          changed[(at + 3) % name.size()] ^= (char)second;
          if (changed == name || command_slot(command_words(changed.data(), changed.size()),
                                              changed.size(), CommandIndexSeed) != slot) {
            continue;
          }
          ++met;
          EXPECT_EQ(-1, find_command_id(changed.data(), changed.size())) << name << " at " << at;
        }
      }
    }
    EXPECT_GT(met, 0) << name;  // the table was searched where the command is
  }
}

TEST(CommandTable, ClearKeyLabelsEmptiesEverySlot) {
  for (int id = 0; id < kCommandCount; ++id) strcpy(KeyLabelTable[id], "CTRL+X");
  clear_key_labels();
  for (int id = 0; id < kCommandCount; ++id) EXPECT_STREQ("", KeyLabelTable[id]) << "ID " << id;
}

}  // namespace
