// The one way a tool tells the user something: a message box.
#ifndef NUV_COMMON_REPORT_H
#define NUV_COMMON_REPORT_H

#include <initializer_list>
#include <string>

#include "failure.h"

#if defined(__GNUC__)
#define NUV_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define NUV_PRINTF(f, a)
#endif

// What a box tells: a job done (the information icon) or a failure (the
// warning icon; the tool then ends with status 1).
enum ReportKind { kReportSuccess, kReportFailure };

// Shows |message| (Shift-JIS) under |caption| with an OK button and the icon
// of |kind|, and returns when the user has closed the box. When |path|
// (UTF-8) is given it stands where the message has its "%s", so that the
// user reads the real path, characters that Shift-JIS lacks included. With
// |system_error| not 0, the system's own text for it (system_error_text)
// ends the box on a line of its own. Nothing else of the message is
// formatted: text from files, the system or the command line only ever
// comes in as |path| or as the system's text.
void report(ReportKind kind, const char* caption, const char* message, const char* path = nullptr,
            int system_error = 0);

// report(kReportFailure, ...) with the message, path and system error of
// |failure|.
void report_failure(const char* caption, const StepFailure& failure);

// |message| (Shift-JIS, our own text) with its "%d" slots filled by
// |numbers| in decimal, in turn; a "%s" stays for message_text, and slots
// beyond the numbers stay as they are. "%" lies below the Shift-JIS trail
// bytes, so every "%d" found is the message's own.
std::string with_numbers(const char* message, std::initializer_list<long> numbers);

// The UTF-8 text of |message| (Shift-JIS) with |path| (UTF-8) in its "%s",
// as report shows it.
std::string message_text(const char* message, const char* path = nullptr);

// Shows the UTF-8 |text|, made of message_text pieces, as report does.
void report_text(ReportKind kind, const char* caption, const std::string& text,
                 int system_error = 0);

#endif  // NUV_COMMON_REPORT_H
