// Fuzzes the menu step: one whole menu.user through the step's own reader
// into menu.conf, held to what the text-mode streams read of it, with a few
// key labels as the accelerator step leaves them.
#include <stdint.h>
#include <string.h>

#include <string>

#include "command_table.h"
#include "compiled_text.h"
#include "fuzz_support.h"
#include "line_utils.h"
#include "menu.h"
#include "platform.h"
#include "read_line.h"
#include "string_line_forms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_private_folder();
  return 0;
}

// The lines of the source that must give a record, up to the "}" that ends
// the top level: read again through the same stream.
static size_t accepted_lines(const char* path) {
  FILE* source = open_file(path, "r");
  fuzz_check(source != nullptr, "the source opens again");
  static char line[kLineBufferSize], key[kLineBufferSize], value[kLineBufferSize];
  size_t count = 0;
  size_t open_blocks = 0;
  while (read_line(line, source)) {
    if (line[0] == '#') continue;
    strip_line_end(line);
    trim_leading_blanks(line);
    trim_trailing_blanks(line);
    size_t length = strlen(line);
    if (length == 0) continue;
    if (line[length - 1] == '{') {
      ++count;
      ++open_blocks;
    } else if (line[0] == '}') {
      ++count;
      if (open_blocks == 0) break;
      --open_blocks;
    } else if (line[0] == '-' || split_key_value(line, '=', key, value)) {
      ++count;
    }
  }
  close_file(source);
  return count;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_file("nuvconfs/menu.user", data, size);
  check_text_reading("nuvconfs/menu.user", data, size, 1 + size % 61);
  clear_key_labels();
  strcpy(KeyLabelTable[1], "CTRL+T");
  strcpy(KeyLabelTable[4], "\x83\x4c\x81\x5b");  // a Shift-JIS label
  fill_command_id_map();                         // the lookup as every run of nuvprep starts with
  StepFailure failure;
  int compiled = compile_menu(&failure);
  const char* model = compiled_text("nuvconfs/menu.user", "converted.user", compiled, failure);
  if (model == nullptr) return 0;
  fuzz_check(compiled == 1, "the step succeeds on a readable source");

  std::string conf = get_file("nuvconfs/menu.conf");
  size_t records = 0;
  size_t start = 0;
  for (size_t end; (end = conf.find('\n', start)) != std::string::npos; start = end + 1) {
    ++records;
    fuzz_check(end > start && conf[end - 1] == '\r', "each record ends in CR LF");
    std::string record = conf.substr(start, end - 1 - start);
    if (record == "-" || record == ".") continue;
    fuzz_check(record.size() >= 2 && record[1] == '\t' && (record[0] == '@' || record[0] == '>'),
               "a record is a separator, a block end, a sub-menu or an item");
    if (record[0] == '>') {
      // The ID ends the item, after the last tab.
      size_t tab = record.rfind('\t');
      fuzz_check(tab > 1 && tab + 1 < record.size(), "an item ends in its ID");
      int id = 0;
      for (size_t i = tab + 1; i < record.size(); ++i) {
        fuzz_check(record[i] >= '0' && record[i] <= '9', "the ID is decimal");
        id = id * 10 + (record[i] - '0');
        fuzz_check(id < kCommandCount, "the ID is a command's");
      }
      fuzz_check(record.find('`') != std::string::npos, "an item holds the back-quote");
    }
  }
  fuzz_check(start == conf.size(), "nothing follows the last record");
  fuzz_check(records == accepted_lines(model), "one record per accepted line");
  return 0;
}
