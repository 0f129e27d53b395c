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

#include "platform.h"
#include "temporary_name.h"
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

// The C runtime's own fopen modes, text mode included, which the POSIX
// streams copy; for reading, only a file on disk opens (not a folder or a
// device), as platform.h says.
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
  FILE* stream;  // null once finish_output closed it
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

// Whether the process |pid| that wrote a file last written at |written| no
// longer runs: no process has that id (OpenProcess answers
// ERROR_INVALID_PARAMETER), the one that has it has ended (its object lives
// on while a handle to it is open: Wine's, for a moment after
// TerminateProcess), or it started after the file was written, the id given
// again. A process that may not be opened (ERROR_ACCESS_DENIED, another
// user's) runs, as does one that ended with the code STILL_ACTIVE.
static bool process_gone(DWORD pid, const FILETIME& written) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == NULL) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD exit_code = STILL_ACTIVE;
  FILETIME created, exited, kernel, user;
  bool gone = (GetExitCodeProcess(process, &exit_code) && exit_code != STILL_ACTIVE) ||
              (GetProcessTimes(process, &created, &exited, &kernel, &user) &&
               CompareFileTime(&created, &written) > 0);
  CloseHandle(process);
  return gone;
}

// The path the system resolves the open |handle| to, or an empty string.
static std::wstring final_path(HANDLE handle) {
  DWORD size = GetFinalPathNameByHandleW(handle, NULL, 0, FILE_NAME_NORMALIZED);
  if (size == 0) return std::wstring();
  std::wstring path(size, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, &path[0], size, FILE_NAME_NORMALIZED);
  path.resize(length < size ? length : 0);
  return path;
}

// Removes the file at |path| when it resolves to |own|, the name itself in
// its folder's resolved path. Wine follows a symbolic link wherever a file is
// opened, reports the file it names, and removing the link's name removes
// that file: a name that resolves elsewhere is left. A file that a running
// copy holds open refuses the DELETE access.
static void remove_own_file(const std::wstring& path, const std::wstring& own) {
  HANDLE file =
      CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  NULL, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  FILE_DISPOSITION_INFO disposition = {TRUE};
  if (final_path(file) == own) {
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
  }
  CloseHandle(file);
}

