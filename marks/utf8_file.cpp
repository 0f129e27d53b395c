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

size_t utf8_to_wide(unsigned short* wide, size_t capacity, const unsigned char** text,
                    const unsigned char* end) {
  const unsigned char* at = *text;
  size_t count = 0;
  bool ended = false;
  while (count < capacity && !ended) {
    // Runs of ASCII other than the zero byte are the bulk of a bookmark file:
    // eight bytes at a time while none of them is 0 or above 0x7F (a borrow
    // can only flag more, which the loop below then takes byte by byte).
    while (end - at >= 8 && capacity - count >= 8) {
      uint64_t word;
      memcpy(&word, at, 8);
      if (((word - 0x0101010101010101u) | word) & 0x8080808080808080u) break;
      for (int i = 0; i < 8; ++i) wide[count + i] = at[i];
      count += 8;
      at += 8;
    }
    while (count < capacity && at < end && (unsigned char)(*at - 1) < 0x7F) wide[count++] = *at++;
    // Japanese text comes in runs of multi-byte sequences: a run is decoded
    // to its end before the ASCII tests above are tried again.
    while (count < capacity && at < end && *at >= 0x80) {
      unsigned short value;
      size_t length = decode_sequence(at, end, &value);
      if (value == 0) break;
      wide[count++] = value;
      at += length;
    }
    // The end of the text, a zero byte, or a sequence that decodes to 0.
    ended = at == end || *at == 0 || (count < capacity && *at >= 0x80);
  }
  *text = at;
  return count;
}

// The largest text converted, refused like a buffer that cannot be
// reserved: its buffer, even grown three times over for a text of stray
// continuation bytes (see convert_in_place), stays within a 32-bit size.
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

// Decodes the UTF-16 text from |*text| up to a unit of value 0 or |end|, in
// the byte order given, as utf8_to_wide does UTF-8, with its contract. A
// character beyond 16 bits, a lone surrogate and an odd last byte each stand
// for one "?", as a four-byte UTF-8 sequence does.
static size_t utf16_to_wide(unsigned short* wide, size_t capacity, const unsigned char** text,
                            const unsigned char* end, bool big_endian) {
  const unsigned char* at = *text;
  size_t count = 0;
  while (count < capacity && at < end) {
    unsigned short unit = '?';
    size_t length = 1;
    if (end - at >= 2) {
      unit =
          big_endian ? (unsigned short)(at[0] << 8 | at[1]) : (unsigned short)(at[1] << 8 | at[0]);
      length = 2;
      if (unit >= 0xD800 && unit <= 0xDFFF) {
        unsigned short next = 0;
        if (unit <= 0xDBFF && end - at >= 4) {
          next = big_endian ? (unsigned short)(at[2] << 8 | at[3])
                            : (unsigned short)(at[3] << 8 | at[2]);
        }
        if (next >= 0xDC00 && next <= 0xDFFF) length = 4;
        unit = '?';
      }
    }
    if (unit == 0) break;
    wide[count++] = unit;
    at += length;
  }
  *text = at;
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

// The text is converted a piece of this many UTF-16 units at a time, which
// stay in the processor's cache from their decoding to their code page
// bytes, instead of through a buffer of the whole text (bench: convert).
enum { kPieceUnits = 8192 };

// Converts the text from |start| to |end| inside the buffer |*buffer| (a
// zero byte after |end|) into the ANSI code page, written over the buffer
// from its beginning behind the decoding, and gives its length in |*length|:
// 1. |utf16| is 0 for UTF-8, 1 for little-endian and 2 for big-endian UTF-16.
// Only a stray continuation byte makes a code page text longer than what it
// was decoded from (one byte that becomes two); when the text outgrows the
// bytes decoded so far, the buffer grows and |*buffer| is the new one. 0
// when that buffer cannot be had or a piece cannot be converted; |*buffer|
// is the caller's to free in either case.
static int convert_in_place(unsigned char** buffer, size_t start, size_t end, int utf16,
                            size_t* length) {
  // One unit more so that a surrogate pair is never cut.
  unsigned short wide[kPieceUnits + 1];
  char piece[2 * (kPieceUnits + 1)];  // at most two bytes a unit
  unsigned char* bytes = *buffer;
  const unsigned char* text = bytes + start;
  const unsigned char* text_end = bytes + end;
  auto decode = [&](unsigned short* into, size_t capacity) {
    return utf16 ? utf16_to_wide(into, capacity, &text, text_end, utf16 == 2)
                 : utf8_to_wide(into, capacity, &text, text_end);
  };
  size_t written = 0;
  for (;;) {
    size_t count = decode(wide, kPieceUnits);
    if (count == kPieceUnits && wide[count - 1] >= 0xD800 && wide[count - 1] <= 0xDBFF) {
      count += decode(wide + count, 1);
    }
    if (count == 0) break;
    // What was decoded and not yet overwritten.
    size_t room = (size_t)(text - bytes) - written;
    if (room >= 2 * count) {
      int converted = wide_span_to_ansi(wide, (int)count, (char*)bytes + written, (int)room);
      if (converted <= 0) return 0;
      written += (size_t)converted;
    } else {
      int converted = wide_span_to_ansi(wide, (int)count, piece, (int)sizeof piece);
      if (converted <= 0) return 0;
      size_t n = (size_t)converted;
      if (n > room) {
        // Room for every byte left to become two: the buffer never grows
        // again, and the bytes left move to its end.
        size_t left = (size_t)(text_end - text);
        size_t at = (size_t)(text - bytes);
        size_t capacity = written + n + 2 * left;
        unsigned char* grown = (unsigned char*)realloc(bytes, capacity);
        if (grown == NULL) return 0;
        memmove(grown + capacity - left, grown + at, left);
        *buffer = bytes = grown;
        text = grown + capacity - left;
        text_end = grown + capacity;
      }
      memcpy(bytes + written, piece, n);
      written += n;
    }
    if (count < kPieceUnits) break;  // the text has ended
  }
  *length = written;
  return 1;
}

// Writes the |length| bytes at |text| to |out| in pieces of this size: Linux
// copied one write of a whole large text into the file several times slower
// than the same bytes in pieces (bench: convert). A failed write stays in
// the stream's error flag.
static const size_t kWritePiece = 256 * 1024;
static void write_bytes(FILE* out, const char* text, size_t length) {
  for (size_t at = 0; at < length; at += kWritePiece) {
    fwrite(text + at, 1, length - at < kWritePiece ? length - at : kWritePiece, out);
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
    write_bytes(out, text + at, span.start - at);
    write_bytes(out, kShiftJisName, sizeof kShiftJisName - 1);
    at = span.start + span.length;
  }
  write_bytes(out, text + at, length - at);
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
    write_bytes(output_stream(output), text, length);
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
  size_t start = 0;
  int utf16 = 0;  // 1 little-endian, 2 big-endian
  if (read >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    start = 3;
  } else if (read >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    start = 2, utf16 = 1;
  } else if (read >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    start = 2, utf16 = 2;
  }
  size_t length = 0;
  if (!convert_in_place(&bytes, start, read, utf16, &length)) {
    free(bytes);
    return fail_step(outcome, kMsgCannotConvert, "");
  }
  int written = write_output((const char*)bytes, length, output_path, true, outcome);
  free(bytes);
  return written;
}
