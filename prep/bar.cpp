// The bar compiler: a bar's buttons into tab-separated records.
#include "bar.h"

#include <stdio.h>
#include <string.h>

#include "byte_scan.h"
#include "line_utils.h"
#include "source_check.h"

// The marks (as zero_byte_marks gives them) of a word loaded with load_word
// that stand on its bytes from place |first| (0 to 7) on in memory.
static inline uint64_t marks_from_place(uint64_t marks, size_t first) {
  return little_endian() ? marks & (~(uint64_t)0 << (8 * first))
                         : marks & (~(uint64_t)0 >> (8 * first));
}

// The places of the first |most| commas among the |length| bytes at |text|
// in |at|, in order: returns their count. One pass a word at a time that
// takes each comma of a word from its marks, instead of a search from each
// field's start, which loaded the words of the line again (bench: prep).
static int find_commas(const char* text, size_t length, size_t* at, int most) {
  int count = 0;
  if (length < 8) {
    for (size_t i = 0; i < length; ++i) {
      if (text[i] == ',') {
        at[count++] = i;
        if (count == most) break;
      }
    }
    return count;
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  const uint64_t commas = 0x2C2C2C2C2C2C2C2Cu;
  size_t i = 0;
  for (;;) {
    uint64_t marks;
    if (i + 8 < length) {
      marks = zero_byte_marks(load_word(bytes + i) ^ commas);
    } else {
      // The last word ends at the end; its bytes before |i| were looked at.
      size_t last = length - 8;
      marks = marks_from_place(zero_byte_marks(load_word(bytes + last) ^ commas), i - last);
      i = last;
    }
    for (; marks != 0; marks = without_first_marked_byte(marks)) {
      at[count++] = i + first_marked_byte(marks);
      if (count == most) return count;
    }
    if (i + 8 >= length) return count;
    i += 8;
  }
}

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
  parts->id = lookup_command_name(parts->key, parts->key_length);
  // The value is cut at each ",": five of them make six fields or more,
  // which is no button, and fewer than two are fewer than three fields.
  // Only a button's fields are cut out and trimmed.
  size_t commas[5];
  int comma_count = find_commas(parts->value, value_length, commas, 5);
  int count = value_length > 0 ? comma_count + 1 : 0;
  parts->count = count;
  if (count < 3 || count > 5) return kBarFieldCount;
  char* const value = parts->value;
  size_t start = 0;
  for (int i = 0; i < count; ++i) {
    size_t cut = i < comma_count ? commas[i] : value_length;
    char* first = value + start;
    char* end = value + cut;
    // The byte at |end| is a "," or the NUL after the value, no blank: it
    // ends the blanks a field begins with.
    while (is_blank_byte(*first)) ++first;
    while (end > first && is_blank_byte(end[-1])) --end;
    *end = '\0';
    value[cut] = '\0';
    parts->fields[i] = first;
    parts->lengths[i] = (size_t)(end - first);
    start = cut + 1;
  }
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
