// The tables that nuvprep's compile steps share: the browser's command names
// by ID, the name-to-ID map built from them, and the key label of each command.
#ifndef NUV_PREP_COMMAND_TABLE_H
#define NUV_PREP_COMMAND_TABLE_H

#include <stddef.h>

#include <map>
#include <string>

// Command IDs run from 0 to kCommandCount - 1.
enum { kCommandCount = 51 };

// A key combination, its symbol form and its key label hold at most
// kKeyTextSize - 1 bytes: the accelerator step passes over a longer one.
enum { kKeyTextSize = 100 };

// The browser's command names, indexed by command ID. The numbering is shared
// with the browser, so the IDs 33 to 46, which have no command, stay in the
// table with empty names.
extern const char* const CommandTable[kCommandCount];

// Command name (bytes, case-sensitive) to command ID.
extern std::map<std::string, int> CommandIdMap;

// The key label of each command (Shift-JIS, zero-terminated), slot i for ID i,
// as the accelerator step found it; empty for a command without one.
extern char KeyLabelTable[kCommandCount][kKeyTextSize];

// Empties every slot of KeyLabelTable.
void clear_key_labels();

// Makes CommandIdMap hold exactly the names of CommandTable, each entered in
// ID order with a later entry's ID replacing an earlier one's: every command
// maps to its ID, and the empty name, entered fourteen times, to 46. The
// lookup reads an index built here: the map changes through this call only.
void fill_command_id_map();

// The ID that CommandIdMap holds for |name|; 0 (the ID of CMD_NEW_BROWSER)
// for a name it does not hold, which is not added to it.
int lookup_command_id(const char* name);

// lookup_command_id for the |length| bytes at |name|, for a caller that
// knows the length already.
int lookup_command_name(const char* name, size_t length);

#endif  // NUV_PREP_COMMAND_TABLE_H
