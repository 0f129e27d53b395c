// The frame of every compile step: files, reader and writer.
#include "compile_step.h"

#include "messages.h"
#include "platform.h"

const char kConfigFolder[] = "nuvconfs";

int run_compile_step(const char* name, CompileBody body, StepFailure* failure) {
  char source_path[kPathBufferSize];
  char output_path[kPathBufferSize];
  if (!compose_path(source_path, "%s%c%s.user", kConfigFolder, kPathSeparator, name) ||
      !compose_path(output_path, "%s%c%s.conf", kConfigFolder, kPathSeparator, name)) {
    // A name too long for a path buffer names no file that could be opened.
    return fail_step(failure, kMsgCannotWrite, name);
  }
  Output* output = open_output(output_path, "w");
  if (output == NULL) return fail_step(failure, kMsgCannotWrite, output_path);
  FILE* source = open_file(source_path, "r");
  if (source == NULL) {
    discard_output(output);
    return fail_step(failure, kMsgCannotAccess, source_path);
  }
  LineReader reader;
  RecordWriter writer;
  reader_start(&reader, source);
  writer_start(&writer, output_stream(output));
  int had_lines = body(&reader, &writer);
  writer_flush(&writer);
  close_file(source);
  // One message a step: an empty source says more than a failed write. A
  // step that fails keeps the compiled file of the last run that worked.
  if (!had_lines) {
    discard_output(output);
    return fail_step(failure, kMsgNoContent, source_path);
  }
  if (!commit_output(output)) return fail_step(failure, kMsgCannotWrite, output_path);
  return 1;
}

void reader_start(LineReader* reader, FILE* file) {
  reader->file = file;
  reader->start = 0;
  reader->end = 0;
  reader->nul = 0;
}

// The first NUL byte of the buffer from |from| on, or its end.
static size_t next_nul(const LineReader* reader, size_t from) {
  const void* at = memchr(reader->data + from, '\0', reader->end - from);
  return at == NULL ? reader->end : (size_t)(static_cast<const char*>(at) - reader->data);
}

size_t reader_line(LineReader* reader, char* line, size_t* text_length) {
  size_t copied = 0;
  size_t visible = (size_t)-1;
  while (copied < kLineLimit - 1) {
    if (reader->start == reader->end) {
      reader->start = 0;
      reader->end = fread(reader->data, 1, sizeof reader->data, reader->file);
      if (reader->end == 0) break;
      // NUL bytes are looked for once a buffer, not once a line: sources
      // hold none.
      reader->nul = next_nul(reader, 0);
    }
    const char* from = reader->data + reader->start;
    size_t left = reader->end - reader->start;
    size_t want = kLineLimit - 1 - copied;
    if (left > want) left = want;
    const char* lf = static_cast<const char*>(memchr(from, '\n', left));
    size_t take = lf == NULL ? left : (size_t)(lf - from) + 1;
    memcpy(line + copied, from, take);
    if (reader->nul < reader->start + take) {
      if (visible == (size_t)-1) visible = copied + (reader->nul - reader->start);
      do {
        reader->nul = next_nul(reader, reader->nul + 1);
      } while (reader->nul < reader->start + take);
    }
    copied += take;
    reader->start += take;
    if (lf != NULL) break;
  }
  line[copied] = '\0';
  *text_length = visible == (size_t)-1 ? copied : visible;
  return copied;
}

void writer_start(RecordWriter* writer, FILE* file) {
  writer->file = file;
  writer->length = 0;
}

void writer_flush(RecordWriter* writer) {
  if (writer->length > 0) fwrite(writer->data, 1, writer->length, writer->file);
  writer->length = 0;
}

void record_in_pieces(RecordWriter* writer, const char* text, size_t length) {
  while (length > sizeof writer->data - writer->length) {
    size_t part = sizeof writer->data - writer->length;
    memcpy(writer->data + writer->length, text, part);
    writer->length += part;
    text += part;
    length -= part;
    writer_flush(writer);
  }
  memcpy(writer->data + writer->length, text, length);
  writer->length += length;
}

void record_id(RecordWriter* writer, int id) {
  char digits[12];
  int count = 0;
  unsigned value = id < 0 ? 0u - (unsigned)id : (unsigned)id;
  do {
    digits[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (id < 0) record_char(writer, '-');
  while (count > 0) record_char(writer, digits[--count]);
}
