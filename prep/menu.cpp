// The menu compiler: the menu tree with its commands' IDs and key labels.
#include "menu.h"

#include <string.h>

#include "line_utils.h"
#include "messages.h"
#include "platform.h"

static char last_byte(const char* text) {
  size_t length = strlen(text);
  return length == 0 ? '\0' : text[length - 1];
}

static void cut_last_byte(char* text) {
  size_t length = strlen(text);
  if (length > 0) text[length - 1] = '\0';
}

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

    // Bytes are tested one by one: the Shift-JIS ボ and マ end in the bytes
    // of "{" and "}", and a line or key that ends in them counts as a brace.
    if (last_byte(line) == '{') {
      cut_last_byte(line);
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
    if (last_byte(key) == '{' && last_byte(value) == '}') {
      cut_last_byte(key);
      cut_last_byte(value);
      record_text(&writer, "@\t");
      record_text(&writer, key);
      record_char(&writer, '\t');
      record_text(&writer, value);
      record_char(&writer, '\n');
      continue;
    }
    int id = lookup_command_id(value);
    record_text(&writer, ">\t");
    record_text(&writer, key);
    record_char(&writer, '`');
    record_text(&writer, KeyLabelTable[id]);
    record_char(&writer, '\t');
    record_id(&writer, id);
    record_char(&writer, '\n');
  }
  writer_flush(&writer);
}

int compile_menu(StepFailure* failure) {
  char source_path[kPathBufferSize];
  char output_path[kPathBufferSize];
  compose_path(source_path, "%s%cmenu.user", kConfigFolder, kPathSeparator);
  compose_path(output_path, "%s%cmenu.conf", kConfigFolder, kPathSeparator);

  FILE* output = open_file(output_path, "w");
  if (output == NULL) return fail_step(failure, kMsgCannotWrite, output_path);
  FILE* source = open_file(source_path, "r");
  if (source == NULL) {
    close_file(output);
    return fail_step(failure, kMsgCannotAccess, source_path);
  }
  compile_menu_block(output, source);
  int written = close_file(output);
  close_file(source);
  if (!written) return fail_step(failure, kMsgCannotWrite, output_path);
  return 1;
}
