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

static unsigned long system_error = 0;

void note_system_error(unsigned long error) { system_error = error; }

int last_system_error() { return (int)system_error; }

std::string system_error_text(int error) {
  wchar_t* text = NULL;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      NULL, (DWORD)error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<wchar_t*>(&text), 0, NULL);
  std::string result;
  if (length > 0 && text != NULL) {
    while (length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r')) --length;
    result = utf8_from_wide(text, length);
  }
  if (text != NULL) LocalFree(text);
  return result;
}

// The C runtime's text mode is the one the tools' files are written in; it
// refuses to open a folder.
FILE* open_file(const char* path, const char* mode) {
  FILE* file = _wfopen(wide_path(path).c_str(), wide_from_utf8(mode).c_str());
  // The runtime keeps the system's code of the open that failed.
  note_system_error(file == NULL ? _doserrno : 0);
  if (file != NULL && mode[0] == 'r' && !on_disk(file)) {
    fclose(file);
    return NULL;
  }
  return file;
}

int get_current_folder(std::string* path) {
  path->clear();
  DWORD size = GetCurrentDirectoryW(0, NULL);
  if (size == 0) return 0;
  std::wstring buffer(size, L'\0');
  DWORD length = GetCurrentDirectoryW(size, &buffer[0]);
  if (length == 0 || length >= size) return 0;
  *path = utf8_from_wide(buffer.data(), length);
  return 1;
}

int is_folder(const char* path) {
  DWORD attributes = GetFileAttributesW(wide_path(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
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
  note_system_error(0);
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return true;
    note_system_error(error);
    return false;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (handle == INVALID_HANDLE_VALUE) {
    note_system_error(GetLastError());
    return false;
  }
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
  if (handle == INVALID_HANDLE_VALUE) {
    note_system_error(GetLastError());
    return nullptr;
  }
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
  // A write that failed before, while the stream was written, left its
  // system code with the runtime.
  int ok = fflush(stream) == 0 && !ferror(stream);
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  unsigned long error = ok ? 0 : (unsigned long)_doserrno;
  if (!ok && error == 0) {
    // The runtime takes a short write for a failure without asking the
    // system why (Wine's: EINVAL and no code, on a disk that filled up
    // within the write); one more byte written, into the file removed
    // below, has the system name it.
    char byte = 0;
    DWORD written = 0;
    if (!WriteFile(handle, &byte, 1, &written, NULL)) error = GetLastError();
  }
  if (ok && !FlushFileBuffers(handle)) {
    ok = 0;
    error = GetLastError();
  }
  if (fclose(stream) != 0 && ok) {
    ok = 0;
    error = (unsigned long)_doserrno;
  }
  if (ok && !MoveFileExW(output->temporary.c_str(), output->path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = 0;
    error = GetLastError();
  }
  note_system_error(error);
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
  unsigned long error = ok ? 0 : GetLastError();
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (ok && !MoveFileExW(temporary.c_str(), path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    error = GetLastError();
  }
  note_system_error(error);
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}
