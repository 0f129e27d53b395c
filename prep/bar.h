// The bar steps of nuvprep: nuvconfs/<bar>.user into <bar>.conf.
#ifndef NUV_PREP_BAR_H
#define NUV_PREP_BAR_H

#include <stddef.h>

#include "command_table.h"
#include "compile_step.h"

// Compiles nuvconfs/<bar_name>.user (Shift-JIS, text mode) into
// <bar_name>.conf: the header line as read, then for each line
// "<name> = f1, f2, f3[, f4[, f5]]" the record "<name>\tf1\tf2\tf3\r\n",
// "f4\tf1\tf2\tf3\t<ID>\r\n" or "f4\tf5\tf1\tf2\tf3\t<ID>\r\n". Returns 1 when
// the output was written in full; 0 with |failure| filled when the output
// could not be opened or written (kMsgCannotWrite, its path), the source
// could not be opened (kMsgCannotAccess) or holds no line (kMsgNoContent,
// both with the source's path; the output is then kept as it was).
// With |staged|, the new file waits there to be put in place
// (run_compile_step). With |problems|, adds what nuvcheck would find in
// the source to it.
int compile_bar(const char* bar_name, StepFailure* failure, StagedOutput* staged = nullptr,
                unsigned long* problems = nullptr);

// What a line after the header of a bar source is to the bar step, in the
// order the step tests it. Only kBarButton gives a record.
enum BarLineKind {
  kBarComment,     // the first byte is "#"
  kBarNoSplit,     // split_key_value finds no "=" with text on both sides
  kBarFieldCount,  // the value has not three, four or five fields
  kBarButton       // a button
};

// The parts of a line that classify_bar_line found.
struct BarLine {
  char* key;          // from kBarFieldCount on: the command name, in the line
  size_t key_length;  // from kBarFieldCount on
  char* value;        // in the line, cut into the fields
  int id;             // from kBarFieldCount on: the key's ID by the lookup
  int known;          // from kBarFieldCount on: 1 when the lookup holds the key
  int count;          // from kBarFieldCount on: fields, 6 for six or more
  char* fields[6];    // kBarButton: the fields, trimmed, in |value|
  size_t lengths[6];  // kBarButton: their lengths
};

// Classifies the |length| bytes at |line| (a line as read, which a NUL
// follows; cut in place) into |parts|: the one decision the bar step makes
// for each line after the header, which nuvcheck makes the same way.
BarLineKind classify_bar_line(char* line, size_t length, BarLine* parts);

#endif  // NUV_PREP_BAR_H
