// The shell link object on Windows: IShellLinkW and its IPersistFile, the
// saved link put in place of the old one in one step.
// windows.h first: the shell headers need its types.
#include <windows.h>

#include <shlguid.h>
#include <shlobj.h>

#include "output_win32.h"
#include "shell_link.h"
#include "wide_win32.h"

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
  HRESULT saved = persist_file(persist)->Save(temporary.c_str(), TRUE);
  if (saved != S_OK) {
    // A Win32 error wrapped as an HRESULT is the system's code; any other
    // failure is given as it is, which the system's texts also name.
    note_system_error(HRESULT_FACILITY(saved) == FACILITY_WIN32 ? HRESULT_CODE(saved)
                      : FAILED(saved)                           ? (unsigned long)saved
                                                                : 0);
    DeleteFileW(temporary.c_str());
    return 0;
  }
  return replace_with(temporary, wide);
}

void persist_release(PersistFile* persist) { persist_file(persist)->Release(); }

void link_release(ShellLink* link) { shell_link(link)->Release(); }
