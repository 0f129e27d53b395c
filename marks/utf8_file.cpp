// UTF-8 to the ANSI code page, through UTF-16, for the conversion mode.
#include "utf8_file.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "chromium_bookmarks.h"
#include "messages.h"
#include "platform.h"
#include "sjis.h"

// A stretch of a text: |length| bytes from |start|.
struct TextSpan {
  size_t start;
  size_t length;
};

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

// The platform's conversion counts in int: a text of this many bytes or more
// could need more than it can count, and is refused like a buffer that
// cannot be reserved.
static const size_t kLargestSource = INT_MAX / 2;

enum ReadResult { kReadWhole, kReadNoMemory, kReadCannotOpen };

// Reads the file at |path| into a buffer of its own with a zero byte after
// the data, the count read in |*read|: kReadWhole. The size from the file's
// status (|size|) only sizes the first buffer: the file is read to its end,
// for files that say 0 (under /proc) or grow; a read error ends the reading
// as the end of the file would. kReadCannotOpen when the file cannot be
// opened, kReadNoMemory when the buffer cannot be had or the file reaches
// kLargestSource; |*bytes| is then null.
static ReadResult read_whole_file(const char* path, long long size, unsigned char** bytes,
                                  size_t* read) {
  *read = 0;
  // One byte more than the status says, so that a file of that size is
  // found whole by its first read, with no larger buffer to try (bench:
  // convert); and one for the zero byte after the data.
  size_t capacity = (size_t)size + 2;
  *bytes = (unsigned char*)malloc(capacity);
  if (*bytes == NULL) return kReadNoMemory;
  FILE* file = open_file(path, "rb");
  if (file == NULL) {
    free(*bytes);
    *bytes = NULL;
    return kReadCannotOpen;
  }
  for (;;) {
    *read += fread(*bytes + *read, 1, capacity - 1 - *read, file);
    if (*read < capacity - 1) break;  // the end, or an error that ends it
    size_t larger = capacity < kLargestSource / 2 ? capacity * 2 : kLargestSource + 1;
    unsigned char* grown =
        capacity > kLargestSource ? NULL : (unsigned char*)realloc(*bytes, larger);
    if (grown == NULL) {
      close_file(file);
      free(*bytes);
      *bytes = NULL;
      return kReadNoMemory;
    }
    *bytes = grown;
    capacity = larger;
  }
  // A read that failed part-way is no end of the text: the file cannot be
  // read, and converting what came would report a failure as success.
  bool failed = ferror(file) != 0;
  close_file(file);
  if (failed) {
    free(*bytes);
    *bytes = NULL;
    return kReadCannotOpen;
  }
  if (*read >= kLargestSource) {
    free(*bytes);
    *bytes = NULL;
    return kReadNoMemory;
  }
  (*bytes)[*read] = 0;
  return kReadWhole;
}

// Decodes the UTF-16 text from |text| up to a unit of value 0 or |end|, in
// the byte order given, as utf8_to_wide does UTF-8: the count, and with
// |wide| (|capacity| + 1 units) at most |capacity| characters and the
// terminator. A character beyond 16 bits, a lone surrogate and an odd last
// byte each stand for one "?", as a four-byte UTF-8 sequence does.
static size_t utf16_to_wide(unsigned short* wide, const unsigned char* text,
                            const unsigned char* end, bool big_endian, size_t capacity) {
  size_t count = 0;
  while (text < end) {
    unsigned short unit = '?';
    size_t length = 1;
    if (end - text >= 2) {
      unit = big_endian ? (unsigned short)(text[0] << 8 | text[1])
                        : (unsigned short)(text[1] << 8 | text[0]);
      length = 2;
      if (unit >= 0xD800 && unit <= 0xDFFF) {
        unsigned short next = 0;
        if (unit <= 0xDBFF && end - text >= 4) {
          next = big_endian ? (unsigned short)(text[2] << 8 | text[3])
                            : (unsigned short)(text[3] << 8 | text[2]);
        }
        if (next >= 0xDC00 && next <= 0xDFFF) length = 4;
        unit = '?';
      }
    }
    if (unit == 0) break;
    if (wide != NULL && count < capacity) wide[count] = unit;
    ++count;
    text += length;
  }
  if (wide != NULL) wide[count < capacity ? count : capacity] = 0;
  return count;
}

// Whether the |length| bytes at |text| begin with the lower-case ASCII
// |word|, the letters in any case.
static bool starts_with_word(const char* text, size_t length, const char* word) {
  size_t n = strlen(word);
  if (length < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (fold_ascii_case(text[i]) != word[i]) return false;
  }
  return true;
}

// Whether a tag name ends at |at|: nothing of a longer name follows.
static bool ends_name(const char* at, const char* end) {
  return at == end || !((*at >= 'a' && *at <= 'z') || (*at >= 'A' && *at <= 'Z') ||
                        (*at >= '0' && *at <= '9') || *at == '-');
}

