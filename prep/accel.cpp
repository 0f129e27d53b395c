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
// Z, with the "+" after it in the eight bytes |word| (zero bytes past the
// end of the text, which match nothing), whose first is |first|, or 0; and
// its symbol in |*symbol| (any when 0). One compare of a word, no branch:
// the words of the sources come in a random mix (bench: prep).
static size_t modifier_length(uint64_t word, unsigned char first, char* symbol) {
  const ModifierWord& modifier = kModifierWords.by_first[first & 31];
  bool match = ((word | modifier.fold) & modifier.mask) == modifier.want;
  *symbol = modifier.symbol;
  return modifier.length & (0 - (size_t)match);
}

// A combination as the modifier turns read it, in memory: a copy with
// sixteen zero bytes after it, from |text| on.
struct CopiedWords {
  const char* text;
  uint64_t word() const { return text_word(text); }
  unsigned char first(uint64_t) const { return (unsigned char)text[0]; }
  void skip(size_t count) { text += count; }
};

// The eight of the sixteen bytes |low| (the first eight) and |high| from
// byte |at| on, zeros past them, on a little-endian machine: one shift of
// each, selected without a branch (a shift by 64 would be undefined, so the
// high word's goes in two).
static uint64_t bytes_from(uint64_t low, uint64_t high, size_t at) {
  uint64_t in_low = 0 - (uint64_t)(at < 8);
  uint64_t in_high = 0 - (uint64_t)(at - 8 < 8);  // 8 to 15
  uint64_t first = (low & in_low) | (high & in_high);
  uint64_t next = high & in_low;
  unsigned shift = 8 * (unsigned)(at & 7);
  return (first >> shift) | ((next << 1) << (63 - shift));
}

// A combination of up to sixteen bytes as the modifier turns read it, held
// in two words (little-endian), |low| the first eight bytes from where the
// turns are, zeros past the end: what the step writes is stored once, a
// word at a time, and read back the same way, never a word read over bytes
// stored apart, which the processor must wait for (bench: prep).
struct HeldWords {
  uint64_t low, high;
  uint64_t word() const { return low; }
  unsigned char first(uint64_t word) const { return (unsigned char)word; }
  void skip(size_t count) {  // fewer than eight
    unsigned shift = 8 * (unsigned)count;
    low = (low >> shift) | ((high << 1) << (63 - shift));
    high >>= shift;
  }
};

// The modifier words at the start of the combination in |words|: three
// turns that each take one with its "+" if one is there, and none after a
// turn that took none; |words| is left at the key. Returns the length they
// had; their symbols, first in the lowest byte, in |*symbols| and their
// count in |*count|.
template <typename Words>
static size_t take_modifiers(Words* words, uint64_t* symbols, size_t* count) {
  size_t at = 0;
  size_t taken = 0;
  uint64_t held = 0;
  size_t taking = 1;  // 0 once a turn took no modifier
  for (int turn = 0; turn < 3; ++turn) {
    uint64_t word = words->word();
    char symbol;
    size_t word_length = modifier_length(word, words->first(word), &symbol);
    taking &= word_length != 0;
    held |= ((uint64_t)(unsigned char)symbol << (8 * taken)) & (0 - (uint64_t)taking);
    taken += taking;
    words->skip(taking * word_length);
    at += taking * word_length;
  }
  *symbols = held;
  *count = taken;
  return at;
}

// The place of the first "+" in the eight bytes |word| (zeros past the
// text), or 8 when none is there.
static size_t plus_in_word(uint64_t word) {
  uint64_t marks = zero_byte_marks(word ^ text_word("++++++++"));
  return marks == 0 ? 8 : first_marked_byte(marks);
}

// Sets |parts->bad_word| to the |length| bytes at |word|, a word before the
// key that is no modifier; 0, for symbol_form.
static int bad_word(const char* word, size_t length, AccelLine* parts) {
  put_bytes(parts->bad_word_text, word, length);
  parts->bad_word_text[length] = '\0';
  parts->bad_word = parts->bad_word_text;
  return 0;
}

