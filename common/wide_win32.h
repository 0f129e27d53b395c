// UTF-8 to UTF-16 and back at the Windows boundary, and files replaced whole,
// for the Windows platform files only (io_win32.cpp defines them).
#ifndef NUV_COMMON_WIDE_WIN32_H
#define NUV_COMMON_WIDE_WIN32_H

#include <stddef.h>

#include <string>

// The UTF-16 form of the UTF-8 (WTF-8) |text|.
std::wstring wide_from_utf8(const char* text);

// The UTF-8 (WTF-8) form of the |length| UTF-16 units at |wide|.
std::string utf8_from_wide(const wchar_t* wide, size_t length);

// The UTF-16 form of the path |path| for the file calls. An absolute path
// of MAX_PATH characters or more gets the \\?\ form (\\?\UNC\ for a share),
// in which Windows takes it as it stands and beyond MAX_PATH.
std::wstring wide_path(const char* path);

// The UTF-16 path (wide_path) of a new file beside the UTF-8 |path| under a
// name of this run's own ("<path>.<process>-<n>.tmp"), which the browser
// never reads.
std::wstring temporary_beside(const char* path);

// Flushes the file at |temporary| to the disk and puts it in place of |path|
// in one step: true. False when either failed, |temporary| then removed and
// the file at |path| as it was.
bool replace_with(const std::wstring& temporary, const std::wstring& path);

#endif  // NUV_COMMON_WIDE_WIN32_H
