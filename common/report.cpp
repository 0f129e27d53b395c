// Shows a message through the platform's message box.
#include "report.h"

#include <string.h>

#include <string>

#include "platform.h"
#include "unicode.h"

// Turns a Shift-JIS message into UTF-8 and shows it in a box. report builds the text with
// message_text, then report_text adds the system's cause and picks the icon. with_numbers runs
// before these, on text still in Shift-JIS.
std::string message_text(const char* message, const char* path) {
  // "%" lies below the Shift-JIS trail bytes, so the "%s" found is the
  // message's own.
  const char* slot = path != nullptr ? strstr(message, "%s") : nullptr;
  std::string text;
  if (slot == nullptr) {
    text = utf8_from_sjis(message, strlen(message));
  } else {
    // Only the message's two parts are converted; the path is already UTF-8 and goes in between
    // untouched.
    text = utf8_from_sjis(message, (size_t)(slot - message));
    text += path;
    text += utf8_from_sjis(slot + 2, strlen(slot + 2));
  }
  return text;
}

void report_text(ReportKind kind, const char* caption, const std::string& text, int system_error) {
  std::string shown = text;
  if (system_error != 0) {
    std::string cause = system_error_text(system_error);
    if (!cause.empty()) shown += "\n" + cause;
  }
  show_message(caption, shown.c_str(), kind == kReportFailure ? kIconWarning : kIconInformation);
}

void report(ReportKind kind, const char* caption, const char* message, const char* path,
            int system_error) {
  report_text(kind, caption, message_text(message, path), system_error);
}

// The path handed on is never null, so an empty one replaces "%s" with nothing.
void report_failure(const char* caption, const StepFailure& failure) {
  report(kReportFailure, caption, failure.format, failure.path.c_str(), failure.system_error);
}

std::string with_numbers(const char* message, std::initializer_list<long> numbers) {
  std::string text;
  const char* at = message;
  // The search resumes behind each filled slot: "%d/%d" with {3, 10} gives "3/10", and surplus
  // numbers are dropped.
  for (long number : numbers) {
    const char* slot = strstr(at, "%d");
    if (slot == nullptr) break;
    text.append(at, (size_t)(slot - at));
    text += std::to_string(number);
    at = slot + 2;
  }
  text += at;
  return text;
}
