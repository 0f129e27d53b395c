// The driver of nuvprep: the compile steps in their order, and their reports.
#include "nuvprep.h"

#include <string>

#include "accel.h"
#include "bar.h"
#include "command_table.h"
#include "menu.h"
#include "messages.h"
#include "report.h"
#include "version.h"

const char kPrepCaption[] = "nuvprep " NUV_VERSION;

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
  // The accelerators come first: the menu shows the key labels they leave.
  if (!compile_accel(&failure, &problems)) {
    report_failure(kPrepCaption, failure);
    failed = 1;
  }
  if (!compile_menu(&failure, &problems)) {
    report_failure(kPrepCaption, failure);
    failed = 1;
  }
  if (!compile_bar("toolbar", &failure, &problems)) {
    report_failure(kPrepCaption, failure);
    failed = 1;
  }
  if (!compile_bar("addressbar", &failure, &problems)) {
    report_failure(kPrepCaption, failure);
    failed = 1;
  }

  std::string text = kMsgFinished;
  if (problems > 0) text += with_count(kMsgLinesToCheck, (long)problems);
  report(kReportSuccess, kPrepCaption, text.c_str());
  return failed;
}
