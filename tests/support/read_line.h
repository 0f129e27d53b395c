// The C runtime's own reading of a line, fgets with the tools' line limit:
// what the line reader and the streams are held to.
#ifndef NUV_TESTS_SUPPORT_READ_LINE_H
#define NUV_TESTS_SUPPORT_READ_LINE_H

#include <stdio.h>

#include "line_utils.h"

// Reads one line of at most kLineLimit - 1 bytes into |line|
// (kLineBufferSize bytes): 1, or 0 at the end of |file|.
inline int read_line(char* line, FILE* file) { return fgets(line, kLineLimit, file) != NULL; }

#endif  // NUV_TESTS_SUPPORT_READ_LINE_H
