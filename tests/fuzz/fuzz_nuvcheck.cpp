// Fuzzes nuvcheck's checks: the first byte picks the source (accel, menu,
// toolbar, addressbar), the rest is the whole file, read as nuvprep reads
// it.
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "command_table.h"
#include "finding_list.h"
#include "fuzz_support.h"
#include "report.h"
#include "source_check.h"
#include "step_count.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_private_folder();
  fill_command_id_map();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  SourceKind source = (SourceKind)(data[0] % kSourceCount);
  std::string path = std::string("nuvconfs/") + source_name(source) + ".user";
  put_file(path.c_str(), data + 1, size - 1);
  std::vector<Finding> findings;
  check_source(source, path.c_str(), &findings);

  unsigned long lines = 1;
  for (size_t i = 1; i < size; ++i) lines += data[i] == '\n';
  unsigned long previous = 0;
  for (const Finding& f : findings) {
    fuzz_check(f.source == source, "every finding names the source checked");
    fuzz_check(f.line <= lines, "a finding's line is a line of the source");
    // A block's findings come when the block ends; every other in the
    // order of the lines.
    bool about_a_block = f.kind == kFindEmptySubmenu || f.kind == kFindUnclosed ||
                         f.kind == kFindMenuEnds || f.kind == kFindEndOfText ||
                         f.kind == kFindHeader;
    if (!about_a_block) {
      fuzz_check(f.line >= previous, "findings come in the order of their lines");
      previous = f.line;
    }
    fuzz_check(f.text.size() <= kFindingTextLimit, "a finding's text is cut to the limit");
    bool may_suggest = f.kind == kFindUnknownCommand || f.kind == kFindUnknownKind ||
                       f.kind == kFindFullWidthSpace || f.kind == kFindTab ||
                       f.kind == kFindBlankInName || f.kind == kFindLeadingBlank ||
                       f.kind == kFindFullWidthPlus || f.kind == kFindBlankAfterKey ||
                       f.kind == kFindBlankInKey;
    fuzz_check(f.suggestion.empty() || may_suggest,
               "only a name or a key that was probably mistyped has a suggestion");
    if (!f.suggestion.empty()) {
      fuzz_check(f.text != f.suggestion, "the suggestion is never what was written");
    }
    for (char c : f.text) {
      fuzz_check((unsigned char)c >= 0x20 && c != 0x7F, "a finding's text shows no control byte");
    }
    fuzz_check(finding_line(f, kFindingTextLimit).compare(0, 9, "nuvconfs/") == 0,
               "a finding's line names its file");
  }
  if (size == 1) fuzz_check(!findings.empty(), "an empty source gives its finding");
  // Ten findings cut to kBoxTextLimit, whatever the source: a box to read.
  fuzz_check(box_text(findings, "nuvconfs\\nuvcheck.txt", 1).size() < 4096, "the box stays short");

  std::vector<Finding> again;
  check_source(source, path.c_str(), &again);
  fuzz_check(again.size() == findings.size(), "a second check finds the same");

  // nuvprep counts the same problems on its steps' own classification.
  unsigned long counted = count_with_step(source);
  fuzz_check(counted == problem_count(findings), "nuvprep counts what nuvcheck finds");
  return 0;
}
