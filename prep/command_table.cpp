// The browser's command table, the name-to-ID map and the key labels.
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
    "", "", "", "", "", "", "", "", "", "", "", "", "", "",  // 33 to 46
    "CMD_BTN_DOWN_BACK_HISTORY",
    "CMD_BTN_DOWN_FORWARD_HISTORY",
    "CMD_BTN_DOWN_SHIORI",
    "CMD_BTN_DOWN_TAB_HISTORY",
};

std::map<std::string, int> CommandIdMap;

char KeyLabelTable[kCommandCount][kKeyLabelSize];

const char kConfigFolder[] = "nuvconfs";

void clear_key_labels() {
  for (int id = 0; id < kCommandCount; ++id) KeyLabelTable[id][0] = '\0';
}

void fill_command_id_map() {
  CommandIdMap.clear();
  for (int id = 0; id < kCommandCount; ++id) CommandIdMap[CommandTable[id]] = id;
}

int lookup_command_id(const char* name) {
  return CommandIdMap.emplace(name, 0).first->second;
}

int fail_step(StepFailure* failure, const char* format, const char* path) {
  failure->format = format;
  size_t length = strlen(path);
  if (length >= sizeof failure->path) length = sizeof failure->path - 1;
  memcpy(failure->path, path, length);
  failure->path[length] = '\0';
  return 0;
}
