// The converted text on its way to bookmark.html, with the page's own rules:
// a charset value before the first <dl tag says Shift_JIS, the folders and
// links are counted, and the bytes go out in large pieces.
#ifndef NUV_MARKS_PAGE_WRITER_H
#define NUV_MARKS_PAGE_WRITER_H

#include <stddef.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "bookmark_file.h"

// A stretch of a text: |length| bytes from |start|.
struct TextSpan {
  size_t start;
  size_t length;
};

// Where the scan for charset values stands in a text that comes in pieces:
// the next byte to look at, whether it is inside a <meta tag, whether the
// first <dl tag starts there (no value after it counts), and the values found.
struct CharsetScan {
  size_t at = 0;
  bool in_meta = false;
  bool done = false;
  std::vector<TextSpan> spans;
};

// The converted text on its way to |out|: held in |head| until the first
// <dl tag has come, so that the charset values before it can say Shift_JIS,
// then gathered in |buffer| (256 KB, |used| of them, freed with the
// writer) and written a piece at a time. A failed write stays in the
// stream's error flag.
struct PageWriter {
  FILE* out = nullptr;
  std::string head;
  CharsetScan scan;
  bool passed = false;  // the head is written: the rest goes out as it is
  char* buffer = nullptr;
  size_t used = 0;
  TagCount tags;  // the folders and links of the text

  PageWriter() = default;
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;
  ~PageWriter();
};

// Starts |writer| on |out|: 1, or 0 when its buffer cannot be had.
int page_start(PageWriter* writer, FILE* out);

// Takes the |length| converted bytes at |text|, the next of the text.
void page_append(PageWriter* writer, const char* text, size_t length);

// Takes the run of ASCII other than the zero byte at |at| (before |end|),
// the next of the text, as page_append would take it, when it is at least
// |least| bytes long, all but its last byte, which a combining mark after it
// would compose with: the bytes taken, or 0 with nothing taken. Code page 932
// keeps those bytes as they are, so a run is measured as it is copied.
size_t page_append_ascii(PageWriter* writer, const unsigned char* at, const unsigned char* end,
                         size_t least);

// Writes what the writer still holds: the end of the text. Its tags are
// counted to the last piece; finish_tag_count ends the count.
void page_finish(PageWriter* writer);

// Writes the |length| bytes at |text| to |out| in pieces of 256 KB, the
// writer's own size. A failed write stays in the stream's error flag.
void write_bytes(FILE* out, const char* text, size_t length);

#endif  // NUV_MARKS_PAGE_WRITER_H
