// The accelerator compiler: key bindings into symbol forms and key labels.
#include "accel.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "byte_scan.h"
#include "line_utils.h"
#include "source_check.h"

// The eight bytes at |text| as a word, in the order load_word gives them.
static uint64_t text_word(const char* text) {
  return load_word(reinterpret_cast<const unsigned char*>(text));
}

// What a word must be to be a modifier word with its "+", picked by its
// first byte: its bytes ORed with |fold| and masked with |mask| are
// |want|. The bit 0x20 set in the letters' bytes folds their case (only "A"
// to "Z" fold onto the small letters); the "+" is compared as it is (0x0B |
// 0x20 would be "+").
struct ModifierWord {
  uint64_t fold;
  uint64_t mask;
  uint64_t want;  // not within |mask| for a first byte that begins none
  size_t length;  // with the "+"
  char symbol;
};
struct ModifierWords {
  ModifierWord by_first[32];  // by the first byte's low five bits
};

static ModifierWords modifier_words() {
  ModifierWords words;
  for (ModifierWord& word : words.by_first) word = ModifierWord{0, 0, 1, 0, '\0'};
  // The three words' first letters differ in their low five bits, which a
  // letter's case does not change.
  words.by_first['c' & 31] =
      ModifierWord{text_word("\x20\x20\x20\x20\0\0\0\0"), text_word("\xff\xff\xff\xff\xff\0\0\0"),
                   text_word("ctrl+\0\0\0"), 5, '^'};
  words.by_first['s' & 31] =
      ModifierWord{text_word("\x20\x20\x20\x20\x20\0\0\0"),
                   text_word("\xff\xff\xff\xff\xff\xff\0\0"), text_word("shift+\0\0"), 6, '+'};
  words.by_first['a' & 31] =
      ModifierWord{text_word("\x20\x20\x20\0\0\0\0\0"), text_word("\xff\xff\xff\xff\0\0\0\0"),
                   text_word("alt+\0\0\0\0"), 4, '%'};
  return words;
}

static const ModifierWords kModifierWords = modifier_words();

// The length of the modifier word CTRL, SHIFT or ALT, in any case of A to
// Z, with the "+" after it at |word|, or 0, and its symbol in |*symbol|
// (any when 0): one compare of a word, no branch, as the words of the
// sources come in a random mix (bench: prep). |word| has eight bytes to
// read; zero bytes past the end of the text match nothing.
static size_t modifier_length(const char* word, char* symbol) {
  const ModifierWord& modifier = kModifierWords.by_first[(unsigned char)word[0] & 31];
  bool match = ((text_word(word) | modifier.fold) & modifier.mask) == modifier.want;
  *symbol = modifier.symbol;
  return modifier.length & (0 - (size_t)match);
}

// Copies the |length| bytes at |value| (fewer than kKeyTextSize) to |to|,
// with sixteen zero bytes after them. Most values are short and lie at the
// end of a line with sixteen bytes or more before their end: then the
// sixteen bytes that end with the value are copied whole, the value landing
// at |to| and those before it in the sixteen bytes before |to|, whose room
// |to| must have.
static void copy_value(char* to, const char* value, size_t length, const char* line) {
  if (length <= 16 && (size_t)(value + length - line) >= 16) {
    memcpy(to + length - 16, value + length - 16, 16);
  } else {
    copy_bytes(to, value, length);
  }
  memset(to + length, 0, 16);
}

// Turns the key combination |value| into the symbol form of |parts|: 1, or
// 0 with |parts->bad_word| set when a word before the key is no modifier.
// The words are the combination cut at "+" into at most four, the fourth
// ending at the next "+" if any. They are read from |text|, a copy with
// sixteen zeros after it, a word at a time: three turns that each take a modifier word with its
// "+" if one is there and none after a turn that took none, then one search
// for a "+" after the key (bench: prep).
static int symbol_form(const char* text, size_t value_length, AccelLine* parts) {
  size_t at = 0;
  size_t length = 0;
  size_t taking = 1;  // 0 once a turn took no modifier
  for (int turn = 0; turn < 3; ++turn) {
    char symbol;
    size_t word_length = modifier_length(text + at, &symbol);
    taking &= word_length != 0;
    parts->symbols[length] = symbol;
    length += taking;
    at += taking * word_length;
  }
  const char* word = text + at;
  size_t left = value_length - at;
  // A key of up to eight bytes, almost every one, is one word with zeros
  // after it, which are no "+": one test whatever its length.
  const char* plus;
  if (left <= 8) {
    uint64_t marks = zero_byte_marks(text_word(word) ^ text_word("++++++++"));
    plus = marks == 0 ? NULL : word + first_marked_byte(marks);
  } else {
    plus = find_byte(word, left, '+');
  }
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
  size_t key_length = (size_t)((plus == NULL ? word + left : plus) - word);
  if (key_length <= 16) {
    memcpy(parts->symbols + length, word, 16);  // the copy has zeros after the key
  } else {
    copy_bytes(parts->symbols + length, word, key_length);
  }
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
  char* label = parts->label_room + 16;
  copy_value(label, parts->value, parts->value_length, line);
  parts->label = label;
  parts->bad_word = NULL;
  if (!symbol_form(label, parts->value_length, parts)) return kAccelNotModifier;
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
    // The label and the form have zeros after them, and most are short:
    // sixteen bytes copied whole, whatever their length, which comes in a
    // random mix (bench: prep).
    if (parts.value_length < 16) {
      memcpy(KeyLabelTable[parts.id], parts.label, 16);
    } else {
      copy_bytes(KeyLabelTable[parts.id], parts.label, parts.value_length + 1);
    }
    char* at = record_room(writer, kIdTextSize + 1 + 16 + parts.symbols_length + 2);
    const IdText& id = kIdTexts.by_id[parts.id];
    memcpy(at, id.digits, 2);
    at += id.length;
    *at++ = '\t';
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
