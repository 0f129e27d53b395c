// The accelerator compiler: key bindings into symbol forms and key labels.
#include "accel.h"

#include <stdio.h>
#include <string.h>

#include "byte_scan.h"
#include "line_utils.h"
#include "source_check.h"

// The symbol of the |length| bytes at |word| when they are CTRL, SHIFT or
// ALT in any case of A to Z, or 0. The three differ in length, which picks
// the one word to compare, byte by byte against constants; setting the bit
// 0x20 folds the case, and only "A" to "Z" fold onto the small letters.
static char modifier_byte(const char* word, size_t length) {
  auto is = [word](size_t i, char small) { return (char)(word[i] | 0x20) == small; };
  switch (length) {
    case 3:
      return is(0, 'a') && is(1, 'l') && is(2, 't') ? '%' : '\0';
    case 4:
      return is(0, 'c') && is(1, 't') && is(2, 'r') && is(3, 'l') ? '^' : '\0';
    case 5:
      return is(0, 's') && is(1, 'h') && is(2, 'i') && is(3, 'f') && is(4, 't') ? '+' : '\0';
  }
  return '\0';
}

// Turns the key combination |value| (cut in place) into the symbol form of
// |parts|: 1, or 0 with |parts->bad_word| set when a word before the key is
// no modifier.
static int symbol_form(char* value, size_t value_length, AccelLine* parts) {
  char* words[4];
  size_t lengths[4];
  int count = split_fields(value, value_length, words, lengths, 4, '+');
  if (count == 0) return 0;
  size_t length = 0;
  for (int i = 0; i < count - 1; ++i) {
    char symbol = modifier_byte(words[i], lengths[i]);
    if (symbol == '\0') {
      parts->bad_word = words[i];
      return 0;
    }
    parts->symbols[length++] = symbol;
  }
  // Each modifier word of three or more bytes became one byte, so the form
  // is never longer than the combination it came from.
  size_t key_length = lengths[count - 1];
  put_bytes(parts->symbols + length, words[count - 1], key_length + 1);
  parts->symbols_length = length + key_length;
  // The split cut the fourth word at a "+" when more followed it.
  parts->words_dropped = words[count - 1] + key_length != value + value_length;
  return 1;
}

AccelLineKind classify_accel_line(char* line, size_t length, AccelLine* parts) {
  if (line[0] == '#') return kAccelComment;
  // The split leaves the line end out itself and cuts the line after the
  // value, where strip_line_end would; only a line it does not split is
  // stripped here.
  parts->key = line;
  size_t key_length;
  if (!split_key_value_in_place(line, length, '=', &key_length, &parts->value,
                                &parts->value_length)) {
    length = strip_line_end(line, length);
    parts->key = parts->value = line + length;  // both empty
    return kAccelNoSplit;
  }
  if (key_length == 0 || parts->value_length == 0) return kAccelEmptyPart;
  // A combination that does not fit the label buffer is dropped whole.
  if (parts->value_length >= kKeyTextSize) return kAccelTooLong;
  parts->id = lookup_command_name(parts->key, key_length);
  put_bytes(parts->label, parts->value, parts->value_length + 1);
  parts->bad_word = NULL;
  if (!symbol_form(parts->value, parts->value_length, parts)) return kAccelNotModifier;
  return kAccelBinding;
}

// Compiles the lines of |reader| into |writer|; always 1.
static int compile_bindings(LineReader* reader, RecordWriter* writer, SourceChecks* checks) {
  char* line;
  AccelLine parts;
  size_t length;
  while (reader_line(reader, &line, &length)) {
    AccelLineKind kind = classify_accel_line(line, length, &parts);
    if (checks != NULL) check_accel_line(checks, line, kind, parts);
    if (kind != kAccelBinding) continue;
    put_bytes(KeyLabelTable[parts.id], parts.label, parts.value_length + 1);
    char* at = record_room(writer, kIdTextSize + 1 + parts.symbols_length + 2);
    at = put_id(at, parts.id);
    *at++ = '\t';
    at = put_bytes(at, parts.symbols, parts.symbols_length);
    record_end(writer, put_bytes(at, "\r\n", 2));
  }
  return 1;
}

int compile_accel(StepFailure* failure, StagedOutput* staged, unsigned long* problems) {
  return run_compile_step("accel", compile_bindings, failure, staged, problems);
}
