// The browser's command table, the name-to-ID lookup and the key labels.
#include "command_table.h"

#include <string.h>

const char* const CommandTable[kCommandCount] = {
    "CMD_NEW_BROWSER",
    "CMD_NEW_TAB",
    "CMD_SAVE_AS",
    "CMD_CLOSE_TAB",
    "CMD_CLOSE_TAB_EXCEPT_THIS",
    "CMD_QUIT",
    "CMD_ALL_QUIT",
    "CMD_CUT",
    "CMD_COPY",
    "CMD_PASTE",
    "CMD_SEL_ALL",
    "CMD_FIND",
    "CMD_SET_CHARSET_EUC",
    "CMD_SET_CHARSET_JIS",
    "CMD_SET_CHARSET_SJIS",
    "CMD_SET_CHARSET_UTF8",
    "CMD_SHOW_SHIORI_BAR",
    "CMD_VIEW_SOURCE",
    "CMD_GETLINKLIST",
    "CMD_OPEN_OPTION_DLG",
    "CMD_ABOUT",
    "CMD_GO_BACK",
    "CMD_GO_FORWARD",
    "CMD_SHOW_PREV_TAB",
    "CMD_SHOW_NEXT_TAB",
    "CMD_GO",
    "CMD_STOP",
    "CMD_RELOAD",
    "CMD_HOME",
    "CMD_SEEK",
    "CMD_FOCUS_ADDRESSBAR",
    "CMD_FOCUS_PREV",
    "CMD_FOCUS_NEXT",
    // clang-format off
    "", "", "", "", "", "", "", "", "", "", "", "", "", "",  // 33 to 46
    // clang-format on
    "CMD_BTN_DOWN_BACK_HISTORY",
    "CMD_BTN_DOWN_FORWARD_HISTORY",
    "CMD_BTN_DOWN_SHIORI",
    "CMD_BTN_DOWN_TAB_HISTORY",
};

char KeyLabelTable[kCommandCount][kKeyTextSize];

void clear_key_labels() {
  for (int id = 0; id < kCommandCount; ++id) KeyLabelTable[id][0] = '\0';
}

CommandEntry CommandEntries[kCommandCount + 1];
unsigned char CommandIndex[kCommandIndexSize];
uint64_t CommandIndexSeed;

// Enters each distinct name of CommandTable with |seed|: 1, or 0 when two
// names would share a slot (the index is then of no use).
static int enter_names(uint64_t seed) {
  memset(CommandIndex, 0, sizeof CommandIndex);
  CommandEntries[0] = CommandEntry{{{0, 0, 0, 0}}, (size_t)-1, 0};  // none: no name is that long
  int entries = 0;
  for (int id = 0; id < kCommandCount; ++id) {
    size_t length = strlen(CommandTable[id]);
    CommandWords words = command_words(CommandTable[id], length);
    unsigned char& slot = CommandIndex[command_slot(words, length, seed)];
    if (slot != 0) {
      CommandEntry& held = CommandEntries[slot];
      if (held.length != length || memcmp(&held.words, &words, sizeof words) != 0) return 0;
      held.id = id;  // a name met again takes the later ID
      continue;
    }
    CommandEntries[++entries] = CommandEntry{words, length, id};
    slot = (unsigned char)entries;
  }
  return 1;
}

void fill_command_id_map() {
  // The odd multipliers are tried in turn until one gives every name a slot
  // of its own; for 38 names in 256 slots about one in fourteen does, and
  // the first that does is the same on every run.
  uint64_t seed = 0x9E3779B97F4A7C15u;
  while (!enter_names(seed)) seed += 0x5851F42D4C957F2Eu;  // even: the seed stays odd
  CommandIndexSeed = seed;
}
