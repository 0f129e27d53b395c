// The bar compiler: a bar's buttons into tab-separated records.
#include "bar.h"

#include <stdio.h>
#include <string.h>

#include "line_utils.h"
#include "messages.h"
#include "platform.h"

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

int compile_bar(const char* bar_name, StepFailure* failure) {
  char source_path[kPathBufferSize];
  char output_path[kPathBufferSize];
  if (!compose_path(source_path, "%s%c%s.user", kConfigFolder, kPathSeparator, bar_name) ||
      !compose_path(output_path, "%s%c%s.conf", kConfigFolder, kPathSeparator, bar_name)) {
    // A name too long for a path buffer names no file that could be opened.
    return fail_step(failure, kMsgCannotWrite, bar_name);
  }

  FILE* output = open_file(output_path, "w");
  if (output == NULL) return fail_step(failure, kMsgCannotWrite, output_path);
  FILE* source = open_file(source_path, "r");
  if (source == NULL) {
    close_file(output);
    return fail_step(failure, kMsgCannotAccess, source_path);
  }
  LineReader reader;
  reader_start(&reader, source);
  char header[kLineBufferSize];
  if (!reader_line(&reader, header)) {
    close_file(output);
    close_file(source);
    return fail_step(failure, kMsgNoContent, source_path);
  }
  RecordWriter writer;
  writer_start(&writer, output);
  // The header is for the browser alone: copied as read, line end and all.
  record_text(&writer, header);
  compile_buttons(&writer, &reader);
  writer_flush(&writer);
  int written = close_file(output);
  close_file(source);
  if (!written) return fail_step(failure, kMsgCannotWrite, output_path);
  return 1;
}
