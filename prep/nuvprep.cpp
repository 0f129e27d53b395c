// The driver of nuvprep: the compile steps in their order, and their reports.
#include "nuvprep.h"

#include "accel.h"
#include "bar.h"
#include "command_table.h"
#include "menu.h"
#include "messages.h"
#include "report.h"
#include "version.h"

const char kPrepCaption[] = "nuvprep " NUV_VERSION;

static void report_failure(const StepFailure& failure) {
  report(kPrepCaption, failure.format, failure.path.c_str());
}

int run_nuvprep() {
  clear_key_labels();
  fill_command_id_map();

  StepFailure failure;
  // The accelerators come first: the menu shows the key labels they leave.
  if (!compile_accel(&failure)) report_failure(failure);
  if (!compile_menu(&failure)) report_failure(failure);
  if (!compile_bar("toolbar", &failure)) report_failure(failure);
  if (!compile_bar("addressbar", &failure)) report_failure(failure);

  report(kPrepCaption, kMsgFinished);
  return 0;
}
