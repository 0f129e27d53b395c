// What the POSIX platform files offer each other: the streams
// (stream_posix.cpp) to the outputs, the copies and the listings, the
// outputs' folder flush (output_posix.cpp) to the copies, and the system's
// error (system_error_posix.cpp) to all of them.
#ifndef NUV_COMMON_STREAM_POSIX_H
#define NUV_COMMON_STREAM_POSIX_H

#include <stdio.h>
#include <sys/types.h>

#include <string>

// open_file(path, "rb") for the entry |name| of the folder open as
// |folder_fd|: the system looks up one name instead of a whole path. With
// |listed_as_file|, for an entry that the folder's listing found to be a
// regular file, what it is is asked again only as read_listed_file
// (platform.h) says (bench: export).
FILE* open_file_in_folder(int folder_fd, const char* name, bool listed_as_file);

// Opens |path| (relative to the folder open as |folder_fd|, or to the
// working folder with AT_FDCWD) for reading, a regular file only: a FIFO, a
// device, a socket or a folder counts as a file that cannot be opened, found
// at once (errno then 0). The descriptor, blocking, or -1.
int open_regular_for_reading(int folder_fd, const char* path);

// read(2) on |fd| again where a signal cut it short: the count, 0 at the
// end, or -1 with errno.
ssize_t read_descriptor(int fd, char* buffer, size_t size);

// A text-mode stream over |raw|, which it closes with itself; null (|raw|
// closed) when none can be had.
FILE* text_stream(FILE* raw, bool reading);

// A binary stream for writing over |fd| that starts each megabyte written
// on its way to the disk; it closes |fd| with itself. Null (|fd| closed)
// when none can be had.
FILE* open_write_behind(int fd);

// Flushes the folder that holds |path|, so that a rename in it survives a
// crash of the system.
void sync_folder_of(const std::string& path);

// Keeps |error| (an errno value, 0 for a refusal of the tools' own) for
// last_system_error.
void note_system_error(int error);

#endif  // NUV_COMMON_STREAM_POSIX_H
