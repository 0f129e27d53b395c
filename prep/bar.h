// The bar steps of nuvprep: nuvconfs/<bar>.user into <bar>.conf.
#ifndef NUV_PREP_BAR_H
#define NUV_PREP_BAR_H

#include "command_table.h"
#include "compile_step.h"

// Compiles nuvconfs/<bar_name>.user (Shift-JIS, text mode) into
// <bar_name>.conf: the header line as read, then for each line
// "<name> = f1, f2, f3[, f4[, f5]]" the record "<name>\tf1\tf2\tf3\n",
// "f4\tf1\tf2\tf3\t<ID>\n" or "f4\tf5\tf1\tf2\tf3\t<ID>\n". Returns 1 when
// the output was written in full; 0 with |failure| filled when the output
// could not be opened or written (kMsgCannotWrite, its path), the source
// could not be opened (kMsgCannotAccess) or holds no line (kMsgNoContent,
// both with the source's path; the output is then kept as it was).
int compile_bar(const char* bar_name, StepFailure* failure);

#endif  // NUV_PREP_BAR_H
