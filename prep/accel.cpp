// The accelerator compiler: key bindings into symbol forms and key labels.
#include "accel.h"

#include <stdio.h>
#include <string.h>

#include "line_utils.h"

// Only A to Z fold: other bytes, Shift-JIS ones included, must match exactly.
static int equals_ignoring_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = (*a >= 'a' && *a <= 'z') ? (char)(*a - 'a' + 'A') : *a;
    char y = (*b >= 'a' && *b <= 'z') ? (char)(*b - 'a' + 'A') : *b;
    if (x != y) return 0;
    if (x == '\0') return 1;
  }
}

int modifier_symbol(const char* word, char* symbol) {
  static const struct {
    const char* word;
    const char* symbol;
  } modifiers[] = {{"CTRL", "^"}, {"SHIFT", "+"}, {"ALT", "%"}};
  for (const auto& modifier : modifiers) {
    // The first letter, folded, rules out the other words at once.
    if ((word[0] & ~0x20) != modifier.word[0]) continue;
    if (equals_ignoring_case(word, modifier.word)) {
      strcpy(symbol, modifier.symbol);
      return 1;
    }
  }
  return 0;
}

// Turns the key combination |value| (cut in place) into |symbols|
// (kKeyTextSize bytes) and its length into |*symbols_length|: 1, or 0 when a
// word before the key is no modifier.
static int symbol_form(char* value, char* symbols, size_t* symbols_length) {
  char* words[4];
  int count = split_fields(value, words, 4, "+");
  if (count == 0) return 0;
  size_t length = 0;
  for (int i = 0; i < count - 1; ++i) {
    char symbol[2];
    if (!modifier_symbol(words[i], symbol)) return 0;
    symbols[length++] = symbol[0];
  }
  // Each modifier word of three or more bytes became one byte, so the form
  // is never longer than the combination it came from.
  size_t key_length = strlen(words[count - 1]);
  memcpy(symbols + length, words[count - 1], key_length + 1);
  *symbols_length = length + key_length;
  return 1;
}

// Compiles the lines of |source| into |output|; always 1.
static int compile_bindings(FILE* output, FILE* source) {
  char line[kLineBufferSize];
  char key[kLineBufferSize];
  char value[kLineBufferSize];
  LineReader reader;
  RecordWriter writer;
  reader_start(&reader, source);
  writer_start(&writer, output);
  while (reader_line(&reader, line)) {
    if (line[0] == '#') continue;
    strip_line_end(line);
    key[0] = '\0';
    value[0] = '\0';
    if (!split_key_value(line, '=', key, value)) continue;
    if (key[0] == '\0' || value[0] == '\0') continue;
    // A combination that does not fit the label buffer is dropped whole.
    size_t length = strlen(value);
    if (length >= kKeyTextSize) continue;
    int id = lookup_command_id(key);
    char label[kKeyTextSize];
    memcpy(label, value, length + 1);
    char symbols[kKeyTextSize];
    size_t symbols_length;
    if (!symbol_form(value, symbols, &symbols_length)) continue;
    memcpy(KeyLabelTable[id], label, length + 1);
    record_id(&writer, id);
    record_char(&writer, '\t');
    record_bytes(&writer, symbols, symbols_length);
    record_char(&writer, '\n');
  }
  writer_flush(&writer);
  return 1;
}

int compile_accel(StepFailure* failure) {
  return run_compile_step("accel", compile_bindings, failure);
}
