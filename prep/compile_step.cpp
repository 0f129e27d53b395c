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
  FILE* source = open_source(source_path);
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
  SourceChecks* checks = NULL;
  if (problems != nullptr && source_kind_named(name, &kind)) {
    checks = start_source_checks(kind, nullptr, problems, encoding, &converted);
    watch_with_checks(&reader, checks);
  }
  writer_start(&writer, output_stream(output));
  int had_lines = body(&reader, &writer, checks);
  writer_flush(&writer);
  if (checks != NULL) {
    // The checks see the lines the step leaves unread too, in the same
    // reading, and classify those themselves.
    char* line;
    size_t text_length;
    while (reader_line(&reader, &line, &text_length) > 0) check_line_itself(checks);
    end_source_checks(checks, reader.text_after_end);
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
