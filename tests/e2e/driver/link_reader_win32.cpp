// nuvlinkread: reads a shortcut file back through the shell link object, so
// that the end-to-end tests can see what nuvlink saved.
//
//   nuvlinkread.exe <shortcut> <output-file>
//
// The output file receives the target path (as stored, SLGP_RAWPATH), the
// arguments and the working directory, in the ANSI code page, each followed
// by a LF. Exit code 0, or one of the codes below.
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
};

int read_link(const wchar_t* shortcut, FILE* output) {
  IShellLinkA* link = NULL;
  if (CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                       reinterpret_cast<void**>(&link)) != S_OK) {
    return kExitCreate;
  }
  int result = kExitLoad;
  IPersistFile* persist = NULL;
  if (link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)) == S_OK) {
    if (persist->Load(shortcut, STGM_READ) == S_OK) {
      char target[MAX_PATH] = "";
      char arguments[1024] = "";
      char directory[MAX_PATH] = "";
      // Each answers S_FALSE, its buffer left empty, when the link lacks it.
      link->GetPath(target, MAX_PATH, NULL, SLGP_RAWPATH);
      link->GetArguments(arguments, sizeof arguments);
      link->GetWorkingDirectory(directory, MAX_PATH);
      fprintf(output, "%s\n%s\n%s\n", target, arguments, directory);
      result = 0;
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
  if (args == NULL || count != 3) {
    fputs("usage: nuvlinkread <shortcut> <output-file>\n", stderr);
    return kExitUsage;
  }
  FILE* output = _wfopen(args[2], L"wb");
  if (output == NULL) return kExitOutput;
  CoInitialize(NULL);
  int result = read_link(args[1], output);
  CoUninitialize();
  if (fclose(output) != 0 && result == 0) result = kExitOutput;
  LocalFree(args);
  return result;
}
