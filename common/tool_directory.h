// The directory of the running program, and path composition.
#ifndef NUV_COMMON_TOOL_DIRECTORY_H
#define NUV_COMMON_TOOL_DIRECTORY_H

#include <string>

// The paths that nuvprep and nuvcheck compose below nuvconfs are built in
// buffers of 512 characters and the terminator; a longer one is refused
// (compose_path), never cut. Why 512: the paths composed are relative, the
// folder nuvconfs and a file name (the report of nuvcheck beside it), a few
// dozen bytes, so the size never limits a real one; it is the size these
// tools have always had, so that what they refuse stays what it was.
enum { kPathBufferSize = 513 };

// Writes the directory of the running executable, without a trailing
// separator, into |*directory| (UTF-8). 1 on success; 0 when the
// executable's path could not be had, |*directory| then empty.
int tool_directory(std::string* directory);

// Cuts the UTF-8 |*path| at its last |separator| byte: the separator goes
// with everything after it. A path without one stays whole. UTF-8 never
// uses a byte below 0x80 inside a character, so every separator byte is one
// of its own (in Shift-JIS the trail byte of 表, 0x95 0x5C, is not).
void cut_last_component(std::string* path, char separator);

// Formats |format| (a path format such as "%s%c%s") into |path|
// (kPathBufferSize bytes): 1, or 0 when the result does not fit, |path| then
// empty. Paths are never cut to another path.
int compose_path(char* path, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

#endif  // NUV_COMMON_TOOL_DIRECTORY_H
