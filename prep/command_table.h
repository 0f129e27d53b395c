// The tables that nuvprep's compile steps share: the browser's command names
// by ID, the name-to-ID lookup built from them, and the key label of each
// command.
#ifndef NUV_PREP_COMMAND_TABLE_H
#define NUV_PREP_COMMAND_TABLE_H

#include <stddef.h>
#include <stdint.h>

#include "byte_scan.h"

// Command IDs run from 0 to kCommandCount - 1.
enum { kCommandCount = 51 };

// A key combination, its symbol form and its key label hold at most
// kKeyTextSize - 1 bytes: the accelerator step passes over a longer one.
enum { kKeyTextSize = 100 };

// The browser's command names, indexed by command ID. The numbering is shared
// with the browser, so the IDs 33 to 46, which have no command, stay in the
// table with empty names.
extern const char* const CommandTable[kCommandCount];

// The key label of each command (Shift-JIS, zero-terminated), slot i for ID i,
// as the accelerator step found it; empty for a command without one.
extern char KeyLabelTable[kCommandCount][kKeyTextSize];

// Empties every slot of KeyLabelTable.
void clear_key_labels();

// Builds the lookup of command names (bytes, case-sensitive) to IDs from
// exactly the names of CommandTable, each entered in ID order with a later
// entry's ID replacing an earlier one's: every command maps to its ID, and
// the empty name, entered fourteen times, to 46. The lookup changes through
// this call only.
void fill_command_id_map();

// The lookup: an index of the names, hashed, which answers without building
// a string. It points into CommandTable, whose names live as long as the
// program. Inline, as the lookup runs for almost every line (bench: prep).
enum { kCommandIndexSize = 256 };  // a power of two, several times the names
struct CommandIndexSlot {
  const char* name;  // null: free
  size_t length;
  int id;
};
extern CommandIndexSlot CommandIndex[kCommandIndexSize];

// The slot where the search for the |n| bytes at |name| starts. The names
// share their "CMD_" and differ in length and in their last bytes, so those
// few bytes, gathered into one word with the length, make the hash: one
// multiply, whose top bits pick the slot (bench: prep).
inline unsigned command_index_start(const char* name, size_t n) {
  uint32_t bytes = 0;
  if (n > 5) {  // every name but the empty one
    bytes = (uint32_t)(unsigned char)name[n - 1] | (uint32_t)(unsigned char)name[n - 2] << 8 |
            (uint32_t)(unsigned char)name[4] << 16 | (uint32_t)(unsigned char)name[5] << 24;
  } else {
    if (n > 0) bytes |= (uint32_t)(unsigned char)name[n - 1];
    if (n > 1) bytes |= (uint32_t)(unsigned char)name[n - 2] << 8;
    if (n > 4) bytes |= (uint32_t)(unsigned char)name[4] << 16;
  }
  uint32_t hash = (bytes ^ (uint32_t)n * 0x01000193u) * 0x9E3779B1u;
  return (unsigned)(hash >> 24) & (kCommandIndexSize - 1);
}

// The slot of CommandIndex that holds the |length| bytes at |name|, or the
// free slot where they would go.
inline unsigned find_command_slot(const char* name, size_t length) {
  unsigned slot = command_index_start(name, length);
  for (; CommandIndex[slot].name != NULL; slot = (slot + 1) & (kCommandIndexSize - 1)) {
    const CommandIndexSlot& candidate = CommandIndex[slot];
    if (candidate.length == length && same_bytes(candidate.name, name, length)) break;
  }
  return slot;
}

// The ID of the |length| bytes at |name| by the lookup; 0 (the ID of
// CMD_NEW_BROWSER) for a name it does not hold, which is not added to it:
// an added name would answer 0 at every later lookup too, so no output can
// tell the difference, and a source of millions of distinct unknown names
// would otherwise grow it without bound.
inline int lookup_command_name(const char* name, size_t length) {
  const CommandIndexSlot& slot = CommandIndex[find_command_slot(name, length)];
  return slot.name != NULL ? slot.id : 0;
}

#endif  // NUV_PREP_COMMAND_TABLE_H
