// The bar compiler: a bar's buttons into tab-separated records.
#include "bar.h"

#include <stdio.h>
#include <string.h>

#include "line_utils.h"

// Compiles the lines after the header from |reader| into |writer|.
static void compile_buttons(RecordWriter* writer, LineReader* reader) {
  char line[kLineBufferSize];
  char key[kLineBufferSize];
  char value[kLineBufferSize];
  while (reader_line(reader, line)) {
    if (line[0] == '#') continue;
    strip_line_end(line);
    key[0] = '\0';
    value[0] = '\0';
    if (!split_key_value(line, '=', key, value)) continue;
    int id = lookup_command_id(key);
    char* fields[6];
    int count = split_fields(value, fields, 6, ",");
    if (count < 3 || count > 5) continue;
    for (int i = 0; i < count; ++i) {
      trim_leading_blanks(fields[i]);
      trim_trailing_blanks(fields[i]);
    }
    // Three fields: key, 1, 2, 3. Four: 4, 1, 2, 3, ID. Five: 4, 5, 1, 2, 3, ID.
    if (count == 3) {
      record_text(writer, key);
    } else {
      record_text(writer, fields[3]);
      if (count == 5) {
        record_char(writer, '\t');
        record_text(writer, fields[4]);
      }
    }
    for (int i = 0; i < 3; ++i) {
      record_char(writer, '\t');
      record_text(writer, fields[i]);
    }
    if (count > 3) {
      record_char(writer, '\t');
      record_id(writer, id);
    }
    record_char(writer, '\n');
  }
}

// The header is for the browser alone: copied as read, line end and all.
static int compile_bar_file(FILE* output, FILE* source) {
  LineReader reader;
  reader_start(&reader, source);
  char header[kLineBufferSize];
  if (!reader_line(&reader, header)) return 0;
  RecordWriter writer;
  writer_start(&writer, output);
  record_text(&writer, header);
  compile_buttons(&writer, &reader);
  writer_flush(&writer);
  return 1;
}

int compile_bar(const char* bar_name, StepFailure* failure) {
  return run_compile_step(bar_name, compile_bar_file, failure);
}
