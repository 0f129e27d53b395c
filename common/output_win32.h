// Files replaced whole on Windows, for the Windows files that write a file
// through a call of their own (the shell link's Save); stream_win32.cpp
// defines them.
#ifndef NUV_COMMON_OUTPUT_WIN32_H
#define NUV_COMMON_OUTPUT_WIN32_H

#include <string>

// The UTF-16 path (wide_path) of a new file beside the UTF-8 |path| under a
// name of this run's own ("<path>.<process>-<n>.tmp"), which the browser
// never reads.
std::wstring temporary_beside(const char* path);

// Flushes the file at |temporary| to the disk and puts it in place of |path|
// in one step: true. False when either failed, |temporary| then removed and
// the file at |path| as it was; last_system_error tells why.
bool replace_with(const std::wstring& temporary, const std::wstring& path);

#endif  // NUV_COMMON_OUTPUT_WIN32_H
