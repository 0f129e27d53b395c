// Fuzzes the bar step: one whole toolbar.user through the step's own reader
// into toolbar.conf, held to what the text-mode streams read of it.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "bar.h"
#include "command_table.h"
#include "compiled_text.h"
#include "fuzz_support.h"
#include "line_utils.h"
#include "messages.h"
#include "platform.h"
#include "read_line.h"
#include "string_line_forms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_private_folder();
  return 0;
}

// Reads the text the step compiles again through the text-mode stream: the
// header into |header| (false when there is none) and the count of lines
// that must give a record.
static bool read_source(const char* path, std::string* header, size_t* accepted) {
  FILE* source = open_file(path, "r");
  fuzz_check(source != nullptr, "the source opens again");
  static char line[kLineBufferSize], key[kLineBufferSize], value[kLineBufferSize];
  *accepted = 0;
  bool has_header = read_line(line, source);
  if (has_header) *header = line;
  while (has_header && read_line(line, source)) {
    if (line[0] == '#') continue;
    strip_line_end(line);
    if (!split_key_value(line, '=', key, value)) continue;
    char* fields[6];
    int count = split_fields(value, fields, 6, ",");
    if (count >= 3 && count <= 5) ++*accepted;
  }
  close_file(source);
  return has_header;
}

static size_t count_of(const std::string& text, char c) {
  size_t count = 0;
  for (char t : text) count += t == c;
  return count;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  put_file("nuvconfs/toolbar.user", data, size);
  // No compiled file of an earlier input: a source without lines (an empty
  // file, or a byte-order mark alone) must leave none.
  remove("nuvconfs/toolbar.conf");
  check_text_reading("nuvconfs/toolbar.user", data, size, 1 + size % 61);
  clear_key_labels();
  fill_command_id_map();  // the lookup as every run of nuvprep starts with
  StepFailure failure;
  int compiled = compile_bar("toolbar", &failure);

  const char* model = compiled_text("nuvconfs/toolbar.user", "converted.user", compiled, failure);
  if (model == nullptr) return 0;

  std::string header;
  size_t accepted = 0;
  bool has_header = read_source(model, &header, &accepted);
  std::string conf = get_file("nuvconfs/toolbar.conf");
  if (!has_header) {
    fuzz_check(compiled == 0 && failure.format == kMsgNoContent, "a source without lines fails");
    fuzz_check(conf.empty(), "the output of a source without lines stays empty");
    return 0;
  }
  fuzz_check(compiled == 1, "the step succeeds on a source with a header");

  // The header comes first as read, its LF written as CR LF; then one
  // record, ended by CR LF, per accepted line.
  std::string written_header;
  for (char c : header) {
    if (c == '\n') written_header += '\r';
    written_header += c;
  }
  fuzz_check(conf.compare(0, written_header.size(), written_header) == 0,
             "the header is copied as read");
  std::string records = conf.substr(written_header.size());
  fuzz_check(count_of(records, '\n') == accepted, "one record per accepted line");
  fuzz_check(records.empty() ||
                 (records.size() >= 2 && records.compare(records.size() - 2, 2, "\r\n") == 0),
             "the last record ends in CR LF");
  return 0;
}
