// Name conversion between the tools' CP932 world and the UTF-8 file system,
// for the POSIX platform files only.
#ifndef NUV_COMMON_POSIX_NAMES_H
#define NUV_COMMON_POSIX_NAMES_H

#include <stddef.h>
#include <stdint.h>

// Converts a UTF-8 file-system name to CP932; a character CP932 lacks (or a
// byte that is not UTF-8) becomes "?", as Wine shows such names. 1, or 0
// when it does not fit |size|.
int ansi_from_unix(const char* unix_name, char* ansi, size_t size);

// Converts a CP932 name to UTF-8 for the file system. 1, or 0 when it does
// not fit |size|, is not valid CP932, or holds a character that Windows
// refuses in a path (\ : * ? " < > |), which Wine never opens.
int unix_from_ansi(const char* ansi, char* unix_name, size_t size);

// Decodes the UTF-8 character at |p| (zero-terminated text) into |*code|
// and returns its length in bytes. A byte that starts no well-formed
// sequence (an overlong three-byte form included) gives U+FFFD and 1.
int decode_unix_char(const unsigned char* p, uint32_t* code);

#endif  // NUV_COMMON_POSIX_NAMES_H
