// The frame of every compile step: files, reader and writer.
#include "compile_step.h"

#include <vector>

#include "messages.h"
#include "platform.h"
#include "source_check.h"
#include "source_text.h"

const char kConfigFolder[] = "nuvconfs";

int find_config_folder(std::string* path) {
  path->clear();
  if (get_current_folder(path)) {
    // A root such as "C:\" or "/" ends in its separator already.
    if (path->empty() || path->back() != kPathSeparator) *path += kPathSeparator;
  }
  *path += kConfigFolder;
  return is_folder(kConfigFolder);
}

int run_compile_step(const char* name, CompileBody body, StepFailure* failure, StagedOutput* staged,
                     unsigned long* problems) {
  char source_path[kPathBufferSize];
  char output_path[kPathBufferSize];
  if (!compose_path(source_path, "%s%c%s.user", kConfigFolder, kPathSeparator, name) ||
      !compose_path(output_path, "%s%c%s.conf", kConfigFolder, kPathSeparator, name)) {
    // A name too long for a path buffer names no file that could be opened.
    return fail_step(failure, kMsgCannotWrite, name);
  }
  Output* output = open_output(output_path, "wb");
  if (output == NULL) return fail_step(failure, kMsgCannotWrite, output_path, last_system_error());
  FILE* source = open_file(source_path, "rb");
  if (source == NULL) {
    int error = last_system_error();
    discard_output(output);
    return fail_step(failure, kMsgCannotAccess, source_path, error);
  }
  LineReader reader;
  RecordWriter writer;
  SourceEncoding encoding;
  ConvertedSource converted;
  // UTF-16 that cannot be read is no text to compile: the old output stays.
  if (!start_source(&reader, source_path, &source, &encoding, &converted)) {
    if (source != NULL) close_file(source);
    discard_output(output);
    return fail_step(failure, kMsgCannotAccess, source_path);
  }
  SourceKind kind;
  if (problems != nullptr && source_kind_named(name, &kind)) {
    reader.checks = start_source_checks(kind, nullptr, problems, encoding, &converted);
  }
  writer_start(&writer, output_stream(output));
  int had_lines = body(&reader, &writer);
  writer_flush(&writer);
  if (reader.checks != NULL) {
    // The checks see the lines the step leaves unread too, in the same
    // reading.
    char* line;
    size_t text_length;
    while (reader_line(&reader, &line, &text_length) > 0) {
    }
    end_source_checks(reader.checks, reader.text_after_end);
  }
  close_file(source);
  // One message a step: an empty source says more than a failed write. A
  // step that fails keeps the compiled file of the last run that worked.
  if (!had_lines) {
    discard_output(output);
    return fail_step(failure, kMsgNoContent, source_path);
  }
  if (staged == nullptr) {
    if (!commit_output(output))
      return fail_step(failure, kMsgCannotWrite, output_path, last_system_error());
    return 1;
  }
  // A write that failed is told now, in the order of the steps; only the
  // replacement waits for the end.
  if (!finish_output(output))
    return fail_step(failure, kMsgCannotWrite, output_path, last_system_error());
  staged->output = output;
  staged->path = output_path;
  return 1;
}

void place_staged_outputs(StagedOutput* staged, int count, int* placed, int* errors) {
  std::vector<Output*> outputs((size_t)count);
  for (int i = 0; i < count; ++i) {
    outputs[(size_t)i] = staged[i].output;
    staged[i].output = nullptr;
  }
  place_outputs(outputs.data(), count, placed, errors);
}

void discard_staged_output(StagedOutput* staged) {
  if (staged->output != nullptr) discard_output(staged->output);
  staged->output = nullptr;
}

void reader_start(LineReader* reader, FILE* file) {
  reader->file = file;
  reader->held = NULL;
  reader->held_left = 0;
  reader->start = 0;
  reader->end = 0;
  reader->nul = 0;
  reader->ended = false;
  reader->kept_at = 0;
  reader->kept = '\0';
  reader->text_after_end = false;
  reader->checks = NULL;
}

