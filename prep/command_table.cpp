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

CommandIndexSlot CommandIndex[kCommandIndexSize];

void fill_command_id_map() {
  memset(CommandIndex, 0, sizeof CommandIndex);
  for (int id = 0; id < kCommandCount; ++id) {
    size_t length = strlen(CommandTable[id]);
    CommandIndexSlot& slot = CommandIndex[find_command_slot(CommandTable[id], length)];
    slot.name = CommandTable[id];
    slot.length = length;
    slot.id = id;  // a name met again takes the later ID
  }
}
