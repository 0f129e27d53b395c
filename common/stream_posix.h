// What the POSIX streams offer the other POSIX platform files.
#ifndef NUV_COMMON_STREAM_POSIX_H
#define NUV_COMMON_STREAM_POSIX_H

#include <stdio.h>

// open_file(path, "rb") for the entry |name| of the folder open as
// |folder_fd|: the system looks up one name instead of a whole path. With
// |listed_as_file|, for an entry that the folder's listing found to be a
// regular file, what it is is asked again only as read_listed_file
// (platform.h) says (bench: export).
FILE* open_file_in_folder(int folder_fd, const char* name, bool listed_as_file);

// Keeps |error| (an errno value, 0 for a refusal of the tools' own) for
// last_system_error.
void note_system_error(int error);

#endif  // NUV_COMMON_STREAM_POSIX_H
