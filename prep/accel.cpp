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

// The symbol of the modifier word at |word| when a "+" follows it before
// |end|, its length then in |*length|; else 0. The first byte picks the one
// length the word can have; at |end| it reads the NUL there.
static char modifier_before_plus(const char* word, const char* end, size_t* length) {
  size_t n;
  switch (word[0] | 0x20) {
    case 'a':
      n = 3;
      break;
    case 'c':
      n = 4;
      break;
    case 's':
      n = 5;
      break;
    default:
      return '\0';
  }
  if ((size_t)(end - word) <= n || word[n] != '+') return '\0';
  *length = n;
  return modifier_byte(word, n);
}

// Turns the key combination |value| into the symbol form of |parts|: 1, or
// 0 with |parts->bad_word| set when a word before the key is no modifier.
// The words are the combination cut at "+" into at most four, the fourth
// ending at the next "+" if any; they are read where they stand, in one
// pass: each modifier word with its "+", then one search for a "+" after
// the key (bench: prep).
static int symbol_form(const char* value, size_t value_length, AccelLine* parts) {
  const char* end = value + value_length;
  const char* word = value;
  size_t length = 0;
  size_t word_length;
  char symbol;
  while (length < 3 && (symbol = modifier_before_plus(word, end, &word_length)) != '\0') {
    parts->symbols[length++] = symbol;
    word += word_length + 1;
  }
  const char* plus = find_byte(word, (size_t)(end - word), '+');
  if (plus != NULL && length < 3) {
    // A word with a "+" after it, of the first three, that is no modifier.
    size_t bad_length = (size_t)(plus - word);
    put_bytes(parts->bad_word_text, word, bad_length);
    parts->bad_word_text[bad_length] = '\0';
    parts->bad_word = parts->bad_word_text;
    return 0;
  }
  // Each modifier word of three or more bytes became one byte, so the form
  // is never longer than the combination it came from. A "+" after the
  // fourth word ends it, and what follows is ignored.
  size_t key_length = (size_t)((plus == NULL ? end : plus) - word);
  put_bytes(parts->symbols + length, word, key_length);
  parts->symbols[length + key_length] = '\0';
  parts->symbols_length = length + key_length;
  parts->words_dropped = plus != NULL;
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
  parts->label = parts->value;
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
