// The menu compiler: the menu tree with its commands' IDs and key labels.
#include "menu.h"

#include <string.h>

#include "line_utils.h"
#include "source_check.h"

MenuLineKind classify_menu_line(char* line, size_t length, MenuLine* parts) {
  if (line[0] == '#') return kMenuComment;
  // The blanks before the text are passed over, not moved away. Almost
  // every line ends in its LF right after its text: one look at its end
  // cuts it, and its split need not look for a line end (bench: prep).
  size_t skip;
  const bool text_end = ends_in_lf_after_text(line, length);
  if (text_end) {
    line[--length] = '\0';  // the text is not blank
    skip = leading_blanks(line, length);
    line += skip;
    length -= skip;
  } else {
    length = strip_line_end(line, length);
    skip = leading_blanks(line, length);
    line += skip;
    length = trim_trailing_blanks(line, length - skip);
    if (length == 0) return kMenuBlank;
  }
  parts->text = line;
  parts->length = length;

  // Bytes are tested one by one: the Shift-JIS ボ and マ end in the bytes
  // of "{" and "}", and a line or key that ends in them counts as a brace.
  if (line[length - 1] == '{') {
    parts->brace = line + length - 1;
    line[length - 1] = '\0';
    parts->length = trim_trailing_blanks(line, length - 1);
    return kMenuSubmenuStart;
  }
  if (line[0] == '}') return kMenuBlockEnd;
  if (line[0] == '-') return kMenuSeparator;

  parts->key = line;
  if (!(text_end ? split_text_in_place(line, length, '=', &parts->key_length, &parts->value,
                                       &parts->value_length)
                 : split_key_value_in_place(line, length, '=', &parts->key_length, &parts->value,
                                            &parts->value_length))) {
    parts->key = parts->value = line + length;  // both empty
    return kMenuNoSplit;
  }
  if (parts->key_length > 0 && parts->key[parts->key_length - 1] == '{' &&
      parts->value_length > 0 && parts->value[parts->value_length - 1] == '}') {
    return kMenuReference;
  }
  int id = find_command_id(parts->value, parts->value_length);
  parts->known = id >= 0;
  parts->id = id < 0 ? 0 : id;  // lookup_command_name's answer
  return kMenuItem;
}

int menu_goes_on(MenuLineKind kind, unsigned long long* open_blocks) {
  // Each open block needs nothing but its place in the count: its lines are
  // done when they are read, and a block end only returns to the block above.
  if (kind == kMenuSubmenuStart) {
    ++*open_blocks;
  } else if (kind == kMenuBlockEnd) {
    if (*open_blocks == 0) return 0;  // the top level ends here
    --*open_blocks;
  }
  return 1;
}

// The longest tail of an item's record (below), and the length that almost
// every tail stays within: those are put as one block of that many bytes,
// not by a loop whose count follows their length (bench: prep).
enum { kItemTailSize = 1 + kKeyTextSize + kIdTextSize + 2, kItemTailCopy = 32 };
static_assert(kItemTailCopy <= kItemTailSize, "a tail's row holds the block");

// What follows the label in a command item's record, for each command:
// "`<key label>\t<ID>\r\n". It depends on the ID alone, so it is made once
// a step, not measured and formatted again on every item (bench: prep).
struct ItemTails {
  char text[kCommandCount][kItemTailSize];
  size_t length[kCommandCount];
};

// Puts the tail of |id| at |to|, which has room for kItemTailSize bytes:
// the byte after it.
static char* put_item_tail(char* to, const ItemTails& tails, int id) {
  size_t length = tails.length[id];
  if (length > kItemTailCopy) return put_bytes(to, tails.text[id], length);
  memcpy(to, tails.text[id], kItemTailCopy);
  return to + length;
}

// Fills |tails| from KeyLabelTable as the accelerator step left it.
static void make_item_tails(ItemTails* tails) {
  for (int id = 0; id < kCommandCount; ++id) {
    char* at = tails->text[id];
    *at++ = '`';
    at = put_bytes(at, KeyLabelTable[id], strlen(KeyLabelTable[id]));
    *at++ = '\t';
    at = put_id(at, id);
    at = put_line_end(at);
    tails->length[id] = (size_t)(at - tails->text[id]);
  }
}

// Compiles the top-level block of |reader| into |writer|: reads lines up to
// the end of the source or up to a "}" line at the top level, and writes
// records "@\t<label>\r\n" (sub-menu start), "@\t<label>\t<reference>\r\n"
// (sub-menu reference), "-\r\n" (separator), ".\r\n" (block end) and
// ">\t<label>`<key label>\t<ID>\r\n" (command item). Nested blocks are
// followed by counting the open ones, so any depth compiles in constant
// stack. Always 1: an empty menu is a menu.
static int compile_menu_block(LineReader* reader, RecordWriter* writer, SourceChecks* checks) {
  char* line;
  MenuLine parts;
  unsigned long long open_blocks = 0;
  size_t length;
  ItemTails tails = {};  // a block puts the bytes after a short tail too
  make_item_tails(&tails);
  while (reader_line(reader, &line, &length)) {
    MenuLineKind kind = classify_menu_line(line, length, &parts);
    if (checks != NULL) check_menu_line(checks, line, kind, parts);
    // Each record is put whole into room for it: its parts come from the
    // line, a key label and an ID.
    char* at;
    switch (kind) {
      case kMenuComment:
      case kMenuBlank:
      case kMenuNoSplit:
        break;
      case kMenuSubmenuStart:
        at = record_room(writer, 2 + parts.length + 2);
        at = put_bytes(at, "@\t", 2);
        at = put_bytes(at, parts.text, parts.length);
        record_end(writer, put_line_end(at));
        break;
      case kMenuBlockEnd:
        record_bytes(writer, ".\r\n", 3);
        break;
      case kMenuSeparator:
        record_bytes(writer, "-\r\n", 3);
        break;
      case kMenuReference:
        at = record_room(writer, 2 + parts.key_length + parts.value_length + 2);
        at = put_bytes(at, "@\t", 2);
        at = put_bytes(at, parts.key, parts.key_length - 1);
        *at++ = '\t';
        at = put_bytes(at, parts.value, parts.value_length - 1);
        record_end(writer, put_line_end(at));
        break;
      case kMenuItem:
        at = record_room(writer, 2 + parts.key_length + kItemTailSize);
        at = put_bytes(at, ">\t", 2);
        at = put_bytes(at, parts.key, parts.key_length);
        record_end(writer, put_item_tail(at, tails, parts.id));
        break;
    }
    if (!menu_goes_on(kind, &open_blocks)) break;
  }
  return 1;
}

int compile_menu(StepFailure* failure, StagedOutput* staged, unsigned long* problems) {
  return run_compile_step("menu", compile_menu_block, failure, staged, problems);
}
