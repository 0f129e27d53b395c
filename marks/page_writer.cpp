// The page's rules on the converted text, and its writing in large pieces.
#include "page_writer.h"

#include <stdlib.h>
#include <string.h>

#include "ascii.h"
#include "sjis.h"
#include "text_decoding.h"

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

// The size of the pieces written, which Linux copies into the file faster
// than one write of the whole (bench: convert).
static const size_t kWritePiece = 256 * 1024;
void write_bytes(FILE* out, const char* text, size_t length) {
  for (size_t at = 0; at < length; at += kWritePiece) {
    fwrite(text + at, 1, length - at < kWritePiece ? length - at : kWritePiece, out);
  }
}

PageWriter::~PageWriter() { free(buffer); }

int page_start(PageWriter* writer, FILE* out) {
  writer->out = out;
  writer->buffer = (char*)malloc(kWritePiece);
  return writer->buffer != nullptr;
}

// The most of the text held while the first <dl tag is looked for: a
// charset value after it is left as it is, whatever the text.
static const size_t kLongestHead = 64 * 1024;

// Writes the |length| bytes at |text|, the next of the page, counting its
// tags: counted as they go out, a buffer's worth at a time, rather than at
// every small piece taken (bench: convert).
static void write_counted(PageWriter* writer, const char* text, size_t length) {
  count_tags(&writer->tags, text, length);
  write_bytes(writer->out, text, length);
}

// Writes the head with each charset value of its scan saying Shift_JIS.
static void write_head(PageWriter* writer) {
  static const char kShiftJisName[] = "Shift_JIS";
  size_t at = 0;
  for (const TextSpan& span : writer->scan.spans) {
    write_counted(writer, writer->head.data() + at, span.start - at);
    write_counted(writer, kShiftJisName, sizeof kShiftJisName - 1);
    at = span.start + span.length;
  }
  write_counted(writer, writer->head.data() + at, writer->head.size() - at);
  std::string().swap(writer->head);
  writer->passed = true;
}

// Writes and empties the writer's buffer.
static void write_buffer(PageWriter* writer) {
  write_counted(writer, writer->buffer, writer->used);
  writer->used = 0;
}

void page_append(PageWriter* writer, const char* text, size_t length) {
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
    write_buffer(writer);
    if (length > kWritePiece) {
      write_counted(writer, text, length);
      return;
    }
  }
  memcpy(writer->buffer + writer->used, text, length);
  writer->used += length;
}

size_t page_append_ascii(PageWriter* writer, const unsigned char* at, const unsigned char* end,
                         size_t least) {
  // The pipeline asks again where the run before ended, at the character
  // after it: the most common call, answered first.
  if (at == end || !ascii_byte_without_zero(*at)) return 0;
  // The run's last byte is left to the caller: a combining mark after the
  // run composes with it, as after a short run, wherever the run ends.
  if (!writer->passed) {
    size_t run = ascii_run(at, end, (size_t)-1);
    if (run < least) return 0;
    page_append(writer, (const char*)at, run - 1);
    return run - 1;
  }
  // The run is copied into the buffer as far as it has room, which is made
  // first for a whole short one; bytes copied past |used| are the buffer's
  // free room, so a run too short to take leaves nothing behind.
  if (kWritePiece - writer->used < 2 * least) write_buffer(writer);
  const unsigned char* p = at;
  for (;;) {
    char* to = writer->buffer + writer->used;
    size_t room = kWritePiece - writer->used;
    size_t most = (size_t)(end - p) < room ? (size_t)(end - p) : room;
    // Eight bytes at a time while the source and the buffer have them, up
    // to the word with a byte that ends the run, then a byte at a time.
    size_t i = 0;
    for (uint64_t word; i + 8 <= most && ascii_word_without_zero(word = load_word(p + i)); i += 8) {
      memcpy(to + i, &word, 8);
    }
    while (i < most && ascii_byte_without_zero(p[i])) {
      to[i] = (char)p[i];
      ++i;
    }
    p += i;
    if ((size_t)(p - at) < least) return 0;
    writer->used += i;
    // A full buffer goes out only while the run goes on after it, so that
    // its last byte is still in the buffer to be given back.
    if (i < room || p == end || !ascii_byte_without_zero(*p)) {
      writer->used -= 1;
      return (size_t)(p - at) - 1;
    }
    write_buffer(writer);
  }
}

void page_finish(PageWriter* writer) {
  if (!writer->passed) {
    scan_charset_values(writer->head.data(), writer->head.size(), true, &writer->scan);
    write_head(writer);
  }
  write_buffer(writer);
}
