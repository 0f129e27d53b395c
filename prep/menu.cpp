// The menu compiler: the menu tree with its commands' IDs and key labels.
#include "menu.h"

#include <string.h>

#include "line_utils.h"

MenuLineKind classify_menu_line(char* line, MenuLine* parts) {
  if (line[0] == '#') return kMenuComment;
  strip_line_end(line);
  trim_leading_blanks(line);
  trim_trailing_blanks(line);
  if (line[0] == '\0') return kMenuBlank;

  // The cleaned line's length, and below those of the key and the value,
  // are taken once: the tests look at their last bytes and the records
  // copy them, and every further pass over them showed in the run time.
  parts->text = line;
  parts->length = strlen(line);

  // Bytes are tested one by one: the Shift-JIS ボ and マ end in the bytes
  // of "{" and "}", and a line or key that ends in them counts as a brace.
  if (line[parts->length - 1] == '{') {
    line[parts->length - 1] = '\0';
    trim_trailing_blanks(line);
    parts->length = strlen(line);
    return kMenuSubmenuStart;
  }
  if (line[0] == '}') return kMenuBlockEnd;
  if (line[0] == '-') return kMenuSeparator;

  parts->key[0] = '\0';
  parts->value[0] = '\0';
  if (!split_key_value(line, '=', parts->key, parts->value)) return kMenuNoSplit;
  parts->key_length = strlen(parts->key);
  parts->value_length = strlen(parts->value);
  if (parts->key_length > 0 && parts->key[parts->key_length - 1] == '{' &&
      parts->value_length > 0 && parts->value[parts->value_length - 1] == '}') {
    return kMenuReference;
  }
  parts->id = lookup_command_name(parts->value, parts->value_length);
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

void compile_menu_block(FILE* output, FILE* source) {
  char line[kLineBufferSize];
  MenuLine parts;
  LineReader reader;
  RecordWriter writer;
  reader_start(&reader, source);
  writer_start(&writer, output);
  unsigned long long open_blocks = 0;
  while (reader_line(&reader, line)) {
    MenuLineKind kind = classify_menu_line(line, &parts);
    switch (kind) {
      case kMenuComment:
      case kMenuBlank:
      case kMenuNoSplit:
        break;
      case kMenuSubmenuStart:
        record_text(&writer, "@\t");
        record_bytes(&writer, parts.text, parts.length);
        record_char(&writer, '\n');
        break;
      case kMenuBlockEnd:
        record_text(&writer, ".\n");
        break;
      case kMenuSeparator:
        record_text(&writer, "-\n");
        break;
      case kMenuReference:
        record_text(&writer, "@\t");
        record_bytes(&writer, parts.key, parts.key_length - 1);
        record_char(&writer, '\t');
        record_bytes(&writer, parts.value, parts.value_length - 1);
        record_char(&writer, '\n');
        break;
      case kMenuItem:
        record_text(&writer, ">\t");
        record_bytes(&writer, parts.key, parts.key_length);
        record_char(&writer, '`');
        record_text(&writer, KeyLabelTable[parts.id]);
        record_char(&writer, '\t');
        record_id(&writer, parts.id);
        record_char(&writer, '\n');
        break;
    }
    if (!menu_goes_on(kind, &open_blocks)) break;
  }
  writer_flush(&writer);
}

static int compile_menu_file(FILE* output, FILE* source) {
  compile_menu_block(output, source);
  return 1;
}

int compile_menu(StepFailure* failure) {
  return run_compile_step("menu", compile_menu_file, failure);
}
