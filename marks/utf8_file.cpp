// UTF-8 to the ANSI code page, through UTF-16, for the conversion mode.
#include "utf8_file.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "ascii.h"
#include "backup.h"
#include "bookmark_file.h"
#include "chromium_bookmarks.h"
#include "encoding_check.h"
#include "messages.h"
#include "platform.h"
#include "sjis.h"
#include "text_check.h"
#include "unicode.h"

// A stretch of a text: |length| bytes from |start|.
struct TextSpan {
  size_t start;
  size_t length;
};

// Stores the eight ASCII bytes at |at|, read into |word|, as eight units at
// |wide|: on a little-endian processor by spreading the word, elsewhere one
// by one.
static inline void store_ascii_bytes(uint64_t word, const unsigned char* at, unsigned short* wide) {
  const uint16_t probe = 1;
  unsigned char first;
  memcpy(&first, &probe, 1);
  if (first != 1) {
    for (int i = 0; i < 8; ++i) wide[i] = at[i];
    return;
  }
  uint64_t low = word & 0xFFFFFFFFu, high = word >> 32;
  low = (low | low << 16) & 0x0000FFFF0000FFFFu;
  high = (high | high << 16) & 0x0000FFFF0000FFFFu;
  low = (low | low << 8) & 0x00FF00FF00FF00FFu;
  high = (high | high << 8) & 0x00FF00FF00FF00FFu;
  memcpy(wide, &low, 8);
  memcpy(wide + 4, &high, 8);
}

// The length of the run of ASCII other than the zero byte at |at|, before
// |end|: all of it, or at least |most| bytes when it is longer.
static size_t ascii_run(const unsigned char* at, const unsigned char* end, size_t most) {
  const unsigned char* p = at;
  while (end - p >= 8 && (size_t)(p - at) < most && ascii_word_without_zero(load_word(p))) p += 8;
  while (p < end && (size_t)(p - at) < most && ascii_byte_without_zero(*p)) ++p;
  return (size_t)(p - at);
}

size_t utf8_to_wide(unsigned short* wide, size_t capacity, const unsigned char** text,
                    const unsigned char* limit, const unsigned char* end, size_t straight_run) {
  const unsigned char* at = *text;
  // A three-byte sequence that starts before this starts before |limit| and
  // ends before |end|.
  const unsigned char* three_limit = end - at < 3 ? at : limit < end - 2 ? limit : end - 2;
  size_t count = 0;
  bool stopped = false;
  while (count < capacity && at < limit && !stopped) {
    if (straight_run > 0 && ascii_run(at, end, straight_run) >= straight_run) break;
    // Runs of ASCII other than the zero byte are the bulk of a bookmark file:
    // eight bytes at a time while none of them is 0 or above 0x7F.
    while (end - at >= 8 && capacity - count >= 8) {
      uint64_t word = load_word(at);
      if (!ascii_word_without_zero(word)) break;
      store_ascii_bytes(word, at, wide + count);
      count += 8;
      at += 8;
    }
    while (count < capacity && at < limit && ascii_byte_without_zero(*at)) wide[count++] = *at++;
    // Japanese text comes in runs of multi-byte sequences: a run is decoded
    // to its end before the ASCII tests above are tried again.
    while (count < capacity && at < limit && *at >= 0x80) {
      // The three bytes of kana and kanji, taken in a loop of their own.
      while (at < three_limit && count < capacity && (*at & 0xF0) == 0xE0) {
        unsigned short value =
            (unsigned short)((at[0] & 0x0F) << 12 | (at[1] & 0x3F) << 6 | (at[2] & 0x3F));
        if (value == 0) break;
        wide[count++] = value;
        at += 3;
      }
      if (count == capacity || at >= limit || *at < 0x80) break;
      unsigned short value;
      size_t length = decode_utf8_lenient(at, end, &value);
      if (value == 0) break;
      wide[count++] = value;
      at += length;
    }
    // A zero byte, or a sequence that decodes to 0.
    stopped = at < limit && count < capacity && (*at == 0 || *at >= 0x80);
  }
  *text = at;
  return count;
}

// The largest file converted (a Bookmarks file is held whole): one that
// reaches it is refused like a buffer that cannot be reserved.
static const size_t kLargestSource = INT_MAX / 2;

