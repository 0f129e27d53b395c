// The driver of nuvcheck: the checks, then the list and the box, or the
// lines on the console.
#include "nuvcheck.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "compile_step.h"
#include "finding_list.h"
#include "messages.h"
#include "platform.h"
#include "report.h"
#include "source_check.h"
#include "tool_directory.h"

const char kCheckCaption[] = "nuvcheck";

static int asked_for_stdout(const char* command_text) {
  static const char kOption[] = "--stdout";
  if (strncmp(command_text, kOption, sizeof kOption - 1) != 0) return 0;
  for (const char* rest = command_text + sizeof kOption - 1; *rest != '\0'; ++rest) {
    if (*rest != ' ' && *rest != '\t') return 0;
  }
  return 1;
}

static std::string list_text(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& finding : findings) text += finding_line(finding, kFindingTextLimit) + "\n";
  return text;
}

// Puts the list in place of the one at |path|, in text mode (CR LF on
// disk): 1, or 0 when it could not be written in full (the old list then
// stays), with the system's code for it in |*error| (0 when it named none).
static int write_list(const char* path, const std::string& text, int* error) {
  *error = 0;
  Output* output = open_output(path, "w");
  if (output == NULL) {
    *error = last_system_error();
    return 0;
  }
  fwrite(text.data(), 1, text.size(), output_stream(output));
  if (commit_output(output)) return 1;
  *error = last_system_error();
  return 0;
}

int run_nuvcheck(const char* command_text) {
  std::string folder;
  if (!find_config_folder(&folder)) {
    report(kReportFailure, kCheckCaption, kMsgNoConfigFolder, folder.c_str());
    return kCheckNotDone;
  }
  std::vector<Finding> findings = check_all_sources();
  int status = problem_count(findings) > 0 ? kCheckProblems : kCheckNoProblems;
  std::string text = list_text(findings);
  if (attach_parent_console(asked_for_stdout(command_text))) {
    if (!write_console(text.data(), text.size())) return kCheckNotDone;
    return status;
  }
  char list_path[kPathBufferSize];
  int error = 0;
  int written = compose_path(list_path, "%s%cnuvcheck.txt", kConfigFolder, kPathSeparator) &&
                write_list(list_path, text, &error);
  if (!written) status = kCheckNotDone;
  // The box's text is Shift-JIS, with the sources' own bytes in it.
  report(status == kCheckNoProblems ? kReportSuccess : kReportFailure, kCheckCaption,
         box_text(findings, list_path, written).c_str(), nullptr, error);
  return status;
}
