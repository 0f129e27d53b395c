// The accelerator compiler: key bindings into symbol forms and key labels.
#include "accel.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "byte_scan.h"
#include "line_utils.h"
#include "source_check.h"

// Whether the four bytes at |at| are the four at |small| once the bit 0x20
// is set in those bytes of |fold| that hold it: one compare of a word each.
// Setting it folds the case, and only "A" to "Z" fold onto the small
// letters; the other bytes (a "+") are compared as they are.
static bool same_folded(const char* at, const char* small, const char* fold) {
  uint32_t word, want, bits;
  memcpy(&word, at, 4);
  memcpy(&want, small, 4);
  memcpy(&bits, fold, 4);
  return (word | bits) == want;
}

// The symbol of the modifier word CTRL, SHIFT or ALT in any case of A to Z
// at |word| when a "+" follows it before |end|, its length then in
// |*length|; else 0. The first byte picks the one word it can be; at |end|
// it reads the NUL there.
static char modifier_before_plus(const char* word, const char* end, size_t* length) {
  size_t room = (size_t)(end - word);
  switch (word[0] | 0x20) {
    case 'a':
      if (room < 4 || !same_folded(word, "alt+", "\x20\x20\x20\0")) return '\0';
      *length = 3;
      return '%';
    case 'c':
      if (room < 5 || !same_folded(word, "ctrl", "\x20\x20\x20\x20") || word[4] != '+') {
        return '\0';
      }
      *length = 4;
      return '^';
    case 's':
      if (room < 6 || !same_folded(word, "shif", "\x20\x20\x20\x20") || (word[4] | 0x20) != 't' ||
          word[5] != '+') {
        return '\0';
      }
      *length = 5;
      return '+';
  }
  return '\0';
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
  // The form ends in a NUL and more: its check reads it a word at a time.
  memset(parts->symbols + length + key_length, 0, 8);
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
  int id = find_command_id(parts->key, key_length);
  parts->known = id >= 0;
  parts->id = id < 0 ? 0 : id;  // lookup_command_name's answer
  parts->label = parts->value;
  parts->bad_word = NULL;
  if (!symbol_form(parts->value, parts->value_length, parts)) return kAccelNotModifier;
  return kAccelBinding;
}

// Each command's ID as put_id puts it, at most two digits, with its length:
// a record's ID is then one copy, with no branch on how many digits it has
// (the bindings' IDs come in a random mix; bench: prep).
struct IdText {
  char digits[2];
  size_t length;
};
struct IdTexts {
  IdText by_id[kCommandCount];
};
static_assert(kCommandCount <= 100, "a command's ID has at most two digits");

static IdTexts id_texts() {
  IdTexts texts;
  for (int id = 0; id < kCommandCount; ++id) {
    char text[kIdTextSize];
    IdText& put = texts.by_id[id];
    put.length = (size_t)(put_id(text, id) - text);
    put.digits[1] = '\0';
    memcpy(put.digits, text, put.length);
  }
  return texts;
}

static const IdTexts kIdTexts = id_texts();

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
    char* at = record_room(writer, kIdTextSize + 1 + 16 + parts.symbols_length + 2);
    const IdText& id = kIdTexts.by_id[parts.id];
    memcpy(at, id.digits, 2);
    at += id.length;
    *at++ = '\t';
    // Most forms are short: sixteen bytes of the form's buffer copied whole,
    // whatever its length, which comes in a random mix (bench: prep).
    if (parts.symbols_length <= 16) {
      memcpy(at, parts.symbols, 16);
    } else {
      copy_bytes(at, parts.symbols, parts.symbols_length);
    }
    record_end(writer, put_line_end(at + parts.symbols_length));
  }
  return 1;
}

int compile_accel(StepFailure* failure, StagedOutput* staged, unsigned long* problems) {
  return run_compile_step("accel", compile_bindings, failure, staged, problems);
}
