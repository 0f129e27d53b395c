// The directory of the running program, found without mistaking the 0x5C
// trail byte of a Shift-JIS character (表 is 0x95 0x5C) for a separator.
#ifndef NUV_COMMON_TOOL_DIRECTORY_H
#define NUV_COMMON_TOOL_DIRECTORY_H

// Path buffers hold 512 characters and the terminator.
enum { kPathBufferSize = 513 };

// Writes the directory of the running executable, without a trailing
// separator, into |directory| (kPathBufferSize bytes). 1 on success; 0 when
// the executable's path could not be had in full, |directory| then empty.
int tool_directory(char* directory);

// Copies |path| to |result| (both kPathBufferSize bytes; they may be the same
// buffer), cut at its last |separator| byte that is a character of its own:
// the separator goes with everything after it. A path without one is copied
// whole.
void cut_last_component(const char* path, char* result, char separator);

// The class of the byte at |at| in the zero-terminated Shift-JIS |text|, read
// from its start: 1 lead byte, 2 trail byte, 0 single-byte character (and
// any position at or past the terminator).
int sjis_byte_class(const char* text, const char* at);

// Formats |format| (a path format such as "%s%c%s") into |path|
// (kPathBufferSize bytes): 1, or 0 when the result does not fit, |path| then
// empty. Paths are never cut to another path.
int compose_path(char* path, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

#endif  // NUV_COMMON_TOOL_DIRECTORY_H
