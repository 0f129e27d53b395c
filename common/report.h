// The one way a tool tells the user something: a message box.
#ifndef NUV_COMMON_REPORT_H
#define NUV_COMMON_REPORT_H

#if defined(__GNUC__)
#define NUV_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define NUV_PRINTF(f, a)
#endif

// The formatted message holds at most this many bytes and its terminator.
enum { kReportBufferSize = 8196 };

// Formats |format| in the manner of printf and shows it under |caption| with
// an OK button, returning when the user has closed the box. A message longer
// than kReportBufferSize - 1 bytes is cut, never in the middle of a
// double-byte character. Text from files or the command line goes in as an
// argument of "%s", never as |format|.
void report(const char* caption, const char* format, ...) NUV_PRINTF(2, 3);

#endif  // NUV_COMMON_REPORT_H
