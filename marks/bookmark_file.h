// The line output of bookmark.html, shared by the Favorites export and the
// Internet shortcut reader, and the caption of the bookmark builder.
#ifndef NUV_MARKS_BOOKMARK_FILE_H
#define NUV_MARKS_BOOKMARK_FILE_H

#include <stdio.h>

#include "report.h"

// The caption of every message box of nuvmarks.
extern const char kMarksCaption[];

// A line's text is formatted into a buffer of this size.
enum { kBookmarkLineSize = 8196 };

// Formats |format| in the manner of printf and writes the text followed by
// CR LF to |out| (opened in binary mode, so the bytes reach the file as they
// are). A text too long for kBookmarkLineSize is still written whole.
// Returns 1 when every write was accepted by the stream, 0 otherwise.
int write_line(FILE* out, const char* format, ...) NUV_PRINTF(2, 3);

// Writes four spaces |depth| times, nothing for a depth of 0 or less.
void write_indent(FILE* out, int depth);

// Writes the link line of |url| (bytes as they came) named |name|
// (Shift-JIS) at |depth|: "<dt><a href=\"", the URL, "\">", the name, "</a>"
// and CR LF. In the URL the bytes that would end the attribute or open
// markup, '"', '<' and '>', and the control bytes (below 0x20, and 0x7F) are
// written percent-encoded ("%22", "%3C", ...), which every browser reads as
// the same address; every other byte, and the name, stay as they are.
void write_link(FILE* out, int depth, const char* url, const char* name);

#endif  // NUV_MARKS_BOOKMARK_FILE_H
