// Code page 932 on POSIX, as Windows has it: to it through the table both
// builds share (sjis_table.h), from it through glibc's CP932 with the few
// characters where the two differ given their Windows meaning, so that both
// builds turn the same text into the same bytes. Composition is utf8proc's
// and IDNA libidn2's.
// Portable POSIX with an iconv that has glibc's CP932, whose departures
// from Windows are the ones mended here.
#include <iconv.h>
#include <idn2.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <utf8proc.h>

#include <string>

#include "platform.h"
#include "sjis.h"
#include "sjis_table.h"
#include "unicode.h"

// Windows' code page 932 has five single-byte characters that glibc's CP932
// lacks: 0x80 is U+0080, 0xA0 and 0xFD to 0xFF are U+F8F0 to U+F8F3. The
// Unicode character of |byte|, or 0 when it is none of them.
static uint16_t windows_only_unit(unsigned char byte) {
  if (byte == 0x80) return 0x0080;
  if (byte == 0xA0) return 0xF8F0;
  return byte >= 0xFD ? (uint16_t)(0xF8F1 + (byte - 0xFD)) : 0;
}

int wide_span_to_ansi(const unsigned short* wide, int count, char* ansi, int size) {
  return sjis_from_units(wide, count, ansi, size);
}

int wide_to_ansi(const unsigned short* wide, char* ansi, int size) {
  size_t count = 0;
  while (wide[count] != 0) ++count;
  if (count >= 0x7FFFFFFF) return 0;
  return wide_span_to_ansi(wide, (int)count + 1, ansi, size);  // the terminator with it
}

// Converts the |length| CP932 bytes at |in| through |converter| (CP932 to
// UTF-16LE) into |out|, |size| bytes, and gives the five characters that
// glibc lacks (see windows_only_unit) their Windows meaning. The bytes
// written, or -1 when |in| is not CP932 or the result does not fit.
static long convert_from_cp932(iconv_t converter, const char* in, size_t length, char* out,
                               size_t size) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  size_t written = 0, run = 0, at = 0;
  for (;;) {
    uint16_t unit = 0;
    while (at < length && (unit = windows_only_unit((unsigned char)in[at])) == 0) {
      unsigned char byte = (unsigned char)in[at];
      at += is_sjis_lead(byte) && at + 1 < length ? 2 : 1;  // a trail byte is never one of the five
    }
    char* in_at = const_cast<char*>(in + run);
    char* out_at = out + written;
    size_t in_left = at - run, out_left = size - written;
    if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == (size_t)-1) return -1;
    written = size - out_left;
    if (at >= length) return (long)written;
    if (size - written < 2) return -1;
    out[written++] = (char)(unit & 0xFF);
    out[written++] = (char)(unit >> 8);
    run = ++at;
  }
}

int ansi_to_wide(const char* ansi, unsigned short* wide, int size) {
  size_t length = strlen(ansi) + 1;
  // Every CP932 byte gives at most one code unit.
  unsigned short* units = static_cast<unsigned short*>(malloc(length * sizeof *units));
  if (units == nullptr) return 0;
  static iconv_t converter = iconv_open("UTF-16LE", "CP932");
  long bytes = converter == (iconv_t)-1 ? -1
                                        : convert_from_cp932(converter, ansi, length, (char*)units,
                                                             length * sizeof *units);
  int count = bytes < 0 ? 0 : (int)(bytes / 2);
  int result = count;
  if (size != 0) {
    if (count > size) {
      result = 0;
    } else {
      memcpy(wide, units, (size_t)count * sizeof *units);
    }
  }
  free(units);
  return result;
}

// The UTF-8 form of the |count| UTF-16 units at |wide| into |*text|: 0 when
// they hold a surrogate without its partner, which has none.
static int strict_utf8(const unsigned short* wide, int count, std::string* text) {
  for (int i = 0; i < count; ++i) {
    if (wide[i] >= 0xDC00 && wide[i] <= 0xDFFF) return 0;
    if (wide[i] >= 0xD800 && wide[i] <= 0xDBFF) {
      if (i + 1 >= count || wide[i + 1] < 0xDC00 || wide[i + 1] > 0xDFFF) return 0;
      ++i;
    }
  }
  append_utf8(reinterpret_cast<const char16_t*>(wide), (size_t)count, text);
  return 1;
}

// Copies the UTF-16 form of the UTF-8 |text| into |out|, |size| units: the
// count, or 0 when it does not fit.
static int copy_utf16(const char* text, size_t length, unsigned short* out, int size) {
  std::u16string wide;
  append_utf16(text, length, &wide);
  if (wide.empty() || wide.size() > (size_t)size) return 0;
  memcpy(out, wide.data(), wide.size() * sizeof *out);
  return (int)wide.size();
}

int normalize_nfc(const unsigned short* wide, int count, unsigned short* out, int size) {
  std::string text;
  if (count <= 0 || !strict_utf8(wide, count, &text)) return 0;
  utf8proc_uint8_t* composed = nullptr;
  utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                         (utf8proc_ssize_t)text.size(), &composed,
                                         (utf8proc_option_t)(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  int written = length > 0 ? copy_utf16((const char*)composed, (size_t)length, out, size) : 0;
  free(composed);
  return written;
}

int idn_to_ascii(const unsigned short* wide, int count, unsigned short* out, int size) {
  std::string host;
  if (count <= 0 || !strict_utf8(wide, count, &host) || host.find('\0') != std::string::npos) {
    return 0;
  }
  // IDNA2003's mapping, as Windows has it: ß becomes "ss", not a label of
  // its own.
  char* ascii = nullptr;
  if (idn2_to_ascii_8z(host.c_str(), &ascii, IDN2_NFC_INPUT | IDN2_TRANSITIONAL) != IDN2_OK) {
    return 0;
  }
  int written = copy_utf16(ascii, strlen(ascii), out, size);
  idn2_free(ascii);
  return written;
}
