// The menu compiler: the menu tree with its commands' IDs and key labels.
#include "menu.h"

#include <string.h>

#include "line_utils.h"

void compile_menu_block(FILE* output, FILE* source) {
  char line[kLineBufferSize];
  char key[kLineBufferSize];
  char value[kLineBufferSize];
  LineReader reader;
  RecordWriter writer;
  reader_start(&reader, source);
  writer_start(&writer, output);
  // Each open block needs nothing but its place in the count: its lines are
  // done when they are read, and a block end only returns to the block above.
  unsigned long long open_blocks = 0;
  while (reader_line(&reader, line)) {
    if (line[0] == '#') continue;
    strip_line_end(line);
    trim_leading_blanks(line);
    trim_trailing_blanks(line);
    if (line[0] == '\0') continue;

    // The cleaned line's length, and below those of the key and the value,
    // are taken once: the tests look at their last bytes and the records
    // copy them, and every further pass over them showed in the run time.
    size_t length = strlen(line);

    // Bytes are tested one by one: the Shift-JIS ボ and マ end in the bytes
    // of "{" and "}", and a line or key that ends in them counts as a brace.
    if (line[length - 1] == '{') {
      line[length - 1] = '\0';
      trim_trailing_blanks(line);
      record_text(&writer, "@\t");
      record_text(&writer, line);
      record_char(&writer, '\n');
      ++open_blocks;
      continue;
    }
    if (line[0] == '}') {
      record_text(&writer, ".\n");
      if (open_blocks == 0) break;  // the top level ends here
      --open_blocks;
      continue;
    }
    if (line[0] == '-') {
      record_text(&writer, "-\n");
      continue;
    }

    key[0] = '\0';
    value[0] = '\0';
    if (!split_key_value(line, '=', key, value)) continue;
    size_t key_length = strlen(key);
    size_t value_length = strlen(value);
    if (key_length > 0 && key[key_length - 1] == '{' && value_length > 0 &&
        value[value_length - 1] == '}') {
      record_text(&writer, "@\t");
      record_bytes(&writer, key, key_length - 1);
      record_char(&writer, '\t');
      record_bytes(&writer, value, value_length - 1);
      record_char(&writer, '\n');
      continue;
    }
    int id = lookup_command_name(value, value_length);
    record_text(&writer, ">\t");
    record_bytes(&writer, key, key_length);
    record_char(&writer, '`');
    record_text(&writer, KeyLabelTable[id]);
    record_char(&writer, '\t');
    record_id(&writer, id);
    record_char(&writer, '\n');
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
