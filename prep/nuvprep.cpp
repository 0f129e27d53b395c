// The driver of nuvprep: the compile steps in their order, and their reports.
#include "nuvprep.h"

#include <string>

#include "accel.h"
#include "bar.h"
#include "command_table.h"
#include "menu.h"
#include "messages.h"
#include "platform.h"
#include "report.h"
#include "version.h"

const char kPrepCaption[] = "nuvprep " NUV_VERSION;

// Whether a step failed on a source that is there but could not be read:
// held open by another program, refused, or a folder.
static bool source_there_but_unread(const StepFailure& failure) {
  long long size;
  return failure.format == kMsgCannotAccess && get_file_size(failure.path.c_str(), &size);
}

int run_nuvprep() {
  std::string folder;
  if (!find_config_folder(&folder)) {
    // The first run before the samples were copied: one box says it all.
    report(kReportFailure, kPrepCaption, kMsgNoConfigFolder, folder.c_str());
    return 1;
  }
  clear_key_labels();
  fill_command_id_map();

  StepFailure failure;
  int failed = 0;
  // What nuvcheck would call a problem, counted while the steps read.
  unsigned long problems = 0;
  // Each step leaves its compiled file waiting beside the old one; the four
  // are put in place one after the other after the last step, so that a run
  // killed before then leaves the four of the last run, which match.
  StagedOutput staged[4] = {};
  // The accelerators come first: the menu shows the key labels they leave.
  bool labels_read = true;
  if (!compile_accel(&failure, &staged[0], &problems)) {
    report_failure(kPrepCaption, failure);
    labels_read = !source_there_but_unread(failure);
    failed = 1;
  }
  if (!compile_menu(&failure, &staged[1], &problems)) {
    report_failure(kPrepCaption, failure);
    failed = 1;
  }
  // Without the labels of an accel.user that is there but unread, the new
  // menu would lose the keys that the kept accel.conf still binds: menu.conf
  // is kept as well, the accel.user message says why, and menu.user's own
  // faults are still told. A missing accel.user binds nothing, and the menu
  // is compiled without labels.
  if (!labels_read) discard_staged_output(&staged[1]);
  if (!compile_bar("toolbar", &failure, &staged[2], &problems)) {
    report_failure(kPrepCaption, failure);
    failed = 1;
  }
  if (!compile_bar("addressbar", &failure, &staged[3], &problems)) {
    report_failure(kPrepCaption, failure);
    failed = 1;
  }
  int placed[4];
  int errors[4];
  place_staged_outputs(staged, 4, placed, errors);
  for (int i = 0; i < 4; ++i) {
    if (!placed[i]) {
      fail_step(&failure, kMsgCannotWrite, staged[i].path.c_str(), errors[i]);
      report_failure(kPrepCaption, failure);
      failed = 1;
    }
  }

  std::string text = kMsgFinished;
  if (problems > 0) text += with_numbers(kMsgLinesToCheck, {(long)problems});
  report(kReportSuccess, kPrepCaption, text.c_str());
  return failed;
}
