// UTF-8 to UTF-16 and back at the Windows boundary, for the Windows platform
// files only (codepage_win32.cpp defines them).
#ifndef NUV_COMMON_WIDE_WIN32_H
#define NUV_COMMON_WIDE_WIN32_H

#include <stddef.h>

#include <string>

// The browser's code page, whatever the system's ANSI code page is.
enum { kShiftJis = 932 };

// The UTF-16 form of the UTF-8 (WTF-8) |text|.
std::wstring wide_from_utf8(const char* text);

// The UTF-8 (WTF-8) form of the |length| UTF-16 units at |wide|.
std::string utf8_from_wide(const wchar_t* wide, size_t length);

// The UTF-16 form of the path |path| for the file calls. A path of MAX_PATH
// characters or more is made full (GetFullPathNameW: "/" and ".." resolved,
// a relative path made absolute) and gets the \\?\ form (\\?\UNC\ for a
// share), in which Windows takes it as it stands and beyond MAX_PATH.
std::wstring wide_path(const char* path);

// The UTF-16 form of the full |path| in the \\?\ form whatever its length,
// for a name that a listing gave: Windows then opens it as it stands, so
// that a name ending in a dot or a blank, or a device's name (CON.url), is
// the file of that name and not another. A path that is not full and plain
// (a drive or share, "\\" only, no "." or ".." component) gets wide_path.
std::wstring verbatim_path(const char* path);

// Keeps |error| (a Win32 error code, 0 for a refusal of the tools' own) for
// last_system_error (stream_win32.cpp).
void note_system_error(unsigned long error);

#endif  // NUV_COMMON_WIDE_WIN32_H
