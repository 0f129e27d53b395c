// Internet shortcut files (.url): the URL of the [InternetShortcut] section,
// or the Unicode one of [InternetShortcut.W] where that section lost it.
#include "internet_shortcut.h"

#include <string.h>

#include "line_reader.h"
#include "line_utils.h"
#include "platform.h"
#include "sjis.h"
#include "unicode.h"

static int starts_with_ignoring_case(const char* text, const char* prefix, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (fold_ascii_case(text[i]) != fold_ascii_case(prefix[i])) return 0;
    if (text[i] == '\0') return 1;
  }
  return 1;
}

// The sections the reader looks in: the address in the ANSI code page of
// the machine that wrote the file, and its Unicode form, UTF-7 encoded,
// which Windows adds when that code page cannot hold the address.
enum Section { kOtherSection, kAnsiSection, kWideSection };

static Section section_of(const char* line) {
  static const char kAnsi[] = "[InternetShortcut]";
  static const char kWide[] = "[InternetShortcut.W]";
  if (starts_with_ignoring_case(line, kAnsi, sizeof kAnsi - 1)) return kAnsiSection;
  if (starts_with_ignoring_case(line, kWide, sizeof kWide - 1)) return kWideSection;
  return kOtherSection;
}

// The URLs found in a shortcut: the first of each section, when there is one.
struct ShortcutUrls {
  bool has_ansi = false, has_wide = false;
  std::string ansi, wide;
};

// Scans the |length| bytes at |bytes|, a whole .url file, for the URLs. A
// section runs from its header to the next line that begins with "[", which
// is looked at as a header in its turn; the URL of a section is its first
// line whose key begins with "URL", wherever it stands there (Windows writes
// IDList= and others before it). The lines are those of the file opened in
// binary, as the browser reads it: a CR LF stays, 0x1A is a byte like any
// other, a line longer than kLineLimit - 1 bytes comes in pieces.
static void scan_for_urls(const char* bytes, size_t length, ShortcutUrls* urls) {
  // One reader for every shortcut of an export: its buffer is not set up
  // again for each of a hundred thousand small files (bench: export).
  static LineReader reader;
  reader_start_binary(&reader, bytes, length);
  Section section = kOtherSection;
  char* line;
  size_t text_length;
  while (reader_line(&reader, &line, &text_length) > 0) {
    if (line[0] == '[') {
      section = section_of(line);
      continue;
    }
    bool* has = section == kAnsiSection   ? &urls->has_ansi
                : section == kWideSection ? &urls->has_wide
                                          : nullptr;
    if (has == nullptr || *has) continue;
    // A NUL that the line holds ends it, as it always has for the browser.
    size_t text = strip_line_end(line, text_length);
    size_t key_length, value_length;
    char* value;
    if (split_key_value_in_place(line, text, '=', &key_length, &value, &value_length) &&
        starts_with_ignoring_case(line, "URL", 3)) {
      *has = true;
      (section == kAnsiSection ? urls->ansi : urls->wide).assign(value, value_length);
    }
  }
}

// Whether |ansi| is, byte for byte, the code page 932 form of |address|, with
// an exact mapping for every character: what a Japanese Windows wrote.
static bool is_sjis_form(const std::string& ansi, const std::u16string& address) {
  if (address.empty()) return ansi.empty();
  const unsigned short* units = reinterpret_cast<const unsigned short*>(address.data());
  std::string sjis(2 * address.size(), '\0');
  int written = wide_span_to_ansi(units, (int)address.size(), &sjis[0], (int)sjis.size());
  sjis.resize(written > 0 ? (size_t)written : 0);
  if (sjis != ansi) return false;
  // "?" in place of a character that has no mapping does not read back.
  std::u16string back(sjis.size() + 1, u'\0');
  int count =
      ansi_to_wide(sjis.c_str(), reinterpret_cast<unsigned short*>(&back[0]), (int)back.size());
  return count > 0 && back.compare(0, (size_t)count - 1, address) == 0 &&
         (size_t)count - 1 == address.size();
}

