// The bar compiler: a bar's buttons into tab-separated records.
#include "bar.h"

#include <stdio.h>
#include <string.h>

#include "line_utils.h"

BarLineKind classify_bar_line(char* line, BarLine* parts) {
  if (line[0] == '#') return kBarComment;
  strip_line_end(line);
  parts->key[0] = '\0';
  parts->value[0] = '\0';
  if (!split_key_value(line, '=', parts->key, parts->value)) return kBarNoSplit;
  parts->id = lookup_command_id(parts->key);
  parts->count = split_fields(parts->value, parts->fields, 6, ",");
  if (parts->count < 3 || parts->count > 5) return kBarFieldCount;
  for (int i = 0; i < parts->count; ++i) {
    trim_leading_blanks(parts->fields[i]);
    trim_trailing_blanks(parts->fields[i]);
  }
  return kBarButton;
}

// Compiles the lines after the header from |reader| into |writer|.
static void compile_buttons(RecordWriter* writer, LineReader* reader) {
  char line[kLineBufferSize];
  BarLine parts;
  while (reader_line(reader, line)) {
    if (classify_bar_line(line, &parts) != kBarButton) continue;
    char* const* fields = parts.fields;
    int count = parts.count;
    // Three fields: key, 1, 2, 3. Four: 4, 1, 2, 3, ID. Five: 4, 5, 1, 2, 3, ID.
    if (count == 3) {
      record_text(writer, parts.key);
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
      record_id(writer, parts.id);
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
