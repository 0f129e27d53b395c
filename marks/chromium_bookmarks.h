// The import of the Bookmarks file of a Chromium browser's profile (Chrome,
// Edge, Brave, Vivaldi, Chromium): its JSON tree becomes the whole text of
// bookmark.html, in the format of the Favorites export.
#ifndef NUV_MARKS_CHROMIUM_BOOKMARKS_H
#define NUV_MARKS_CHROMIUM_BOOKMARKS_H

#include <stddef.h>

#include <string>

enum ChromiumImport {
  kNotChromiumBookmarks,  // some other text: the caller converts it as before
  kChromiumImported,      // the html holds the whole bookmark.html
  kChromiumTooLarge,      // a Bookmarks file beyond the limits below: nothing to write
  kChromiumTooDeep,       // nested beyond the limit: nothing to write
  kChromiumUnreadable     // a Bookmarks file that cannot be read as one: nothing to write
};

// What a hostile file could otherwise make grow without bound. A real profile
// with thousands of bookmarks is a few MB, nested a dozen levels deep.
struct ChromiumLimits {
  // Larger files are only checked for being Bookmarks files, never imported:
  // the import keeps the names and URLs and the text it writes.
  size_t max_bytes;
  // Objects and arrays inside one another, the outermost object counting 1.
  // The browsers' own JSON reader stops at 200, so no real file is deeper;
  // each folder level takes two (its object and its children).
  int max_depth;
  // The bookmark.html text, indentation included.
  size_t max_html;
};
extern const ChromiumLimits kChromiumLimits;  // 64 MiB, 200 levels, 128 MiB

// Whether the |length| bytes at |bytes| are a Bookmarks file: after an
// optional UTF-8 byte-order mark and JSON's blanks they begin with "{", and
// they hold the key "roots" (the string, blanks, then ":") somewhere.
bool is_chromium_bookmarks(const unsigned char* bytes, size_t length);

// Imports the |length| bytes at |bytes| when is_chromium_bookmarks says they
// are a Bookmarks file; kNotChromiumBookmarks otherwise. A file above
// max_bytes is refused before it is parsed (kChromiumTooLarge). Broken text
// is read as browsers read it (repair_utf8: invalid UTF-8 and lone
// surrogates become U+FFFD, then "?"). The whole text must then be one JSON
// value, an object whose "roots" member is an object with no array among
// its members, each "children" an array of objects; anything else is kChromiumUnreadable,
// and nesting beyond max_depth kChromiumTooDeep. Numbers of any size are
// read as text and never used. Each root (an object member of "roots")
// holding a node becomes a folder at the top level, "bookmark_bar",
// "other" and "synced" first, then the others in the file's order, named by
// its "name" (its key when it has none); below it the "children" in their
// order: a node of "type" "folder" as a folder, empty or not, one of type
// "url" with a "url" as a link; every other node, with what it holds, is
// passed over, and so is any other member. Where a member appears twice,
// the first counts. Names and URLs go to the ANSI code page through
// append_sjis; a name's bytes below 0x20 and 0x7F become blanks, so that a
// line stays one line, and its "&", "<", ">", '"' and "'" are written as
// entities (append_escaped), as the browsers' own HTML export has them.
// Fills |*html| and answers kChromiumImported; kChromiumTooLarge also when
// its bookmark.html would pass max_html (|*html| then empty).
ChromiumImport import_chromium_bookmarks(const unsigned char* bytes, size_t length,
                                         std::string* html,
                                         const ChromiumLimits& limits = kChromiumLimits);

#endif  // NUV_MARKS_CHROMIUM_BOOKMARKS_H
