// The user's special folders on Windows, from the shell. A file of its own,
// linked only into the programs that ask for them: shell32 and ole32 cost
// every start that loads them, about 30 ms under Wine, and nuvprep and
// nuvcheck never ask.
// windows.h first: the shell headers need its types.
#include <windows.h>

#include <shlobj.h>

#include "platform.h"
#include "wide_win32.h"

// The user's local application data, as the environment names it: the
// place the other browsers' profiles are in.
static FolderResult get_local_app_data(std::string* path) {
  wchar_t found[32768];
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", found, sizeof found / sizeof found[0]);
  if (length == 0 || length >= sizeof found / sizeof found[0]) return kFolderNoLocation;
  *path = utf8_from_wide(found, length);
  return kFolderFound;
}

FolderResult get_special_folder(SpecialFolder folder, std::string* path) {
  path->clear();
  if (folder == kLocalAppDataFolder) return get_local_app_data(path);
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
