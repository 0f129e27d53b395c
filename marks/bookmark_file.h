// bookmark.html: its one writer, shared by the Favorites export and the
// import of a Chromium Bookmarks file, the count of its tags, and the
// caption of the bookmark builder.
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

// The one writer of bookmark.html, for every source of bookmarks: its lines
// gather in |text|, each indented four spaces a depth (none for a depth of
// 0 or less) and ended by CR LF. With a stream |out| they go out to it in
// pieces of at most kBookmarkPiece bytes, so that a tree of any size is
// written through one buffer of that size (the Favorites export); without
// one |text| becomes the whole file (an import, which decides on it whole).
// A failed write stays in the stream's error flag, for commit_output to find.
struct BookmarkWriter {
  FILE* out = nullptr;
  std::string text;
};

// The buffer of the export: writes of this size pass the C runtime's 4 KiB
// stream buffer and go to the system in one call each (bench: export).
enum { kBookmarkPiece = 16384 };

// Starts |writer| on |out| (null to keep the text) with the seven lines that
// open bookmark.html: document type, comment, title, heading and the
// opening of the outermost list, none indented.
void write_bookmark_header(BookmarkWriter* writer, FILE* out);

// The heading "<dt><h3>NAME</h3>" of a folder at |depth| and the line that
// opens its list. The |name_length| bytes at |name| are written as they
// come: a caller that needs entities gives them (append_escaped).
void write_folder_start(BookmarkWriter* writer, int depth, const char* name, size_t name_length);

// The line that closes the list of the folder at |depth|.
void write_folder_end(BookmarkWriter* writer, int depth);

// The link line "<dt><a href=\"URL\">NAME</a>" at |depth|. The URL
// (|url_length| bytes, CP932) has every byte that would end the attribute,
// the tag or the line percent-encoded: '"' %22, '<' %3C, '>' %3E, the
// bytes below 0x20 (%00 to %1F) and 0x7F (%7F); none of them can be the
// second byte of a Shift-JIS character, so the other bytes stay as they
// are. The name (|name_length| bytes) is written as it comes.
void write_link(BookmarkWriter* writer, int depth, const char* url, size_t url_length,
                const char* name, size_t name_length);

// The closing line of the outermost list; with a stream, every byte still
// held goes out to it.
void write_bookmark_end(BookmarkWriter* writer);

#endif  // NUV_MARKS_BOOKMARK_FILE_H
