// The menu step of nuvprep: nuvconfs/menu.user into menu.conf.
#ifndef NUV_PREP_MENU_H
#define NUV_PREP_MENU_H

#include <stddef.h>
#include <stdio.h>

#include "command_table.h"
#include "compile_step.h"

// Compiles nuvconfs/menu.user (Shift-JIS, text mode) into menu.conf, reading the key labels that
// the accelerator step left in KeyLabelTable. Returns 1 when menu.conf was written in full; 0 with
// |failure| filled when menu.conf could not be opened or written
// (kMsgCannotWrite, its path) or menu.user could not be opened
// (kMsgCannotAccess, its path; menu.conf is then kept as it was).
// With |staged|, the new file waits there to be put in place
// (run_compile_step). With |problems|, adds what nuvcheck would find in
// the source to it.
int compile_menu(StepFailure* failure, StagedOutput* staged = nullptr,
                 unsigned long* problems = nullptr);

// What a line of menu.user is to the menu step, in the order the step tests
// it. Comments, blank lines and kMenuNoSplit give no record.
enum MenuLineKind {
  kMenuComment,       // the first byte is "#"
  kMenuBlank,         // nothing is left after the blanks are trimmed
  kMenuSubmenuStart,  // the last byte is "{": "@\t<label>"
  kMenuBlockEnd,      // the first byte is "}": "."
  kMenuSeparator,     // the first byte is "-": "-"
  kMenuNoSplit,       // split_key_value finds no "=" with text on both sides
  kMenuReference,     // "<label>{ = <reference>}": "@\t<label>\t<reference>"
  kMenuItem           // "<label> = <command name>": ">\t<label>`<key label>\t<ID>"
};

// The parts of a line that classify_menu_line found.
struct MenuLine {
  char* text;           // the cleaned line, in |line| (kMenuSubmenuStart: its label)
  size_t length;        // from kMenuSubmenuStart on
  char* brace;          // kMenuSubmenuStart only: where its "{" stood, a NUL now
  char* key;            // kMenuReference and kMenuItem: the label, in the
  size_t key_length;    //   line (kMenuReference: with its "{")
  char* value;          // the command name, in the line (kMenuReference: the
  size_t value_length;  //   reference with its "}")
  int id;               // kMenuItem: the command's ID by the lookup
  int known;            // kMenuItem: 1 when the lookup holds the command name
};

// Classifies the |length| bytes at |line| (a line as read, which a NUL
// follows; cleaned in place) into |parts|: the one decision the menu step
// makes for each line, which nuvcheck makes the same way.
MenuLineKind classify_menu_line(char* line, size_t length, MenuLine* parts);

// Follows the nesting through a line of |kind| with |*open_blocks| blocks
// open below the top level: 1 when the menu goes on after the line, 0 when
// it is a "}" at the top level, which ends the menu.
int menu_goes_on(MenuLineKind kind, unsigned long long* open_blocks);

#endif  // NUV_PREP_MENU_H
