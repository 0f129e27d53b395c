// The encoding of a source, and its Shift-JIS form.
#include "source_text.h"

#include <string.h>

#include "encoding_check.h"
#include "platform.h"
#include "unicode.h"

// --- The decision ----------------------------------------------------------------

// Whether a source may yet be UTF-8 after |check| took its next |length|
// bytes at |bytes|: once it cannot, nothing further changes the decision.
static bool may_be_utf8(EncodingCheck* check, const unsigned char* bytes, size_t length) {
  check_encoding(check, bytes, length);
  return check->utf8;
}

static SourceEncoding byte_order_mark(const unsigned char* bytes, size_t length) {
  if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return kSourceUtf16Le;
  if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return kSourceUtf16Be;
  if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return kSourceUtf8;
  return kSourceSjis;
}

// UTF-8 that is no Shift-JIS as well: such a text has a byte beyond ASCII,
// since ASCII alone is Shift-JIS.
static SourceEncoding decide(EncodingCheck* check) {
  finish_encoding_check(check);
  return check->utf8 && !check->sjis ? kSourceUtf8 : kSourceSjis;
}

// --- The conversion --------------------------------------------------------------

static size_t count_question_marks(const char16_t* units, size_t count) {
  size_t marks = 0;
  for (size_t i = 0; i < count; ++i) marks += units[i] == u'?';
  return marks;
}

// Appends the Shift-JIS form of the line |number|, |count| units at
// |units|, to |source|, and notes the line when a character became "?".
static void convert_line(const char16_t* units, size_t count, unsigned long number,
                         ConvertedSource* source) {
  if (count == 0) return;
  size_t at = source->text.size();
  // The one conversion of what the browser reads: the JIS variants and
  // composed kana come through as nuvmarks writes them. A line holds its
  // marks whole.
  append_sjis(units, count, &source->text);
  // "?" is never the second byte of a Shift-JIS character: each one more
  // than the line held is a character that had no Shift-JIS form.
  size_t marks = 0;
  for (size_t i = at; i < source->text.size(); ++i) marks += source->text[i] == '?';
  if (marks > count_question_marks(units, count)) {
    if (source->lost_lines.size() < kLostLinesKept) source->lost_lines.push_back(number);
    ++source->lost_line_count;
  }
}

// Converts the UTF-16 text |wide| line by line into |source|.
static void convert_units(const std::u16string& wide, ConvertedSource* source) {
  unsigned long number = 1;
  size_t start = 0;
  for (size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] != u'\n') continue;
    convert_line(wide.data() + start, i + 1 - start, number++, source);
    start = i + 1;
  }
  convert_line(wide.data() + start, wide.size() - start, number, source);
}

static bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
static bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The UTF-16 units of |bytes| after the byte-order mark into |*wide|, or
// the line of the first fault in |source|.
static void read_utf16(const unsigned char* bytes, size_t length, bool big_endian,
                       std::u16string* wide, ConvertedSource* source) {
  unsigned long line = 1;
  bool high_before = false;  // the unit before is a high surrogate
  size_t i = 2;
  for (; i + 1 < length; i += 2) {
    char16_t unit = big_endian ? (char16_t)(bytes[i] << 8 | bytes[i + 1])
                               : (char16_t)(bytes[i + 1] << 8 | bytes[i]);
    if (high_before != is_low_surrogate(unit)) {
      source->broken_line = line;
      return;
    }
    high_before = is_high_surrogate(unit);
    if (unit == u'\n') ++line;
    wide->push_back(unit);
  }
  if (high_before || i < length) {
    source->broken_line = line;
    source->odd_length = !high_before;
  }
}

void convert_source_bytes(const unsigned char* bytes, size_t length, SourceEncoding encoding,
                          ConvertedSource* source) {
  source->text.clear();
  source->broken_line = 0;
  source->odd_length = false;
  source->lost_lines.clear();
  source->lost_line_count = 0;
  std::u16string wide;
  if (encoding == kSourceUtf8) {
    size_t skip = length >= 3 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    append_utf16(reinterpret_cast<const char*>(bytes) + skip, length - skip, &wide);
  } else {
    read_utf16(bytes, length, encoding == kSourceUtf16Be, &wide, source);
    if (source->broken_line != 0) return;
  }
  convert_units(wide, source);
}

int start_source(LineReader* reader, const char* path, FILE** file, SourceEncoding* encoding,
                 ConvertedSource* converted) {
  converted->broken_line = 0;
  std::string& head = converted->head;
  // The reader's own buffer takes each piece on its way; only the first is
  // kept, so that a long text of ASCII is never held whole.
  size_t count = fread(reader->data, 1, kReaderBufferSize, *file);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(reader->data);
  head.assign(reader->data, count);
  *encoding = byte_order_mark(bytes, count);
  bool read_past = false;  // pieces after the first were read, and not kept
  if (*encoding == kSourceSjis) {
    EncodingCheck check;
    bool maybe_utf8 = may_be_utf8(&check, bytes, count);
    while (maybe_utf8 && (count = fread(reader->data, 1, kReaderBufferSize, *file)) > 0) {
      read_past = true;
      maybe_utf8 = may_be_utf8(&check, bytes, count);
    }
    *encoding = decide(&check);
  }
  if (ferror(*file)) return 0;
  if (read_past) {
    // The text is read again from its start.
    head.clear();
    close_file(*file);
    *file = open_source(path);
    if (*file == NULL) return 0;
  }
  if (*encoding == kSourceSjis) {
    // The first piece, then the rest of the file.
    reader_start(reader, *file);
    reader->held = head.data();
    reader->held_left = head.size();
    return 1;
  }
  std::string text;
  text.swap(head);
  while ((count = fread(reader->data, 1, kReaderBufferSize, *file)) > 0) {
    text.append(reader->data, count);
  }
  if (ferror(*file)) return 0;
  convert_source_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), *encoding,
                       converted);
  if (converted->broken_line != 0) return 0;
  reader_start_held(reader, converted->text.data(), converted->text.size());
  return 1;
}

FILE* open_source(const char* path) {
  FILE* file = open_file(path, "rb");
  if (file != NULL) setvbuf(file, NULL, _IONBF, 0);
  return file;
}
