// Outputs replaced whole on POSIX: each new file written under a temporary
// name beside its path, flushed and renamed into place, with what killed runs
// left beside it removed.
// Portable POSIX (2008).
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <new>
#include <string>

#include "platform.h"
#include "stream_posix.h"
#include "temporary_name.h"

struct Output {
  FILE* stream;  // null once finish_output closed it
  int sync_fd;   // a second descriptor of the new file, to flush it after the close
  std::string temporary;
  std::string path;
};

// The folder that holds |path|, and where its last component starts.
static std::string folder_of(const std::string& path, size_t* name_at) {
  size_t slash = path.rfind('/');
  *name_at = slash == std::string::npos ? 0 : slash + 1;
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the process |pid| no longer runs: kill without a signal finds no
// such process. One of another user's (EPERM) runs.
static bool process_gone(unsigned long pid) { return kill((pid_t)pid, 0) != 0 && errno == ESRCH; }

// Removes what killed runs left beside |path|: the entries named exactly as
// temporary_name names the new files of |path| whose process no longer runs.
// Nothing else is touched; an entry that cannot be removed (a folder) stays,
// without a word.
static void remove_stale_temporaries(const std::string& path) {
  size_t name_at;
  DIR* folder = opendir(folder_of(path, &name_at).c_str());
  if (folder == nullptr) return;
  const char* output = path.c_str() + name_at;
  size_t output_length = path.size() - name_at;
  while (const struct dirent* entry = readdir(folder)) {
    unsigned long pid;
    // A pid_t is an int: a larger number names no process, and kill must
    // never see it wrap to a negative one (a process group).
    if (temporary_of(entry->d_name, output, output_length, INT_MAX, &pid) && process_gone(pid)) {
      unlinkat(dirfd(folder), entry->d_name, 0);
    }
  }
  closedir(folder);
}

// Whether the output at |path| could be written, found without emptying it:
// nothing there yet, or a file that opens for writing. A folder, a file that
// refuses writing and a FIFO without a reader cannot be.
static bool can_replace(const char* path) {
  note_system_error(0);
  struct stat status;
  if (stat(path, &status) != 0) {
    if (errno == ENOENT) return true;
    note_system_error(errno);
    return false;
  }
  if (S_ISDIR(status.st_mode)) return false;
  int fd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    note_system_error(errno);
    return false;
  }
  close(fd);
  return true;
}

Output* open_output(const char* path, const char* mode) {
  if (!can_replace(path)) return nullptr;
  Output* output = new (std::nothrow) Output;
  if (output == nullptr) return nullptr;
  output->path = path;
  remove_stale_temporaries(output->path);
  // A name of this run's own beside the file: the same folder, so that the
  // rename below stays on one file system.
  int fd = -1;
  static unsigned runs = 0;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    output->temporary = temporary_name(path, (unsigned long)getpid(), ++runs);
    fd = open(output->temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    note_system_error(errno);
    delete output;
    return nullptr;
  }
  // The new file keeps the permissions of the one it replaces.
  struct stat status;
  if (stat(path, &status) == 0 && S_ISREG(status.st_mode)) fchmod(fd, status.st_mode & 07777);
  output->sync_fd = dup(fd);
  FILE* raw = open_write_behind(fd);
  output->stream = raw == nullptr || strchr(mode, 'b') != nullptr ? raw : text_stream(raw, false);
  if (output->stream == nullptr || output->sync_fd < 0) {
    if (output->stream != nullptr) fclose(output->stream);
    if (output->sync_fd >= 0) close(output->sync_fd);
    unlink(output->temporary.c_str());
    delete output;
    return nullptr;
  }
  return output;
}

FILE* output_stream(Output* output) { return output->stream; }

void sync_folder_of(const std::string& path) {
  size_t name_at;
  int fd = open(folder_of(path, &name_at).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

int finish_output(Output* output) {
  // A write that failed before has left its code (write_behind); a later
  // failure here names its own.
  int ok = close_file(output->stream);
  output->stream = nullptr;
  if (fsync(output->sync_fd) != 0 && ok) {
    ok = 0;
    note_system_error(errno);
  }
  close(output->sync_fd);
  output->sync_fd = -1;
  if (!ok) discard_output(output);
  return ok;
}

int place_output(Output* output) {
  int ok = rename(output->temporary.c_str(), output->path.c_str()) == 0;
  if (!ok) note_system_error(errno);
  if (ok) {
    sync_folder_of(output->path);
  } else {
    unlink(output->temporary.c_str());
  }
  delete output;
  return ok;
}

void place_outputs(Output* const* outputs, int count, int* placed, int* errors) {
  for (int i = 0; i < count; ++i) {
    placed[i] = outputs[i] == nullptr ||
                rename(outputs[i]->temporary.c_str(), outputs[i]->path.c_str()) == 0;
    errors[i] = placed[i] ? 0 : errno;
  }
  // The folder flushes, which may wait for the disk, come after the renames.
  for (int i = 0; i < count; ++i) {
    if (outputs[i] == nullptr) continue;
    if (placed[i]) {
      sync_folder_of(outputs[i]->path);
    } else {
      unlink(outputs[i]->temporary.c_str());
    }
    delete outputs[i];
  }
}

int commit_output(Output* output) { return finish_output(output) && place_output(output); }

void discard_output(Output* output) {
  if (output->stream != nullptr) fclose(output->stream);
  if (output->sync_fd >= 0) close(output->sync_fd);
  unlink(output->temporary.c_str());
  delete output;
}
