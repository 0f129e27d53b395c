// The conversion mode of nuvmarks: a UTF-8 file becomes bookmark.html in the
// ANSI code page (CP932).
#ifndef NUV_MARKS_UTF8_FILE_H
#define NUV_MARKS_UTF8_FILE_H

#include <stddef.h>

#include "bookmark_file.h"
#include "failure.h"

// Converts the whole text of the file at |source_path| from UTF-8 to
// Shift-JIS and writes it to |output_path| in binary mode; both paths UTF-8.
// A byte-order mark at the very start is dropped, and a charset=utf-8 (or
// utf8, any case, quoted or not) inside a <meta tag before the first <dl tag
// becomes charset=Shift_JIS, so that the page says what it now is; nothing
// else of the text changes, and only the first kLongestHead (64 KB) of
// converted text is looked at for those values. A file that is no strict
// UTF-8 but whole Shift-JIS, without a UTF-16 byte-order mark, is written
// unchanged. A browser's Bookmarks file (is_chromium_bookmarks) is imported
// instead: its bookmark.html is written, or nothing, the file refused with
// kMsgNotBookmarks, kMsgBookmarksTooDeep or kMsgBookmarksTooLarge and
// |source_path|; one above the import's size limit is refused before it is
// read whole. The old file is kept in bookmark-backup before it is replaced
// (commit_with_backup); |*summary| gives the folders and links written (the
// "<dt><h3" and "<dt><a" tags of the text, ASCII case ignored) and the
// backup's path. 1 when the output was written in full, with |*outcome|
// kMsgConverted and |output_path|. 0 when the source cannot be had
// (kMsgCannotOpen and |source_path|), cannot be opened for reading
// (kMsgNoFileSize), cannot be held or converted (kMsgCannotConvert), or the
// output cannot be written (kMsgCannotWrite and |output_path|), |*outcome|
// saying which. Shows nothing: the driver reports |*outcome|. The output
// replaces an existing file only once it is complete, so any failure leaves
// that file as it was.
int convert_utf8_file(const char* source_path, const char* output_path, StepFailure* outcome,
                      MarksSummary* summary);

#endif  // NUV_MARKS_UTF8_FILE_H
