// The line reader.
#include "line_reader.h"

void reader_start(LineReader* reader, FILE* file) {
  reader->file = file;
  reader->held = NULL;
  reader->held_left = 0;
  reader->start = 0;
  reader->end = 0;
  reader->nul = 0;
  reader->plain_end = 0;
  reader->ended = false;
  reader->kept_at = 0;
  reader->kept = '\0';
  reader->text_after_end = false;
  reader->binary = false;
  reader->watch = NULL;
  reader->watch_context = NULL;
  reader->watch_plain = 1;
  reader->unwatched_line = NULL;
  reader->unwatched_length = 0;
}

void reader_start_held(LineReader* reader, const char* bytes, size_t length) {
  reader_start(reader, NULL);
  reader->held = bytes;
  reader->held_left = length;
}

void reader_start_binary(LineReader* reader, const char* bytes, size_t length) {
  reader_start_held(reader, bytes, length);
  reader->binary = true;
}

// The first NUL byte of the buffer from |from| on, or its end.
static size_t next_nul(const LineReader* reader, size_t from) {
  const char* at = find_byte_in_run(reader->data + from, reader->end - from, '\0');
  return at == NULL ? reader->end : (size_t)(at - reader->data);
}

// Sets where the first NUL byte at or after the unread bytes lies.
static void set_nul(LineReader* reader, size_t nul) {
  reader->nul = nul;
  reader->plain_end = reader->binary ? 0 : nul;
}

// Moves the unread bytes to the front of the buffer and reads more after
// them, up to a 0x1A byte, which ends the source.
static void reader_fill(LineReader* reader) {
  size_t left = reader->end - reader->start;
  // A NUL among the bytes kept was found when they were read.
  const size_t none = (size_t)-1;
  size_t kept_nul = reader->nul < reader->end ? reader->nul - reader->start : none;
  memmove(reader->data, reader->data + reader->start, left);
  reader->start = 0;
  size_t count = 0;
  if (reader->held_left > 0) {
    count =
        reader->held_left < kReaderBufferSize - left ? reader->held_left : kReaderBufferSize - left;
    memcpy(reader->data + left, reader->held, count);
    reader->held += count;
    reader->held_left -= count;
  } else if (reader->file != NULL) {
    count = fread(reader->data + left, 1, kReaderBufferSize - left, reader->file);
  }
  // NUL bytes are looked for once a buffer, not once a line, and in the
  // same pass as the 0x1A byte: sources hold neither.
  const char* fresh = reader->data + left;
  const char* nul;
  const char* stop = NULL;
  if (reader->binary) {
    nul = find_byte_in_run(fresh, count, '\0');
  } else {
    nul = find_either_byte_in_run(fresh, count, '\0', '\x1a');
    if (nul != NULL && *nul != '\0') {
      stop = nul;
      nul = NULL;
    } else if (nul != NULL) {
      size_t after = (size_t)(nul - fresh) + 1;
      stop = find_byte_in_run(nul + 1, count - after, '\x1a');
    }
  }
  if (stop != NULL) {
    size_t before = (size_t)(stop - fresh);
    // Held bytes come before the file's, so bytes after the 0x1A may be
    // either.
    reader->text_after_end = before + 1 < count || reader->held_left > 0 ||
                             (reader->file != NULL && getc(reader->file) != EOF);
    count = before;
  }
  if (stop != NULL || count == 0) reader->ended = true;
  reader->end = left + count;
  if (kept_nul != none) {
    set_nul(reader, kept_nul);
  } else {
    set_nul(reader, nul != NULL ? (size_t)(nul - reader->data) : reader->end);
  }
}

size_t reader_line_rest(LineReader* reader, char** line, size_t* text_length) {
  reader->data[reader->kept_at] = reader->kept;
  // A line takes at most kLineLimit bytes of the source: kLineLimit - 1
  // and the LF of a CR LF.
  const char* lf;
  for (;;) {
    size_t left = reader->end - reader->start;
    size_t window = left < (size_t)kLineLimit ? left : (size_t)kLineLimit;
    lf = find_byte(reader->data + reader->start, window, '\n');
    // Without an LF in sight, a line of the source that is still short may
    // go on in bytes not read yet.
    if (lf != NULL || left >= kLineLimit || reader->ended) break;
    reader_fill(reader);
  }
  char* from = reader->data + reader->start;
  size_t left = reader->end - reader->start;
  if (left == 0) return 0;
  size_t taken;   // bytes of the source
  size_t length;  // bytes of the line
  if (!reader->binary && lf != NULL && lf > from && lf[-1] == '\r' &&
      (size_t)(lf - from) <= kLineLimit - 1) {
    taken = (size_t)(lf - from) + 1;
    length = taken - 1;
    from[length - 1] = '\n';  // CR LF reads as LF
  } else if (lf != NULL && (size_t)(lf - from) < kLineLimit - 1) {
    taken = length = (size_t)(lf - from) + 1;
  } else {
    // No line end within reach: the line arrives in pieces of the longest
    // length a line may have. In text mode a piece never ends in the CR of
    // a CR LF, which would have made a line of that length.
    taken = length = left < (size_t)kLineLimit - 1 ? left : (size_t)kLineLimit - 1;
  }
  *text_length = length;
  if (reader->nul < reader->start + taken) {
    *text_length = reader->nul - reader->start;
    set_nul(reader, next_nul(reader, reader->start + taken));
  }
  // The NUL after the line lies on the first byte not given yet, or on the
  // LF of a CR LF; the next call puts that byte back.
  reader->kept_at = reader->start + length;
  reader->kept = from[length];
  from[length] = '\0';
  reader->start += taken;
  *line = from;
  if (reader->watch != NULL) reader->watch(reader->watch_context, from, length, *text_length, 0);
  return length;
}