// The source is read in pieces of this size, and a Bookmarks file whole.
static const size_t kReadPiece = 256 * 1024;

// The source file as it is read: the bytes of |bytes| (|capacity| of them)
// from |start| to |end| not yet decoded, |file| until its end has been
// read, |total| bytes read so far, |expected| the size its status gave.
struct Source {
  FILE* file;
  unsigned char* bytes;
  size_t capacity;
  size_t start;
  size_t end;
  size_t total;
  size_t expected;
  EncodingCheck check;  // what every byte read so far is
};

enum ReadResult { kReadOn, kReadNoMemory, kReadCannotOpen };

// Moves the bytes not yet decoded to the start of the buffer and fills the
// rest from the file, |whole| growing it to the file's end: kReadOn, and at
// the end the file closed. kReadCannotOpen when a read fails (the file
// cannot be read: converting what came would report a failure as success),
// kReadNoMemory when a larger buffer cannot be had or the file reaches
// kLargestSource.
static ReadResult read_more(Source* source, bool whole) {
  memmove(source->bytes, source->bytes + source->start, source->end - source->start);
  source->end -= source->start;
  source->start = 0;
  for (;;) {
    if (whole && source->end == source->capacity) {
      // One byte more than the status says, so that a file of that size is
      // found whole by its first read, with no larger buffer to try.
      size_t larger =
          source->capacity < source->expected + 1 ? source->expected + 1 : source->capacity * 2;
      if (larger > kLargestSource + 1) larger = kLargestSource + 1;
      unsigned char* grown = (unsigned char*)realloc(source->bytes, larger);
      if (grown == NULL) return kReadNoMemory;
      source->bytes = grown;
      source->capacity = larger;
    }
    size_t got =
        fread(source->bytes + source->end, 1, source->capacity - source->end, source->file);
    check_encoding(&source->check, source->bytes + source->end, got);
    source->end += got;
    source->total += got;
    if (source->total >= kLargestSource) return kReadNoMemory;
    if (source->end < source->capacity) {  // the end, or an error that ends it
      bool failed = ferror(source->file) != 0;
      close_file(source->file);
      source->file = NULL;
      finish_encoding_check(&source->check);
      return failed ? kReadCannotOpen : kReadOn;
    }
    if (!whole) return kReadOn;
  }
}

