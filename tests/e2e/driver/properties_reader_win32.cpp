// nuvpropsread: reads a program's version resource and icon back through the
// calls Explorer uses for its Properties sheet, so that the end-to-end tests
// see what a user sees there.
//
//   nuvpropsread.exe <program> <output-file>
//
// The output file receives, in UTF-8, one line per language of the version
// resource's Translation list, "<language>/<code page> <name>=<value>" for
// each string below, then "icon <size> <width>x<height>" for each icon size
// loaded from the program's first icon. Exit code 0, or one of the codes below.
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

enum {
  kExitUsage = 2,
  kExitOutput = 3,
  kExitNoVersion = 4,
  kExitNoModule = 5,
};

const wchar_t* const kNames[] = {L"FileDescription", L"ProductName",     L"CompanyName",
                                 L"LegalCopyright",  L"FileVersion",     L"ProductVersion",
                                 L"InternalName",    L"OriginalFilename"};

void write_utf8(FILE* output, const wchar_t* text) {
  char utf8[4096];
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL) == 0) utf8[0] = 0;
  fputs(utf8, output);
}

int read_version(const wchar_t* program, FILE* output) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
  if (size == 0) return kExitNoVersion;
  void* data = malloc(size);
  if (data == NULL || !GetFileVersionInfoW(program, 0, size, data)) {
    free(data);
    return kExitNoVersion;
  }
  WORD* pairs = NULL;
  UINT length = 0;
  if (VerQueryValueW(data, L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pairs),
                     &length)) {
    for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) {
      for (const wchar_t* name : kNames) {
        wchar_t query[128];
        _snwprintf(query, sizeof query / sizeof query[0], L"\\StringFileInfo\\%04x%04x\\%ls",
                   pairs[i], pairs[i + 1], name);
        query[sizeof query / sizeof query[0] - 1] = 0;
        wchar_t* value = NULL;
        UINT count = 0;
        fprintf(output, "%04x/%u ", pairs[i], pairs[i + 1]);
        write_utf8(output, name);
        fputs("=", output);
        if (VerQueryValueW(data, query, reinterpret_cast<void**>(&value), &count) && value) {
          write_utf8(output, value);
        }
        fputs("\n", output);
      }
    }
  }
  free(data);
  return 0;
}

int read_icons(const wchar_t* program, FILE* output) {
  HMODULE module = LoadLibraryExW(program, NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (module == NULL) return kExitNoModule;
  fprintf(output, "icons %u\n", ExtractIconExW(program, -1, NULL, NULL, 0));
  static const int kSizes[] = {16, 32, 48, 256};
  for (int size : kSizes) {
    HICON icon = static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ICONINFO info = {};
    BITMAP bitmap = {};
    if (icon != NULL && GetIconInfo(icon, &info)) {
      GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    fprintf(output, "icon %d %ldx%ld\n", size, bitmap.bmWidth, bitmap.bmHeight);
    if (icon != NULL) DestroyIcon(icon);
  }
  FreeLibrary(module);
  return 0;
}

}  // namespace

// The paths come from GetCommandLineW so that no character is lost to the
// ANSI code page on the way in.
int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == NULL || count != 3) {
    fputs("usage: nuvpropsread <program> <output-file>\n", stderr);
    return kExitUsage;
  }
  FILE* output = _wfopen(args[2], L"wb");
  if (output == NULL) return kExitOutput;
  int result = read_version(args[1], output);
  if (result == 0) result = read_icons(args[1], output);
  fclose(output);
  LocalFree(args);
  return result;
}
