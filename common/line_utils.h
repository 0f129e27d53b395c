// Line and field utilities shared by the tools: byte strings in the ANSI code
// page, cleaned and split in place. Only bytes below 64 are looked for, which
// never occur as the second byte of a Shift-JIS character.
#ifndef NUV_COMMON_LINE_UTILS_H
#define NUV_COMMON_LINE_UTILS_H

#include <stddef.h>
#include <stdio.h>

// Lines are read with this limit into buffers of kLineBufferSize bytes, so a
// line holds at most 8191 bytes; a longer one arrives in pieces.
enum { kLineLimit = 8192, kLineBufferSize = kLineLimit + 1 };

// A text built from one line or split out of it holds at most 8195 bytes and
// the terminator: more than a line read holds, so that every one fits. Why
// 8196 and not kLineBufferSize: it is the size these tools have always split
// and formatted into, kept so that the longest text handled whole, and with
// it every output, stays byte for byte what it was.
enum { kLineTextSize = 8196 };

// Each removes characters from the end of the |length| bytes at |text|
// (which a NUL follows) in place: returns the length left, and writes a NUL
// at the new end when it removed any.
size_t strip_line_end(char* text, size_t length);        // every CR and LF at the end
size_t trim_trailing_blanks(char* text, size_t length);  // every space and tab at the end

// The count of spaces and tabs that begin the |length| bytes at |text|, for
// a caller that passes over them instead of moving the rest.
size_t leading_blanks(const char* text, size_t length);

// Splits the |length| bytes at |line| (a NUL among them a byte like any
// other) at the first |separator|, the line end (every CR and LF at the
// end) left out and the line itself unchanged. The key is the text before it
// without trailing spaces; the value the text after it without the spaces
// that directly follow it. Returns 1 and fills |key| and |value| (each at
// least as large as the line, a NUL after each; either may be |line| itself)
// and their lengths |key_length| and |value_length|; returns 0 and writes
// nothing when the line has no separator, starts with it, or ends with its
// only one, or when it is longer than kLineTextSize - 1 bytes.
int split_key_value(const char* line, size_t length, char separator, char* key, size_t* key_length,
                    char* value, size_t* value_length);

// split_key_value without copies, for a caller that may cut its line: the
// |length| bytes at |line| (which a NUL follows) split in place. On 1 the key
// is |line| itself, cut with a NUL after its |*key_length| bytes, and |*value|
// points at the |*value_length| bytes of the value in the line, a NUL after
// them: the same key and value that split_key_value gives. On 0 the line and
// the outputs are as they were.
int split_key_value_in_place(char* line, size_t length, char separator, size_t* key_length,
                             char** value, size_t* value_length);

// Cuts the |length| bytes at |text| (which a NUL follows) in place at each
// byte |separator| into at most |limit| fields whose starts go to |fields|
// and whose lengths go to |lengths| (unless NULL); what follows the
// separator that ends field |limit| is dropped. Returns the count, 0 for an
// empty text.
int split_fields(char* text, size_t length, char** fields, size_t* lengths, int limit,
                 char separator);

#endif  // NUV_COMMON_LINE_UTILS_H