// Decodes the UTF-16 text from |*text| up to a unit of value 0, in the byte
// order given, as utf8_to_wide does UTF-8, with its contract. A character
// beyond 16 bits, a lone surrogate and an odd last byte each stand for one
// "?", as a four-byte UTF-8 sequence does.
static size_t utf16_to_wide(unsigned short* wide, size_t capacity, const unsigned char** text,
                            const unsigned char* limit, const unsigned char* end, bool big_endian) {
  const unsigned char* at = *text;
  size_t count = 0;
  while (count < capacity && at < limit) {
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

// Where the scan for charset values stands in a text that comes in pieces:
// the next byte to look at, whether it is inside a <meta tag, whether the
// first <dl tag starts there (no value after it counts), and the values found.
struct CharsetScan {
  size_t at;
  bool in_meta;
  bool done;
  std::vector<TextSpan> spans;
};

// The bytes that a decision at one position looks at: "charset=", a quote,
// "utf-8" and the byte after it.
static const size_t kScanLookahead = 16;

// Collects into |scan->spans| each value utf-8 or utf8 (any case, quoted or
// not) of a charset= parameter inside a <meta tag before the first <dl tag
// of the Shift-JIS |text|, from |scan->at| on. Unless the text is |final|,
// its last kScanLookahead bytes are left for when more of it has come. The
// scan steps over double-byte characters whole, so an ASCII byte it
// matches is a character of its own.
static void scan_charset_values(const char* text, size_t length, bool final, CharsetScan* scan) {
  const char* end = text + length;
  const char* stop = final ? end : length > kScanLookahead ? end - kScanLookahead : text;
  const char* p = text + scan->at;
  while (p < stop && !scan->done) {
    unsigned char c = (unsigned char)*p;
    if (is_sjis_lead(c) && p + 1 < end) {
      p += 2;
      continue;
    }
    if (c == '<') {
      if (starts_with_word(p + 1, (size_t)(end - p - 1), "dl") && ends_name(p + 3, end)) {
        scan->done = true;
        break;
      }
      scan->in_meta =
          starts_with_word(p + 1, (size_t)(end - p - 1), "meta") && ends_name(p + 5, end);
    } else if (c == '>') {
      scan->in_meta = false;
    } else if (scan->in_meta && starts_with_word(p, (size_t)(end - p), "charset=")) {
      const char* value = p + 8;
      if (value < end && (*value == '"' || *value == '\'')) ++value;
      for (const char* name : {"utf-8", "utf8"}) {
        size_t n = strlen(name);
        const char* after = value + n;
        if (starts_with_word(value, (size_t)(end - value), name) &&
            (after == end || *after == '"' || *after == '\'' || *after == ';' || *after == ' ' ||
             *after == '\t' || *after == '\r' || *after == '\n' || *after == '/' ||
             *after == '>')) {
          scan->spans.push_back({(size_t)(value - text), n});
          break;
        }
      }
      p = value;
      continue;
    }
    ++p;
  }
  scan->at = (size_t)(p - text);
}

// Writes the |length| bytes at |text| to |out| in pieces of this size, which
// Linux copies into the file faster than one write of the whole (bench:
// convert). A failed write stays in the stream's error flag.
static const size_t kWritePiece = 256 * 1024;
static void write_bytes(FILE* out, const char* text, size_t length) {
  for (size_t at = 0; at < length; at += kWritePiece) {
    fwrite(text + at, 1, length - at < kWritePiece ? length - at : kWritePiece, out);
  }
}

// The converted text on its way to |out|: held in |head| until the first
// <dl tag has come, so that the charset values before it can say Shift_JIS,
// then gathered in |buffer| (kWritePiece bytes, |used| of them) and written
// a piece at a time. A failed write stays in the stream's error flag.
struct PageWriter {
  FILE* out;
  std::string head;
  CharsetScan scan;
  bool passed;  // the head is written: the rest goes out as it is
  char* buffer;
  size_t used;
  TagCount tags;  // the folders and links of the text
};

// The most of the text held while the first <dl tag is looked for: a
// charset value after it is left as it is, whatever the text.
static const size_t kLongestHead = 64 * 1024;

// Writes the head with each charset value of its scan saying Shift_JIS.
static void write_head(PageWriter* writer) {
  static const char kShiftJisName[] = "Shift_JIS";
  size_t at = 0;
  for (const TextSpan& span : writer->scan.spans) {
    write_bytes(writer->out, writer->head.data() + at, span.start - at);
    write_bytes(writer->out, kShiftJisName, sizeof kShiftJisName - 1);
    at = span.start + span.length;
  }
  write_bytes(writer->out, writer->head.data() + at, writer->head.size() - at);
  std::string().swap(writer->head);
  writer->passed = true;
}

// Takes the |length| converted bytes at |text|.
static void page_append(PageWriter* writer, const char* text, size_t length) {
  count_tags(&writer->tags, text, length);
  if (!writer->passed) {
    size_t taken = kLongestHead - writer->head.size();
    if (taken > length) taken = length;
    writer->head.append(text, taken);
    scan_charset_values(writer->head.data(), writer->head.size(), false, &writer->scan);
    if (writer->scan.done || writer->head.size() >= kLongestHead) write_head(writer);
    // What did not fit follows the head, which is then written.
    text += taken;
    length -= taken;
    if (length == 0) return;
  }
  if (writer->used + length > kWritePiece) {
    fwrite(writer->buffer, 1, writer->used, writer->out);
    writer->used = 0;
    if (length > kWritePiece) {
      write_bytes(writer->out, text, length);
      return;
    }
  }
  memcpy(writer->buffer + writer->used, text, length);
  writer->used += length;
}

// Writes what the writer still holds: the end of the text.
static void page_finish(PageWriter* writer) {
  if (!writer->passed) {
    scan_charset_values(writer->head.data(), writer->head.size(), true, &writer->scan);
    write_head(writer);
  }
  fwrite(writer->buffer, 1, writer->used, writer->out);
  writer->used = 0;
}

// The text is decoded a piece of this many UTF-16 units at a time, which
// stay in the processor's cache from their decoding to their code page
// bytes (bench: convert).
enum { kPieceUnits = 8192 };

// A run of ASCII this long or longer skips the decoding and the code page.
static const size_t kStraightRun = 16;

// Converts the text of |source| from its |start| into the ANSI code page and
// hands it to |writer|, reading the rest of the file as it goes. |utf16| is
// 0 for UTF-8, 1 for little-endian and 2 for big-endian UTF-16. The text
// ends at its first character of value 0; the file is read to its end all
// the same, so that one that cannot be read whole is refused whatever it
// holds. kReadOn, or what read_more answered when it failed.
static ReadResult convert_text(Source* source, int utf16, PageWriter* writer) {
  unsigned short wide[kPieceUnits];
  std::string piece;
  piece.reserve(2 * kPieceUnits + 64);  // at most two bytes a unit, as a rule
  // A piece reads at most this far past where its last character starts.
  const size_t lookahead = utf16 ? 3 : 5;
  // The last character of a piece and the marks after it, held back so that
  // a mark at the start of the next piece composes with it and a surrogate
  // pair is never cut: where the pieces end never changes the bytes.
  size_t carried = 0;
  bool ended = false;
  while (!ended) {
    if (source->file != NULL && source->end - source->start <= lookahead + 8) {
      ReadResult result = read_more(source, false);
      if (result != kReadOn) return result;
    }
    const unsigned char* at = source->bytes + source->start;
    const unsigned char* end = source->bytes + source->end;
    if (!utf16 && carried == 0) {
      // Code page 932 keeps every ASCII byte as it is: a long run of ASCII
      // goes to the output as it stands (bench: convert).
      size_t run = ascii_run(at, end, (size_t)-1);
      if (run >= kStraightRun) {
        page_append(writer, (const char*)at, run);
        source->start += run;
        continue;
      }
    }
    const unsigned char* limit = source->file != NULL ? end - lookahead : end;
    size_t capacity = kPieceUnits - carried;
    size_t count = utf16 ? utf16_to_wide(wide + carried, capacity, &at, limit, end, utf16 == 2)
                         : utf8_to_wide(wide + carried, capacity, &at, limit, end, kStraightRun);
    source->start = (size_t)(at - source->bytes);
    // Short of the piece before the limit: before a long run of ASCII, or
    // at a character of value 0 or the end of the file.
    bool before_run = count < capacity && at < limit && ascii_byte_without_zero(*at);
    ended = count < capacity && !before_run && (at < limit || source->file == NULL);
    count += carried;
    const char16_t* units = reinterpret_cast<const char16_t*>(wide);
    // Before a run of ASCII no mark can follow.
    carried = !ended && !before_run ? sjis_hold_back(units, count) : 0;
    count -= carried;
    if (count > 0) {
      piece.clear();
      append_sjis(units, count, &piece);
      if (piece.empty()) return kReadNoMemory;
      page_append(writer, piece.data(), piece.size());
    }
    if (carried) memmove(wide, wide + count, carried * sizeof *wide);
  }
  while (source->file != NULL) {
    source->start = source->end;
    ReadResult result = read_more(source, false);
    if (result != kReadOn) return result;
  }
  return kReadOn;
}

// Whether the |length| bytes at |bytes| may begin a Bookmarks file: after a
// UTF-8 byte-order mark and JSON's blanks, an object, or nothing yet.
static bool may_be_bookmarks(const unsigned char* bytes, size_t length) {
  size_t at = length >= 3 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  while (at < length &&
         (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\n' || bytes[at] == '\r')) {
    ++at;
  }
  return at == length || bytes[at] == '{';
}

// The outcome of a conversion that read or converted no further.
// |open_error| is the system's code for a source that could not be opened.
static int fail_reading(ReadResult result, StepFailure* outcome, int open_error) {
  if (result == kReadCannotOpen) return fail_step(outcome, kMsgNoFileSize, "", open_error);
  return fail_step(outcome, kMsgCannotConvert, "");
}

// Puts the finished |output| in place of |output_path| with a backup of the
// old file: 1 with the conversion's success, 0 with a write failure.
static int finish_output(Output* output, const char* output_path, StepFailure* outcome,
                         MarksSummary* summary) {
  if (!commit_with_backup(output, output_path, &summary->backup_path)) {
    return fail_step(outcome, kMsgCannotWrite, output_path, last_system_error());
  }
  outcome->format = kMsgConverted;
  outcome->path = output_path;
  return 1;
}

// Writes the |length| bytes at |text| as the whole new bookmark.html, its
// tags counted.
static int write_whole(const char* text, size_t length, const char* output_path,
                       StepFailure* outcome, MarksSummary* summary) {
  Output* output = open_output(output_path, "wb");
  if (output == NULL) return fail_step(outcome, kMsgCannotWrite, output_path, last_system_error());
  write_bytes(output_stream(output), text, length);
  TagCount tags;
  count_tags(&tags, text, length);
  finish_tag_count(&tags);
  summary->folders = tags.folders;
  summary->links = tags.links;
  return finish_output(output, output_path, outcome, summary);
}

// Whether the file at |path|, read in pieces, holds the key "roots" as
// is_chromium_bookmarks finds it: for a file too large to hold, which is
// refused when it does and converted as text when it does not. 1, 0, or -1
// when it cannot be read.
static int file_holds_roots_key(const char* path) {
  FILE* file = open_file(path, "rb");
  if (file == NULL) return -1;
  // Each piece is looked at after the end of the last one, which a key, its
  // blanks and its colon may cross.
  enum { kCarry = 64 };
  std::vector<unsigned char> piece(kReadPiece + kCarry + 1);
  size_t carried = 0;
  int found = 0;
  for (;;) {
    piece[0] = '{';
    size_t got = fread(piece.data() + 1 + carried, 1, kReadPiece, file);
    size_t length = 1 + carried + got;
    if (is_chromium_bookmarks(piece.data(), length)) {
      found = 1;
      break;
    }
    if (got < kReadPiece) break;
    carried = length - 1 < (size_t)kCarry ? length - 1 : (size_t)kCarry;
    memmove(piece.data() + 1, piece.data() + length - carried, carried);
  }
  bool failed = ferror(file) != 0;
  close_file(file);
  return failed ? -1 : found;
}

// What keep_whole answers for a file that turns out to be no Shift-JIS.
enum { kNotShiftJis = -1 };

// Copies the file at |source_path| unchanged as the new bookmark.html when
// it is Shift-JIS text, which is already what the browser reads: checked as
// it is copied, since only a file that is no UTF-8 comes here (bench:
// convert). kNotShiftJis, nothing written, when it is not.
static int keep_whole(const char* source_path, const char* output_path, StepFailure* outcome,
                      MarksSummary* summary) {
  FILE* file = open_file(source_path, "rb");
  if (file == NULL) return fail_step(outcome, kMsgNoFileSize, "", last_system_error());
  Output* output = open_output(output_path, "wb");
  if (output == NULL) {
    close_file(file);
    return fail_step(outcome, kMsgCannotWrite, output_path, last_system_error());
  }
  std::vector<char> piece(kReadPiece);
  TagCount tags;
  EncodingCheck check;
  check.utf8 = false;  // known already: only Shift-JIS is asked
  size_t got;
  while ((got = fread(piece.data(), 1, piece.size(), file)) > 0) {
    check_encoding(&check, reinterpret_cast<const unsigned char*>(piece.data()), got);
    if (!check.sjis) break;
    count_tags(&tags, piece.data(), got);
    fwrite(piece.data(), 1, got, output_stream(output));
  }
  bool failed = ferror(file) != 0;
  close_file(file);
  finish_encoding_check(&check);
  if (failed || !check.sjis) {
    discard_output(output);
    return failed ? fail_step(outcome, kMsgNoFileSize, "") : kNotShiftJis;
  }
  finish_tag_count(&tags);
  summary->folders = tags.folders;
  summary->links = tags.links;
  return finish_output(output, output_path, outcome, summary);
}

// The refusal of a Bookmarks file that |import| could not import.
static int refuse_bookmarks(ChromiumImport import, const char* source_path, StepFailure* outcome) {
  const char* format = import == kChromiumTooLarge  ? kMsgBookmarksTooLarge
                       : import == kChromiumTooDeep ? kMsgBookmarksTooDeep
                                                    : kMsgNotBookmarks;
  return fail_step(outcome, format, source_path);
}

int convert_utf8_file(const char* source_path, const char* output_path, StepFailure* outcome,
                      MarksSummary* summary) {
  *summary = MarksSummary();
  long long size = 0;
  if (!get_file_size(source_path, &size)) return fail_step(outcome, kMsgCannotOpen, source_path);
  if (size < 0 || (unsigned long long)size >= kLargestSource) {
    return fail_step(outcome, kMsgCannotConvert, "");
  }
  Source source = {NULL, NULL, kReadPiece, 0, 0, 0, (size_t)size, EncodingCheck()};
  // Only UTF-8 is checked as the text is converted; whether a file that is
  // no UTF-8 is Shift-JIS is found as it is kept whole.
  source.check.sjis = false;
  source.bytes = (unsigned char*)malloc(kReadPiece);
  if (source.bytes == NULL) return fail_step(outcome, kMsgCannotConvert, "");
  source.file = open_file(source_path, "rb");
  int open_error = source.file == NULL ? last_system_error() : 0;
  ReadResult result = source.file == NULL ? kReadCannotOpen : read_more(&source, false);
  if (result == kReadOn && source.file != NULL && may_be_bookmarks(source.bytes, source.end)) {
    if (source.expected > kChromiumLimits.max_bytes) {
      // Too large to hold: only looked through for the key. A Bookmarks
      // file is refused; other text is converted from its start.
      int holds = file_holds_roots_key(source_path);
      if (holds != 0) {
        close_file(source.file);
        free(source.bytes);
        if (holds < 0) return fail_step(outcome, kMsgNoFileSize, "");
        return refuse_bookmarks(kChromiumTooLarge, source_path, outcome);
      }
    } else {
      // A browser's Bookmarks file is imported instead of converted as
      // text: whatever else the file may be is read whole first.
      result = read_more(&source, true);
    }
  }
  if (result != kReadOn) {
    if (source.file != NULL) close_file(source.file);
    free(source.bytes);
    return fail_reading(result, outcome, open_error);
  }
  if (source.file == NULL && is_chromium_bookmarks(source.bytes, source.end)) {
    std::string html;
    ChromiumImport import = import_chromium_bookmarks(source.bytes, source.end, &html);
    free(source.bytes);
    if (import != kChromiumImported) return refuse_bookmarks(import, source_path, outcome);
    return write_whole(html.data(), html.size(), output_path, outcome, summary);
  }

  // A byte-order mark says what the file is and has no Shift-JIS form: a
  // UTF-8 one would open the page with "?". Another browser's "Unicode"
  // export is UTF-16, which its mark tells.
  const unsigned char* bytes = source.bytes;
  int utf16 = 0;  // 1 little-endian, 2 big-endian
  if (source.end >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    source.start = 3;
  } else if (source.end >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    source.start = 2, utf16 = 1;
  } else if (source.end >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    source.start = 2, utf16 = 2;
  }
  Output* output = open_output(output_path, "wb");
  int output_error = output == NULL ? last_system_error() : 0;
  char* buffer = output == NULL ? NULL : (char*)malloc(kWritePiece);
  if (buffer == NULL) {
    if (source.file != NULL) close_file(source.file);
    free(source.bytes);
    if (output == NULL) return fail_step(outcome, kMsgCannotWrite, output_path, output_error);
    discard_output(output);
    return fail_step(outcome, kMsgCannotConvert, "");
  }
  PageWriter writer = {
      output_stream(output), std::string(), {0, false, false, {}}, false, buffer, 0, TagCount()};
  result = convert_text(&source, utf16, &writer);
  if (source.file != NULL) close_file(source.file);
  free(source.bytes);
  if (result != kReadOn) {
    free(buffer);
    discard_output(output);
    return fail_reading(result, outcome, open_error);
  }
  page_finish(&writer);
  free(buffer);
  // A file that is no UTF-8 but whole Shift-JIS is what bookmark.html holds
  // already (the browser's own file, or a backup of it, dropped back): the
  // conversion would turn its Japanese into "?".
  if (utf16 == 0 && !source.check.utf8) {
    int kept = keep_whole(source_path, output_path, outcome, summary);
    if (kept != kNotShiftJis) {
      discard_output(output);
      return kept;
    }
  }
  finish_tag_count(&writer.tags);
  summary->folders = writer.tags.folders;
  summary->links = writer.tags.links;
  return finish_output(output, output_path, outcome, summary);
}
