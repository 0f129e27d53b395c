// The shell side of the platform on Windows: message box, module path and
// folder listing, each through the system's UTF-16 calls.
#include <windows.h>

#include <string.h>

#include <new>

#include "platform.h"
#include "wide_win32.h"

const char kPathSeparator = '\\';

void show_message(const char* caption, const char* text, MessageIcon icon) {
  UINT style = MB_OK | (icon == kIconWarning ? MB_ICONWARNING : MB_ICONINFORMATION);
  MessageBoxW(NULL, wide_from_utf8(text).c_str(), wide_from_utf8(caption).c_str(), style);
}

int get_module_path(std::string* path) {
  path->clear();
  // A path that fills the whole buffer may have been cut: the buffer grows
  // until it holds the path with room to spare, up to the longest path
  // Windows has (32767 units in the \\?\ form).
  enum { kLongestPath = 32768 };
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(NULL, &buffer[0], (DWORD)buffer.size());
    if (length == 0) return 0;
    if (length < buffer.size()) {
      *path = utf8_from_wide(buffer.data(), length);
      return 1;
    }
    if (buffer.size() > kLongestPath) return 0;
    buffer.resize(buffer.size() * 2);
  }
}

struct Listing {
  HANDLE handle;
};

static_assert(kListingNameUnits == MAX_PATH - 1, "a listed name fills cFileName at most");

static void fill_entry(const WIN32_FIND_DATAW& data, ListingEntry* entry) {
  entry->attributes = data.dwFileAttributes;
  // cFileName holds at most kListingNameUnits units, which always fit the
  // entry's name.
  std::string name = utf8_from_wide(data.cFileName, wcsnlen(data.cFileName, kListingNameUnits));
  memcpy(entry->name, name.c_str(), name.size() + 1);
}

// Windows gives every attribute with the name, whatever |detail| asks for.
// The basic information leaves out the short 8.3 name, which nothing reads,
// and the large fetch asks for many entries a call (bench: export).
Listing* find_first(const char* pattern, ListingDetail, ListingEntry* entry) {
  note_system_error(0);
  WIN32_FIND_DATAW data;
  // The folder is one the walk found, under its listed name.
  HANDLE handle = FindFirstFileExW(verbatim_path(pattern).c_str(), FindExInfoBasic, &data,
                                   FindExSearchNameMatch, NULL, FIND_FIRST_EX_LARGE_FETCH);
  if (handle == INVALID_HANDLE_VALUE) {
    note_system_error(GetLastError());
    return nullptr;
  }
  Listing* listing = new (std::nothrow) Listing;
  if (listing == nullptr) {
    FindClose(handle);
    return nullptr;
  }
  listing->handle = handle;
  fill_entry(data, entry);
  return listing;
}

int find_next(Listing* listing, ListingEntry* entry) {
  WIN32_FIND_DATAW data;
  if (!FindNextFileW(listing->handle, &data)) return 0;
  fill_entry(data, entry);
  return 1;
}

void find_close(Listing* listing) {
  FindClose(listing->handle);
  delete listing;
}

// The entry is opened under the name the listing gave, as it stands, as
// _wfopen(path, L"rb") opens it; a device (Z:\\dev\\zero under Wine), a pipe
// or a console is no file to read. A shortcut is a few hundred bytes: one
// ReadFile takes it whole, and one that gives fewer bytes than asked has
// reached the end of a disk file.
int read_listed_file(Listing*, const ListingEntry*, const char* path, std::string* bytes) {
  bytes->clear();
  HANDLE file =
      CreateFileW(verbatim_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return 0;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return 0;
  }
  char piece[4096];
  int whole = 1;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, piece, sizeof piece, &got, NULL)) {
      whole = 0;
      break;
    }
    bytes->append(piece, got);
    if (got < sizeof piece) break;
  }
  CloseHandle(file);
  return whole;
}
