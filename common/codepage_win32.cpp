// Code page 932 and the UTF-16 form of names on Windows: the system's own
// conversions, with no look-alike mappings, composition and IDNA.
#include <windows.h>

#include <string.h>

#include "platform.h"
#include "unicode.h"
#include "wide_win32.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 code units are wchar_t on Windows");

std::wstring wide_from_utf8(const char* text) {
  std::u16string units;
  append_utf16(text, strlen(text), &units);
  return std::wstring(units.begin(), units.end());
}

std::string utf8_from_wide(const wchar_t* wide, size_t length) {
  std::string text;
  append_utf8(reinterpret_cast<const char16_t*>(wide), length, &text);
  return text;
}

std::wstring wide_path(const char* path) {
  std::wstring wide = wide_from_utf8(path);
  if (wide.size() < MAX_PATH || wide.compare(0, 4, L"\\\\?\\") == 0) return wide;
  // Windows takes a \\?\ path as it stands: no "/" becomes a separator and
  // no ".." is resolved. The full path, as the system would make it, is
  // what gets the prefix; a relative path becomes absolute on the way.
  DWORD needed = GetFullPathNameW(wide.c_str(), 0, NULL, NULL);
  if (needed == 0) return wide;
  std::wstring full(needed, L'\0');
  DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], NULL);
  if (length == 0 || length >= needed) return wide;
  full.resize(length);
  if (full.size() > 2 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
  if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return wide;
}

std::wstring verbatim_path(const char* path) {
  std::wstring wide = wide_from_utf8(path);
  if (wide.compare(0, 4, L"\\\\?\\") == 0) return wide;
  bool drive = wide.size() > 2 && wide[1] == L':' && wide[2] == L'\\';
  bool share =
      wide.size() > 2 && wide.compare(0, 2, L"\\\\") == 0 && wide[2] != L'.' && wide[2] != L'?';
  // The system would resolve these; the \\?\ form would not.
  bool plain = wide.find(L'/') == std::wstring::npos && wide.find(L"\\.\\") == std::wstring::npos &&
               wide.find(L"\\..\\") == std::wstring::npos;
  if (!plain || !(drive || share)) return wide_path(path);
  return drive ? L"\\\\?\\" + wide : L"\\\\?\\UNC\\" + wide.substr(2);
}

int wide_to_ansi(const unsigned short* wide, char* ansi, int size) {
  return WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(wide), -1,
                             ansi, size, "?", NULL);
}

int wide_span_to_ansi(const unsigned short* wide, int count, char* ansi, int size) {
  return WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(wide), count,
                             ansi, size, "?", NULL);
}

int ansi_to_wide(const char* ansi, unsigned short* wide, int size) {
  return MultiByteToWideChar(kShiftJis, 0, ansi, -1, reinterpret_cast<LPWSTR>(wide), size);
}

int normalize_nfc(const unsigned short* wide, int count, unsigned short* out, int size) {
  int written = NormalizeString(NormalizationC, reinterpret_cast<LPCWSTR>(wide), count,
                                reinterpret_cast<LPWSTR>(out), size);
  return written > 0 ? written : 0;
}

int idn_to_ascii(const unsigned short* wide, int count, unsigned short* out, int size) {
  int written =
      IdnToAscii(0, reinterpret_cast<LPCWSTR>(wide), count, reinterpret_cast<LPWSTR>(out), size);
  return written > 0 ? written : 0;
}
