// The menu step of nuvprep: nuvconfs/menu.user into menu.conf.
#ifndef NUV_PREP_MENU_H
#define NUV_PREP_MENU_H

#include <stdio.h>

#include "command_table.h"
#include "compile_step.h"

// Compiles nuvconfs/menu.user (Shift-JIS, text mode) into menu.conf with
// compile_menu_block, reading the key labels that the accelerator step left
// in KeyLabelTable. Returns 1 when menu.conf was written in full; 0 with
// |failure| filled when menu.conf could not be opened or written
// (kMsgCannotWrite, its path) or menu.user could not be opened
// (kMsgCannotAccess, its path; menu.conf is then kept as it was).
int compile_menu(StepFailure* failure);

// Compiles the top-level block of |source| into |output|: reads lines up to
// the end of the source or up to a "}" line at the top level, and writes
// records "@\t<label>\n" (sub-menu start), "@\t<label>\t<reference>\n"
// (sub-menu reference), "-\n" (separator), ".\n" (block end) and
// ">\t<label>`<key label>\t<ID>\n" (command item). Nested blocks are
// followed by counting the open ones, so any depth compiles in constant
// stack.
void compile_menu_block(FILE* output, FILE* source);

#endif  // NUV_PREP_MENU_H