// Collects into |spans| each value utf-8 or utf8 (any case, quoted or not)
// of a charset= parameter inside a <meta tag before the first <dl tag of the
// Shift-JIS |text|. The scan steps over double-byte characters whole, so an
// ASCII byte it matches is a character of its own.
static void find_charset_values(const char* text, size_t length, std::vector<TextSpan>* spans) {
  const char* end = text + length;
  bool in_meta = false;
  for (const char* p = text; p < end;) {
    unsigned char c = (unsigned char)*p;
    if (is_sjis_lead(c) && p + 1 < end) {
      p += 2;
      continue;
    }
    if (c == '<') {
      if (starts_with_word(p + 1, (size_t)(end - p - 1), "dl") && ends_name(p + 3, end)) return;
      in_meta = starts_with_word(p + 1, (size_t)(end - p - 1), "meta") && ends_name(p + 5, end);
    } else if (c == '>') {
      in_meta = false;
    } else if (in_meta && starts_with_word(p, (size_t)(end - p), "charset=")) {
      const char* value = p + 8;
      if (value < end && (*value == '"' || *value == '\'')) ++value;
      for (const char* name : {"utf-8", "utf8"}) {
        size_t n = strlen(name);
        const char* after = value + n;
        if (starts_with_word(value, (size_t)(end - value), name) &&
            (after == end || *after == '"' || *after == '\'' || *after == ';' || *after == ' ' ||
             *after == '\t' || *after == '\r' || *after == '\n' || *after == '/' ||
             *after == '>')) {
          spans->push_back({(size_t)(value - text), n});
          break;
        }
      }
      p = value;
      continue;
    }
    ++p;
  }
}

// Writes the Shift-JIS |text| to |out| with each charset declaration of
// find_charset_values saying Shift_JIS, which the text now is. A failed
// write stays in the stream's error flag.
static void write_converted_text(FILE* out, const char* text, size_t length) {
  std::vector<TextSpan> spans;
  find_charset_values(text, length, &spans);
  static const char kShiftJisName[] = "Shift_JIS";
  size_t at = 0;
  for (const TextSpan& span : spans) {
    fwrite(text + at, 1, span.start - at, out);
    fwrite(kShiftJisName, 1, sizeof kShiftJisName - 1, out);
    at = span.start + span.length;
  }
  fwrite(text + at, 1, length - at, out);
}

// Puts the |length| bytes at |text| in place of the file at |output_path|:
// the outcome of the conversion, as convert_utf8_file answers it. A
// converted page (|page|) is written through write_converted_text.
static int write_output(const char* text, size_t length, const char* output_path, bool page,
                        StepFailure* outcome) {
  Output* output = open_output(output_path, "wb");
  if (output == NULL) return fail_step(outcome, kMsgCannotWrite, output_path);
  if (page) {
    write_converted_text(output_stream(output), text, length);
  } else {
    fwrite(text, 1, length, output_stream(output));
  }
  if (!commit_output(output)) return fail_step(outcome, kMsgCannotWrite, output_path);
  outcome->format = kMsgConverted;
  outcome->path = output_path;
  return 1;
}

int convert_utf8_file(const char* source_path, const char* output_path, StepFailure* outcome) {
  long long size = 0;
  if (!get_file_size(source_path, &size)) return fail_step(outcome, kMsgCannotOpen, source_path);
  unsigned char* bytes = NULL;
  size_t read = 0;
  ReadResult result = size < 0 || (unsigned long long)size >= kLargestSource
                          ? kReadNoMemory
                          : read_whole_file(source_path, size, &bytes, &read);
  if (result == kReadNoMemory) return fail_step(outcome, kMsgCannotConvert, "");
  if (result == kReadCannotOpen) return fail_step(outcome, kMsgNoFileSize, "");

  // A browser's Bookmarks file is imported instead of converted as text.
  std::string html;
  ChromiumImport import = import_chromium_bookmarks(bytes, read, &html);
  if (import != kNotChromiumBookmarks) {
    free(bytes);
    if (import != kChromiumImported) return fail_step(outcome, kMsgCannotConvert, "");
    return write_output(html.data(), html.size(), output_path, false, outcome);
  }

  // A byte-order mark says what the file is and has no Shift-JIS form: a
  // UTF-8 one would open the page with "?". Another browser's "Unicode"
  // export is UTF-16, which its mark tells.
  const unsigned char* text = bytes;
  const unsigned char* end = bytes + read;
  int utf16 = 0;  // 1 little-endian, 2 big-endian
  if (read >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    text += 3;
  } else if (read >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    text += 2, utf16 = 1;
  } else if (read >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    text += 2, utf16 = 2;
  }
  size_t count =
      utf16 ? utf16_to_wide(NULL, text, end, utf16 == 2, 0) : utf8_to_wide(NULL, text, end, 0);
  unsigned short* wide = (unsigned short*)malloc((count + 1) * sizeof *wide);
  char* ansi = NULL;
  int converted = 0;
  if (wide != NULL) {
    if (utf16) {
      utf16_to_wide(wide, text, end, utf16 == 2, count);
    } else {
      utf8_to_wide(wide, text, end, count);
    }
    // Once the UTF-16 text is complete the bytes are no longer needed, and
    // the Shift-JIS text almost always fits in their buffer (a character of
    // two bytes took at least two in UTF-8; only a stray continuation byte
    // can grow). A text that does not fit answers 0, and only then is the
    // size asked for and a buffer of it reserved (bench: convert).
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
    return fail_step(outcome, kMsgCannotConvert, "");
  }

  int written = write_output(ansi, (size_t)converted - 1, output_path, true, outcome);
  free(ansi);
  return written;
}
