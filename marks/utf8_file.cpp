// UTF-8 to the ANSI code page, through UTF-16, for the conversion mode.
#include "utf8_file.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "bookmark_file.h"
#include "chromium_bookmarks.h"
#include "messages.h"
#include "platform.h"
#include "report.h"

// decode_utf8_char's work, inline in the loop below: a call for every
// non-ASCII character cost as much as the decoding itself.
static inline size_t decode_sequence(const unsigned char* at, const unsigned char* end,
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

size_t decode_utf8_char(const unsigned char* at, const unsigned char* end, unsigned short* value) {
  return decode_sequence(at, end, value);
}

// One pass over the text; |Store| chooses at compile time whether characters
// are stored, so that the counting pass does no work for them.
template <bool Store>
static size_t decode_text(unsigned short* wide, const unsigned char* text, const unsigned char* end,
                          size_t capacity) {
  size_t count = 0;
  for (;;) {
    // Runs of ASCII other than the zero byte are the bulk of a bookmark file:
    // eight bytes at a time while none of them is 0 or above 0x7F (a borrow
    // can only flag more, which the loop below then takes byte by byte).
    while (end - text >= 8 && (!Store || count + 8 <= capacity)) {
      uint64_t word;
      memcpy(&word, text, 8);
      if (((word - 0x0101010101010101u) | word) & 0x8080808080808080u) break;
      if (Store) {
        for (int i = 0; i < 8; ++i) wide[count + i] = text[i];
      }
      count += 8;
      text += 8;
    }
    while (text < end && (unsigned char)(*text - 1) < 0x7F) {
      if (Store && count < capacity) wide[count] = *text;
      ++count;
      ++text;
    }
    // Japanese text comes in runs of multi-byte sequences: a run is decoded
    // to its end before the ASCII tests above are tried again.
    unsigned short value;
    do {
      size_t length = decode_sequence(text, end, &value);
      if (value == 0) break;
      if (Store && count < capacity) wide[count] = value;
      ++count;
      text += length;
    } while (text < end && *text >= 0x80);
    if (value == 0) break;
  }
  if (Store) wide[count < capacity ? count : capacity] = 0;
  return count;
}

size_t utf8_to_wide(unsigned short* wide, const unsigned char* text, const unsigned char* end,
                    size_t capacity) {
  if (wide == NULL) return decode_text<false>(NULL, text, end, 0);
  return decode_text<true>(wide, text, end, capacity);
}

// Reads the whole file at |path| (|size| bytes by its status) into a buffer
// of its own with a zero byte after the data, the count read in |*read|.
// 1; 0 when the buffer cannot be had (|*bytes| null) or the file cannot be
// opened (|*bytes| released and null, |*read| 0).
static int read_whole_file(const char* path, long long size, unsigned char** bytes, size_t* read) {
  *read = 0;
  *bytes = (unsigned char*)malloc((size_t)size + 1);
  if (*bytes == NULL) return 0;
  FILE* file = open_file(path, "rb");
  if (file == NULL) {
    free(*bytes);
    *bytes = NULL;
    return 1;
  }
  *read = fread(*bytes, 1, (size_t)size, file);
  close_file(file);
  (*bytes)[*read] = 0;
  return 1;
}

// Writes the |length| bytes at |text| to |output_path| and shows the report
// of the outcome.
static void write_output(const char* text, size_t length, const char* output_path) {
  FILE* out = open_file(output_path, "wb");
  if (out == NULL) {
    report(kMarksCaption, kMsgCannotWrite, output_path);
    return;
  }
  int written = fwrite(text, 1, length, out) == length;
  written = close_file(out) && written;
  if (written) {
    report(kMarksCaption, kMsgConverted, output_path);
  } else {
    report(kMarksCaption, kMsgCannotWrite, output_path);
  }
}

void convert_utf8_file(const char* source_path, const char* output_path) {
  long long size = 0;
  if (!get_file_size(source_path, &size)) {
    report(kMarksCaption, kMsgCannotOpen, source_path);
    return;
  }
  // The platform's conversion counts in int: a text that could need more
  // than INT_MAX bytes is refused like a buffer that cannot be reserved.
  unsigned char* bytes = NULL;
  size_t read = 0;
  if (size < 0 || size >= INT_MAX / 2 || !read_whole_file(source_path, size, &bytes, &read)) {
    report(kMarksCaption, "%s", kMsgCannotConvert);
    return;
  }
  if (bytes == NULL) {
    report(kMarksCaption, "%s", kMsgNoFileSize);
    return;
  }
  // A browser's Bookmarks file is imported instead of converted as text.
  std::string html;
  ChromiumImport import = import_chromium_bookmarks(bytes, read, &html);
  if (import != kNotChromiumBookmarks) {
    free(bytes);
    if (import == kChromiumImported) {
      write_output(html.data(), html.size(), output_path);
    } else {
      report(kMarksCaption, "%s", kMsgCannotConvert);
    }
    return;
  }

  size_t count = utf8_to_wide(NULL, bytes, bytes + read, 0);
  unsigned short* wide = (unsigned short*)malloc((count + 1) * sizeof *wide);
  char* ansi = NULL;
  int converted = 0;
  if (wide != NULL) {
    utf8_to_wide(wide, bytes, bytes + read, count);
    // Once the UTF-16 text is complete the bytes are no longer needed, and
    // the ANSI text almost always fits in their buffer (a CP932 character
    // of two bytes took at least two in UTF-8; only a stray continuation
    // byte can grow). Converting straight into it spares a third buffer as
    // large as the file, whose page faults cost more than either
    // conversion, and the measuring pass: a text that does not fit answers
    // 0, and only then is the size asked for and a buffer of it reserved.
    ansi = (char*)bytes;
    bytes = NULL;
    converted = wide_to_ansi(wide, ansi, (int)(read + 1));
    if (converted == 0) {
      free(ansi);
      ansi = NULL;
      int needed = wide_to_ansi(wide, NULL, 0);
      if (needed > 0) ansi = (char*)malloc((size_t)needed + 1);
      if (ansi != NULL) converted = wide_to_ansi(wide, ansi, needed);
    }
  }
  free(bytes);
  free(wide);
  if (converted <= 0) {
    free(ansi);
    report(kMarksCaption, "%s", kMsgCannotConvert);
    return;
  }

  // The count includes the terminator, which stays out of the file.
  write_output(ansi, (size_t)converted - 1, output_path);
  free(ansi);
}
