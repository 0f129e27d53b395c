// The lines of bookmark.html, shared by the Favorites export and the import
// of a Chromium Bookmarks file, and the caption of the bookmark builder.
#ifndef NUV_MARKS_BOOKMARK_FILE_H
#define NUV_MARKS_BOOKMARK_FILE_H

#include <stddef.h>
#include <stdio.h>

#include <string>

#include "report.h"

// What a run of nuvmarks wrote and passed over, for its success box.
struct MarksSummary {
  int folders = 0;  // the folders and links of the bookmark.html written
  int links = 0;
  std::string backup_path;   // where the old file was kept; empty when none was
  int unread_shortcuts = 0;  // the Favorites export's shortcuts that could not be read
  std::string first_unread;  // the path of the first of them
  int shortcuts_found = -1;  // the export's Internet shortcuts, read or not; -1 otherwise
};

// Counts the tags "<dt><h3" (folders) and "<dt><a" (links), ASCII case
// ignored, in a text that comes in pieces: |carry| holds the end of the
// last piece that may begin a tag.
struct TagCount {
  std::string carry;
  int folders = 0;
  int links = 0;
};

// Counts the tags of the |length| bytes at |text|, the next piece.
void count_tags(TagCount* count, const char* text, size_t length);

// Counts the tags that start in the carry, at the end of the text.
void finish_tag_count(TagCount* count);

// Appends |text| to |html| with "&", "<", ">", '"' and "'" written as
// "&amp;", "&lt;", "&gt;", "&quot;" and "&#39;". None of them can be the
// second byte of a Shift-JIS character, so the other bytes stay as they are.
void append_escaped(std::string* html, const char* text, size_t length);

// The caption of every message box of nuvmarks.
extern const char kMarksCaption[];

// Formats |format| in the manner of printf and writes the text followed by
// CR LF to |out| (opened in binary mode, so the bytes reach the file as they
// are). Every text is written whole: one of kLineTextSize bytes or more
// (line_utils.h) is formatted again by the stream. A failed write stays in
// the stream's error flag, for commit_output to find.
void write_line(FILE* out, const char* format, ...) NUV_PRINTF(2, 3);

// Writes four spaces |depth| times, nothing for a depth of 0 or less.
void write_indent(FILE* out, int depth);

// Writes the seven lines that open bookmark.html (document type, comment,
// title, heading, the opening "<dl><p>"), none indented, as write_line does.
void write_bookmark_header(FILE* out);

// The same seven lines appended to |html|.
void append_bookmark_header(std::string* html);

// Appends four spaces |depth| times, the |length| bytes at |text| and CR LF.
void append_bookmark_line(std::string* html, int depth, const char* text, size_t length);

// Appends the link line "<dt><a href=\"URL\">NAME</a>" at |depth|. The URL
// (|url_length| bytes, CP932) has every byte that would end the attribute,
// the tag or the line percent-encoded: '"' %22, '<' %3C, '>' %3E, the
// bytes below 0x20 (%00 to %1F) and 0x7F (%7F); none of them can be the
// second byte of a Shift-JIS character, so the other bytes stay as they
// are. The name (|name_length| bytes) is written as it comes.
void append_link_line(std::string* html, int depth, const char* url, size_t url_length,
                      const char* name, size_t name_length);

// Writes the link line of append_link_line to |out|: |url| (bytes as they
// came, zero-terminated) named |name| (Shift-JIS) at |depth|.
void write_link(FILE* out, int depth, const char* url, const char* name);

#endif  // NUV_MARKS_BOOKMARK_FILE_H
