// The repair of broken UTF-8 in a Bookmarks file, as browsers read one. What
// a dropped file's bytes are is told by common/encoding_check.h.
#ifndef NUV_MARKS_TEXT_CHECK_H
#define NUV_MARKS_TEXT_CHECK_H

#include <stddef.h>

#include <string>

// Whether |length| bytes at |bytes| need repair_utf8: invalid UTF-8, a \u
// escape of a surrogate without its partner inside a JSON string, or a
// number outside one that a double may not hold.
bool needs_utf8_repair(const unsigned char* bytes, size_t length);

// The |length| bytes at |bytes| with each ill-formed part of the UTF-8 (a
// byte that begins no sequence, or a lead byte with the continuation bytes
// that fit it before one that does not) replaced by U+FFFD (EF BF BD), and inside JSON strings
// every escape \uD800 to \uDFFF without its partner by \uFFFD: the text that a browser reads from a
// broken Bookmarks file. Outside strings, a number with an exponent or of more than 15 characters
// becomes 0: the import uses no number, and the JSON reader refuses one beyond a double.
std::string repair_utf8(const unsigned char* bytes, size_t length);

#endif  // NUV_MARKS_TEXT_CHECK_H
