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

TEST(CommandTable, ClearKeyLabelsEmptiesEverySlot) {
  for (int id = 0; id < kCommandCount; ++id) strcpy(KeyLabelTable[id], "CTRL+X");
  clear_key_labels();
  for (int id = 0; id < kCommandCount; ++id) EXPECT_STREQ("", KeyLabelTable[id]) << "ID " << id;
}

}  // namespace
