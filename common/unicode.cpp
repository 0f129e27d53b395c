// UTF-8, UTF-16 and the way to Shift-JIS through the platform's code page.
#include "unicode.h"

#include <string.h>

#include "platform.h"

static bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

size_t decode_utf8(const unsigned char* p, size_t left, uint32_t* code) {
  unsigned char first = p[0];
  if (first < 0x80) {
    *code = first;
    return 1;
  }
  if (first >= 0xC2 && first <= 0xDF && left >= 2 && is_continuation(p[1])) {
    *code = (first & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    return 2;
  }
  if (first >= 0xE0 && first <= 0xEF && left >= 3 && is_continuation(p[1]) &&
      is_continuation(p[2])) {
    uint32_t value = (first & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    if (value >= 0x800) {
      *code = value;
      return 3;
    }
  } else if (first >= 0xF0 && first <= 0xF4 && left >= 4 && is_continuation(p[1]) &&
             is_continuation(p[2]) && is_continuation(p[3])) {
    uint32_t value =
        (first & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    if (value >= 0x10000 && value <= 0x10FFFF) {
      *code = value;
      return 4;
    }
  }
  *code = 0xFFFD;
  return 1;
}

void append_utf16(const char* text, size_t length, std::u16string* wide) {
  const unsigned char* p = (const unsigned char*)text;
  const unsigned char* end = p + length;
  while (p < end) {
    uint32_t code;
    p += decode_utf8(p, (size_t)(end - p), &code);
    if (code >= 0x10000) {
      code -= 0x10000;
      wide->push_back((char16_t)(0xD800 + (code >> 10)));
      wide->push_back((char16_t)(0xDC00 + (code & 0x3FF)));
    } else {
      wide->push_back((char16_t)code);
    }
  }
}

void append_utf8(const char16_t* wide, size_t length, std::string* text) {
  for (size_t i = 0; i < length; ++i) {
    uint32_t code = wide[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (wide[++i] - 0xDC00);
    }
    if (code < 0x80) {
      text->push_back((char)code);
    } else if (code < 0x800) {
      text->push_back((char)(0xC0 | code >> 6));
      text->push_back((char)(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      text->push_back((char)(0xE0 | code >> 12));
      text->push_back((char)(0x80 | (code >> 6 & 0x3F)));
      text->push_back((char)(0x80 | (code & 0x3F)));
    } else {
      text->push_back((char)(0xF0 | code >> 18));
      text->push_back((char)(0x80 | (code >> 12 & 0x3F)));
      text->push_back((char)(0x80 | (code >> 6 & 0x3F)));
      text->push_back((char)(0x80 | (code & 0x3F)));
    }
  }
}

std::string sjis_from_utf8(const char* text, size_t length) {
  std::u16string wide;
  append_utf16(text, length, &wide);
  // A Shift-JIS character takes at most two bytes for each UTF-16 unit.
  std::string sjis(wide.size() * 2 + 1, '\0');
  int written = wide_to_ansi(reinterpret_cast<const unsigned short*>(wide.c_str()), &sjis[0],
                             (int)sjis.size());
  sjis.resize(written > 0 ? (size_t)written - 1 : 0);
  return sjis;
}

std::string sjis_from_utf8(const std::string& text) {
  return sjis_from_utf8(text.data(), text.size());
}

std::string utf8_from_sjis(const char* text, size_t length) {
  std::string zero_ended(text, length);
  // Each Shift-JIS byte gives at most one UTF-16 unit.
  std::u16string wide(length + 1, u'\0');
  int count = ansi_to_wide(zero_ended.c_str(), reinterpret_cast<unsigned short*>(&wide[0]),
                           (int)wide.size());
  std::string utf8;
  if (count > 0) append_utf8(wide.data(), (size_t)count - 1, &utf8);
  return utf8;
}
