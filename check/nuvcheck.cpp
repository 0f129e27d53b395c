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

// Where nuvcheck's findings go as they are found: a line each on the
// console or in the list, and what the box needs. Memory holds no more than
// that, however many findings there are.
class ReportSink : public FindingSink {
 public:
  ReportSink(int console, FILE* list) : console_(console), list_(list) {}

  void add(const Finding& finding) override {
    keep_for_box(&box_, finding);
    if (console_) {
      std::string line = finding_line(finding, kFindingTextLimit) + "\n";
      printed_ = write_console(line.data(), line.size()) && printed_;
    } else if (list_ != NULL) {
      std::string line = list_line(finding);
      fwrite(line.data(), 1, line.size(), list_);
    }
  }

  const BoxFindings& box() const { return box_; }
  // Every line meant for the console reached it.
  bool printed() const { return printed_; }

 private:
  int console_;
  FILE* list_;
  BoxFindings box_;
  bool printed_ = true;
};

int run_nuvcheck(const char* command_text) {
  std::string folder;
  if (!find_config_folder(&folder)) {
    report(kReportFailure, kCheckCaption, kMsgNoConfigFolder, folder.c_str());
    return kCheckNotDone;
  }
  if (attach_parent_console(asked_for_stdout(command_text))) {
    ReportSink sink(1, NULL);
    check_all_sources(&sink);
    if (!sink.printed()) return kCheckNotDone;
    return sink.box().problem_count > 0 ? kCheckProblems : kCheckNoProblems;
  }
  char list_path[kPathBufferSize] = "";
  Output* output = NULL;
  int error = 0;
  if (compose_path(list_path, "%s%cnuvcheck.txt", kConfigFolder, kPathSeparator)) {
    output = open_output(list_path, "wb");
    if (output == NULL) error = last_system_error();
  }
  // UTF-8 with a byte-order mark and CR LF: Notepad reads it as UTF-8
  // whatever its version.
  if (output != NULL) fwrite("\xEF\xBB\xBF", 1, 3, output_stream(output));
  ReportSink sink(0, output != NULL ? output_stream(output) : NULL);
  check_all_sources(&sink);
  // The old list stays when the new one could not be written in full.
  int written = output != NULL && commit_output(output);
  if (output != NULL && !written) error = last_system_error();
  int status = !written                       ? kCheckNotDone
               : sink.box().problem_count > 0 ? kCheckProblems
                                              : kCheckNoProblems;
  // The box's text is Shift-JIS; with no path given, nothing of it is
  // formatted.
  report(status == kCheckNoProblems ? kReportSuccess : kReportFailure, kCheckCaption,
         box_text(sink.box(), list_path, written).c_str(), nullptr, error);
  return status;
}
