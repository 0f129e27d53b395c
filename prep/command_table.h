// The tables that nuvprep's compile steps share: the browser's command names
// by ID, the name-to-ID map built from them, and the key label of each command.
#ifndef NUV_PREP_COMMAND_TABLE_H
#define NUV_PREP_COMMAND_TABLE_H

#include <stdio.h>

#include <map>
#include <string>

#include "line_utils.h"
#include "tool_directory.h"

// Command IDs run from 0 to kCommandCount - 1; a key label holds at most
// kKeyLabelSize - 1 bytes.
enum { kCommandCount = 51, kKeyLabelSize = 500 };

// The browser's command names, indexed by command ID. The numbering is shared
// with the browser, so the IDs 33 to 46, which have no command, stay in the
// table with empty names.
extern const char* const CommandTable[kCommandCount];

// Command name (bytes, case-sensitive) to command ID.
extern std::map<std::string, int> CommandIdMap;

// The key label of each command (Shift-JIS, zero-terminated), slot i for ID i,
// as the accelerator step found it; empty for a command without one.
extern char KeyLabelTable[kCommandCount][kKeyLabelSize];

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

// Why a compile step failed: the message (a format with one "%s") and the
// path of the file it names. The driver shows it; the steps never report.
struct StepFailure {
  const char* format;
  char path[kPathBufferSize];
};

// Fills |failure| with |format| and |path|: 0, the result of a failed step.
int fail_step(StepFailure* failure, const char* format, const char* path);

// One record of a compiled file, put together in memory and written with one
// call: formatting each record through the stream costs more than the rest of
// the compile step. The largest record (a key or value of a whole line, a key
// label and an ID) fits with room to spare.
enum { kRecordSize = 2 * kLineBufferSize + kKeyLabelSize };
struct Record {
  size_t length;
  char text[kRecordSize];
};

// Empties |record|.
void record_start(Record* record);
// Appends |text|, or the part of it that fits.
void record_text(Record* record, const char* text);
// Appends the byte |c| if it fits.
void record_char(Record* record, char c);
// Appends |id| in decimal.
void record_id(Record* record, int id);
// Writes the record to |output|; the stream's error flag keeps a failure.
void record_write(const Record* record, FILE* output);

// The folder, below the current directory, of every file of nuvprep.
extern const char kConfigFolder[];

#endif  // NUV_PREP_COMMAND_TABLE_H
