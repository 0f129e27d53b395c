// The browser's command table, the name-to-ID lookup and the key labels.
#include "command_table.h"

#include <string.h>

#include "byte_scan.h"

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

// Lookups outnumber the commands by far, so they go through an index of the
// names, hashed, which answers without building a string. It points into
// CommandTable, whose names live as long as the program.
enum { kIndexSize = 256 };  // a power of two, several times the names
struct IndexSlot {
  const char* name;  // null: free
  size_t length;
  int id;
};
static IndexSlot CommandIndex[kIndexSize];

// The slot where the search for the |n| bytes at |name| starts. The names
// share their "CMD_" and differ in length and in their last bytes, so those
// few bytes make the hash.
static unsigned index_slot(const char* name, size_t n) {
  unsigned hash = (unsigned)n * 0x9E3779B1u;
  if (n > 0) hash ^= (unsigned char)name[n - 1] * 0x85EBCA6Bu;
  if (n > 1) hash ^= (unsigned char)name[n - 2] * 0xC2B2AE35u;
  if (n > 4) hash ^= (unsigned char)name[4] * 0x27D4EB2Fu;
  if (n > 5) hash ^= (unsigned char)name[5] * 0x165667B1u;
  hash ^= hash >> 15;
  return hash & (kIndexSize - 1);
}

// The slot that holds the |length| bytes at |name|, or the free slot where
// they would go.
static unsigned find_slot(const char* name, size_t length) {
  unsigned slot = index_slot(name, length);
  for (; CommandIndex[slot].name != NULL; slot = (slot + 1) & (kIndexSize - 1)) {
    const IndexSlot& candidate = CommandIndex[slot];
    if (candidate.length == length && same_bytes(candidate.name, name, length)) break;
  }
  return slot;
}

void fill_command_id_map() {
  memset(CommandIndex, 0, sizeof CommandIndex);
  for (int id = 0; id < kCommandCount; ++id) {
    size_t length = strlen(CommandTable[id]);
    IndexSlot& slot = CommandIndex[find_slot(CommandTable[id], length)];
    slot.name = CommandTable[id];
    slot.length = length;
    slot.id = id;  // a name met again takes the later ID
  }
}

// A name the lookup does not hold answers 0 and is not added to it: an added
// name would answer 0 at every later lookup too, so no output can tell the
// difference, and a source of millions of distinct unknown names would
// otherwise grow it without bound.
int lookup_command_name(const char* name, size_t length) {
  const IndexSlot& slot = CommandIndex[find_slot(name, length)];
  return slot.name != NULL ? slot.id : 0;
}
