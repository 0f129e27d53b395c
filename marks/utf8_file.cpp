// The conversion mode's pipeline: the dropped file read in pieces, told a
// Bookmarks file, Shift-JIS kept whole or text converted, and the new
// bookmark.html put in place. The decoding is text_decoding's, the page's
// rules page_writer's.
#include "utf8_file.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "ascii.h"
#include "backup.h"
#include "bookmark_file.h"
#include "chromium_bookmarks.h"
#include "encoding_check.h"
#include "messages.h"
#include "page_writer.h"
#include "platform.h"
#include "text_decoding.h"
#include "unicode.h"

// The largest file converted (a Bookmarks file is held whole): one that
// reaches it is refused like a buffer that cannot be reserved.
static const size_t kLargestSource = INT_MAX / 2;

// The source is read in pieces of this size, and a Bookmarks file whole.
static const size_t kReadPiece = 256 * 1024;

// The source file as it is read: the bytes of |bytes| (|capacity| of them)
// from |start| to |end| not yet decoded, |file| until its end has been
// read, |total| bytes read so far, |expected| the size its status gave. The
// file and the bytes are its own: given back by release_source, or by the
// destructor whichever way the conversion ends.
struct Source {
  FILE* file = NULL;
  unsigned char* bytes = NULL;
  size_t capacity = 0;
  size_t start = 0;
  size_t end = 0;
  size_t total = 0;
  size_t expected = 0;
  EncodingCheck check;  // what every byte read so far is
  // False while the decoding checks the UTF-8 itself, as it reads each byte.
  bool check_reads = true;

  Source() = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source();
};

static void close_source_file(Source* source) {
  if (source->file != NULL) close_file(source->file);
  source->file = NULL;
}

// Closes the file and frees the bytes once the text is no longer read: the
// new file is put in place without the source open (it may be the old
// bookmark.html itself), and an imported text is not held twice.
static void release_source(Source* source) {
  close_source_file(source);
  free(source->bytes);
  source->bytes = NULL;
}

Source::~Source() { release_source(this); }

// The new bookmark.html until it is put in place: the destructor discards
// one that finish_output has not taken.
struct NewFile {
  Output* output = NULL;

  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (output != NULL) discard_output(output);
  }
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
    if (source->check_reads) check_encoding(&source->check, source->bytes + source->end, got);
    source->end += got;
    source->total += got;
    if (source->total >= kLargestSource) return kReadNoMemory;
    if (source->end < source->capacity) {  // the end, or an error that ends it
      bool failed = ferror(source->file) != 0;
      close_source_file(source);
      finish_encoding_check(&source->check);
      return failed ? kReadCannotOpen : kReadOn;
    }
    if (!whole) return kReadOn;
  }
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
  char sjis[2 * kPieceUnits];  // UTF-8 converted straight to code page 932
  bool through_units = false;  // where utf8_to_sjis stopped, UTF-16 is needed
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
      size_t run = page_append_ascii(writer, at, end, kStraightRun);
      if (run > 0) {
        source->start += run;
        continue;
      }
    }
    const unsigned char* limit = source->file != NULL ? end - lookahead : end;
    if (!utf16 && carried == 0 && !through_units) {
      size_t written = 0;
      SjisStop stop = utf8_to_sjis(sjis, sizeof sjis, &written, &at, limit, end, kStraightRun,
                                   &source->check.utf8);
      source->start = (size_t)(at - source->bytes);
      if (written > 0) page_append(writer, sjis, written);
      through_units = stop == kSjisStopUnits;
      ended = stop == kSjisStopZero || (stop == kSjisStopMore && source->file == NULL && at == end);
      continue;
    }
    through_units = false;
    const unsigned char* before = at;
    size_t capacity = kPieceUnits - carried;
    size_t count = utf16 ? utf16_to_wide(wide + carried, capacity, &at, limit, end, utf16 == 2)
                         : utf8_to_wide(wide + carried, capacity, &at, limit, end, kStraightRun);
    source->start = (size_t)(at - source->bytes);
    if (!utf16 && source->check.utf8) check_encoding(&source->check, before, (size_t)(at - before));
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
  // The check goes on past the end of the text, over the rest of the file.
  source->check_reads = true;
  check_encoding(&source->check, source->bytes + source->start, source->end - source->start);
  while (source->file != NULL) {
    source->start = source->end;
    ReadResult result = read_more(source, false);
    if (result != kReadOn) return result;
  }
  finish_encoding_check(&source->check);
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

// Puts the finished new file in place of |output_path| with a backup of the
// old file: 1 with the conversion's success, 0 with a write failure.
static int finish_output(NewFile* file, const char* output_path, StepFailure* outcome,
                         MarksSummary* summary) {
  Output* output = file->output;
  file->output = NULL;  // commit_with_backup frees it, whatever it answers
  if (!commit_with_backup(output, output_path, &summary->backup_path)) {
    return fail_step(outcome, kMsgCannotWrite, output_path, last_system_error());
  }
  outcome->format = kMsgConverted;
  outcome->path = output_path;
  return 1;
}

// Ends the count of |tags| into |*summary|.
static void note_tags(TagCount* tags, MarksSummary* summary) {
  finish_tag_count(tags);
  summary->folders = tags->folders;
  summary->links = tags->links;
}

