// The shell side of the platform on Windows: message box, module path,
// special folders, folder listing and the shell link object.
#include <windows.h>
#include <shlobj.h>
#include <shlguid.h>
#include <string.h>

#include <new>

#include "platform.h"

const char kPathSeparator = '\\';

void show_message(const char* caption, const char* text) {
  MessageBoxA(NULL, text, caption, MB_OK);
}

int get_module_path(char* path, size_t size) {
  if (size == 0) return 0;
  // A path that fills the whole buffer was cut (and, before Windows Vista,
  // left without its terminator).
  DWORD length = GetModuleFileNameA(NULL, path, (DWORD)size);
  if (length == 0 || length >= size) {
    path[0] = '\0';
    return 0;
  }
  return 1;
}

FolderResult get_special_folder(SpecialFolder folder, char* path, size_t size) {
  if (size > 0) path[0] = '\0';
  int csidl = folder == kFavoritesFolder ? CSIDL_FAVORITES : CSIDL_STARTUP;
  LPITEMIDLIST items = NULL;
  HRESULT located = SHGetSpecialFolderLocation(GetDesktopWindow(), csidl, &items);
  if (located != S_OK) {
    CoTaskMemFree(items);
    return kFolderNoLocation;
  }
  // SHGetPathFromIDListA writes up to MAX_PATH bytes whatever the caller has.
  char found[MAX_PATH] = "";
  BOOL converted = SHGetPathFromIDListA(items, found);
  CoTaskMemFree(items);
  if (converted != TRUE) return kFolderNoPath;
  size_t length = strlen(found);
  if (length >= size) return kFolderNoPath;
  memcpy(path, found, length + 1);
  return kFolderFound;
}

struct Listing {
  HANDLE handle;
};

static void fill_entry(const WIN32_FIND_DATAA& data, ListingEntry* entry) {
  entry->attributes = data.dwFileAttributes;
  size_t length = strnlen(data.cFileName, sizeof entry->name - 1);
  memcpy(entry->name, data.cFileName, length);
  entry->name[length] = '\0';
}

Listing* find_first(const char* pattern, ListingEntry* entry) {
  WIN32_FIND_DATAA data;
  HANDLE handle = FindFirstFileA(pattern, &data);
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
  WIN32_FIND_DATAA data;
  if (!FindNextFileA(listing->handle, &data)) return 0;
  fill_entry(data, entry);
  return 1;
}

void find_close(Listing* listing) {
  FindClose(listing->handle);
  delete listing;
}

// ShellLink and PersistFile stand for the COM interfaces themselves.
static IShellLinkA* shell_link(ShellLink* link) {
  return reinterpret_cast<IShellLinkA*>(link);
}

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
  HRESULT result = CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER,
                                    IID_IShellLinkA, &object);
  if (result != S_OK) {
    if (object != nullptr) static_cast<IUnknown*>(object)->Release();
    *link = nullptr;
    return 0;
  }
  *link = reinterpret_cast<ShellLink*>(static_cast<IShellLinkA*>(object));
  return 1;
}

// Wine's SetPath answers S_FALSE for a target that does not exist; that,
// like every other code but S_OK, is a failure here.
int link_set_path(ShellLink* link, const char* path) {
  return shell_link(link)->SetPath(path) == S_OK;
}

int link_set_arguments(ShellLink* link, const char* arguments) {
  return shell_link(link)->SetArguments(arguments) == S_OK;
}

int link_set_working_directory(ShellLink* link, const char* directory) {
  return shell_link(link)->SetWorkingDirectory(directory) == S_OK;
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

static_assert(sizeof(wchar_t) == sizeof(unsigned short),
              "UTF-16 code units are wchar_t on Windows");

int persist_save(PersistFile* persist, const unsigned short* path) {
  return persist_file(persist)->Save(reinterpret_cast<LPCOLESTR>(path), TRUE) == S_OK;
}

void persist_release(PersistFile* persist) { persist_file(persist)->Release(); }

void link_release(ShellLink* link) { shell_link(link)->Release(); }