// Removes what killed runs left beside |path| (UTF-8): the files named
// exactly as temporary_name names the new files of |path| whose process no
// longer runs. Nothing else is touched; a file that cannot be removed stays,
// without a word.
static void remove_stale_temporaries(const char* path) {
  const char* slash = strrchr(path, '\\');
  const char* other = strrchr(path, '/');
  if (other != NULL && (slash == NULL || other > slash)) slash = other;
  std::string folder = slash == NULL ? std::string(".") : std::string(path, (size_t)(slash - path));
  const char* output = slash == NULL ? path : slash + 1;
  size_t output_length = strlen(output);
  HANDLE folder_handle = CreateFileW(wide_path(folder.c_str()).c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  if (folder_handle == INVALID_HANDLE_VALUE) return;
  std::wstring own_folder = final_path(folder_handle);
  CloseHandle(folder_handle);
  if (own_folder.empty()) return;
  if (own_folder[own_folder.size() - 1] != L'\\') own_folder += L'\\';
  // The pattern lets the system pass over the folder's other files.
  std::string pattern = folder + "\\" + output + ".*.tmp";
  WIN32_FIND_DATAW found;
  HANDLE listing = FindFirstFileExW(wide_path(pattern.c_str()).c_str(), FindExInfoBasic, &found,
                                    FindExSearchNameMatch, NULL, 0);
  if (listing == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = utf8_from_wide(found.cFileName, wcslen(found.cFileName));
    unsigned long pid;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        temporary_of(name.c_str(), output, output_length, 0xffffffffUL, &pid) &&
        process_gone((DWORD)pid, found.ftLastWriteTime)) {
      remove_own_file(wide_path((folder + "\\" + name).c_str()), own_folder + found.cFileName);
    }
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
}

// Whether a failed CREATE_NEW of |name| failed only because something has
// the name: a file, or under Wine a FIFO, a link or a folder.
static bool name_taken(const std::wstring& name, DWORD error) {
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return true;
  return error == ERROR_ACCESS_DENIED &&
         GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Output* open_output(const char* path, const char* mode) {
  std::wstring wide = wide_path(path);
  if (!can_replace(wide)) return nullptr;
  remove_stale_temporaries(path);
  bool text = strchr(mode, 'b') == nullptr;
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD error = 0;
  std::wstring temporary;
  static unsigned runs = 0;
  for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    // The name is made whole before its form is chosen: a path just short of
    // MAX_PATH may need the \\?\ form once the suffix is on.
    temporary =
        wide_path(temporary_name(path, (unsigned long)GetCurrentProcessId(), ++runs).c_str());
    handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, NULL);
    // Taken before name_taken asks the system again.
    error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (handle == INVALID_HANDLE_VALUE && !name_taken(temporary, error)) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    note_system_error(error);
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

int finish_output(Output* output) {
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
  output->stream = NULL;
  note_system_error(error);
  if (!ok) discard_output(output);
  return ok;
}

// Windows renames nothing over a file that a program holds open, even one
// that shares its removal: another run making its backup of the old file, a
// viewer or a virus scanner reading it for a moment. Such holds are short,
// so a rename refused for one is tried again for up to two seconds before it
// counts as failed; any other refusal counts at once.
static bool move_over(const std::wstring& from, const std::wstring& to) {
  enum { kAttempts = 40, kPauseMs = 50 };
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    DWORD error = GetLastError();
    bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                error == ERROR_LOCK_VIOLATION;
    if (!held || attempt == kAttempts) {
      SetLastError(error);
      return false;
    }
    Sleep(kPauseMs);
  }
}

int place_output(Output* output) {
  int ok = move_over(output->temporary, output->path);
  note_system_error(ok ? 0 : GetLastError());
  if (!ok) DeleteFileW(output->temporary.c_str());
  delete output;
  return ok;
}

// Each rename waits for its own write-through: Windows has no flush of a
// folder to do after them.
void place_outputs(Output* const* outputs, int count, int* placed, int* errors) {
  for (int i = 0; i < count; ++i) {
    placed[i] = outputs[i] == nullptr || place_output(outputs[i]);
    errors[i] = placed[i] ? 0 : last_system_error();
  }
}

int commit_output(Output* output) { return finish_output(output) && place_output(output); }

void discard_output(Output* output) {
  if (output->stream != NULL) fclose(output->stream);
  DeleteFileW(output->temporary.c_str());
  delete output;
}

// --- Backups of replaced files ---------------------------------------------------

int make_folder(const char* path) {
  std::wstring wide = wide_path(path);
  if (CreateDirectoryW(wide.c_str(), NULL)) return 1;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

KeepResult keep_whole_copy(const char* path, const char* copy_path) {
  std::wstring from = wide_path(path);
  std::wstring to = wide_path(copy_path);
  // A hard link is the whole file the moment it exists, and takes no room.
  if (CreateHardLinkW(to.c_str(), from.c_str(), NULL)) return kKeptWhole;
  if (name_taken(to, GetLastError())) return kKeepNameTaken;
  if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) return kKeepNameTaken;
  // A file system without hard links: a copy under a name of this run's own,
  // flushed, then renamed without replacing anything.
  std::wstring temporary =
      wide_path(temporary_name(copy_path, (unsigned long)GetCurrentProcessId(), 1).c_str());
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
  if (name_taken(to, error)) return kKeepNameTaken;
  return ok ? kKeptWhole : kKeepFailed;
}

int remove_file(const char* path) { return DeleteFileW(wide_path(path).c_str()) != 0; }

int remove_folder(const char* path) { return RemoveDirectoryW(wide_path(path).c_str()) != 0; }
