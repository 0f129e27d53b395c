// Text-mode streams and outputs replaced whole on POSIX: paths go to the
// system as they are, and text-mode streams behave as the Windows C
// runtime's do, so both builds write the same bytes from the same sources.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <new>
#include <string>

#include "platform.h"
#include "stream_posix.h"
#include "temporary_name.h"

// --- Why the system refused ------------------------------------------------------

static int system_error = 0;

void note_system_error(int error) { system_error = error; }

int last_system_error() { return system_error; }

std::string system_error_text(int error) {
  char buffer[256];
  // The GNU strerror_r returns its text, in |buffer| or a static one.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  std::string result = text != nullptr ? text : "";
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}

// --- Text-mode streams -----------------------------------------------------------

// A text-mode stream of the Windows C runtime: reading turns each CR LF into
// LF and stops at a 0x1A byte; writing turns each LF into CR LF. A lone CR
// passes unchanged both ways.
// The buffer of a text stream: the tools read and write whole files line by
// line, and a larger buffer takes fewer calls through the cookie (bench:
// prep).
enum { kTextBufferSize = 65536 };

struct TextStream {
  FILE* raw;
  bool ended;                    // a 0x1A byte was met
  char buffer[kTextBufferSize];  // the cookie stream's, freed with it
};

static ssize_t text_read(void* cookie, char* buffer, size_t size) {
  TextStream* stream = static_cast<TextStream*>(cookie);
  if (stream->ended || size == 0) return 0;
  size_t count = fread(buffer, 1, size, stream->raw);
  if (count == 0) return ferror(stream->raw) ? -1 : 0;
  // memchr finds the few bytes that change; the runs between them move whole
  // (bench: prep).
  const char* stop = static_cast<const char*>(memchr(buffer, '\x1a', count));
  if (stop != nullptr) {
    count = (size_t)(stop - buffer);
    stream->ended = true;
  }
  size_t out = 0;
  size_t at = 0;
  for (;;) {
    const char* cr = static_cast<const char*>(memchr(buffer + at, '\r', count - at));
    size_t run_end = cr == nullptr ? count : (size_t)(cr - buffer);
    if (out != at) memmove(buffer + out, buffer + at, run_end - at);
    out += run_end - at;
    if (cr == nullptr) break;
    at = run_end + 1;
    if (at < count) {
      if (buffer[at] != '\n') buffer[out++] = '\r';  // before an LF the CR goes
    } else if (stop != nullptr) {
      buffer[out++] = '\r';  // the 0x1A byte follows
    } else {
      int next = getc(stream->raw);
      if (next == '\n') {
        buffer[out++] = '\n';
      } else {
        if (next != EOF) ungetc(next, stream->raw);
        buffer[out++] = '\r';
      }
    }
  }
  return (ssize_t)out;
}

static ssize_t text_write(void* cookie, const char* buffer, size_t size) {
  TextStream* stream = static_cast<TextStream*>(cookie);
  char translated[kTextBufferSize + 2];
  size_t done = 0;
  while (done < size) {
    size_t used = 0;
    size_t start = done;
    // Each run ends at an LF or where the buffer is full; one LF always fits.
    while (done < size && used < kTextBufferSize) {
      size_t room = kTextBufferSize - used;
      size_t left = size - done < room ? size - done : room;
      const char* lf = static_cast<const char*>(memchr(buffer + done, '\n', left));
      size_t run = lf == nullptr ? left : (size_t)(lf - (buffer + done));
      memcpy(translated + used, buffer + done, run);
      used += run;
      done += run;
      if (lf != nullptr) {
        translated[used++] = '\r';
        translated[used++] = '\n';
        ++done;
      }
    }
    if (fwrite(translated, 1, used, stream->raw) != used) return start;
  }
  return (ssize_t)size;
}

static int text_close(void* cookie) {
  TextStream* stream = static_cast<TextStream*>(cookie);
  int ok = fflush(stream->raw) == 0 && !ferror(stream->raw);
  ok = (fclose(stream->raw) == 0) && ok;
  free(stream);
  return ok ? 0 : EOF;
}

// A binary stream for reading, straight on the descriptor: the C library's
// own stream would ask for the file's status a second time to size its
// buffer and seek back when a file it has not read to the end is closed, and
// the Favorites export opens one small file for every shortcut (bench:
// export). The bytes read when the file was opened are handed out first.
enum { kFirstReadSize = 4096 };
struct BinaryStream {
  int fd;
  bool checked;  // the descriptor is known to be a regular file's, and blocks
  size_t start;  // the unread first bytes are first[start] to first[end - 1]
  size_t end;
  char first[kFirstReadSize];
};

