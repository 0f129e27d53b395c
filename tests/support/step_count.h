// nuvprep's count of the problems nuvcheck would find in a source, as the
// source's own compile step makes it while it compiles: the one way the
// tests and the fuzzer hold the count to nuvcheck's findings.
#ifndef NUV_TESTS_SUPPORT_STEP_COUNT_H
#define NUV_TESTS_SUPPORT_STEP_COUNT_H

#include "accel.h"
#include "bar.h"
#include "command_table.h"
#include "menu.h"
#include "source_check.h"

// Compiles nuvconfs/<source>.user below the current directory with its step
// (empty key labels, the command lookup filled) and returns the problems it
// counted.
inline unsigned long count_with_step(SourceKind source) {
  clear_key_labels();
  fill_command_id_map();
  StepFailure failure;
  unsigned long counted = 0;
  if (source == kAccelSource) {
    compile_accel(&failure, nullptr, &counted);
  } else if (source == kMenuSource) {
    compile_menu(&failure, nullptr, &counted);
  } else {
    compile_bar(source_name(source), &failure, nullptr, &counted);
  }
  return counted;
}

#endif  // NUV_TESTS_SUPPORT_STEP_COUNT_H
