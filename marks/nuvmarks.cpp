// The bookmark builder's entry: output path, mode and argument.
#include "nuvmarks.h"

#include <string.h>

#include <new>
#include <string>

#include "bookmark_file.h"
#include "favorites.h"
#include "messages.h"
#include "other_browsers.h"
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

// The lines the box adds after its text: what was written, where the old
// file was kept, the shortcuts that could not be read, and the other
// browsers' Bookmarks files when the Favorites gave few or no links.
static std::string added_lines(const StepFailure& outcome, const MarksSummary& summary) {
  std::string text;
  bool written = outcome.format == kMsgConverted;
  if (written) {
    text += message_text(with_numbers(kMsgWrittenCounts, {summary.folders, summary.links}).c_str());
  }
  if (written && !summary.backup_path.empty()) {
    text += message_text(kMsgBackupKept, summary.backup_path.c_str());
  }
  if (summary.unread_shortcuts > 0) {
    text += message_text(with_numbers(kMsgUnreadShortcuts, {summary.unread_shortcuts}).c_str(),
                         summary.first_unread.c_str());
  }
  bool few = outcome.format == kMsgFavoritesEmpty ||
             (written && summary.shortcuts_found >= 0 && summary.shortcuts_found < 10);
  if (few) text += other_browsers_lines();
  return text;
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
  MarksSummary summary;
  // The one place where a failed allocation of the containers ends: the old
  // file stays, since an output is only put in place once it is whole.
  try {
    if (command_text[0] == '\0') {
      export_favorites(output_path.c_str(), &outcome, &summary);
    } else {
      size_t length;
      const char* start = argument_bounds(command_text, &length);
      convert_utf8_file(std::string(start, length).c_str(), output_path.c_str(), &outcome,
                        &summary);
    }
  } catch (const std::bad_alloc&) {
    summary = MarksSummary();
    fail_step(&outcome, kMsgCannotConvert, "");
  }
  // Only a job done ends in kMsgConverted; Favorites without a shortcut,
  // which leave bookmark.html as it was, are no failure either.
  if (outcome.format != kMsgConverted && outcome.format != kMsgFavoritesEmpty) {
    report_failure(kMarksCaption, outcome);
    return 1;
  }
  report_text(kReportSuccess, kMarksCaption,
              message_text(outcome.format, outcome.path.c_str()) + added_lines(outcome, summary));
  return 0;
}
