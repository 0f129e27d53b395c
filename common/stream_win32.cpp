// Text-mode streams and outputs replaced whole on Windows: the C runtime's
// streams opened through UTF-16 paths, and new files put in place of the old
// ones in one step.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <new>

#include "output_win32.h"
#include "platform.h"
#include "wide_win32.h"

// Whether |file| is a file on a disk: a device (Z:\dev\zero under Wine), a
// pipe or a console counts as a file that cannot be opened.
static bool on_disk(FILE* file) {
  return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) == FILE_TYPE_DISK;
}

// The C runtime's text mode is the one the tools' files are written in; it
// refuses to open a folder.
FILE* open_file(const char* path, const char* mode) {
  FILE* file = _wfopen(wide_path(path).c_str(), wide_from_utf8(mode).c_str());
  if (file != NULL && mode[0] == 'r' && !on_disk(file)) {
    fclose(file);
    return NULL;
  }
  return file;
}

int close_file(FILE* file) {
  // Wine's fclose does not report a failed final flush: flush and test first.
  int ok = fflush(file) == 0 && !ferror(file);
  if (fclose(file) != 0) ok = 0;
  return ok;
}

int get_file_size(const char* path, long long* size) {
  WIN32_FILE_ATTRIBUTE_DATA status;
  if (!GetFileAttributesExW(wide_path(path).c_str(), GetFileExInfoStandard, &status)) return 0;
  *size = (long long)((unsigned long long)status.nFileSizeHigh << 32 | status.nFileSizeLow);
  return 1;
}

// --- Outputs replaced whole ------------------------------------------------------

struct Output {
  FILE* stream;
  std::wstring temporary;
  std::wstring path;
};

// Whether the output at |path| could be written, found without emptying it:
// nothing there yet, or a file that opens for writing. A folder, a read-only
// file and one that another program holds open without sharing cannot be.
static bool can_replace(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

std::wstring temporary_beside(const char* path) {
  static unsigned runs = 0;
  char suffix[40];
  snprintf(suffix, sizeof suffix, ".%lu-%u.tmp", (unsigned long)GetCurrentProcessId(), ++runs);
  // The name is made whole before its form is chosen: a path just short of
  // MAX_PATH may need the \\?\ form once the suffix is on.
  return wide_path((std::string(path) + suffix).c_str());
}

Output* open_output(const char* path, const char* mode) {
  std::wstring wide = wide_path(path);
  if (!can_replace(wide)) return nullptr;
  bool text = strchr(mode, 'b') == nullptr;
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring temporary;
  for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = temporary_beside(path);
    handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  int fd =
      _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | (text ? _O_TEXT : _O_BINARY));
  FILE* stream = fd < 0 ? NULL : _fdopen(fd, text ? "w" : "wb");
  Output* output = stream == NULL ? nullptr : new (std::nothrow) Output;
  if (output == nullptr) {
    if (stream != NULL) {
      fclose(stream);
    } else if (fd >= 0) {
      _close(fd);
    } else {
      CloseHandle(handle);
    }
    DeleteFileW(temporary.c_str());
    return nullptr;
  }
  output->stream = stream;
  output->temporary = temporary;
  output->path = wide;
  return output;
}

FILE* output_stream(Output* output) { return output->stream; }

int commit_output(Output* output) {
  FILE* stream = output->stream;
  // Wine's fclose does not report a failed final flush: flush and test first.
  int ok = fflush(stream) == 0 && !ferror(stream);
  ok = ok && FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
  if (fclose(stream) != 0) ok = 0;
  ok = ok && MoveFileExW(output->temporary.c_str(), output->path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(output->temporary.c_str());
  delete output;
  return ok;
}

void discard_output(Output* output) {
  fclose(output->stream);
  DeleteFileW(output->temporary.c_str());
  delete output;
}

bool replace_with(const std::wstring& temporary, const std::wstring& path) {
  HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  bool ok = handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  ok = ok && MoveFileExW(temporary.c_str(), path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

// --- Backups of replaced files ---------------------------------------------------

int make_folder(const char* path) {
  std::wstring wide = wide_path(path);
  if (CreateDirectoryW(wide.c_str(), NULL)) return 1;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

static bool name_taken(DWORD error) {
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

KeepResult keep_whole_copy(const char* path, const char* copy_path) {
  std::wstring from = wide_path(path);
  std::wstring to = wide_path(copy_path);
  // A hard link is the whole file the moment it exists, and takes no room.
  if (CreateHardLinkW(to.c_str(), from.c_str(), NULL)) return kKeptWhole;
  if (name_taken(GetLastError())) return kKeepNameTaken;
  if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) return kKeepNameTaken;
  // A file system without hard links: a copy under a name of this run's own,
  // flushed, then renamed without replacing anything.
  std::wstring temporary = temporary_beside(copy_path);
  if (!CopyFileW(from.c_str(), temporary.c_str(), TRUE)) {
    DeleteFileW(temporary.c_str());
    return kKeepFailed;
  }
  HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  bool ok = handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  ok = ok && MoveFileExW(temporary.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
  DWORD error = ok ? 0 : GetLastError();
  if (!ok) DeleteFileW(temporary.c_str());
  if (name_taken(error)) return kKeepNameTaken;
  return ok ? kKeptWhole : kKeepFailed;
}

int remove_file(const char* path) { return DeleteFileW(wide_path(path).c_str()) != 0; }

int remove_folder(const char* path) { return RemoveDirectoryW(wide_path(path).c_str()) != 0; }
