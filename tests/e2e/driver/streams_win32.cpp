// nuvstreams.exe: the cases of tests/support/text_mode_cases.h against the
// Windows C runtime's own streams (fopen, fread, fputs, fgets), run under
// Wine by the end-to-end tests. Works in its current folder; writes there
// streams.txt, one line per case, "<table> <row> ok" or what differed.
// Exit code 0 when every case holds, 1 when one does not, 2 when streams.txt
// cannot be written.
#include <stdio.h>

#include <string>

#include "text_mode_cases.h"

namespace {

// Every byte of the stream at |path| opened with |mode|, read in small
// pieces that cross the runtime's buffer in every way; "<cannot open>".
std::string read_all(const char* path, const char* mode) {
  FILE* file = fopen(path, mode);
  if (file == nullptr) return "<cannot open>";
  std::string text;
  char chunk[7];
  size_t count;
  while ((count = fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, count);
  fclose(file);
  return text;
}

bool write_bytes(const char* path, const std::string& bytes) {
  FILE* file = fopen(path, "wb");
  if (file == nullptr) return false;
  bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return fclose(file) == 0 && written;
}

// The bytes of |text| from |at| on, at most 8, in hex.
std::string hex_from(const std::string& text, size_t at) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = at; i < text.size() && i < at + 8; ++i) {
    unsigned char byte = (unsigned char)text[i];
    hex += std::string(hex.empty() ? "" : " ") + kDigits[byte >> 4] + kDigits[byte & 15];
  }
  return "[" + hex + "]";
}

// The outcome line of one case: "ok", or the sizes and the first offset at
// which |got| leaves |want|, with the bytes of each from there.
std::string outcome(const std::string& got, const std::string& want) {
  if (got == want) return "ok";
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return "differs at byte " + std::to_string(at) + ": " + std::to_string(got.size()) + " bytes " +
         hex_from(got, at) + ", want " + std::to_string(want.size()) + " bytes " +
         hex_from(want, at);
}

}  // namespace

int main() {
  FILE* report = fopen("streams.txt", "wb");
  if (report == nullptr) return 2;
  bool all_hold = true;
  auto line = [&](const char* table, size_t row, const std::string& result) {
    fputs((std::string(table) + " " + std::to_string(row) + " " + result + "\n").c_str(), report);
    all_hold = all_hold && result == "ok";
  };

  size_t row = 0;
  for (const TextReadCase& c : kTextReadCases) {
    line("text-read", row++,
         write_bytes("in.txt", c.on_disk) ? outcome(read_all("in.txt", "r"), c.wine)
                                          : "cannot write in.txt");
  }
  row = 0;
  for (const WriteCase& c : kWriteCases) {
    FILE* out = fopen("out.txt", c.mode);
    bool written = out != nullptr;
    for (const std::string& piece : c.pieces) written = written && fputs(piece.c_str(), out) >= 0;
    written = out != nullptr && fclose(out) == 0 && written;
    line("write", row++, written ? outcome(read_all("out.txt", "rb"), c.on_disk) : "cannot write");
  }
  row = 0;
  for (const std::string& bytes : kBinaryReadCases) {
    line("binary-read", row++,
         write_bytes("in.bin", bytes) ? outcome(read_all("in.bin", "rb"), bytes)
                                      : "cannot write in.bin");
  }
  std::string pieces;
  std::string want;
  if (write_bytes("long.txt", kLongLineSource)) {
    FILE* file = fopen("long.txt", "r");
    static char buffer[kLongLineLimit + 1];
    while (file != nullptr && fgets(buffer, kLongLineLimit, file) != nullptr) {
      pieces += std::string(buffer) + "|";
    }
    if (file != nullptr) fclose(file);
  }
  for (const std::string& piece : kLongLinePieces) want += piece + "|";
  line("long-line", 0, outcome(pieces, want));

  if (fclose(report) != 0) return 2;
  return all_hold ? 0 : 1;
}
