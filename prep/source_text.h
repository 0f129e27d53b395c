// How nuvprep and nuvcheck read a source: its encoding decided once, from
// its bytes, and a source saved as UTF-8 or UTF-16 turned into the
// Shift-JIS text that every rule of the steps reads.
#ifndef NUV_PREP_SOURCE_TEXT_H
#define NUV_PREP_SOURCE_TEXT_H

#include <stddef.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "compile_step.h"

enum SourceEncoding {
  kSourceSjis,     // as the browser's own sources: read as it is
  kSourceUtf8,     // a UTF-8 byte-order mark, or UTF-8 that is no Shift-JIS
  kSourceUtf16Le,  // the byte-order mark FF FE
  kSourceUtf16Be   // the byte-order mark FE FF
};

// A source in UTF-8 or UTF-16 in its Shift-JIS form.
struct ConvertedSource {
  std::string text;  // Shift-JIS, the byte-order mark left out, line for line
  // For a Shift-JIS source, the bytes that were read to decide, which the
  // reader gives before the rest of the file.
  std::string head;
  // UTF-16 that cannot be read (an odd number of bytes, a surrogate without
  // its partner): the line of the first fault, else 0. |text| is then empty.
  unsigned long broken_line;
  bool odd_length;  // the fault is a last byte without its partner
  // The lines where a character without a Shift-JIS form became "?": the
  // first kLostLinesKept of them, and how many there are in all.
  std::vector<unsigned long> lost_lines;
  unsigned long lost_line_count;
};

enum { kLostLinesKept = 10 };

// Converts the |length| bytes at |bytes| in |encoding|, which is not
// kSourceSjis, into |*source|: each line by the platform's UTF-16 to
// Shift-JIS conversion, so that a line keeps its number.
void convert_source_bytes(const unsigned char* bytes, size_t length, SourceEncoding encoding,
                          ConvertedSource* source);

// Starts |reader| on the source |*file| (opened in binary from |path|, at
// its start), the one way nuvprep and nuvcheck begin a source: its encoding
// decided into |*encoding| (a UTF-16 byte-order mark, then a UTF-8 one, then
// well-formed UTF-8 with a byte beyond ASCII that is not Shift-JIS text as
// well; Shift-JIS otherwise), reading only as far as the decision needs (a
// Shift-JIS text stops being UTF-8 at its first character beyond ASCII),
// and the text of a source in UTF-8 or UTF-16 converted into |*converted|,
// which the reader then reads and which must outlive it. Where the decision
// read past the first piece of the file, which is all it keeps, the file is
// opened again in |*file| (which the caller closes in any case; null when it
// could not be). 1, or 0 when the text could not be read or is UTF-16 that
// cannot be (|converted| then says where).
int start_source(LineReader* reader, const char* path, FILE** file, SourceEncoding* encoding,
                 ConvertedSource* converted);

// Opens the source at |path| for start_source (open_file, binary), its
// stream unbuffered: the reader takes it in pieces of kReaderBufferSize
// bytes, which a stream's own small buffer would only split in two reads
// each (the C runtime of Windows does; bench: prep.exe).
FILE* open_source(const char* path);

#endif  // NUV_PREP_SOURCE_TEXT_H
