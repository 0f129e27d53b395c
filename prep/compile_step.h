// How a compile step of nuvprep runs: its two files in nuvconfs, opened and
// closed in the order the browser's users rely on, and the buffered reader
// and writer its lines and records go through.
#ifndef NUV_PREP_COMPILE_STEP_H
#define NUV_PREP_COMPILE_STEP_H

#include <stdio.h>
#include <string.h>

#include <string>

#include "byte_scan.h"
#include "command_table.h"
#include "failure.h"
#include "line_reader.h"
#include "line_utils.h"
#include "platform.h"
#include "tool_directory.h"

// The folder, below the current directory, of every file of nuvprep.
extern const char kConfigFolder[];

// Writes the full path of nuvconfs below the current directory into |*path|
// (the bare name when the current directory cannot be had): 1 when a folder
// stands there, else 0. nuvprep and nuvcheck do nothing else without it.
int find_config_folder(std::string* path);

// The compile steps read their sources and write their records through
// buffers of their own: one stream call per line or per record costs more
// than the rest of a step's work.
enum { kStepBufferSize = 65536 };

// Records collected and written to the stream in large pieces; the stream's
// error flag keeps a failed write for close_file to find. The stream is
// binary: each record ends in the CR LF that the compiled files hold.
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

// A record holds at most a line's bytes, a key label and a few bytes more.
static_assert(kLineLimit + kKeyTextSize + 32 <= kStepBufferSize,
              "a record fits the writer's buffer");

// The room for a record of at most |length| bytes (at most kStepBufferSize)
// at the end of the buffer, flushed first where they do not fit: a step
// puts a record's parts there (put_bytes, put_id) and ends it with
// record_end, one test of the room a record instead of one a part (bench:
// prep).
inline char* record_room(RecordWriter* writer, size_t length) {
  if (length > sizeof writer->data - writer->length) writer_flush(writer);
  return writer->data + writer->length;
}

// Ends the parts put since record_room at |end|.
inline void record_end(RecordWriter* writer, char* end) {
  writer->length = (size_t)(end - writer->data);
}

// Puts the |length| bytes at |text| at |to|: the byte after them. Most
// parts are labels of 8 to 16 bytes or shorter than a word: two copies that
// meet or overlap (three bytes for up to three) put them without a loop,
// whose turns at a length that varies went the wrong way (bench: prep).
inline char* put_bytes(char* to, const char* text, size_t length) {
  if (length > 16) {
    copy_bytes(to, text, length);
  } else if (length >= 8) {
    memcpy(to, text, 8);
    memcpy(to + length - 8, text + length - 8, 8);
  } else if (length >= 4) {
    memcpy(to, text, 4);
    memcpy(to + length - 4, text + length - 4, 4);
  } else if (length > 0) {
    to[0] = text[0];
    to[length / 2] = text[length / 2];
    to[length - 1] = text[length - 1];
  }
  return to + length;
}

// Puts a record's line end at |to|: the byte after it.
inline char* put_line_end(char* to) { return put_bytes(to, "\r\n", 2); }

// The most bytes put_id puts: "-2147483648".
enum { kIdTextSize = 11 };

// Puts |id| in decimal at |to|: the byte after it.
inline char* put_id(char* to, int id) {
  // The browser's IDs have one or two digits, two of them put at once from
  // a table of the pairs (bench: prep).
  static const char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  if (id >= 10 && id < 100) {
    memcpy(to, pairs + 2 * id, 2);
    return to + 2;
  }
  if (id >= 0 && id < 10) {
    *to = (char)('0' + id);
    return to + 1;
  }
  char digits[kIdTextSize];
  int count = 0;
  unsigned value = id < 0 ? 0u - (unsigned)id : (unsigned)id;
  do {
    digits[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (id < 0) *to++ = '-';
  while (count > 0) *to++ = digits[--count];
  return to;
}

// Appends the |length| bytes at |text|.
inline void record_bytes(RecordWriter* writer, const char* text, size_t length) {
  if (length <= sizeof writer->data - writer->length) {
    copy_bytes(writer->data + writer->length, text, length);
    writer->length += length;
  } else {
    record_in_pieces(writer, text, length);
  }
}

// Ends a record.
inline void record_line_end(RecordWriter* writer) { record_bytes(writer, "\r\n", 2); }

// nuvcheck's checks of one source (check/source_check.h).
struct SourceChecks;

// The work of one step: compiles the lines of |reader| into |writer|. 1, or
// 0 when the source holds no line at all and the step reports that (the
// bars do; the other steps answer 1). With |checks| (else null), the step
// hands each line it reads to them once it has classified it (or, for a
// line it does not classify, check_line_itself), before it reads the next:
// the checks take the step's decision instead of making it again.
typedef int (*CompileBody)(LineReader* reader, RecordWriter* writer, SourceChecks* checks);

// A compiled file written in full beside the file it replaces and flushed to
// the disk, waiting to be put in place: the driver puts the four in place
// together after the last step, so that a run killed before its end leaves
// every compiled file of the last run.
struct StagedOutput {
  Output* output;    // null: nothing waits (the step failed, or nothing ran)
  std::string path;  // the compiled file's path, UTF-8
};

// Runs the step |name|: starts nuvconfs/<name>.conf as an output, then opens
// nuvconfs/<name>.user for reading, runs |body| with a reader of
// the source and a writer of the output, flushes the writer once, closes the
// source and finishes the new output. With |staged| the finished output is
// left in it for place_staged_output; without, it is put in place of the old
// one at once (one step compiled alone). Returns 1 when the output was
// written in full; 0 with |failure| filled when the output cannot be written
// (kMsgCannotWrite; the source is then not opened), the source cannot be
// opened (kMsgCannotAccess), |body| found no line (kMsgNoContent), or
// writing or replacing the output failed (kMsgCannotWrite). On every failure
// the old output stays as it was and nothing is staged; a failure the
// system named carries its code. With |problems|, nuvcheck's checks see
// every line of the source as it is read (the lines that |body| leaves
// unread too), and the problems they find, notes left out, are added to
// |*problems|.
int run_compile_step(const char* name, CompileBody body, StepFailure* failure, StagedOutput* staged,
                     unsigned long* problems = nullptr);

// Puts the files waiting in the |count| |staged| in place of the old ones,
// one after the other in their order (place_outputs). |placed[i]| gets 1,
// also when nothing waits, or 0 when the file could not be put in place,
// the old file then as it was, and |errors[i]| the system's code for it.
// |staged| then holds nothing.
void place_staged_outputs(StagedOutput* staged, int count, int* placed, int* errors);

// Removes the file waiting in |staged|, if any; the old file stays as it
// was, and |staged| then holds nothing.
void discard_staged_output(StagedOutput* staged);

#endif  // NUV_PREP_COMPILE_STEP_H
