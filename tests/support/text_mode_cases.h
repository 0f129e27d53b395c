// The cases of the Windows C runtime's streams that the POSIX streams copy:
// text-mode reading (CR LF, lone CR, 0x1A, lines across the buffers),
// text-mode and binary writing, binary reading and lines longer than the
// line limit. The unit tests hold the POSIX streams to them and nuvstreams.exe
// (tests/e2e/driver) holds the Windows runtime itself to them under Wine, so
// that the copy is checked against what it copies.
#ifndef NUV_TESTS_SUPPORT_TEXT_MODE_CASES_H
#define NUV_TESTS_SUPPORT_TEXT_MODE_CASES_H

#include <string>
#include <vector>

// Read in text mode ("r"), |on_disk| gives |want|; under Wine the runtime
// gives |wine|, the same bytes but where Wine's runtime departs from it.
struct TextReadCase {
  std::string on_disk;
  std::string want;
  std::string wine = want;
};

inline const TextReadCase kTextReadCases[] = {
    {"a\r\nb\r\n", "a\nb\n"},
    {"a\rb\r", "a\rb\r"},
    {"a\r\r\nb", "a\r\nb"},
    {"a\n\rb", "a\n\rb"},
    {"abc\x1a"
     "def\r\n",
     "abc"},
    {std::string("a\0b\r\n", 5), std::string("a\0b\n", 4)},
    {std::string(4095, 'x') + "\r\n" + "y", std::string(4095, 'x') + "\ny"},
    {std::string(4096, 'x') + "\r\n" + "y", std::string(4096, 'x') + "\ny"},
    {std::string(4096, 'x') + "\r", std::string(4096, 'x') + "\r"},
    // A CR and a 0x1A that end the runtime's 4096-byte buffer: Windows stops
    // at the 0x1A; Wine 8's msvcrt drops it and gives the LF after it.
    {std::string(4094, 'x') + "\r\x1a\n", std::string(4094, 'x') + "\r",
     std::string(4094, 'x') + "\r\n"},
    // The POSIX stream reads 65536 bytes at a time: a CR can end one piece.
    {std::string(65535, 'x') + "\r\ny", std::string(65535, 'x') + "\ny"},
    {std::string(65535, 'x') + "\r\ry", std::string(65535, 'x') + "\r\ry"},
    {std::string(65535, 'x') + "\r\x1a\n", std::string(65535, 'x') + "\r"},
    {std::string(65534, 'x') + "\r\x1a\n", std::string(65534, 'x') + "\r",
     std::string(65534, 'x') + "\r\n"},  // as above, in the runtime's 16th buffer
    {"a\r\n\r\n\r\rb\r\n", "a\n\n\r\rb\n"},
    {"", ""},
};

// |pieces| written one after the other with fputs to a stream opened with
// |mode| give |on_disk|.
struct WriteCase {
  const char* mode;
  std::vector<std::string> pieces;
  std::string on_disk;
};

inline const WriteCase kWriteCases[] = {
    {"w",
     {"a\nb\r\n", std::string(20000, 'z') + "\n"},
     "a\r\nb\r\r\n" + std::string(20000, 'z') + "\r\n"},
    {"wb", {"a\nb\r\n\x1a"}, "a\nb\r\n\x1a"},
};

// Read in binary ("rb"), every byte arrives.
inline const std::string kBinaryReadCases[] = {
    "",
    "a\r\nb\x1a\r\n",
    std::string("\0\r\n\x1a", 4),
    std::string(65536, 'x') + "\r\n\x1a",  // beyond the POSIX small-file stream
    std::string(300000, '\r'),
};

// A text-mode file whose first line is longer than the line limit (8192
// bytes with its terminator, as fgets takes it): the line arrives in pieces.
inline const std::string kLongLineSource = std::string(8193, 'a') + "\r\nb\r\n";
inline const std::vector<std::string> kLongLinePieces = {std::string(8191, 'a'), "aa\n", "b\n"};
enum { kLongLineLimit = 8192 };

#endif  // NUV_TESTS_SUPPORT_TEXT_MODE_CASES_H
