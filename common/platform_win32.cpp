// The shell side of the platform on Windows: message box, module path,
// special folders, folder listing and the shell link object, each through
// the system's UTF-16 calls.
// windows.h first: the shell headers need its types.
#include <windows.h>

#include <shlguid.h>
#include <shlobj.h>
#include <string.h>

#include <new>

#include "platform.h"
#include "wide_win32.h"

const char kPathSeparator = '\\';

void show_message(const char* caption, const char* text) {
  MessageBoxW(NULL, wide_from_utf8(text).c_str(), wide_from_utf8(caption).c_str(), MB_OK);
}

int get_module_path(std::string* path) {
  path->clear();
  // A path that fills the whole buffer may have been cut: the buffer grows
  // until it holds the path with room to spare, up to the longest path
  // Windows has.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(NULL, &buffer[0], (DWORD)buffer.size());
    if (length == 0) return 0;
    if (length < buffer.size()) {
      *path = utf8_from_wide(buffer.data(), length);
      return 1;
    }
    if (buffer.size() > 32768) return 0;
    buffer.resize(buffer.size() * 2);
  }
}

FolderResult get_special_folder(SpecialFolder folder, std::string* path) {
  path->clear();
  int csidl = folder == kFavoritesFolder ? CSIDL_FAVORITES : CSIDL_STARTUP;
  LPITEMIDLIST items = NULL;
  HRESULT located = SHGetSpecialFolderLocation(GetDesktopWindow(), csidl, &items);
  if (located != S_OK) {
    CoTaskMemFree(items);
    return kFolderNoLocation;
  }
  // SHGetPathFromIDListW writes up to MAX_PATH units whatever the caller has.
  wchar_t found[MAX_PATH] = L"";
  BOOL converted = SHGetPathFromIDListW(items, found);
  CoTaskMemFree(items);
  if (converted != TRUE || found[0] == L'\0') return kFolderNoPath;
  *path = utf8_from_wide(found, wcslen(found));
  return kFolderFound;
}

struct Listing {
  HANDLE handle;
};

static void fill_entry(const WIN32_FIND_DATAW& data, ListingEntry* entry) {
  entry->attributes = data.dwFileAttributes;
  // cFileName holds at most 259 units, which always fit the entry's name.
  std::string name = utf8_from_wide(data.cFileName, wcsnlen(data.cFileName, MAX_PATH - 1));
  memcpy(entry->name, name.c_str(), name.size() + 1);
}

Listing* find_first(const char* pattern, ListingEntry* entry) {
  WIN32_FIND_DATAW data;
  HANDLE handle = FindFirstFileW(wide_path(pattern).c_str(), &data);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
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

// ShellLink and PersistFile stand for the COM interfaces themselves.
static IShellLinkW* shell_link(ShellLink* link) { return reinterpret_cast<IShellLinkW*>(link); }

static IPersistFile* persist_file(PersistFile* persist) {
  return reinterpret_cast<IPersistFile*>(persist);
}

void com_initialize() {
  // Already initialised or not, the link object's creation tells.
  CoInitialize(NULL);
}

void com_uninitialize() { CoUninitialize(); }

int create_shell_link(ShellLink** link) {
  void* object = nullptr;
  HRESULT result =
      CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object);
  if (result != S_OK) {
    if (object != nullptr) static_cast<IUnknown*>(object)->Release();
    *link = nullptr;
    return 0;
  }
  *link = reinterpret_cast<ShellLink*>(static_cast<IShellLinkW*>(object));
  return 1;
}

// Wine's SetPath answers S_FALSE for a target that does not exist; that,
// like every other code but S_OK, is a failure here.
int link_set_path(ShellLink* link, const char* path) {
  return shell_link(link)->SetPath(wide_from_utf8(path).c_str()) == S_OK;
}

int link_set_arguments(ShellLink* link, const char* arguments) {
  return shell_link(link)->SetArguments(wide_from_utf8(arguments).c_str()) == S_OK;
}

int link_set_working_directory(ShellLink* link, const char* directory) {
  return shell_link(link)->SetWorkingDirectory(wide_from_utf8(directory).c_str()) == S_OK;
}

int link_query_persist(ShellLink* link, PersistFile** persist) {
  void* object = nullptr;
  HRESULT result = shell_link(link)->QueryInterface(IID_IPersistFile, &object);
  if (result != S_OK) {
    if (object != nullptr) static_cast<IUnknown*>(object)->Release();
    *persist = nullptr;
    return 0;
  }
  *persist = reinterpret_cast<PersistFile*>(static_cast<IPersistFile*>(object));
  return 1;
}

// The shortcut is saved beside the old one and put in its place in one step,
// so that a failed or killed run never leaves half a link in the Startup
// folder.
int persist_save(PersistFile* persist, const char* path) {
  std::wstring wide = wide_path(path);
  std::wstring temporary = temporary_beside(path);
  if (persist_file(persist)->Save(temporary.c_str(), TRUE) != S_OK) {
    DeleteFileW(temporary.c_str());
    return 0;
  }
  return replace_with(temporary, wide);
}

void persist_release(PersistFile* persist) { persist_file(persist)->Release(); }

void link_release(ShellLink* link) { shell_link(link)->Release(); }
