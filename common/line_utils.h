// Line and field utilities shared by the tools: byte strings in the ANSI code
// page, cleaned and split in place. Only bytes below 64 are looked for, which
// never occur as the second byte of a Shift-JIS character.
#ifndef NUV_COMMON_LINE_UTILS_H
#define NUV_COMMON_LINE_UTILS_H

#include <stdio.h>

// Lines are read with this limit into buffers of kLineBufferSize bytes, so a
// line holds at most 8191 bytes; a longer one arrives in pieces.
enum { kLineLimit = 8192, kLineBufferSize = kLineLimit + 1 };

// A text built from one line or split out of it holds at most 8195 bytes and
// the terminator: more than a line read holds, so that every one fits.
enum { kLineTextSize = 8196 };

// Each removes characters from one end of |text| in place and returns 1 when
// it removed any, 0 when |text| is unchanged (always 0 for the empty string).
int strip_line_end(char* text);        // every CR and LF at the end
int trim_trailing_spaces(char* text);  // every space at the end; a tab stops it
int trim_leading_blanks(char* text);   // every space and tab at the start
int trim_trailing_blanks(char* text);  // every space and tab at the end

// Splits |line| at its first |separator|, its line end (every CR and LF at
// the end) left out and the line itself unchanged. The key is the text
// before it without trailing spaces; the value the text after it without the
// spaces that directly follow it. Returns 1 and fills |key| and |value|
// (each at least as large as |line|; either may be |line| itself); returns 0
// and writes neither when the line has no separator, starts with it, or ends
// with its only one, or when it is longer than kLineTextSize - 1 bytes.
int split_key_value(const char* line, char separator, char* key, char* value);

// Cuts |text| in place at each |separator| (a one-character string) into at
// most |limit| fields whose starts go to |fields|; what follows the separator
// that ends field |limit| is dropped. Returns the count, 0 for "".
int split_fields(char* text, char** fields, int limit, const char* separator);

// Reads one line of at most kLineLimit - 1 bytes into |line|
// (kLineBufferSize bytes): 1, or 0 at the end of |file|.
int read_line(char* line, FILE* file);

#endif  // NUV_COMMON_LINE_UTILS_H
