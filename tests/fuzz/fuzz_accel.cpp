// Fuzzes the accelerator step: one whole accel.user through the step's own
// reader into accel.conf and KeyLabelTable, held to what the text-mode
// streams read of it.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "accel.h"
#include "command_table.h"
#include "compiled_text.h"
#include "fuzz_support.h"
#include "line_utils.h"
#include "platform.h"
#include "read_line.h"
#include "string_line_forms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_private_folder();
  return 0;
}

// Whether |word| is CTRL, SHIFT or ALT in any case of A to Z.
static bool is_modifier_word(const char* word) {
  std::string lower = word;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  }
  return lower == "ctrl" || lower == "shift" || lower == "alt";
}

// The bindings of the source that must give a record: read again through
// the same stream, each line checked by the rules of the step.
static size_t accepted_lines(const char* path) {
  FILE* source = open_file(path, "r");
  fuzz_check(source != nullptr, "the source opens again");
  size_t count = 0;
  static char line[kLineBufferSize], key[kLineBufferSize], value[kLineBufferSize];
  while (read_line(line, source)) {
    if (line[0] == '#') continue;
    strip_line_end(line);
    if (!split_key_value(line, '=', key, value)) continue;
    if (key[0] == '\0' || value[0] == '\0' || strlen(value) >= kKeyTextSize) continue;
    char* words[4];
    int words_count = split_fields(value, words, 4, "+");
    bool modifiers = words_count > 0;
    for (int i = 0; i + 1 < words_count; ++i) {
      if (!is_modifier_word(words[i])) modifiers = false;
    }
    if (modifiers) ++count;
  }
  close_file(source);
  return count;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_file("nuvconfs/accel.user", data, size);
  check_text_reading("nuvconfs/accel.user", data, size, 1 + size % 61);
  clear_key_labels();
  fill_command_id_map();  // the lookup as every run of nuvprep starts with
  StepFailure failure;
  int compiled = compile_accel(&failure);
  const char* model = compiled_text("nuvconfs/accel.user", "converted.user", compiled, failure);
  if (model == nullptr) return 0;
  fuzz_check(compiled == 1, "the step succeeds on a readable source");

  // Every record is "<ID>\t<symbol form>" and ends in CR LF; the symbol
  // form fits the key text buffer.
  std::string conf = get_file("nuvconfs/accel.conf");
  size_t records = 0;
  size_t start = 0;
  for (size_t end; (end = conf.find('\n', start)) != std::string::npos; start = end + 1) {
    ++records;
    fuzz_check(end > start && conf[end - 1] == '\r', "each record ends in CR LF");
    std::string record = conf.substr(start, end - 1 - start);
    size_t tab = record.find('\t');
    fuzz_check(tab != std::string::npos && tab > 0, "the record starts with an ID and a tab");
    int id = 0;
    for (size_t i = 0; i < tab; ++i) {
      fuzz_check(record[i] >= '0' && record[i] <= '9', "the ID is decimal");
      id = id * 10 + (record[i] - '0');
      fuzz_check(id < kCommandCount, "the ID is a command's");
    }
    size_t symbols = record.size() - tab - 1;
    fuzz_check(symbols > 0 && symbols < kKeyTextSize, "the symbol form fits");
    fuzz_check(KeyLabelTable[id][0] != '\0', "a record's command has a key label");
  }
  fuzz_check(start == conf.size(), "nothing follows the last record");
  fuzz_check(records == accepted_lines(model), "one record per accepted binding");

  for (int id = 0; id < kCommandCount; ++id) {
    size_t length = strnlen(KeyLabelTable[id], kKeyTextSize);
    fuzz_check(length < kKeyTextSize, "every key label fits the key text buffer");
  }
  return 0;
}
