// The text a compile step compiles, for the fuzzers' models of the steps.
#ifndef NUV_TESTS_FUZZ_COMPILED_TEXT_H
#define NUV_TESTS_FUZZ_COMPILED_TEXT_H

#include <stdint.h>

#include <memory>

#include "failure.h"
#include "fuzz_support.h"
#include "messages.h"
#include "platform.h"
#include "source_text.h"

// The path of the text the steps compile from the source at |path|: |path|
// itself for a Shift-JIS source; for one in UTF-8 or UTF-16 its Shift-JIS
// form, which the conversion's own tests hold to its bytes, written to
// |converted_path|. Null when the source is UTF-16 that cannot be read, after
// checking that the step, which gave |compiled| and |failure|, failed so.
inline const char* compiled_text(const char* path, const char* converted_path, int compiled,
                                 const StepFailure& failure) {
  std::unique_ptr<LineReader> reader(new LineReader);
  SourceEncoding encoding = kSourceSjis;
  ConvertedSource converted;
  FILE* file = open_file(path, "rb");
  int readable = start_source(reader.get(), path, &file, &encoding, &converted);
  if (file != nullptr) close_file(file);
  if (!readable) {
    fuzz_check(compiled == 0 && failure.format == kMsgCannotAccess,
               "UTF-16 that cannot be read fails the step");
    return nullptr;
  }
  if (encoding == kSourceSjis) return path;
  put_file(converted_path, reinterpret_cast<const uint8_t*>(converted.text.data()),
           converted.text.size());
  return converted_path;
}

#endif  // NUV_TESTS_FUZZ_COMPILED_TEXT_H