// Appends the percent-encoded UTF-8 bytes of the |count| units at |wide| to
// |uri|; ASCII stays as it is, but U+0000, which would end the line.
static void append_percent_utf8(const char16_t* wide, size_t count, std::string* uri) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string utf8;
  for (size_t i = 0; i < count; ++i) {
    char16_t unit = wide[i];
    bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && wide[i + 1] >= 0xDC00 &&
                wide[i + 1] <= 0xDFFF;
    utf8.clear();
    if (unit >= 0xD800 && unit <= 0xDFFF && !pair) {
      utf8 = "\xEF\xBF\xBD";  // a lone surrogate is U+FFFD, as browsers have it
    } else {
      append_utf8(wide + i, pair ? 2 : 1, &utf8);
    }
    if (pair) ++i;
    for (unsigned char byte : utf8) {
      if (byte >= 0x80 || byte == 0) {
        uri->push_back('%');
        uri->push_back(kHex[byte >> 4]);
        uri->push_back(kHex[byte & 0x0F]);
      } else {
        uri->push_back((char)byte);
      }
    }
  }
}

static bool is_host_name_unit(unsigned short unit) {
  return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') ||
         (unit >= '0' && unit <= '9') || unit == '-';
}

static bool is_label_dot(char16_t unit) {
  return unit == u'.' || unit == 0x3002 || unit == 0xFF0E || unit == 0xFF61;
}

// Appends the ASCII form of the host |host| to |uri|: each label that is not
// ASCII by IDNA, the dots as "."; the host percent-encoded when a label does
// not convert.
static void append_host(const std::u16string& host, std::string* uri) {
  std::string ascii;
  size_t label = 0;
  for (size_t at = 0; at <= host.size(); ++at) {
    if (at < host.size() && !is_label_dot(host[at])) continue;
    bool plain = true;
    for (size_t i = label; i < at; ++i) plain = plain && host[i] < 0x80;
    if (plain) {
      append_percent_utf8(host.data() + label, at - label, &ascii);
    } else {
      unsigned short converted[256];
      int count = idn_to_ascii(reinterpret_cast<const unsigned short*>(host.data() + label),
                               (int)(at - label), converted, 256);
      // Only letters, digits and "-" make a host name: IdnToAscii without
      // flags lets a character that maps to a space through.
      bool name = count > 0;
      for (int i = 0; i < count; ++i) name = name && is_host_name_unit(converted[i]);
      if (!name) {
        append_percent_utf8(host.data(), host.size(), uri);
        return;
      }
      for (int i = 0; i < count; ++i) ascii.push_back((char)converted[i]);
    }
    if (at < host.size()) ascii.push_back('.');
    label = at + 1;
  }
  uri->append(ascii);
}

// Whether |unit| may stand in a scheme: a letter, and after the first also a
// digit, "+", "-" or ".".
static bool is_scheme_unit(char16_t unit, bool first) {
  if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')) return true;
  return !first && ((unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'.');
}

std::string ascii_uri(const std::u16string& address) {
  // scheme "://" [userinfo "@"] host [":" port], then the rest.
  size_t at = 0;
  while (at < address.size() && is_scheme_unit(address[at], at == 0)) ++at;
  std::string uri;
  if (at == 0 || address.compare(at, 3, u"://") != 0) {
    append_percent_utf8(address.data(), address.size(), &uri);
    return uri;
  }
  size_t host = at + 3;
  size_t end = address.find_first_of(u"/?#\\", host);
  if (end == std::u16string::npos) end = address.size();
  size_t at_sign = address.find_last_of(u'@', end - 1);
  if (at_sign != std::u16string::npos && at_sign >= host) host = at_sign + 1;
  size_t port = end;
  size_t colon = address.find_last_of(u':', end - 1);
  if (colon != std::u16string::npos && colon >= host && address[host] != u'[') {
    bool digits = true;
    for (size_t i = colon + 1; i < end; ++i)
      digits = digits && address[i] >= u'0' && address[i] <= u'9';
    if (digits) port = colon;
  }
  append_percent_utf8(address.data(), host, &uri);
  append_host(address.substr(host, port - host), &uri);
  append_percent_utf8(address.data() + port, address.size() - port, &uri);
  return uri;
}

int read_internet_shortcut(const char* bytes, size_t length, std::string* url) {
  url->clear();
  ShortcutUrls urls;
  scan_for_urls(bytes, length, &urls);
  // The Unicode address, when it decodes, unless the ANSI line is its exact
  // Shift-JIS form: then that line, as the browser has always read it.
  std::u16string address;
  if (urls.has_wide && decode_utf7(urls.wide.data(), urls.wide.size(), &address) &&
      !address.empty()) {
    *url = urls.has_ansi && is_sjis_form(urls.ansi, address) ? urls.ansi : ascii_uri(address);
    return 1;
  }
  if (urls.has_ansi) *url = urls.ansi;
  return urls.has_ansi;
}
