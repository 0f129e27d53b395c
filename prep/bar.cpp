// The bar compiler: a bar's buttons into tab-separated records.
#include "bar.h"

#include <stdio.h>
#include <string.h>

#include "line_utils.h"
#include "source_check.h"

BarLineKind classify_bar_line(char* line, size_t length, BarLine* parts) {
  if (line[0] == '#') return kBarComment;
  // The split leaves the line end out itself and cuts the line after the
  // value, where strip_line_end would; only a line it does not split is
  // stripped here.
  parts->key = line;
  size_t value_length;
  if (!split_key_value_in_place(line, length, '=', &parts->key_length, &parts->value,
                                &value_length)) {
    length = strip_line_end(line, length);
    parts->key = parts->value = line + length;  // both empty
    return kBarNoSplit;
  }
  int id = find_command_id(parts->key, parts->key_length);
  parts->known = id >= 0;
  parts->id = id < 0 ? 0 : id;  // lookup_command_name's answer
  // The value is cut at each "," into at most six fields, each trimmed of
  // its blanks as it is found, in one pass (bench: prep). A line of six or
  // more fields or fewer than three is no button, and what its fields hold
  // is not looked at.
  char* start = parts->value;
  char* const end = parts->value + value_length;
  int count = 0;
  if (value_length > 0) {
    for (;;) {
      char* at = find_byte(start, (size_t)(end - start), ',');
      char* field_end = at == NULL ? end : at;
      // A field begins with a blank or none: a test of a byte each, which
      // the eight at a time of leading_blanks, made for indents, only slows.
      // The byte at |field_end|, a "," or the NUL after the value, is no
      // blank: it ends them without a test of the bound.
      while (is_blank_byte(*start)) ++start;
      parts->fields[count] = start;
      parts->lengths[count] = trim_trailing_blanks(start, (size_t)(field_end - start));
      ++count;
      if (at == NULL) break;
      *at = '\0';
      if (count == 6) break;
      start = at + 1;
    }
  }
  parts->count = count;
  if (count < 3 || count > 5) return kBarFieldCount;
  return kBarButton;
}

// The header is for the browser alone: copied as read up to a NUL byte,
// line end and all (an LF, the one a line can hold, ends it as it ends a
// record). The lines after it become the records of the buttons.
static int compile_bar_file(LineReader* reader, RecordWriter* writer, SourceChecks* checks) {
  char* line;
  size_t length;
  if (!reader_line(reader, &line, &length)) return 0;
  if (checks != NULL) check_line_itself(checks);
  if (length > 0 && line[length - 1] == '\n') {
    record_bytes(writer, line, length - 1);
    record_line_end(writer);
  } else {
    record_bytes(writer, line, length);
  }
  BarLine parts;
  while (reader_line(reader, &line, &length)) {
    BarLineKind kind = classify_bar_line(line, length, &parts);
    if (checks != NULL) check_bar_line(checks, line, kind, parts);
    if (kind != kBarButton) continue;
    char* const* fields = parts.fields;
    const size_t* lengths = parts.lengths;
    int count = parts.count;
    // The record holds the fields and the key or the ID, each after a
    // separator the line held, and its line end: the line's length and room
    // for the ID (bench: prep).
    char* at = record_room(writer, length + kIdTextSize + 2);
    // Three fields: key, 1, 2, 3. Four: 4, 1, 2, 3, ID. Five: 4, 5, 1, 2, 3, ID.
    if (count == 3) {
      at = put_bytes(at, parts.key, parts.key_length);
    } else {
      at = put_bytes(at, fields[3], lengths[3]);
      if (count == 5) {
        *at++ = '\t';
        at = put_bytes(at, fields[4], lengths[4]);
      }
    }
    for (int i = 0; i < 3; ++i) {
      *at++ = '\t';
      at = put_bytes(at, fields[i], lengths[i]);
    }
    if (count > 3) {
      *at++ = '\t';
      at = put_id(at, parts.id);
    }
    record_end(writer, put_line_end(at));
  }
  return 1;
}

int compile_bar(const char* bar_name, StepFailure* failure, StagedOutput* staged,
                unsigned long* problems) {
  return run_compile_step(bar_name, compile_bar_file, failure, staged, problems);
}
