// The bench's Windows baseline: only the I/O of one tool's job, through the
// calls the tools use, so that the tool's time over this one's is what the
// tool adds under the same system. Not shipped; bench/run builds it.
//
//   nuvbaseline.exe [--read FILE]... [--list FOLDER] [--write FILE BYTES]... [--box]
//
// --read reads FILE whole; --list walks FOLDER and its sub-folders with
// FindFirstFileW and reads every .url file it lists; --write writes BYTES
// bytes to FILE; --box shows one message box at the end, as every run of a
// tool ends in one. Exit code 0, or 1 when a call failed.
#include <windows.h>

#include <stdlib.h>
#include <wchar.h>

#include <string>

namespace {

// The size of the pieces read and written: what a program written for speed
// would use, and more than the C runtime's 4 KiB stream buffer.
const DWORD kPiece = 64 * 1024;
char piece[kPiece];

bool read_whole(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD got = 0;
  bool ok;
  while ((ok = ReadFile(file, piece, kPiece, &got, NULL) != 0) && got > 0) {
  }
  CloseHandle(file);
  return ok;
}

bool ends_with_url(const wchar_t* name) {
  size_t length = wcslen(name);
  return length >= 4 && _wcsicmp(name + length - 4, L".url") == 0;
}

bool list_folder(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    std::wstring path = folder + L"\\" + found.cFileName;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0)
        ok = list_folder(path) && ok;
    } else if (ends_with_url(found.cFileName)) {
      ok = read_whole(path) && ok;
    }
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
  return ok;
}

bool write_bytes(const std::wstring& path, unsigned long long bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  while (ok && bytes > 0) {
    DWORD size = bytes < kPiece ? (DWORD)bytes : kPiece;
    DWORD written = 0;
    ok = WriteFile(file, piece, size, &written, NULL) && written == size;
    bytes -= size;
  }
  return CloseHandle(file) && ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  bool ok = true;
  bool box = false;
  for (int i = 1; i < argc; ++i) {
    if (wcscmp(argv[i], L"--read") == 0 && i + 1 < argc) {
      ok = read_whole(argv[++i]) && ok;
    } else if (wcscmp(argv[i], L"--list") == 0 && i + 1 < argc) {
      ok = list_folder(argv[++i]) && ok;
    } else if (wcscmp(argv[i], L"--write") == 0 && i + 2 < argc) {
      const wchar_t* path = argv[++i];
      ok = write_bytes(path, wcstoull(argv[++i], NULL, 10)) && ok;
    } else if (wcscmp(argv[i], L"--box") == 0) {
      box = true;
    } else {
      return 2;
    }
  }
  if (box) MessageBoxW(NULL, L"nuvbaseline", L"nuvbaseline", MB_OK | MB_ICONINFORMATION);
  return ok ? 0 : 1;
}
