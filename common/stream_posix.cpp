// Text-mode streams, binary streams for reading, and the outputs' stream that
// writes behind on POSIX: text-mode streams behave as the Windows C runtime's
// do, so both builds write the same bytes from the same sources.
// Portable POSIX but for fopencookie (glibc, musl, FreeBSD), which CMake
// requires; sync_file_range (Linux alone) behind CMake's feature test.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform.h"
#include "stream_posix.h"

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

ssize_t read_descriptor(int fd, char* buffer, size_t size) {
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

int open_regular_for_reading(int folder_fd, const char* path) {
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

FILE* text_stream(FILE* raw, bool reading) {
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

// --- The outputs' stream ---------------------------------------------------------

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
#if NUV_HAVE_SYNC_FILE_RANGE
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

FILE* open_write_behind(int fd) {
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
