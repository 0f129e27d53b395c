// The tables that nuvprep's compile steps share: the browser's command names
// by ID, the name-to-ID map built from them, and the key label of each command.
#ifndef NUV_PREP_COMMAND_TABLE_H
#define NUV_PREP_COMMAND_TABLE_H

#include <stdio.h>
#include <string.h>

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

// lookup_command_id for the |length| bytes at |name|, for a caller that
// knows the length already.
int lookup_command_name(const char* name, size_t length);

// Why a compile step failed: the message (a format with one "%s") and the
// path of the file it names. The driver shows it; the steps never report.
struct StepFailure {
  const char* format;
  char path[kPathBufferSize];
};

// Fills |failure| with |format| and |path|: 0, the result of a failed step.
int fail_step(StepFailure* failure, const char* format, const char* path);

// The compile steps read their sources and write their records through
// buffers of their own: one stream call per line or per record costs more
// than the rest of a step's work.
enum { kStepBufferSize = 65536 };

// A source read in large pieces. reader_line gives exactly the lines that
// read_line would: at most kLineLimit - 1 bytes, the LF included when it
// fits. The reader takes bytes from the stream ahead of the line it gives.
struct LineReader {
  FILE* file;
  size_t start;  // the unread bytes are data[start] to data[end - 1]
  size_t end;
  char data[kStepBufferSize];
};

void reader_start(LineReader* reader, FILE* file);
// Reads the next line into |line| (kLineBufferSize bytes): 1, or 0 at the
// end of the source.
int reader_line(LineReader* reader, char* line);

// Records collected and written to the stream in large pieces; the stream's
// error flag keeps a failed write for close_file to find.
struct RecordWriter {
  FILE* file;
  size_t length;
  char data[kStepBufferSize];
};

void writer_start(RecordWriter* writer, FILE* file);
// Hands everything appended so far to the stream.
void writer_flush(RecordWriter* writer);
// Appends the |length| bytes at |text| where they do not fit what is left
// of the buffer.
void record_in_pieces(RecordWriter* writer, const char* text, size_t length);
// Appends |id| in decimal.
void record_id(RecordWriter* writer, int id);

// Appends the byte |c|. Inline, as record_bytes: they run for every field.
inline void record_char(RecordWriter* writer, char c) {
  if (writer->length == sizeof writer->data) writer_flush(writer);
  writer->data[writer->length++] = c;
}

// Appends the |length| bytes at |text|.
inline void record_bytes(RecordWriter* writer, const char* text, size_t length) {
  if (length <= sizeof writer->data - writer->length) {
    memcpy(writer->data + writer->length, text, length);
    writer->length += length;
  } else {
    record_in_pieces(writer, text, length);
  }
}

// Appends the zero-terminated |text|.
inline void record_text(RecordWriter* writer, const char* text) {
  record_bytes(writer, text, strlen(text));
}

// The folder, below the current directory, of every file of nuvprep.
extern const char kConfigFolder[];

#endif  // NUV_PREP_COMMAND_TABLE_H