// Turns the key combination |text| (|value_length| bytes, sixteen zero
// bytes after them) into the symbol form of |parts|: 1, or 0 with
// |parts->bad_word| set when a word before the key is no modifier. The
// words are the combination cut at "+" into at most four, the fourth ending
// at the next "+" if any: the modifier words, then one search for a "+"
// after the key (bench: prep). Each modifier word of three or more bytes
// becomes one byte, so the form is never longer than the combination it
// came from. A "+" after the fourth word ends it, and what follows is
// ignored.
static int symbol_form(const char* text, size_t value_length, AccelLine* parts) {
  uint64_t symbols;
  size_t length;
  CopiedWords words = {text};
  size_t at = take_modifiers(&words, &symbols, &length);
  for (size_t i = 0; i < length; ++i) parts->symbols[i] = (char)(symbols >> (8 * i));
  const char* word = text + at;
  size_t left = value_length - at;
  const char* plus;
  if (left <= 8) {
    // A key of up to eight bytes, almost every one, is one word.
    size_t place = plus_in_word(text_word(word));
    plus = place == 8 ? NULL : word + place;
  } else {
    plus = find_byte(word, left, '+');
  }
  if (plus != NULL && length < 3) return bad_word(word, (size_t)(plus - word), parts);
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

// symbol_form for a combination of up to sixteen bytes held in |words|, on
// a little-endian machine: the same form, made in the two words, and the
// label beside it, each stored a word at a time.
static int symbol_form_held(HeldWords words, size_t value_length, AccelLine* parts) {
  char* label = parts->label_room + 16;
  const uint64_t zero = 0;
  memcpy(label, &words.low, 8);
  memcpy(label + 8, &words.high, 8);
  memcpy(label + 16, &zero, 8);
  parts->label = label;
  uint64_t symbols;
  size_t length;
  size_t at = take_modifiers(&words, &symbols, &length);
  uint64_t key = words.low;
  uint64_t key_next = words.high;
  size_t left = value_length - at;
  size_t plus = plus_in_word(key);
  if (plus == 8) plus += plus_in_word(key_next);  // 16: none
  if (plus < left && length < 3) return bad_word(label + at, plus, parts);
  size_t key_length = plus < left ? plus : left;
  size_t first = key_length < 8 ? key_length : 8;
  key &= first_bytes_mask(first);
  key_next &= first_bytes_mask(key_length - first);
  // The key after the |length| symbols, over two words.
  unsigned shift = 8 * (unsigned)length;
  uint64_t form = symbols | (key << shift);
  uint64_t form_next = (key_next << shift) | ((key >> 1) >> (63 - shift));
  memcpy(parts->symbols, &form, 8);
  memcpy(parts->symbols + 8, &form_next, 8);
  memcpy(parts->symbols + 16, &zero, 8);  // the NUL and more
  parts->symbols_length = length + key_length;
  parts->words_dropped = plus < left;
  return 1;
}

AccelLineKind classify_accel_line(char* line, size_t length, AccelLine* parts) {
  if (line[0] == '#') return kAccelComment;
  // The cut of split_key_value_in_place, made after a short combination is
  // read: its words are loaded before the NULs are stored among them.
  size_t key_end, value_start;
  if (!find_key_value_cut(line, &length, '=', &key_end, &value_start)) {
    length = strip_line_end(line, length);
    parts->key = parts->value = line + length;  // both empty
    return kAccelNoSplit;
  }
  parts->key = line;
  parts->value = line + value_start;
  parts->value_length = length - value_start;
  // A combination of up to sixteen bytes with sixteen bytes of its line
  // before its end, almost every one, is loaded as the two words that end
  // with it, moved down to its first byte (bench: prep).
  bool held = little_endian() && parts->value_length <= 16 && length >= 16;
  HeldWords words = {0, 0};
  if (held) {
    uint64_t low = text_word(line + length - 16);
    uint64_t high = text_word(line + length - 8);
    size_t before = 16 - parts->value_length;
    words = HeldWords{bytes_from(low, high, before), bytes_from(high, 0, before)};
  }
  line[key_end] = '\0';
  line[length] = '\0';
  if (key_end == 0 || parts->value_length == 0) return kAccelEmptyPart;
  // A combination that does not fit the label buffer is dropped whole.
  if (parts->value_length >= kKeyTextSize) return kAccelTooLong;
  int id = find_command_id(parts->key, key_end);
  parts->known = id >= 0;
  parts->id = id < 0 ? 0 : id;  // lookup_command_name's answer
  parts->bad_word = NULL;
  int form;
  if (held) {
    form = symbol_form_held(words, parts->value_length, parts);
  } else {
    char* label = parts->label_room + 16;
    copy_bytes(label, parts->value, parts->value_length);
    memset(label + parts->value_length, 0, 16);
    parts->label = label;
    form = symbol_form(label, parts->value_length, parts);
  }
  return form ? kAccelBinding : kAccelNotModifier;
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
      // Two words, as the step stored them.
      memcpy(KeyLabelTable[parts.id], parts.label, 8);
      memcpy(KeyLabelTable[parts.id] + 8, parts.label + 8, 8);
    } else {
      copy_bytes(KeyLabelTable[parts.id], parts.label, parts.value_length + 1);
    }
    char* at = record_room(writer, kIdTextSize + 1 + 16 + parts.symbols_length + 2);
    const IdText& id = kIdTexts.by_id[parts.id];
    memcpy(at, id.digits, 2);
    at += id.length;
    *at++ = '\t';
    if (parts.symbols_length <= 16) {
      memcpy(at, parts.symbols, 8);
      memcpy(at + 8, parts.symbols + 8, 8);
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
