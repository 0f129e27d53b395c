// The bookmark builder's entry: output path, mode and argument.
#include "nuvmarks.h"

#include <string.h>

#include <string>

#include "bookmark_file.h"
#include "favorites.h"
#include "messages.h"
#include "platform.h"
#include "report.h"
#include "tool_directory.h"
#include "utf8_file.h"

const char* argument_bounds(const char* command_text, size_t* length) {
  size_t end = strlen(command_text);
  if (command_text[0] != '"') {
    *length = end;
    return command_text;
  }
  const char* start = command_text + 1;
  end -= 1;
  // The text keeps the blanks that followed the closing quote.
  while (end > 0 && (start[end - 1] == ' ' || start[end - 1] == '\t')) --end;
  if (end > 0 && start[end - 1] == '"') --end;
  *length = end;
  return start;
}

int run_nuvmarks(const char* command_text) {
  std::string output_path;
  // Without the directory the file would land somewhere else.
  if (!tool_directory(&output_path)) {
    report(kReportFailure, kMarksCaption, kMsgCannotWrite, "bookmark.html");
    return 1;
  }
  output_path += kPathSeparator;
  output_path += "bookmark.html";
  StepFailure outcome;
  if (command_text[0] == '\0') {
    export_favorites(output_path.c_str(), &outcome);
  } else {
    size_t length;
    const char* start = argument_bounds(command_text, &length);
    convert_utf8_file(std::string(start, length).c_str(), output_path.c_str(), &outcome);
  }
  // Only a job done ends in kMsgConverted.
  if (outcome.format != kMsgConverted) {
    report_failure(kMarksCaption, outcome);
    return 1;
  }
  report(kReportSuccess, kMarksCaption, outcome.format, outcome.path.c_str());
  return 0;
}
