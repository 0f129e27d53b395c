// The tables that nuvprep's compile steps share: the browser's command names
// by ID, the name-to-ID lookup built from them, and the key label of each
// command.
#ifndef NUV_PREP_COMMAND_TABLE_H
#define NUV_PREP_COMMAND_TABLE_H

#include <stddef.h>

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

// The ID of the |length| bytes at |name| by the lookup; 0 (the ID of
// CMD_NEW_BROWSER) for a name it does not hold, which is not added to it.
int lookup_command_name(const char* name, size_t length);

#endif  // NUV_PREP_COMMAND_TABLE_H
