// nuvlinkread: reads a shortcut file back through the shell link object, so
// that the end-to-end tests can see what nuvlink saved.
//
//   nuvlinkread.exe <shortcut> <output-file> [<copy>]
//
// The output file receives the target path, the arguments and the working
// directory, in UTF-8, each followed by a LF. The target is read from the
// link's item ID list: Wine keeps the path string of a link in the ANSI code
// page (café reads back as cafe), the ID list the real names. With <copy>,
// the link as loaded is saved there by IPersistFile::Save, the shell's own
// way of writing a link file, for the tests to compare bytes. Exit code 0,
// or one of the codes below.
// windows.h first: the shell headers need its types.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <stdio.h>

namespace {

enum {
  kExitUsage = 2,
  kExitOutput = 3,
  kExitCreate = 4,
  kExitLoad = 5,
  kExitCopy = 6,
};

void write_utf8(FILE* output, const wchar_t* text) {
  char utf8[4 * MAX_PATH * 4];
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL) == 0) utf8[0] = 0;
  fprintf(output, "%s\n", utf8);
}

int read_link(const wchar_t* shortcut, FILE* output, const wchar_t* copy) {
  IShellLinkW* link = NULL;
  if (CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                       reinterpret_cast<void**>(&link)) != S_OK) {
    return kExitCreate;
  }
  int result = kExitLoad;
  IPersistFile* persist = NULL;
  if (link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)) == S_OK) {
    if (persist->Load(shortcut, STGM_READ) == S_OK) {
      wchar_t target[MAX_PATH] = L"";
      wchar_t arguments[1024] = L"";
      wchar_t directory[MAX_PATH] = L"";
      LPITEMIDLIST items = NULL;
      // Each answers S_FALSE, its buffer left empty, when the link lacks it.
      if (link->GetIDList(&items) == S_OK && items != NULL) {
        SHGetPathFromIDListW(items, target);
        CoTaskMemFree(items);
      }
      link->GetArguments(arguments, sizeof arguments / sizeof arguments[0]);
      link->GetWorkingDirectory(directory, MAX_PATH);
      write_utf8(output, target);
      write_utf8(output, arguments);
      write_utf8(output, directory);
      result = copy == NULL || persist->Save(copy, TRUE) == S_OK ? 0 : kExitCopy;
    }
    persist->Release();
  }
  link->Release();
  return result;
}

}  // namespace

// The paths come from GetCommandLineW so that no character is lost to the
// ANSI code page on the way in.
int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == NULL || count < 3 || count > 4) {
    fputs("usage: nuvlinkread <shortcut> <output-file> [<copy>]\n", stderr);
    return kExitUsage;
  }
  FILE* output = _wfopen(args[2], L"wb");
  if (output == NULL) return kExitOutput;
  CoInitialize(NULL);
  int result = read_link(args[1], output, count == 4 ? args[3] : NULL);
  CoUninitialize();
  if (fclose(output) != 0 && result == 0) result = kExitOutput;
  LocalFree(args);
  return result;
}