void reader_check_line(LineReader* reader, const char* line, size_t length, size_t text_length) {
  check_source_line(reader->checks, line, length, text_length);
}

void reader_start_held(LineReader* reader, const char* bytes, size_t length) {
  reader_start(reader, NULL);
  reader->held = bytes;
  reader->held_left = length;
}

// The first NUL byte of the buffer from |from| on, or its end.
static size_t next_nul(const LineReader* reader, size_t from) {
  const void* at = memchr(reader->data + from, '\0', reader->end - from);
  return at == NULL ? reader->end : (size_t)(static_cast<const char*>(at) - reader->data);
}

// Moves the unread bytes to the front of the buffer and reads more after
// them, up to a 0x1A byte, which ends the source.
static void reader_fill(LineReader* reader) {
  size_t left = reader->end - reader->start;
  memmove(reader->data, reader->data + reader->start, left);
  reader->start = 0;
  size_t count = 0;
  if (reader->held_left > 0) {
    count = reader->held_left < kStepBufferSize - left ? reader->held_left : kStepBufferSize - left;
    memcpy(reader->data + left, reader->held, count);
    reader->held += count;
    reader->held_left -= count;
  } else if (reader->file != NULL) {
    count = fread(reader->data + left, 1, kStepBufferSize - left, reader->file);
  }
  const void* stop = memchr(reader->data + left, '\x1a', count);
  if (stop != NULL) {
    size_t before = (size_t)(static_cast<const char*>(stop) - (reader->data + left));
    reader->text_after_end = before + 1 < count || getc(reader->file) != EOF;
    count = before;
  }
  if (stop != NULL || count == 0) reader->ended = true;
  reader->end = left + count;
  // NUL bytes are looked for once a buffer, not once a line: sources hold
  // none.
  reader->nul = next_nul(reader, 0);
}

size_t reader_line_rest(LineReader* reader, char** line, size_t* text_length) {
  reader->data[reader->kept_at] = reader->kept;
  // A line takes at most kLineLimit bytes of the source: kLineLimit - 1
  // and the LF of a CR LF.
  const char* lf;
  for (;;) {
    size_t left = reader->end - reader->start;
    size_t window = left < (size_t)kLineLimit ? left : (size_t)kLineLimit;
    lf = static_cast<const char*>(memchr(reader->data + reader->start, '\n', window));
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
  if (lf != NULL && lf > from && lf[-1] == '\r' && (size_t)(lf - from) <= kLineLimit - 1) {
    taken = (size_t)(lf - from) + 1;
    length = taken - 1;
    from[length - 1] = '\n';  // CR LF reads as LF
  } else if (lf != NULL && (size_t)(lf - from) < kLineLimit - 1) {
    taken = length = (size_t)(lf - from) + 1;
  } else {
    // No line end within reach: the line arrives in pieces of the longest
    // length a line may have. A piece never ends in the CR of a CR LF,
    // which would have made a line of that length.
    taken = length = left < (size_t)kLineLimit - 1 ? left : (size_t)kLineLimit - 1;
  }
  *text_length = length;
  if (reader->nul < reader->start + taken) {
    *text_length = reader->nul - reader->start;
    reader->nul = next_nul(reader, reader->start + taken);
  }
  // The NUL after the line lies on the first byte not given yet, or on the
  // LF of a CR LF; the next call puts that byte back.
  reader->kept_at = reader->start + length;
  reader->kept = from[length];
  from[length] = '\0';
  reader->start += taken;
  *line = from;
  if (reader->checks != NULL) reader_check_line(reader, from, length, *text_length);
  return length;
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
  // The browser's IDs have one or two digits (bench: prep).
  if (id >= 0 && id < 100) {
    if (id >= 10) record_char(writer, (char)('0' + id / 10));
    record_char(writer, (char)('0' + id % 10));
    return;
  }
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
