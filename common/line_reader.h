// The one reader of the tools' line-based sources: large pieces read in
// binary, each line handed out where it lies in the buffer.
#ifndef NUV_COMMON_LINE_READER_H
#define NUV_COMMON_LINE_READER_H

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "byte_scan.h"
#include "line_utils.h"

// One stream call per line costs more than the rest of a compile step's
// work, so the reader takes the source in pieces of this size.
enum { kReaderBufferSize = 65536 };

// A source read in large pieces, in binary: the reader itself takes each
// CR LF as an LF and stops at a 0x1A byte, as a text-mode stream would, and
// hands out each line where it lies in its buffer instead of copying it
// (bench: prep). reader_line gives exactly the lines that fgets with
// kLineLimit gives on the source in text mode (in binary mode, for a reader
// started with reader_start_binary): at most kLineLimit - 1 bytes, the LF
// included when it fits.
struct LineReader {
  FILE* file;        // or null: the source is what |held| holds
  const char* held;  // bytes of the source held in memory, read before |file|,
  size_t held_left;  //   not yet in |data|
  size_t start;      // the unread bytes are data[start] to data[end - 1]
  size_t end;
  size_t nul;  // the first NUL byte at or after data[start], or end
  // Where a line that reader_line gives itself must end by: |nul|, or 0 for
  // a binary stream, whose lines are all reader_line_rest's: one test a
  // line instead of two (bench: prep).
  size_t plain_end;
  bool ended;      // nothing more comes from |file|: its end or a 0x1A byte
  size_t kept_at;  // where the NUL after the last line given lies
  char kept;       // the byte it took the place of
  // A 0x1A byte ended the source with more bytes after it, which nuvcheck
  // tells about.
  bool text_after_end;
  // The lines of a binary stream instead (reader_start_binary): a CR LF
  // stays as it is and a 0x1A byte is a byte like any other.
  bool binary;
  // Given every line, with |watch_context|, before the caller sees it, or
  // null: nuvprep counts through it what nuvcheck would find. |plain| is 1
  // when the line is known to end in its LF and to hold nothing but ASCII
  // bytes other than NUL before it, which the reader found out on its way.
  void (*watch)(void* context, const char* line, size_t length, size_t text_length, int plain);
  void* watch_context;
  // 0 when |watch| is not given the plain lines (see above): each is left
  // in |unwatched_line| and |unwatched_length| instead, for a watcher that
  // needs nothing of them but where they are, and a call a line costs
  // more than that (bench: prep). 1 from reader_start.
  int watch_plain;
  const char* unwatched_line;
  size_t unwatched_length;
  // One more byte for the NUL after a line that ends the buffer.
  char data[kReaderBufferSize + 1];
};

// Starts reading |file|, opened in binary.
void reader_start(LineReader* reader, FILE* file);
// Starts reading the |length| bytes at |bytes| as the whole source; they
// stay valid while the reader is used.
void reader_start_held(LineReader* reader, const char* bytes, size_t length);
// reader_start_held for a source read as a binary stream reads it, as
// fgets reads a file opened in binary: the .url files of the Favorites.
void reader_start_binary(LineReader* reader, const char* bytes, size_t length);
// reader_line for every line but the common one below, which it also takes:
// a line without a CR LF within the bytes read, a line with a NUL, the end.
size_t reader_line_rest(LineReader* reader, char** line, size_t* text_length);

// Gives the next line in |*line|: its bytes stay valid, and may be changed
// in place, up to the next call; a NUL follows them. Returns the line's
// length in bytes (NUL bytes of the source included), or 0 at the end of the
// source. |*text_length| gets the length of the line as a zero-terminated
// string, the bytes before its first NUL (the whole line when it holds
// none): the bytes the compile steps see. Inline for the line of almost
// every source, one that ends in CR LF within the bytes read and holds no
// NUL (bench: prep).
inline size_t reader_line(LineReader* reader, char** line, size_t* text_length) {
  reader->data[reader->kept_at] = reader->kept;
  char* from = reader->data + reader->start;
  size_t left = reader->end - reader->start;
  bool ascii;
  char* lf = find_byte_noting_ascii(from, left < (size_t)kLineLimit ? left : (size_t)kLineLimit,
                                    '\n', &ascii);
  size_t taken = lf == NULL ? 0 : (size_t)(lf - from) + 1;
  if (taken < 2 || lf[-1] != '\r' || reader->plain_end < reader->start + taken) {
    return reader_line_rest(reader, line, text_length);
  }
  lf[-1] = '\n';  // CR LF reads as LF
  reader->kept_at = reader->start + taken - 1;
  reader->kept = '\n';
  *lf = '\0';
  reader->start += taken;
  *line = from;
  *text_length = taken - 1;
  if (reader->watch != NULL) {
    if (ascii && !reader->watch_plain) {
      reader->unwatched_line = from;
      reader->unwatched_length = taken - 1;
    } else {
      reader->watch(reader->watch_context, from, taken - 1, taken - 1, ascii);
    }
  }
  return taken - 1;
}

#endif  // NUV_COMMON_LINE_READER_H
