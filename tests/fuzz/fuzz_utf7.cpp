// Fuzzes the UTF-7 decoder of the shortcuts' Unicode addresses: a text that
// decodes gives at most a unit a byte, encodes back to a text that decodes
// to the same units, and makes an ASCII address; one that does not decode
// leaves nothing behind.
#include <stdint.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"
#include "internet_shortcut.h"
#include "unicode.h"

// The UTF-7 form of |wide|: ASCII but "+" as it is, "+" as "+-", every other
// run in base64, each ended by "-".
static std::string encode_utf7(const std::u16string& wide) {
  static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t at = 0; at < wide.size();) {
    if (wide[at] < 0x80 && wide[at] != u'+') {
      text.push_back((char)wide[at++]);
      continue;
    }
    if (wide[at] == u'+') {
      text += "+-";
      ++at;
      continue;
    }
    text.push_back('+');
    uint32_t bits = 0;
    int held = 0;
    for (; at < wide.size() && wide[at] >= 0x80; ++at) {
      bits = bits << 16 | wide[at];
      held += 16;
      while (held >= 6) {
        held -= 6;
        text.push_back(kBase64[(bits >> held) & 0x3F]);
      }
    }
    if (held > 0) text.push_back(kBase64[(bits << (6 - held)) & 0x3F]);
    text.push_back('-');
  }
  return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string wide = u"<unset>";
  int decoded = decode_utf7((const char*)data, size, &wide);
  if (!decoded) {
    fuzz_check(wide.empty(), "a text that does not decode leaves nothing");
    return 0;
  }
  fuzz_check(wide.size() <= size, "a decoded text holds at most a unit a byte");
  if (memchr(data, '+', size) == nullptr) {
    fuzz_check(wide == std::u16string(data, data + size), "a text without + is itself");
  }
  std::string again = encode_utf7(wide);
  std::u16string back;
  fuzz_check(decode_utf7(again.data(), again.size(), &back) == 1, "its encoding decodes");
  fuzz_check(back == wide, "its encoding decodes to the same units");
  std::string uri = ascii_uri(wide);
  for (char c : uri) fuzz_check(c > 0 && (unsigned char)c < 0x80, "the address is ASCII, no NUL");
  return 0;
}
