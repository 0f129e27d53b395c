// The names of the new files that outputs replaced whole are written under
// before they are put in place: "<output name>.<process>-<n>.tmp", the same
// on every platform.
#ifndef NUV_COMMON_TEMPORARY_NAME_H
#define NUV_COMMON_TEMPORARY_NAME_H

#include <stddef.h>

#include <string>

// The name beside |path| that the process |process| uses for its |n|th new
// file: |path| followed by ".<process>-<n>.tmp".
std::string temporary_name(const char* path, unsigned long process, unsigned n);

// Whether the folder entry |name| is exactly a temporary name of the output
// named |output| (the last component of its path, |output_length| bytes):
// the output's name, ".", the process in decimal, "-", the count in decimal,
// ".tmp", both numbers without a sign or a leading zero as temporary_name
// writes them, the process at most |max_process|. 1 with |*process| set, or
// 0.
int temporary_of(const char* name, const char* output, size_t output_length,
                 unsigned long max_process, unsigned long* process);

#endif  // NUV_COMMON_TEMPORARY_NAME_H
