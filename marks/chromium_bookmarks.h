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
  kChromiumTooLarge       // a Bookmarks file beyond the limits below: nothing to write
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

// Reads the |length| bytes at |bytes| (UTF-8, a byte-order mark allowed) as a
// Bookmarks file when the whole text is one JSON value, an object with a
// "roots" member that is an object. Each root (an object member of "roots")
// holding a bookmark becomes a folder at the top level, "bookmark_bar",
// "other" and "synced" first, then the others in the file's order, named by
// its "name" (its key when it has none); below it the "children" in their
// order: a node of "type" "folder" as a folder when it holds a bookmark
// somewhere below it, one of type "url" with a "url" as a link; every other
// node, with what it holds, is passed over, and so is any other member.
// Where a member appears twice, the first counts. Names and URLs go to the
// ANSI code page through append_sjis; a name's bytes below 0x20 and 0x7F
// become blanks, so that a line stays one line.
// Fills |*html| and answers kChromiumImported; kChromiumTooLarge when the
// text is such an object but larger or deeper than |limits| allow, or its
// bookmark.html would be (|*html| then empty); otherwise
// kNotChromiumBookmarks, |*html| empty. A text too deep is taken for a
// Bookmarks file when its outermost value is an object.
ChromiumImport import_chromium_bookmarks(const unsigned char* bytes, size_t length,
                                         std::string* html,
                                         const ChromiumLimits& limits = kChromiumLimits);

#endif  // NUV_MARKS_CHROMIUM_BOOKMARKS_H