static ssize_t read_descriptor(int fd, char* buffer, size_t size) {
  ssize_t count;
  do {
    count = read(fd, buffer, size);
  } while (count < 0 && errno == EINTR);
  return count;
}

// Whether the descriptor |fd|, opened with O_NONBLOCK as its only status
// flag, is a regular file's; if so it is made to wait for its bytes as any
// read does (one call clears the flag: there are no others to keep).
static bool make_regular_blocking(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && fcntl(fd, F_SETFL, 0) == 0;
}

static ssize_t binary_read(void* cookie, char* buffer, size_t size) {
  BinaryStream* stream = static_cast<BinaryStream*>(cookie);
  if (stream->start == stream->end) {
    // The first bytes came from pread, which leaves the offset at 0.
    if (!stream->checked) {
      if (!make_regular_blocking(stream->fd) ||
          lseek(stream->fd, (off_t)stream->end, SEEK_SET) != (off_t)stream->end) {
        return -1;
      }
      stream->checked = true;
    }
    return read_descriptor(stream->fd, buffer, size);
  }
  size_t count = stream->end - stream->start;
  if (count > size) count = size;
  memcpy(buffer, stream->first + stream->start, count);
  stream->start += count;
  return (ssize_t)count;
}

static int binary_close(void* cookie) {
  BinaryStream* stream = static_cast<BinaryStream*>(cookie);
  int closed = close(stream->fd);
  free(stream);
  return closed == 0 ? 0 : EOF;
}

