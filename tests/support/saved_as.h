// A source as an editor saves it in each encoding nuvprep reads, for the
// tests of every layer.
#ifndef NUV_TESTS_SUPPORT_SAVED_AS_H
#define NUV_TESTS_SUPPORT_SAVED_AS_H

#include <string>

#include "cp932.h"

enum Saved { kSavedSjis, kSavedUtf8, kSavedUtf8Bom, kSavedUtf16Le, kSavedUtf16Be };

inline const char* saved_name(Saved saved) {
  static const char* const names[] = {"Shift-JIS", "UTF-8", "UTF-8 with BOM", "UTF-16 LE",
                                      "UTF-16 BE"};
  return names[saved];
}

// The text |utf8| saved as |saved| (kSavedSjis by iconv: kIconvFailed for a
// character CP932 lacks), with its byte-order mark where it has one.
inline std::string saved_as(Saved saved, const std::string& utf8) {
  if (saved == kSavedSjis) return cp932_from_utf8(utf8);
  if (saved == kSavedUtf8) return utf8;
  if (saved == kSavedUtf8Bom) return "\xEF\xBB\xBF" + utf8;
  // The tests' UTF-8 is well formed: each character decoded by its length.
  std::u16string wide;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = (unsigned char)utf8[i];
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = code << 6 | ((unsigned char)utf8[i + k] & 0x3F);
    i += length;
    if (code >= 0x10000) {
      wide += (char16_t)(0xD800 + ((code - 0x10000) >> 10));
      wide += (char16_t)(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      wide += (char16_t)code;
    }
  }
  std::string bytes = saved == kSavedUtf16Le ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t unit : wide) {
    char low = (char)(unit & 0xFF), high = (char)(unit >> 8);
    bytes += saved == kSavedUtf16Le ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

#endif  // NUV_TESTS_SUPPORT_SAVED_AS_H
