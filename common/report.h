// The one way a tool tells the user something: a message box.
#ifndef NUV_COMMON_REPORT_H
#define NUV_COMMON_REPORT_H

#include <string>

#if defined(__GNUC__)
#define NUV_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define NUV_PRINTF(f, a)
#endif

// Shows |message| (Shift-JIS) under |caption| with an OK button and returns
// when the user has closed the box. When |path| (UTF-8) is given it stands
// where the message has its "%s", so that the user reads the real path,
// characters that Shift-JIS lacks included. Nothing else of the message is
// formatted: text from files or the command line only ever comes in as
// |path|.
void report(const char* caption, const char* message, const char* path = nullptr);

// The UTF-8 text of |message| (Shift-JIS) with |path| (UTF-8) in its "%s",
// as report shows it.
std::string message_text(const char* message, const char* path = nullptr);

// Shows the UTF-8 |text|, made of message_text pieces, as report does.
void report_text(const char* caption, const std::string& text);

#endif  // NUV_COMMON_REPORT_H