// Opens |path| (relative to the folder open as |folder_fd|, or to the
// working folder with AT_FDCWD) for reading. O_NONBLOCK: opening a FIFO
// without a writer would wait for one. The descriptor, or -1.
static int open_for_reading(int folder_fd, const char* path) {
  return openat(folder_fd, path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// open_for_reading for a regular file only: a FIFO, a device, a socket or a
// folder counts as a file that cannot be opened, found at once.
static int open_regular_for_reading(int folder_fd, const char* path) {
  int fd = open_for_reading(folder_fd, path);
  if (fd >= 0 && !make_regular_blocking(fd)) {
    close(fd);
    errno = 0;  // the tools' own refusal, not the system's
    return -1;
  }
  return fd;
}

// The binary stream over |fd|, or null (|fd| closed). Unless |checked|, the
// descriptor has not been asked what it is (O_NONBLOCK still set): the
// first bytes are read with pread, which a FIFO or a socket refuses, and
// the question is asked after an empty or a full first read, or before the
// second read: the rule of read_listed_file (platform.h).
static FILE* open_binary_for_reading(int fd, bool checked) {
  BinaryStream* stream = static_cast<BinaryStream*>(malloc(sizeof(BinaryStream)));
  ssize_t count = -1;
  if (stream != nullptr && checked) {
    count = read_descriptor(fd, stream->first, sizeof stream->first);
  } else if (stream != nullptr) {
    do {
      count = pread(fd, stream->first, sizeof stream->first, 0);
    } while (count < 0 && errno == EINTR);
    if (count >= 0 && (count == 0 || (size_t)count == sizeof stream->first)) {
      checked = make_regular_blocking(fd);
      if (!checked) count = -1;
    }
  }
  if (count < 0) {
    free(stream);
    close(fd);
    return nullptr;
  }
  FILE* file;
  if ((size_t)count == sizeof stream->first && lseek(fd, 0, SEEK_SET) == 0) {
    // A large file is read in large pieces, which the C library's stream
    // reads straight into the caller's buffer; the cookie stream would copy
    // them through its own (bench: convert).
    free(stream);
    file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
  }
  stream->fd = fd;
  stream->checked = checked;
  stream->start = 0;
  stream->end = (size_t)count;
  cookie_io_functions_t functions = {};
  functions.read = binary_read;
  functions.close = binary_close;
  file = fopencookie(stream, "r", functions);
  if (file == nullptr) {
    free(stream);
    close(fd);
  }
  return file;
}

// A text-mode stream over |raw|, which it closes with itself; null (|raw|
// closed) when none can be had.
static FILE* text_stream(FILE* raw, bool reading) {
  TextStream* stream = static_cast<TextStream*>(malloc(sizeof(TextStream)));
  if (stream == nullptr) {
    fclose(raw);
    return nullptr;
  }
  stream->raw = raw;
  stream->ended = false;
  cookie_io_functions_t functions = {};
  functions.read = reading ? text_read : nullptr;
  functions.write = reading ? nullptr : text_write;
  functions.close = text_close;
  FILE* file = fopencookie(stream, reading ? "r" : "w", functions);
  if (file == nullptr) {
    fclose(raw);
    free(stream);
    return nullptr;
  }
  setvbuf(file, stream->buffer, _IOFBF, sizeof stream->buffer);
  return file;
}

FILE* open_file(const char* path, const char* mode) {
  bool reading = mode[0] == 'r';
  bool binary = strchr(mode, 'b') != nullptr;
  FILE* raw;
  note_system_error(0);
  if (reading) {
    int fd = open_regular_for_reading(AT_FDCWD, path);
    if (fd < 0) {
      note_system_error(errno);
      return nullptr;
    }
    if (binary) return open_binary_for_reading(fd, true);
    raw = fdopen(fd, "rb");
    if (raw == nullptr) close(fd);
  } else {
    raw = fopen(path, "wb");
    if (raw == nullptr) note_system_error(errno);
    struct stat status;
    // Linux opens a folder for reading; Windows does not.
    if (raw != nullptr && (fstat(fileno(raw), &status) != 0 || S_ISDIR(status.st_mode))) {
      fclose(raw);
      raw = nullptr;
    }
  }
  if (raw == nullptr) return nullptr;
  return binary ? raw : text_stream(raw, reading);
}

FILE* open_file_in_folder(int folder_fd, const char* name, bool listed_as_file) {
  int fd = listed_as_file ? open_for_reading(folder_fd, name)
                          : open_regular_for_reading(folder_fd, name);
  return fd < 0 ? nullptr : open_binary_for_reading(fd, !listed_as_file);
}

int close_file(FILE* file) {
  int ok = fflush(file) == 0 && !ferror(file);
  ok = (fclose(file) == 0) && ok;
  return ok;
}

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

// --- Outputs replaced whole ------------------------------------------------------

// The new file goes to the disk as it is written, a megabyte at a time, so
// that the flush before it is put in place has little left to wait for
// (bench: prep). Linux can start writing a range back without waiting for
// it; elsewhere the flush does all of it.
enum { kWriteBehindBytes = 1 << 20 };

struct WriteBehind {
  int fd;
  off_t written;
  off_t handed;  // the bytes before this one are on their way to the disk
};

static ssize_t write_behind(void* cookie, const char* buffer, size_t size) {
  WriteBehind* file = static_cast<WriteBehind*>(cookie);
  size_t done = 0;
  while (done < size) {
    ssize_t count = write(file->fd, buffer + done, size - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // Short: the stream keeps the error, and the system's code stays here.
      if (count < 0) note_system_error(errno);
      return (ssize_t)done;
    }
    done += (size_t)count;
  }
  file->written += (off_t)size;
#if defined(__linux__)
  if (file->written - file->handed >= kWriteBehindBytes) {
    sync_file_range(file->fd, file->handed, file->written - file->handed, SYNC_FILE_RANGE_WRITE);
    file->handed = file->written;
  }
#endif
  return (ssize_t)size;
}

static int close_write_behind(void* cookie) {
  WriteBehind* file = static_cast<WriteBehind*>(cookie);
  int closed = close(file->fd);
  free(file);
  return closed == 0 ? 0 : EOF;
}

// A binary stream for writing over |fd|, which it closes with itself; null
// (|fd| closed) when none can be had.
static FILE* open_write_behind(int fd) {
  WriteBehind* file = static_cast<WriteBehind*>(malloc(sizeof(WriteBehind)));
  if (file == nullptr) {
    close(fd);
    return nullptr;
  }
  file->fd = fd;
  file->written = 0;
  file->handed = 0;
  cookie_io_functions_t functions = {};
  functions.write = write_behind;
  functions.close = close_write_behind;
  FILE* stream = fopencookie(file, "w", functions);
  if (stream == nullptr) {
    close(fd);
    free(file);
  }
  return stream;
}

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

// Flushes the folder that holds |path|, so that a rename in it survives a
// crash of the system.
static void sync_folder_of(const std::string& path) {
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
