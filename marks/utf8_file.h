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

// Decodes the sequence that starts at |at| (before |end|) by its first byte
// alone: 0x00-0x7F and stray 0x80-0xBF stand for themselves, 0xC0-0xDF and
// 0xE0-0xEF take the low 6 bits of the next one or two bytes whatever they
// are, 0xF0-0xFF (four to six bytes) stand for "?". Writes the value to
// |*value| and returns the sequence's length in bytes. At |end| the value is
// 0 and the length 0; a sequence that |end| cuts short is "?" and its length
// reaches exactly to |end|.
// Lenient on purpose, unlike decode_utf8 (common/unicode.h): the conversion
// has always read any bytes this way, so a file converts as it did before.
// Inline: a call for every non-ASCII character cost as much as the
// decoding itself.
inline size_t decode_utf8_lenient(const unsigned char* at, const unsigned char* end,
                                  unsigned short* value) {
  if (at >= end) {
    *value = 0;
    return 0;
  }
  unsigned char first = at[0];
  size_t length = first < 0xC0   ? 1
                  : first < 0xE0 ? 2
                  : first < 0xF0 ? 3
                  : first < 0xF8 ? 4
                  : first < 0xFC ? 5
                                 : 6;
  if ((size_t)(end - at) < length) {
    *value = '?';
    return (size_t)(end - at);
  }
  switch (length) {
    case 1:
      *value = first;
      break;
    case 2:
      *value = (unsigned short)(((first & 0x1F) << 6) | (at[1] & 0x3F));
      break;
    case 3:
      *value = (unsigned short)(((first & 0x0F) << 12) | ((at[1] & 0x3F) << 6) | (at[2] & 0x3F));
      break;
    default:
      *value = '?';  // beyond 16 bits: never formed
      break;
  }
  return length;
}

// Decodes the UTF-8 text from |*text| into |wide|, each character as
// decode_utf8_lenient gives it with the bytes ending at |end|: at most
// |capacity| characters, stopping before the first character of value 0 and
// once |*text| has reached |limit| (at most |end|; a character that starts
// before it is decoded whole, and a run of ASCII may go past it). With
// |straight_run| above 0 it also stops before a run of at least that many
// ASCII bytes other than 0, which the caller may take as they are. Returns
// the count stored and moves |*text| past those characters, so that the next
// call goes on from there: for a text that comes in pieces, |limit| leaves
// the bytes of a sequence that the end of the piece may cut for the next.
size_t utf8_to_wide(unsigned short* wide, size_t capacity, const unsigned char** text,
                    const unsigned char* limit, const unsigned char* end, size_t straight_run);

#endif  // NUV_MARKS_UTF8_FILE_H
