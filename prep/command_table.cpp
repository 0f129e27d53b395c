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

// Lookups outnumber the commands by far, so they go through an index of the
// map's names, hashed, which answers without building a string. It points
// into the map's keys and is rebuilt with the map.
enum { kIndexSize = 128 };  // a power of two, over twice the names
struct IndexSlot {
  const char* name;  // null: free
  size_t length;
  int id;
};
static IndexSlot CommandIndex[kIndexSize];

// FNV-1a over the bytes of |name|; its length goes to |*length|.
static unsigned hash_name(const char* name, size_t* length) {
  unsigned hash = 2166136261u;
  const unsigned char* at = (const unsigned char*)name;
  for (; *at != '\0'; ++at) hash = (hash ^ *at) * 16777619u;
  *length = (size_t)(at - (const unsigned char*)name);
  return hash;
}

void fill_command_id_map() {
  CommandIdMap.clear();
  for (int id = 0; id < kCommandCount; ++id) CommandIdMap[CommandTable[id]] = id;
  memset(CommandIndex, 0, sizeof CommandIndex);
  for (const auto& entry : CommandIdMap) {
    size_t length;
    unsigned slot = hash_name(entry.first.c_str(), &length) & (kIndexSize - 1);
    while (CommandIndex[slot].name != NULL) slot = (slot + 1) & (kIndexSize - 1);
    CommandIndex[slot].name = entry.first.c_str();
    CommandIndex[slot].length = length;
    CommandIndex[slot].id = entry.second;
  }
}

// A name the map does not hold answers 0 and is not added to it: an added
// name would answer 0 at every later lookup too, so no output can tell the
// difference, and a source of millions of distinct unknown names would
// otherwise grow the map without bound.
int lookup_command_id(const char* name) {
  size_t length;
  unsigned slot = hash_name(name, &length) & (kIndexSize - 1);
  for (; CommandIndex[slot].name != NULL; slot = (slot + 1) & (kIndexSize - 1)) {
    const IndexSlot& candidate = CommandIndex[slot];
    if (candidate.length == length && memcmp(candidate.name, name, length) == 0) {
      return candidate.id;
    }
  }
  return 0;
}

int fail_step(StepFailure* failure, const char* format, const char* path) {
  failure->format = format;
  size_t length = strlen(path);
  if (length >= sizeof failure->path) length = sizeof failure->path - 1;
  memcpy(failure->path, path, length);
  failure->path[length] = '\0';
  return 0;
}

void record_start(Record* record) { record->length = 0; }

void record_text(Record* record, const char* text) {
  size_t length = strlen(text);
  size_t room = sizeof record->text - record->length;
  if (length > room) length = room;
  memcpy(record->text + record->length, text, length);
  record->length += length;
}

void record_char(Record* record, char c) {
  if (record->length < sizeof record->text) record->text[record->length++] = c;
}

void record_id(Record* record, int id) {
  char digits[12];
  int count = 0;
  unsigned value = id < 0 ? 0u - (unsigned)id : (unsigned)id;
  do {
    digits[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (id < 0) record_char(record, '-');
  while (count > 0) record_char(record, digits[--count]);
}

void record_write(const Record* record, FILE* output) {
  fwrite(record->text, 1, record->length, output);
}
