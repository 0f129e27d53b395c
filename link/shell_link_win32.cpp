// The shell link object on Windows: IShellLinkW and its IPersistStream, the
// link saved to memory and its bytes written as every other output is.
// windows.h first: the shell headers need its types.
#include <windows.h>

#include <shlguid.h>
#include <shlobj.h>

#include <stdio.h>

#include "platform.h"
#include "shell_link.h"
#include "wide_win32.h"

// ShellLink and PersistStream stand for the COM interfaces themselves.
static IShellLinkW* shell_link(ShellLink* link) { return reinterpret_cast<IShellLinkW*>(link); }

static IPersistStream* persist_stream(PersistStream* persist) {
  return reinterpret_cast<IPersistStream*>(persist);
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

int link_query_persist(ShellLink* link, PersistStream** persist) {
  void* object = nullptr;
  HRESULT result = shell_link(link)->QueryInterface(IID_IPersistStream, &object);
  if (result != S_OK) {
    if (object != nullptr) static_cast<IUnknown*>(object)->Release();
    *persist = nullptr;
    return 0;
  }
  *persist = reinterpret_cast<PersistStream*>(static_cast<IPersistStream*>(object));
  return 1;
}

// IPersistFile::Save would open the name it is given even where something
// stands there already (a link to another file, another file's hard link):
// the link is saved to memory instead, the same bytes IPersistFile::Save
// writes, and they go through an output of the tool's own, whose new file
// is always created afresh, put in place of the old link in one step.
int persist_save(PersistStream* persist, const char* path) {
  IStream* stream = NULL;
  if (CreateStreamOnHGlobal(NULL, TRUE, &stream) != S_OK) return 0;
  HGLOBAL memory = NULL;
  HRESULT saved = persist_stream(persist)->Save(stream, TRUE);
  if (saved != S_OK) {
    // A Win32 error wrapped as an HRESULT is the system's code; any other
    // failure is given as it is, which the system's texts also name.
    note_system_error(HRESULT_FACILITY(saved) == FACILITY_WIN32 ? HRESULT_CODE(saved)
                      : FAILED(saved)                           ? (unsigned long)saved
                                                                : 0);
  }
  int ok = saved == S_OK && GetHGlobalFromStream(stream, &memory) == S_OK;
  // The stream's size, not the memory block's: the block may be larger.
  STATSTG status;
  ok = ok && stream->Stat(&status, STATFLAG_NONAME) == S_OK;
  const void* bytes = ok ? GlobalLock(memory) : NULL;
  size_t size = ok ? (size_t)status.cbSize.QuadPart : 0;
  Output* output = bytes != NULL ? open_output(path, "wb") : nullptr;
  // A short write leaves the stream's error flag, which the commit finds.
  if (output != nullptr) fwrite(bytes, 1, size, output_stream(output));
  ok = output != nullptr && commit_output(output);
  if (bytes != NULL) GlobalUnlock(memory);
  stream->Release();
  return ok;
}

void persist_release(PersistStream* persist) { persist_stream(persist)->Release(); }

void link_release(ShellLink* link) { shell_link(link)->Release(); }
