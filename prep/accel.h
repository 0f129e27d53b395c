// The accelerator step of nuvprep: nuvconfs/accel.user into accel.conf.
#ifndef NUV_PREP_ACCEL_H
#define NUV_PREP_ACCEL_H

#include <stddef.h>

#include "command_table.h"
#include "compile_step.h"

// Compiles nuvconfs/accel.user (Shift-JIS, text mode) into accel.conf, one
// record "<ID>\t<symbol form>\r\n" for each binding, and stores each binding's
// key combination as written in its command's slot of KeyLabelTable. Returns
// 1 when accel.conf was written in full; 0 with |failure| filled when
// accel.conf could not be opened or written (kMsgCannotWrite, its path) or
// accel.user could not be opened (kMsgCannotAccess, its path; accel.conf is
// then kept as it was).
// With |staged|, the new file waits there to be put in place
// (run_compile_step). With |problems|, adds what nuvcheck would find in
// the source to it.
int compile_accel(StepFailure* failure, StagedOutput* staged = nullptr,
                  unsigned long* problems = nullptr);

// What a line of accel.user is to the accelerator step, in the order the
// step tests it. Only kAccelBinding gives a record and a key label.
enum AccelLineKind {
  kAccelComment,      // the first byte is "#"
  kAccelNoSplit,      // split_key_value finds no "=" with text on both sides
  kAccelEmptyPart,    // the command name or the combination is empty
  kAccelTooLong,      // the combination holds kKeyTextSize bytes or more
  kAccelNotModifier,  // a word before the key is no modifier word
  kAccelBinding       // a binding
};

// The parts of a line that classify_accel_line found; each is set from the
// kind named beside it on.
struct AccelLine {
  char* key;                         // kAccelEmptyPart: the command name, in the line
  char* value;                       // kAccelEmptyPart: the combination, in the line
  size_t value_length;               // kAccelEmptyPart
  int id;                            // kAccelNotModifier: the command's ID by the lookup
  int known;                         // kAccelNotModifier: 1 when the lookup holds the name
  const char* label;                 // kAccelNotModifier: the combination as written (|value|)
  const char* bad_word;              // kAccelNotModifier only: the word, in |bad_word_text|
  char bad_word_text[kKeyTextSize];  // kAccelNotModifier only: the bad word, NUL-ended
  int words_dropped;                 // kAccelBinding: 1 when words after the fourth were ignored
  char symbols[kKeyTextSize + 8];    // kAccelBinding: the symbol form, then eight zero bytes
  size_t symbols_length;             // kAccelBinding
};

// Classifies the |length| bytes at |line| (a line as read, which a NUL
// follows; cut in place) into |parts|: the one decision the accelerator
// step makes for each line, which nuvcheck makes the same way.
AccelLineKind classify_accel_line(char* line, size_t length, AccelLine* parts);

#endif  // NUV_PREP_ACCEL_H