// Writes the |length| bytes at |text| as the whole new bookmark.html, its
// tags counted.
static int write_whole(const char* text, size_t length, const char* output_path,
                       StepFailure* outcome, MarksSummary* summary) {
  NewFile output;
  output.output = open_output(output_path, "wb");
  if (output.output == NULL) {
    return fail_step(outcome, kMsgCannotWrite, output_path, last_system_error());
  }
  write_bytes(output_stream(output.output), text, length);
  TagCount tags;
  count_tags(&tags, text, length);
  note_tags(&tags, summary);
  return finish_output(&output, output_path, outcome, summary);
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
  Source source;
  source.file = open_file(source_path, "rb");
  if (source.file == NULL) return fail_step(outcome, kMsgNoFileSize, "", last_system_error());
  NewFile output;
  output.output = open_output(output_path, "wb");
  if (output.output == NULL) {
    return fail_step(outcome, kMsgCannotWrite, output_path, last_system_error());
  }
  std::vector<char> piece(kReadPiece);
  TagCount tags;
  source.check.utf8 = false;  // known already: only Shift-JIS is asked
  size_t got;
  while ((got = fread(piece.data(), 1, piece.size(), source.file)) > 0) {
    check_encoding(&source.check, reinterpret_cast<const unsigned char*>(piece.data()), got);
    if (!source.check.sjis) break;
    count_tags(&tags, piece.data(), got);
    fwrite(piece.data(), 1, got, output_stream(output.output));
  }
  bool failed = ferror(source.file) != 0;
  release_source(&source);
  finish_encoding_check(&source.check);
  if (failed) return fail_step(outcome, kMsgNoFileSize, "");
  if (!source.check.sjis) return kNotShiftJis;
  note_tags(&tags, summary);
  return finish_output(&output, output_path, outcome, summary);
}

// The refusal of a Bookmarks file that |import| could not import.
static int refuse_bookmarks(ChromiumImport import, const char* source_path, StepFailure* outcome) {
  const char* format = import == kChromiumTooLarge  ? kMsgBookmarksTooLarge
                       : import == kChromiumTooDeep ? kMsgBookmarksTooDeep
                                                    : kMsgNotBookmarks;
  return fail_step(outcome, format, source_path);
}

// Converts the text of |source|, its first piece read, as text into the new
// bookmark.html; |open_error| as for fail_reading.
static int convert_text_file(Source* source, const char* source_path, const char* output_path,
                             int open_error, StepFailure* outcome, MarksSummary* summary) {
  // A byte-order mark says what the file is and has no Shift-JIS form: a
  // UTF-8 one would open the page with "?". Another browser's "Unicode"
  // export is UTF-16, which its mark tells.
  const unsigned char* bytes = source->bytes;
  int utf16 = 0;  // 1 little-endian, 2 big-endian
  if (source->end >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    source->start = 3;
  } else if (source->end >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    source->start = 2, utf16 = 1;
  } else if (source->end >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    source->start = 2, utf16 = 2;
  }
  NewFile output;
  output.output = open_output(output_path, "wb");
  if (output.output == NULL) {
    return fail_step(outcome, kMsgCannotWrite, output_path, last_system_error());
  }
  TagCount tags;
  {
    PageWriter writer;  // its buffer is given back before the text is kept whole
    if (!page_start(&writer, output_stream(output.output))) {
      return fail_step(outcome, kMsgCannotConvert, "");
    }
    ReadResult result = convert_text(source, utf16, &writer);
    release_source(source);
    if (result != kReadOn) return fail_reading(result, outcome, open_error);
    page_finish(&writer);
    tags = std::move(writer.tags);
  }
  // A file that is no UTF-8 but whole Shift-JIS is what bookmark.html holds
  // already (the browser's own file, or a backup of it, dropped back): the
  // conversion would turn its Japanese into "?". The converted text is then
  // discarded.
  if (utf16 == 0 && !source->check.utf8) {
    int kept = keep_whole(source_path, output_path, outcome, summary);
    if (kept != kNotShiftJis) return kept;
  }
  note_tags(&tags, summary);
  return finish_output(&output, output_path, outcome, summary);
}

int convert_utf8_file(const char* source_path, const char* output_path, StepFailure* outcome,
                      MarksSummary* summary) {
  *summary = MarksSummary();
  long long size = 0;
  if (!get_file_size(source_path, &size)) return fail_step(outcome, kMsgCannotOpen, source_path);
  if (size < 0 || (unsigned long long)size >= kLargestSource) {
    return fail_step(outcome, kMsgCannotConvert, "");
  }
  Source source;
  source.capacity = kReadPiece;
  source.expected = (size_t)size;
  // Only UTF-8 is checked as the text is converted; whether a file that is
  // no UTF-8 is Shift-JIS is found as it is kept whole.
  source.check.sjis = false;
  source.check_reads = false;  // the decoding checks what it decodes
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
      if (holds < 0) return fail_step(outcome, kMsgNoFileSize, "");
      if (holds > 0) return refuse_bookmarks(kChromiumTooLarge, source_path, outcome);
    } else {
      // A browser's Bookmarks file is imported instead of converted as
      // text: whatever else the file may be is read whole first.
      result = read_more(&source, true);
    }
  }
  if (result != kReadOn) return fail_reading(result, outcome, open_error);
  if (source.file == NULL && is_chromium_bookmarks(source.bytes, source.end)) {
    std::string html;
    ChromiumImport import = import_chromium_bookmarks(source.bytes, source.end, &html);
    release_source(&source);
    if (import != kChromiumImported) return refuse_bookmarks(import, source_path, outcome);
    return write_whole(html.data(), html.size(), output_path, outcome, summary);
  }
  return convert_text_file(&source, source_path, output_path, open_error, outcome, summary);
}
