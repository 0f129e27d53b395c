// The accelerator step of nuvprep: nuvconfs/accel.user into accel.conf.
#ifndef NUV_PREP_ACCEL_H
#define NUV_PREP_ACCEL_H

#include "command_table.h"
#include "compile_step.h"

// Symbol forms and key labels hold at most kKeyTextSize - 1 bytes.
enum { kKeyTextSize = 100 };

// Compiles nuvconfs/accel.user (Shift-JIS, text mode) into accel.conf, one
// record "<ID>\t<symbol form>\n" for each binding, and stores each binding's
// key combination as written in its command's slot of KeyLabelTable. Returns
// 1 when accel.conf was written in full; 0 with |failure| filled when
// accel.conf could not be opened or written (kMsgCannotWrite, its path) or
// accel.user could not be opened (kMsgCannotAccess, its path; accel.conf is
// then kept as it was).
int compile_accel(StepFailure* failure);

// When |word| is CTRL, SHIFT or ALT, in any case of A to Z, writes its symbol
// "^", "+" or "%" into |symbol| (2 bytes) and returns 1; otherwise returns 0
// and writes nothing.
int modifier_symbol(const char* word, char* symbol);

#endif  // NUV_PREP_ACCEL_H
