// nuvprep's line reader: the lines of a source read in large pieces in
// binary, exactly as the text-mode line reading gives them.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "compile_step.h"
#include "line_utils.h"
#include "platform.h"
#include "read_line.h"
#include "temp_dir.h"

namespace {

// Every line of the file at |path|, opened in |mode|, as |read| gives them,
// each followed by "|".
template <typename Read>
std::string lines_of(const char* path, const char* mode, Read read) {
  FILE* file = open_file(path, mode);
  if (file == nullptr) return "<cannot open>";
  std::string lines;
  std::string line;
  while (read(file, &line)) lines += line + "|";
  close_file(file);
  return lines;
}

// Every line of the file at |path|, opened in |mode|, as read_line gives
// them, each followed by "|".
std::string read_line_lines(const char* path, const char* mode) {
  char buffer[kLineBufferSize];
  return lines_of(path, mode, [&](FILE* file, std::string* line) {
    if (!read_line(buffer, file)) return false;
    *line = buffer;
    return true;
  });
}

// The lines of |source| as text mode (or, when |binary|, binary mode) and
// the line limit make them, whole: in text mode CR LF read as LF and nothing
// after a 0x1A byte; pieces of kLineLimit - 1.
std::string model_lines(const std::string& source, bool binary = false) {
  std::string text;
  for (size_t i = 0; i < source.size() && (binary || source[i] != '\x1a'); ++i) {
    if (!binary && source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n') continue;
    text += source[i];
  }
  std::string lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t length = lf == std::string::npos ? text.size() - start : lf - start + 1;
    if (length > kLineLimit - 1) length = kLineLimit - 1;
    lines += text.substr(start, length) + "|";
    start += length;
  }
  return lines;
}

// Sources at the edges of the reader's buffer and of the line limit, for
// both modes.
const std::string kX8190(8190, 'x');
const struct ReaderCase {
  std::string in;
} kReaderCases[] = {
    {""},
    {"a\r\nb\r\n"},
    {"a\r\nb"},
    {"\n\n\r\n"},
    {std::string("a\0b\r\nc\r\n", 8)},
    {std::string(8190, 'x') + "\r\n" + "y\r\n"},
    {std::string(8191, 'x') + "\r\n" + "y"},
    {std::string(8192, 'x')},
    {std::string(20000, 'x') + "\r\n"},
    {std::string(65535, 'x') + "\r\n" + std::string(70000, 'z') + "\r\nend"},
    {std::string("\0\0a\0\r\n\0\r\nb\0", 11)},
    {std::string(65534, 'x') + std::string("\0y\0\r\nz\0", 7)},
    {std::string(8191, 'x') + std::string("\0\r\n", 3)},
    // Lone CRs stay; a CR LF is one LF wherever the buffer ends.
    {"\r"},
    {"a\rb\r\r\n\r"},
    {"\r\r\n\n\r\n\r"},
    {kX8190 + "\r\r\n" + "y"},
    {kX8190 + "\r\n\r\n"},
    {std::string(8189, 'x') + "\r\r\n"},
    {std::string(8191, 'x') + "\r"},
    {std::string(65535, 'x') + "\r\n" + "y\r\n"},
    {std::string(65536 - 8191, 'x') + "\r\n" + std::string(8189, 'y') + "\r\nz"},
    {std::string(3, 'x') + "\n" + std::string(65531, 'y') + "\r" + "\r\n"},
    // A 0x1A byte ends the text, also right after a CR (in binary it is a
    // byte like any other).
    {std::string("a\r\n\x1a") + "b\r\n"},
    {"a\r\x1a\n"},
    {"\x1a"},
    {std::string(65536, 'x') + "\x1a" + "y"},
    {std::string(65535, 'x') + "\r\x1a\n"},
    // A NUL before the 0x1A byte, after it, and in the bytes a buffer
    // keeps for the next.
    {std::string("a\0b\r\n\x1a"
                 "c",
                 7)},
    {std::string("a\r\n\x1a\0b", 6)},
    {std::string(65530, 'x') + "\r\n" + std::string("ab\0cd", 5) + std::string(100, 'e') + "\r\n"},
    {std::string(65530, 'x') + "\r\n" + std::string("ab\0cd", 5) + "\r\n\x1a" + "\0"},
};

TEST(LineReader, GivesTheLinesOfReadLine) {
  ScopedTempDir dir;
  for (const auto& c : kReaderCases) {
    write_file("in.txt", c.in);
    std::string want = read_line_lines("in.txt", "r");
    LineReader reader;
    bool started = false;
    std::string whole;
    std::string got = lines_of("in.txt", "rb", [&](FILE* file, std::string* line) {
      if (!started) reader_start(&reader, file);
      started = true;
      char* text;
      size_t text_length = 0;
      size_t length = reader_line(&reader, &text, &text_length);
      if (length == 0) return false;
      // The length as a string: the bytes before the first NUL.
      EXPECT_EQ(strlen(text), text_length) << c.in.substr(0, 20);
      EXPECT_LE(text_length, length);
      whole += std::string(text, length) + "|";
      *line = std::string(text, text_length);
      return true;
    });
    EXPECT_EQ(want, got) << c.in.substr(0, 20) << " (" << c.in.size() << " bytes)";
    EXPECT_EQ(model_lines(c.in), whole) << c.in.substr(0, 20) << " (" << c.in.size() << " bytes)";
  }
}

// Started on bytes in memory as a binary stream reads them, the reader gives
// the lines that read_line gives on the file opened in binary: a CR LF and a
// 0x1A byte stay as they are (the .url files of the Favorites).
TEST(LineReader, BinaryGivesTheLinesOfReadLineInBinary) {
  ScopedTempDir dir;
  for (const auto& c : kReaderCases) {
    write_file("in.url", c.in);
    std::string want = read_line_lines("in.url", "rb");
    LineReader reader;
    reader_start_binary(&reader, c.in.data(), c.in.size());
    std::string got, whole;
    char* text;
    size_t text_length = 0, length;
    while ((length = reader_line(&reader, &text, &text_length)) > 0) {
      EXPECT_EQ(strlen(text), text_length) << c.in.substr(0, 20);
      whole += std::string(text, length) + "|";
      got += std::string(text, text_length) + "|";
    }
    EXPECT_EQ(want, got) << c.in.substr(0, 20) << " (" << c.in.size() << " bytes)";
    EXPECT_EQ(model_lines(c.in, true), whole)
        << c.in.substr(0, 20) << " (" << c.in.size() << " bytes)";
  }
}

// The lines the watch is given, each followed by "|".
void note_watched(void* context, const char* line, size_t length, size_t, int) {
  *static_cast<std::string*>(context) += std::string(line, length) + "|";
}

// With watch_plain 0 the watch is given every line but the plain ones (CR LF
// within the bytes read, nothing but ASCII and no NUL before it), each of
// which is left where the reader tells; with 1, the default, every line. The
// first line comes with the first fill of the buffer, on the way that finds
// out nothing about a line, and is watched.
TEST(LineReader, LeavesPlainLinesUnwatchedWhenAsked) {
  using namespace std::string_literals;  // for the NUL
  const std::string in = "a\r\n\x82\xa0\r\nb\nc\0d\r\ne f\r\ng"s;
  const std::string every = "a\n|\x82\xa0\n|b\n|c\0d\n|e f\n|g|"s;
  for (int watch_plain = 0; watch_plain <= 1; ++watch_plain) {
    LineReader reader;
    reader_start_held(&reader, in.data(), in.size());
    std::string watched, unwatched, given;
    reader.watch = note_watched;
    reader.watch_context = &watched;
    reader.watch_plain = watch_plain;
    char* text;
    size_t text_length = 0, length;
    while ((length = reader_line(&reader, &text, &text_length)) > 0) {
      given += std::string(text, length) + "|";
      if (reader.unwatched_line == text) {
        EXPECT_EQ(length, reader.unwatched_length);
        unwatched += std::string(text, length) + "|";
      }
    }
    EXPECT_EQ(every, given);
    EXPECT_EQ(watch_plain ? every : "a\n|\x82\xa0\n|b\n|c\0d\n|g|"s, watched);
    EXPECT_EQ(watch_plain ? "" : "e f\n|", unwatched);
  }
}

}  // namespace
