// Folders and whole files on POSIX: the working folder, a path's kind and
// size, folders made and removed, files removed, and the whole copies that
// keep a replaced file.
// Portable POSIX (2008).
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

#include "platform.h"
#include "stream_posix.h"
#include "temporary_name.h"

int get_current_folder(std::string* path) {
  path->clear();
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(&buffer[0], buffer.size()) != nullptr) {
      *path = buffer.c_str();
      return 1;
    }
    if (errno != ERANGE || buffer.size() > (1u << 20)) return 0;
    buffer.resize(buffer.size() * 2);
  }
}

int is_folder(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

int get_file_size(const char* path, long long* size) {
  struct stat status;
  // Windows has a status for files and folders only; a FIFO or a device has
  // none there.
  if (stat(path, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))) return 0;
  *size = (long long)status.st_size;
  return 1;
}

// --- Backups of replaced files ---------------------------------------------------

int make_folder(const char* path) {
  if (mkdir(path, 0777) == 0) return 1;
  struct stat status;
  return errno == EEXIST && stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// Copies the file at |path| to the new file |copy_path| under a temporary
// name, flushes it and renames it: the copy appears whole or not at all.
static KeepResult copy_whole(const char* path, const char* copy_path) {
  int from = open_regular_for_reading(AT_FDCWD, path);
  if (from < 0) return kKeepFailed;
  std::string temporary = temporary_name(copy_path, (unsigned long)getpid(), 1);
  int to = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  bool ok = to >= 0;
  char buffer[65536];
  while (ok) {
    ssize_t count = read_descriptor(from, buffer, sizeof buffer);
    if (count <= 0) {
      ok = count == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < count;) {
      ssize_t written = write(to, buffer + done, (size_t)(count - done));
      if (written < 0 && errno == EINTR) continue;
      ok = written > 0;
      done += written;
    }
  }
  close(from);
  if (to >= 0) {
    ok = fsync(to) == 0 && ok;
    ok = close(to) == 0 && ok;
  }
  struct stat status;
  bool taken = ok && lstat(copy_path, &status) == 0;
  ok = ok && !taken && rename(temporary.c_str(), copy_path) == 0;
  if (!ok && to >= 0) unlink(temporary.c_str());
  if (taken) return kKeepNameTaken;
  return ok ? kKeptWhole : kKeepFailed;
}

KeepResult keep_whole_copy(const char* path, const char* copy_path) {
  // A hard link is the whole file the moment it exists, and takes no room.
  if (link(path, copy_path) == 0) {
    sync_folder_of(copy_path);
    return kKeptWhole;
  }
  if (errno == EEXIST) return kKeepNameTaken;
  if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP) return kKeepFailed;
  KeepResult result = copy_whole(path, copy_path);
  if (result == kKeptWhole) sync_folder_of(copy_path);
  return result;
}

int remove_file(const char* path) { return unlink(path) == 0; }

int remove_folder(const char* path) { return rmdir(path) == 0; }
